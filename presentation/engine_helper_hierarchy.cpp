// EngineHelper: descendant lookups, re-parenting, sibling order, component lookups and layers.
#include "presentation/engine_helper.h"

namespace Common::Utils {

namespace {

// Looks directly under at first, then searches each live child's subtree in sibling order, depth
// first. A direct match therefore beats a deeper one, and among deeper matches the one in the
// earlier sibling's subtree wins. Without recursively the search ends after the direct lookup.
engine::Transform* FindUnder(const engine::Transform& at, const std::string& name, bool recursively) {
  if (engine::Transform* direct = at.Find(name); direct || !recursively) return direct;
  for (int i = 0; i < at.childCount(); ++i) {
    const engine::Transform* child = at.GetChild(i);
    // A destroyed child is passed over together with everything below it.
    if (!child->IsAlive()) continue;
    if (engine::Transform* found = FindUnder(*child, name, true)) return found;
  }
  return nullptr;
}

// Sets the layer on the live descendants, inactive ones included, but not on at itself.
// SetGameObjectLayerRecursively starts here, so the object handed to it keeps its own layer.
void SetLayerBelow(const engine::Transform& at, int layer) {
  for (int i = 0; i < at.childCount(); ++i) {
    engine::Transform* child = at.GetChild(i);
    if (!child->IsAlive()) continue;
    child->gameObject()->SetLayer(layer);
    SetLayerBelow(*child, layer);
  }
}

}  // namespace

engine::Transform* EngineHelper::FindTheChild(engine::GameObject* parent, const std::string& childName,
                                              bool recursively) {
  return Live(parent) ? FindUnder(*parent->transform(), childName, recursively) : nullptr;
}

engine::Transform* EngineHelper::GetFirstChild(engine::GameObject* obj) {
  if (!Live(obj)) return nullptr;
  engine::Transform* first = obj->transform()->GetChild(0);
  // A destroyed first child gives nullptr; the next sibling is not tried in its place.
  return Live(first) ? first : nullptr;
}

int EngineHelper::SetSiblingIndex(engine::Transform* t, int index) {
  if (!Live(t)) return -1;
  t->SetSiblingIndex(index);
  // Read back instead of returning the argument, so the caller learns the place the transform
  // really has.
  return t->GetSiblingIndex();
}

void EngineHelper::AddChildToParent(engine::Transform* parent, engine::Transform* child, bool worldPositionStays) {
  if (!Live(child)) return;
  // A destroyed parent is treated as no parent at all, the same as passing nullptr.
  if (!Live(parent)) parent = nullptr;
  if (parent && parent->IsChildOf(child)) return;  // would make a cycle: leave the child untouched
  // The local values are reset only when the world position need not stay; SetParent then gets the
  // same flag, so the child ends at the new parent's origin, unrotated and at unit scale.
  if (!worldPositionStays) {
    child->SetLocalPosition(engine::Vector3::Zero());
    child->SetLocalScale(engine::Vector3::One());
    child->SetLocalEulerAngles(engine::Vector3::Zero());
  }
  child->SetParent(parent, worldPositionStays);
}

engine::Component* EngineHelper::GetTheChildComponent(engine::GameObject* parent, const std::string& childName,
                                                      const TypeKey& type) {
  engine::Transform* child = FindTheChild(parent, childName, true);
  // An empty type key yields nullptr and is never compared with a component.
  if (!child || type.empty()) return nullptr;
  // With several matching components, the first in the order of GetAllComponents is returned.
  for (engine::Component* c : child->gameObject()->GetAllComponents()) {
    if (type.Matches(*c)) return c;
  }
  return nullptr;
}

engine::Component* EngineHelper::GetTheChildComponent(engine::GameObject* parent, const std::string& childName,
                                                      const std::string& typeName) {
  engine::Transform* child = FindTheChild(parent, childName, true);
  return child ? child->gameObject()->GetComponent(typeName) : nullptr;
}

engine::Component* EngineHelper::GetObjComponent(engine::GameObject* obj, const std::string& typeName) {
  return Live(obj) ? obj->GetComponent(typeName) : nullptr;
}

void EngineHelper::SetGameObjectLayerRecursively(engine::GameObject* obj, int layer) {
  if (Live(obj)) SetLayerBelow(*obj->transform(), layer);
}

}  // namespace Common::Utils
