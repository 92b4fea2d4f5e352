// The scene tree as JSON: a depth-first walk over active objects.
#include "app/gameclient/tree_dump.h"

#include <charconv>
#include <fstream>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/ui/widgets.h"

namespace gameclient {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Writes a key and its array, so the caller must have a JSON object open. Each float is widened to
// double first, which shows in the digits: 0.1f comes out as 0.10000000149011612.
void Floats(Writer& out, const char* key, std::initializer_list<float> values) {
  out.Key(key);
  out.StartArray();
  for (float v : values) out.Double(v);
  out.EndArray();
}

// The widget state worth seeing on screen, as members of the object's entry.
void Widgets(Writer& out, const engine::GameObject& object) {
  // The four lookups are independent: an object with several of these widgets gets a member for
  // each, and one with none gets no member at all.
  if (const auto* text = object.GetComponent<engine::Text>()) {
    out.Key("text");
    out.String(text->text().c_str());
  }
  if (const auto* button = object.GetComponent<engine::Button>()) {
    out.Key("button");
    out.StartObject();
    out.Key("interactable");
    out.Bool(button->interactable());
    out.EndObject();
  }
  if (const auto* toggle = object.GetComponent<engine::Toggle>()) {
    out.Key("toggle");
    out.StartObject();
    out.Key("isOn");
    out.Bool(toggle->isOn());
    out.Key("interactable");
    out.Bool(toggle->interactable());
    out.EndObject();
  }
  if (const auto* slider = object.GetComponent<engine::Slider>()) {
    out.Key("slider");
    out.StartObject();
    out.Key("value");
    out.Double(slider->value());
    out.EndObject();
  }
}

// Writes one complete JSON object, so it may be called only where an array element is expected. It
// recurses for the children, one call level per level of the scene; callers test that the object
// is active first.
void Object(Writer& out, engine::Engine& engine, const engine::Transform& transform) {
  const engine::GameObject& object = *transform.gameObject();
  out.StartObject();
  out.Key("name");
  out.String(object.name().c_str());
  out.Key("tag");
  out.String(object.tag().c_str());
  out.Key("layer");
  out.String(engine.layers().LayerToName(object.layer()).c_str());
  const engine::Vector3 p = transform.position();
  Floats(out, "position", {p.x, p.y, p.z});
  // A plain transform fails this cast, and its entry then lacks both members instead of holding
  // zeros.
  if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform)) {
    const engine::Rect r = rect->rect();
    Floats(out, "rect", {r.x, r.y, r.width, r.height});
    const engine::Vector2 a = rect->anchoredPosition();
    Floats(out, "anchoredPosition", {a.x, a.y});
  }
  out.Key("components");
  out.StartArray();
  for (const engine::Component* component : object.GetComponents<engine::Component>()) {
    // The cast matches rect transforms too, so neither kind is listed among the component names.
    if (dynamic_cast<const engine::Transform*>(component)) continue;
    out.String(component->TypeName());
  }
  out.EndArray();
  Widgets(out, object);
  out.Key("children");
  out.StartArray();
  for (int i = 0; i < transform.childCount(); ++i) {
    const engine::Transform* child = transform.GetChild(i);
    // Skipping an inactive child leaves out its whole subtree, since nothing below it is visited.
    if (child && child->gameObject()->activeInHierarchy()) Object(out, engine, *child);
  }
  out.EndArray();
  out.EndObject();
}

}  // namespace

std::optional<TreeDumpRequest> ParseTreeDumpRequest(const std::string& text) {
  // The first colon splits the text, so later ones belong to the file name: "12:a:b.json" gives
  // frame 12 and file "a:b.json".
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size()) return std::nullopt;
  TreeDumpRequest request;
  auto [end, ec] = std::from_chars(text.data(), text.data() + colon, request.frame);
  // Parsing stops at the first character that is not a digit, so the end check refuses "12x:f". An
  // empty, negative or too large number sets the error code instead.
  if (ec != std::errc() || end != text.data() + colon || request.frame == 0) return std::nullopt;
  request.file = text.substr(colon + 1);
  return request;
}

std::string DumpActiveTree(engine::Engine& engine) {
  rapidjson::StringBuffer buffer;
  Writer out(buffer);
  out.StartObject();
  out.Key("frame");
  out.Uint64(engine.time().frameCount);
  out.Key("objects");
  out.StartArray();
  for (const engine::Transform* root : engine.SceneRoots()) {
    if (root && root->gameObject()->activeInHierarchy()) Object(out, engine, *root);
  }
  out.EndArray();
  out.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

void TreeDumps::AfterFrame(engine::Engine& engine, std::uint64_t frame) const {
  for (const TreeDumpRequest& request : requests_) {
    if (request.frame != frame) continue;
    std::ofstream file(request.file, std::ios::binary | std::ios::trunc);
    file << DumpActiveTree(engine);
    // Flushing pushes buffered text out so that a late write error shows here. A failed open also
    // leaves the stream failed, so this one test covers both.
    if (!file.flush()) engine::LogError("--dump-tree: cannot write {0}", request.file);
  }
}

}  // namespace gameclient
