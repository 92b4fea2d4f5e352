// Object templates and scenes as content: the parsed template that instantiation builds from.
#pragma once

#include <memory>

#include "engine/content/content_object.h"
#include "engine/content/object_template.h"

namespace engine {

// An object template asset (".template.json"). Instantiating it builds a new object tree; the
// asset itself never changes, so copies share the parsed template.
class ObjectTemplateAsset : public ContentObject {
 public:
  static constexpr ResourceType kType = ResourceType::ObjectTemplate;

  explicit ObjectTemplateAsset(std::shared_ptr<const ObjectTemplate> tmpl) : template_(std::move(tmpl)) {}

  const std::shared_ptr<const ObjectTemplate>& objectTemplate() const { return template_; }
  // A new object tree under parent (nullptr: a root of the active scene); with activate false its
  // root stays inactive.
  GameObject* Instantiate(Transform* parent = nullptr, bool activate = true) const {
    return template_->Instantiate(parent, activate);
  }

  ResourceType resourceType() const override { return kType; }
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<ObjectTemplateAsset>(template_); }

 private:
  std::shared_ptr<const ObjectTemplate> template_;
};

// A scene asset (".scene.json"): an object template whose tree becomes a scene's content.
class SceneAsset : public ObjectTemplateAsset {
 public:
  static constexpr ResourceType kType = ResourceType::Scene;
  using ObjectTemplateAsset::ObjectTemplateAsset;

  ResourceType resourceType() const override { return kType; }
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<SceneAsset>(objectTemplate()); }
};

}  // namespace engine
