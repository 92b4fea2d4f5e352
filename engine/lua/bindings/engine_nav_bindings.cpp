// Script surface of path finding: engine.AstarPath, engine.Seeker, engine.Path,
// engine.SimpleSmoothModifier, engine.AIPath and the engine.CloseToDestinationMode values.
#include <memory>

#include "engine/lua/bindings/engine_bindings.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/lua/shared_object.h"
#include "engine/nav/ai_path.h"
#include "engine/nav/astar_path.h"
#include "engine/nav/seeker.h"
#include "engine/nav/simple_smooth_modifier.h"

namespace engine::lua::bindings {

namespace {
// The script type of the value table.
struct CloseToDestinationModeValues {};

// A path handed to scripts: a copy they keep for as long as they hold it.
using ScriptPathCallback = std::function<void(std::shared_ptr<engine::Path>)>;

// Fills in engine.AIPath and its mode constants. It sits in the unnamed namespace, so it is
// reached only through RegisterEngineNavApi, which passes its own registry on.
void RegisterFollower(Registry& registry) {
  using engine::AIPath;
  // The plain settings are bound as pointers to data members, so an assignment in a script writes
  // the field with no setter in between. Only whenCloseToDestination needs a pair of lambdas,
  // because it is an enum in C++ and crosses to scripts as an int. pathPending and hasPath are
  // getters without setters: they report on a search and are not for scripts to change.
  registry.Class<AIPath>("engine.AIPath")
      .Base<engine::Component>()
      .Property("repathRate", &AIPath::repathRate)
      .Doc("seconds between the searches it starts itself while canSearch is on")
      .Property("slowdownDistance", &AIPath::slowdownDistance)
      .Doc("distance from the end at which a mover starts slowing down")
      .Property("endReachedDistance", &AIPath::endReachedDistance)
      .Doc("distance from the end at which it counts as reached")
      .Property(
          "whenCloseToDestination",
          [](const AIPath& ai) { return static_cast<int>(ai.whenCloseToDestination); },
          [](AIPath& ai, int mode) {
            // Only the number of ContinueToExactDestination selects that mode; every other number
            // becomes Stop without an error. With the values 0 and 1, assigning 7 stores Stop, and
            // reading the property back then gives 0, not 7.
            ai.whenCloseToDestination = mode == static_cast<int>(CloseToDestinationMode::ContinueToExactDestination)
                                            ? CloseToDestinationMode::ContinueToExactDestination
                                            : CloseToDestinationMode::Stop;
          })
      .Doc("engine.CloseToDestinationMode.Stop or ContinueToExactDestination")
      .Property("rotationSpeed", &AIPath::rotationSpeed)
      .Doc("turning speed in degrees per second")
      .Property("radius", &AIPath::radius)
      .Doc("the character's radius")
      .Property("height", &AIPath::height)
      .Doc("the character's height")
      .Property("maxSpeed", &AIPath::maxSpeed)
      .Doc("the top speed a mover uses")
      .Property("canSearch", &AIPath::canSearch)
      .Doc("true: searches on its own every repathRate seconds; false: only when SearchPath is called")
      .Property("canMove", &AIPath::canMove)
      .Doc("whether a mover may move the object (kept only: nothing moves it here)")
      .Property("destination", &AIPath::destination)
      .Doc("where to go (engine.Vector3); infinite components mean none")
      .Method("SearchPath", &AIPath::SearchPath)
      .Doc("asks the object's Seeker for a path from the object to destination; the answer comes in a later frame")
      .Getter("pathPending", &AIPath::pathPending)
      .Doc("true while a search waits for its answer")
      .Getter("hasPath", &AIPath::hasPath)
      .Doc("true when the last search found a path");
  // The constants are cast to int just as the whenCloseToDestination getter does, so a script can
  // compare the property with them directly. The empty struct only gives the table a C++ type of
  // its own to register under.
  registry.Class<CloseToDestinationModeValues>("engine.CloseToDestinationMode")
      .Constant("Stop", static_cast<int>(engine::CloseToDestinationMode::Stop))
      .Doc("stop once within endReachedDistance (0)")
      .Constant("ContinueToExactDestination", static_cast<int>(engine::CloseToDestinationMode::ContinueToExactDestination))
      .Doc("go on to the exact destination (1)");
}

}  // namespace

// The one function here that is visible outside the source file. It adds all the path-finding
// classes to the registry it is given and keeps no state of its own.
void RegisterEngineNavApi(Registry& registry) {
  using engine::AstarPath;
  // No "new" is offered for this class. Scripts get the system from the static getter "active" and
  // have to expect nil there before calling Scan or UpdateGraphs.
  registry.Class<AstarPath>("engine.AstarPath")
      .Base<engine::Component>()
      .StaticGetter("active", &AstarPath::active)
      .Doc("the engine's active path-finding system (the one enabled last), or nil")
      .Method("Scan", &AstarPath::Scan)
      .Doc("rescans every navigation graph against the obstacles as they are now")
      .Method("UpdateGraphs", &AstarPath::UpdateGraphs)
      .Doc("rescans the cells of every graph inside the box (an engine.Bounds; its height is ignored)");

  using engine::Path;
  // A result to read: it has getters only and no base class, since it is not a component. A failed
  // search still delivers a Path, so a callback should look at error before it uses vectorPath.
  registry.Class<Path>("engine.Path")
      .Getter("vectorPath", &Path::vectorPath)
      .Doc("the waypoints from start to end (a list of engine.Vector3; empty on error)")
      .Getter("error", &Path::error)
      .Doc("true when no path was found")
      .Getter("errorLog", &Path::errorLog)
      .Doc("why no path was found (\"\" when one was)");

  using engine::Seeker;
  // StartPath goes through a lambda because the two sides want different callbacks: the Seeker
  // hands out a const Path reference, while the script side takes a shared pointer it can hold on
  // to.
  registry.Class<Seeker>("engine.Seeker")
      .Base<engine::Component>()
      .Method("StartPath",
              [](Seeker& seeker, Vector3 from, Vector3 to, ScriptPathCallback callback) {
                // The callback is moved into the inner lambda, which then owns it. The answer
                // comes after this call has returned, so a capture by reference would point to a
                // parameter that is gone.
                seeker.StartPath(from, to, [callback = std::move(callback)](const Path& path) {
                  // Calling an empty std::function throws std::bad_function_call, hence the test;
                  // it also saves the copy when nobody listens. The copy is made for each answer,
                  // so a script may keep its path without depending on the Seeker's.
                  if (callback) callback(std::make_shared<Path>(path));
                });
              })
      .Doc("searches from one point to another on the active system; callback(path) runs in a later frame "
           "(a new request drops one still waiting)")
      .Method("IsDone", &Seeker::IsDone)
      .Doc("false while a request waits for its answer");

  using engine::SimpleSmoothModifier;
  // uniformLength decides which of the next two settings counts. When it is off, a path of 4
  // segments with subdivisions 3 is cut into 4 × 2^3 = 32 pieces, so each step up doubles the
  // number of points that every smoothing pass goes over.
  registry.Class<SimpleSmoothModifier>("engine.SimpleSmoothModifier")
      .Base<engine::Component>()
      .Property("uniformLength", &SimpleSmoothModifier::uniformLength)
      .Doc("true: cut the path into pieces of at most maxSegmentLength; false: each segment into 2^subdivisions")
      .Property("maxSegmentLength", &SimpleSmoothModifier::maxSegmentLength)
      .Doc("the longest piece with uniformLength")
      .Property("subdivisions", &SimpleSmoothModifier::subdivisions)
      .Doc("halvings of each segment without uniformLength")
      .Property("iterations", &SimpleSmoothModifier::iterations)
      .Doc("smoothing passes")
      .Property("strength", &SimpleSmoothModifier::strength)
      .Doc("how far each pass pulls a point towards its neighbours' middle (0..1)");

  // Without this call scripts would have neither engine.AIPath nor engine.CloseToDestinationMode,
  // as nothing else registers them.
  RegisterFollower(registry);
}

}  // namespace engine::lua::bindings
