// EngineHelper: stateless static operations over the engine that scripts and host classes share.
//
// The class is one contract implemented across several files, one per topic
// (engine_helper_<topic>.cpp). Every operation runs on the main thread. An argument that is
// nullptr or names a destroyed object is treated as none: the operation returns none or does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/dialogue/blackboard.h"
#include "engine/math/bounds.h"
#include "engine/math/vector.h"
#include "presentation/type_key.h"

namespace engine {
class AIPath;
class Camera;
class RectTransform;
class Seeker;
class Button;
class Slider;
class Toggle;
class InputField;
class Dropdown;
class PlayableDirector;
}  // namespace engine

namespace engine {
class Material;
class MeshRenderer;
class Sprite;
class Texture;
}  // namespace engine

namespace engine {
class DialogueTree;
class DialogueTreeController;
struct MultipleChoiceRequestInfo;
struct SubtitlesRequestInfo;
}  // namespace engine

namespace Common::Utils {

class EngineHelper {
 public:
  EngineHelper() = delete;

  // ---- Scene hierarchy and components (engine_helper_hierarchy.cpp) ----

  // The transform named childName under parent. First looked up among parent's direct children
  // (a name with '/' separators is a path of child names from parent); if that finds nothing and
  // recursively is true, each direct child in order is searched the same way, recursively. So at
  // every level the direct children are tried before any grandchild, and the descent is depth first
  // in child order. Allocates nothing on a direct hit; callers should keep the result rather than
  // search every frame.
  static engine::Transform* FindTheChild(engine::GameObject* parent, const std::string& childName, bool recursively);

  // obj's first child, or nullptr when it has none.
  static engine::Transform* GetFirstChild(engine::GameObject* obj);

  // Moves t to position index among its siblings (clamped to the valid range) and returns the
  // position it then has; -1 when t is none.
  static int SetSiblingIndex(engine::Transform* t, int index);

  // Re-parents child under parent (none or destroyed: the scene root), appended as the last child. With
  // worldPositionStays false the child's local position, scale and Euler angles are first reset to
  // (0,0,0), (1,1,1) and (0,0,0), so it lands at the parent's origin; with true its world placement
  // is kept. Nothing when child is none or when parent is child or one of its descendants.
  static void AddChildToParent(engine::Transform* parent, engine::Transform* child, bool worldPositionStays);

  // The component of the given type on the descendant found by FindTheChild(parent, childName, true),
  // or nullptr. Three forms: a type value (TypeKey::Of<T>()), a type name (full or short, as
  // GameObject::GetComponent(name) takes it) and typed.
  static engine::Component* GetTheChildComponent(engine::GameObject* parent, const std::string& childName,
                                                 const TypeKey& type);
  static engine::Component* GetTheChildComponent(engine::GameObject* parent, const std::string& childName,
                                                 const std::string& typeName);
  template <typename T>
  static T* GetTheChildComponent(engine::GameObject* parent, const std::string& childName) {
    engine::Transform* child = FindTheChild(parent, childName, true);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
  }

  // obj's first live component whose type has that full or short name, or nullptr.
  static engine::Component* GetObjComponent(engine::GameObject* obj, const std::string& typeName);

  // Finds the descendant as GetTheChildComponent does; nullptr when there is none. Otherwise
  // destroys every component of type T on it (dead at once, its hooks run at the end of the frame),
  // adds a new T and returns it. T may not be a transform: an object has exactly one.
  template <typename T>
  static T* AddTheChildComponent(engine::GameObject* parent, const std::string& childName) {
    static_assert(std::is_base_of_v<engine::Component, T>, "AddTheChildComponent adds components");
    static_assert(!std::is_base_of_v<engine::Transform, T>, "an object's transform cannot be replaced");
    engine::Transform* child = FindTheChild(parent, childName, true);
    if (!child) return nullptr;
    engine::GameObject* obj = child->gameObject();
    for (T* old : obj->GetComponents<T>()) engine::Destroy(old);
    return obj->AddComponent<T>();
  }

  // Sets the layer of every descendant of obj, depth first in child order; obj keeps its own.
  static void SetGameObjectLayerRecursively(engine::GameObject* obj, int layer);

  // ---- Interface widgets (engine_helper_widgets.cpp) ----
  //
  // Each setter removes every listener added at run time to the widget's event, then, when cb is
  // given (not empty), adds one listener that forwards to cb. An empty cb therefore only clears.
  // Nothing when the widget is none.

  // cb receives the button object's name at the time of the click.
  static void SetButtonClickHandler(engine::Button* button, std::function<void(const std::string&)> cb);
  // cb receives the new value.
  static void SetSliderValueChangeHandler(engine::Slider* slider, std::function<void(float)> cb);
  // cb receives the new on/off state.
  static void SetToggleValueChangeHandler(engine::Toggle* toggle, std::function<void(bool)> cb);
  // cb receives the new text.
  static void SetTextInputValueChangeHandler(engine::InputField* input, std::function<void(const std::string&)> cb);
  // cb receives the final text when editing ends.
  static void SetTextInputEndEditHandler(engine::InputField* input, std::function<void(const std::string&)> cb);
  // cb receives the selected index.
  static void SetDropdownValueChangeHandler(engine::Dropdown* dropdown, std::function<void(int)> cb);

  // ---- Cameras, rendering, quality and images (engine_helper_render.cpp) ----
  //
  // The camera operations and CreateSprite require their object arguments: an empty one is
  // std::invalid_argument (a script error). The others are guarded as each one says.

  static void SetCameraRenderType(engine::Camera* camera, engine::CameraRenderType renderType);
  // Appends overlay to base's stack when index < 0, else inserts it at index (past the end: appended).
  static void AddCameraToCameraStack(engine::Camera* base, engine::Camera* overlay, int index);
  // Takes overlay out of base's stack, if it is there.
  static void RemoveCameraFromCameraStack(engine::Camera* base, engine::Camera* overlay);
  // Puts m into material slot index of mr's material list. Nothing when mr or m is empty or index is
  // outside the list.
  static void SetMeshRendererMaterial(engine::MeshRenderer* mr, std::shared_ptr<engine::Material> m, int index);
  // Hides (isIgnore) or shows obj's tree, inactive objects included, for the cameras that draw
  // rendering layer 1: mesh, skinned and particle renderers get rendering-layer mask 0 or 2, an
  // ObjectCrossCamera (engine/render/cross_camera_ignorable.h) takes isIgnore and its object's mesh
  // renderer is disabled while hidden, and objects on the layers "Ignore Raycast" and "Ground" are
  // deactivated while hidden. Nothing when obj is empty.
  static void IgnoreRenderer(engine::GameObject* obj, bool isIgnore);
  // When a has a mesh renderer, b is hidden exactly when that renderer's mask is 0; otherwise nothing.
  static void IgnoreRendererByObject(engine::GameObject* a, engine::GameObject* b);
  static int GetCurrentQualityLevel();
  // Out of range is clamped into range with a warning (engine/render/quality_settings.h).
  static void SetQualityLevel(int level);
  // The picture file persistentDataPath/name (PNG or JPEG) as a sprite over the whole texture, pivot
  // at its centre; the texture takes the picture's own size (width and height only size it until
  // then). None when the file cannot be read or, with a warning, does not decode.
  static std::shared_ptr<engine::Sprite> LoadSpriteByExternFile(const std::string& name, int width, int height);
  // A sprite over the whole texture, pivot at its lower-left corner.
  static std::shared_ptr<engine::Sprite> CreateSprite(std::shared_ptr<engine::Texture> texture);
  // The PNG file of the texture; none for an empty reference or a texture of no pixels.
  static std::optional<std::vector<std::uint8_t>> EncodeToPNG(const std::shared_ptr<engine::Texture>& texture);
  // Decodes PNG or JPEG bytes into the texture when both are given; a picture that does not decode
  // leaves the texture as it was, with a warning.
  static void TexLoadImage(const std::shared_ptr<engine::Texture>& texture,
                           const std::optional<std::vector<std::uint8_t>>& bytes);

  // ---- Capture (engine_helper_capture.cpp) ----
  //
  // Both require the camera (std::invalid_argument when it is empty). Each call draws the camera
  // and its overlay stack afresh, and the caller owns what it returns.

  // The pixels of rect (screen pixels, origin at the lower left) of the camera's picture at the
  // screen's size, as a new RGB24 texture of (int)rect.width × (int)rect.height; parts outside the
  // screen are black. The camera is left drawing to the screen (no target texture).
  static std::shared_ptr<engine::Texture> CaptureCamera(engine::Camera* camera, const engine::Rect& rect);
  // CaptureCamera over the whole screen, as a sprite over the whole texture with its pivot at the centre.
  static std::shared_ptr<engine::Sprite> ScreenShot(engine::Camera* camera);

  // ---- Timelines (engine_helper_timeline.cpp) ----

  // Holds the director's timeline where it is: the root playable's speed goes to 0 (time and audio
  // stop, the play state stays). Nothing when director is none.
  static void PauseTimeLine(engine::PlayableDirector* director);
  // Lets it play on: the root playable's speed goes back to 1.
  static void PlayTimeLine(engine::PlayableDirector* director);

  // ---- Path finding (engine_helper_nav.cpp) ----

  // Rescans every graph of the active path-finding system; nothing when there is none.
  static void RefreshAStarMapAll();
  // Rescans the cells of the active system's graphs inside b; nothing when there is none.
  static void RefreshAStarMap(const engine::Bounds& b);
  // Gives obj path finding with the game's character tuning: a Seeker, a SimpleSmoothModifier
  // (uniform pieces of at most 2, one pass of strength 0.6) and an AIPath (repath every 0.1 s,
  // slow down from 1, end reached at 0.05, on to the exact destination, turning 810 °/s, radius
  // 1.6, height 5.2, no searches of its own). Returns the seeker; *follower (when given) gets the
  // AIPath. obj is required (std::invalid_argument).
  static engine::Seeker* AddAStartComp(engine::GameObject* obj, engine::AIPath** follower);

  // ---- Objects (engine_helper_objects.cpp) ----

  // Moves obj and the objects of its tree that are active in the hierarchy to the layer named
  // layerName, except those on the layer "block". Nothing for an unknown name or an empty obj.
  static void ChangeLayer(engine::GameObject* obj, const std::string& layerName);
  // Destroys obj; nothing when it is empty.
  static void DestroyGameObject(engine::GameObject* obj);
  // Adds the frame-rate display (the component registered as "FpsUI") to obj unless it has one.
  // obj is required.
  static void ShowFps(engine::GameObject* obj);

  // ---- Geometry, physics and colour (engine_helper_geometry.cpp, engine_helper_colour.cpp) ----
  //
  // Object arguments are required here (std::invalid_argument when empty) unless a rule says otherwise.

  // The camera's ray through a viewport point against layer 10 only, up to maxDistance. On a hit logs
  // "Hit: <object name>", sets *position (when given) to the hit point and returns true; otherwise
  // *position becomes (0,0,0).
  static bool GetPositionbyViewportPosition(engine::Camera* camera, engine::Vector3 viewport, float maxDistance,
                                            engine::Vector3* position);
  // The same from a screen point in pixels, against every layer but layer 2.
  static bool GetPositionbyScreenPointPosition(engine::Camera* camera, engine::Vector2 screenPoint, float maxDistance,
                                               engine::Vector3* position);
  // The point at most distance from cur towards dest, never past dest.
  static engine::Vector3 MoveTowards(engine::Vector3 cur, engine::Vector3 dest, float distance);
  // Local rotation from Euler angles in degrees.
  static void SetLocalRotation(engine::Transform* transform, float x, float y, float z);
  // World rotation looking along dest - world position, world up as up (dest on the position: the
  // identity, as a look rotation along no direction is).
  static void RotateTowards(engine::Transform* transform, engine::Vector3 dest);
  // The same with the direction dest - local position; the world rotation is still what is set.
  static void RotateTowardsLocal(engine::Transform* transform, engine::Vector3 dest);
  // The viewport point made a screen point by the main camera, then a point in rect's local plane as
  // seen through cam (none: the screen overlay, looking along +z). False, with *local (0,0), when
  // there is no main camera, rect is empty or the line of sight misses rect's plane.
  static bool View2Local(engine::RectTransform* rect, engine::Vector2 viewportPoint, engine::Camera* cam,
                         engine::Vector2* local);
  static float GetLength(engine::Vector3 a, engine::Vector3 b);
  // Signed angle in degrees from `from` to `to`, counter-clockwise positive, in -180..180.
  static float GetAngle(engine::Vector2 from, engine::Vector2 to);
  // |a.y - b.y| of the world positions.
  static float CalculateDistanceY(engine::GameObject* a, engine::GameObject* b);
  // '#' and 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB, RRGGBBAA), or a colour name (red, cyan, blue,
  // darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey, black, orange, brown,
  // maroon, green, olive, navy, teal, aqua, magenta; any case). Anything else: opaque white.
  static engine::Color GetColor(const std::string& html);

  // ---- Bit flags and script data (engine_helper_script_data.cpp) ----

  // 1 << (n mod 32) in 32 bits, sign-extended: DefineFlag(31) is -2147483648, DefineFlag(33) is 2.
  static std::int64_t DefineFlag(int n);
  static bool HasFlag(std::int64_t flags, std::int64_t op) { return (flags & op) != 0; }
  static std::int64_t AddFlag(std::int64_t flags, std::int64_t op) { return flags | op; }
  static std::int64_t RemoveFlag(std::int64_t flags, std::int64_t op) { return flags & ~op; }
  // s (UTF-8) as its UTF-16 code units, each a string of its own: a character outside the Basic
  // Multilingual Plane gives two entries, one per surrogate. A surrogate alone cannot be written in
  // UTF-8, so each such entry (and each byte of s that is not UTF-8) is U+FFFD; the count of entries
  // is always the UTF-16 length.
  static std::vector<std::string> StrToArray(const std::string& s);
  // The MD5 of s's bytes (UTF-8) as 32 lower-case hex digits; none for an empty s.
  static std::optional<std::string> GetMD5(const std::string& s);

  // ---- Dialogue trees (engine_helper_dialogue.cpp) ----
  //
  // Each hook setter makes the current engine's dialogue event exactly cb, dropping every handler
  // registered before (DialogueTreeUtil.InitDialogueTree's too); with del true, or an empty cb, the
  // event is only cleared.
  using DialogueTreeHook = std::function<void(std::shared_ptr<engine::DialogueTree>)>;
  static void OnDialogueStarted(DialogueTreeHook cb, bool del);
  static void OnDialoguePaused(DialogueTreeHook cb, bool del);
  static void OnDialogueFinished(DialogueTreeHook cb, bool del);
  static void OnSubtitlesRequest(std::function<void(std::shared_ptr<engine::SubtitlesRequestInfo>)> cb, bool del);
  static void OnMultipleChoiceRequest(std::function<void(std::shared_ptr<engine::MultipleChoiceRequestInfo>)> cb,
                                      bool del);
  // Sets the variable of the tree's blackboard (added when missing); nothing when tree is none.
  static void SetDTBlockboard(engine::DialogueTree* tree, const std::string& name, engine::BlackboardValue value);
  // The same on a blackboard.
  static void SetGraphBlackboardValue(engine::Blackboard* blackboard, const std::string& name,
                                      engine::BlackboardValue value);
  // The variable of that name, of any kind; none when there is none or blackboard is none.
  static std::shared_ptr<engine::Variable> GetGraphBloackboardValue(const engine::Blackboard* blackboard,
                                                                    const std::string& name);
  // Starts the controller's dialogue; nothing when controller is none.
  static void StartDialogueTree(engine::DialogueTreeController* controller);

 private:
  // An argument counts as none when it is nullptr or names a destroyed object.
  static bool Live(const engine::Object* o) { return o && o->IsAlive(); }
};

}  // namespace Common::Utils
