// Object template parsing and instantiation.
#include "engine/content/object_template.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/json_parse.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"

namespace engine {

namespace {

// Builds a tree of game objects from a parsed JSON document. Parse keeps the document, and
// Instantiate walks it anew for each copy, so one template serves many instances. Build makes an
// object, attaches it to its parent, applies its transform, then adds components and recurses into
// children. The root stays inactive throughout, and Instantiate switches it on only at the end.
// Transform fields missing from the JSON keep the current position and scale.
void ApplyTransform(Transform& t, const FieldReader& f) {
  t.SetLocalPosition(f.Vec3("position", t.localPosition()));
  if (f.Has("euler")) t.SetLocalEulerAngles(f.Vec3("euler"));
  t.SetLocalScale(f.Vec3("scale", t.localScale()));
  t.ReadFields(f);
}

GameObject* Build(const rapidjson::Value& node, Transform* parent, bool parent_is_rect, bool is_root) {
  FieldReader f(&node);
  // Without its own "rect", a node follows its parent, so one flag at the top carries down the
  // tree.
  bool rect = f.Bool("rect", parent_is_rect);
  GameObject* object = GameObject::Create(f.String("name", "GameObject"), rect);
  if (is_root) {
    object->SetActive(false);  // no hook runs until the whole tree exists
  } else {
    object->SetActive(f.Bool("active", true));
  }
  if (parent) object->transform()->SetParent(parent, false);
  object->SetTag(f.String("tag", "Untagged"));
  if (f.Has("layer")) {
    int layer = Engine::Current().layers().NameToLayer(f.String("layer"));
    // A layer may be given by name or by number; the number is read only when the name lookup
    // fails.
    if (layer < 0) layer = f.Int("layer", 0);
    object->SetLayer(layer);
  }
  ApplyTransform(*object->transform(), f.Object("transform"));

  auto components = node.FindMember("components");
  if (components != node.MemberEnd() && components->value.IsArray()) {
    for (const auto& entry : components->value.GetArray()) {
      FieldReader cf(&entry);
      std::string type = cf.String("type");
      std::unique_ptr<Component> component = ComponentRegistry::Create(type);
      if (!component) {
        LogError("Object template: unknown component type '{0}' on '{1}'", type, object->name());
        continue;
      }
      // Fields and the enabled flag are set before the object takes ownership, as the move below
      // empties this pointer.
      component->ReadFields(cf);
      component->SetEnabled(cf.Bool("enabled", true));
      object->AddComponent(std::move(component));
    }
  }
  auto children = node.FindMember("children");
  if (children != node.MemberEnd() && children->value.IsArray()) {
    for (const auto& child : children->value.GetArray()) {
      // Build looks up members on its node, which rapidjson allows only on objects, so other
      // entries are skipped.
      if (child.IsObject()) Build(child, object->transform(), rect, false);
    }
  }
  return object;
}

}  // namespace

Result<std::shared_ptr<ObjectTemplate>> ObjectTemplate::Parse(const std::string& text) {
  auto result = std::shared_ptr<ObjectTemplate>(new ObjectTemplate());
  if (Status json = ParseJson(text, result->document_); !json) return json;
  if (!result->document_.IsObject()) return Status(StatusCode::invalid_data, "the template is not a JSON object");
  result->name_ = FieldReader(&result->document_).String("name", "GameObject");
  return result;
}

GameObject* ObjectTemplate::Instantiate(Transform* parent, bool activate) const {
  bool parent_is_rect = parent && dynamic_cast<RectTransform*>(parent);
  GameObject* root = Build(document_, parent, parent_is_rect, true);
  // A root with "active": false stays inactive even here. With activate false the caller gets the
  // inactive tree and switches it on itself.
  if (activate) root->SetActive(FieldReader(&document_).Bool("active", true));
  return root;
}

}  // namespace engine
