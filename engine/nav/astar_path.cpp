// The active path-finding system and its graphs.
#include "engine/nav/astar_path.h"

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/nav/grid_path_search.h"

namespace engine {
namespace {

// Which system is active, per engine.
struct ActivePathfinder {
  // Records which path-finding system is active in an engine and runs searches on that system's
  // grids. Enabling a component overwrites the record, disabling clears it, and active() looks it
  // up. FindPath scans a grid if needed before handing it to SearchGridPath.
  static constexpr ServiceStage kServiceStage = ServiceStage::Framework;
  Ref<AstarPath> system;
};

}  // namespace

AstarPath* AstarPath::active() {
  if (!Engine::HasCurrent()) return nullptr;
  ActivePathfinder* found = Engine::Current().services().Find<ActivePathfinder>();
  return found ? found->system.get() : nullptr;
}

void AstarPath::OnEnable() { Engine::Current().services().Get<ActivePathfinder>().system = this; }

void AstarPath::OnDisable() {
  ActivePathfinder* found = Engine::Current().services().Find<ActivePathfinder>();
  // Only the recorded system may clear the record: enable A, then B, and disabling A leaves B
  // active. Disabling B afterwards does not bring A back.
  if (found && found->system.id() == id()) found->system.reset();
}

// Each graph has its own allocation, so the returned reference survives growth of the list, though
// not the clear in ReadFields.
GridGraph& AstarPath::AddGridGraph() { return *graphs_.emplace_back(std::make_unique<GridGraph>()); }

void AstarPath::Scan() {
  for (auto& graph : graphs_) graph->Scan();
}

void AstarPath::UpdateGraphs(const Bounds& bounds) {
  for (auto& graph : graphs_) graph->UpdateArea(bounds);
}

Path AstarPath::FindPath(Vector3 from, Vector3 to) {
  for (auto& graph : graphs_) {
    // CellAt needs only the grid's placement, so it works before a scan. The first match decides;
    // later graphs are not tried if its search fails.
    if (!graph->CellAt(from)) continue;
    if (!graph->scanned()) graph->Scan();
    return SearchGridPath(*graph, from, to);
  }
  return Path::Failed("the start point is off the graph");
}

void AstarPath::ReadFields(const FieldReader& fields) {
  const rapidjson::Value* list = fields.raw() && fields.raw()->IsObject() && fields.raw()->HasMember("graphs")
                                     ? &(*fields.raw())["graphs"]
                                     : nullptr;
  if (!list || !list->IsArray()) return;
  graphs_.clear();
  for (const rapidjson::Value& entry : list->GetArray()) {
    if (entry.IsObject()) AddGridGraph().ReadFields(FieldReader(&entry));
  }
}

}  // namespace engine
