// Scene objects: creation, activation, component lookup and scene-wide searches.
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/rect_transform.h"

namespace engine {

// The transform is the first entry of components_, which owns it; transform_ is only a shortcut to
// it. It bypasses Attach, so Create has to register it.
GameObject::GameObject(std::string name, bool rect) : name_(std::move(name)) {
  std::unique_ptr<Transform> t = rect ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
  transform_ = t.get();
  transform_->game_object_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

// The engine owns the object before its transform enters the root list and the component registry.
// The transform never passes through Attach, so its awoken flag is set here by hand.
GameObject* GameObject::Create(const std::string& name, bool rect) {
  Engine& engine = Engine::Current();
  GameObject* object = engine.AdoptObject(std::unique_ptr<GameObject>(new GameObject(name, rect)));
  object->scene_ = engine.activeScene();
  engine.SceneRoots().push_back(object->transform_);
  engine.RegisterComponent(object->transform_);
  object->transform_->awoken_ = true;
  return object;
}

// Walks up the parents, so one dead or inactive ancestor is enough to make the answer false.
bool GameObject::activeInHierarchy() const {
  if (!IsAlive() || !active_self_) return false;
  Transform* parent = transform_->parent();
  return parent ? parent->gameObject()->activeInHierarchy() : true;
}

void GameObject::SetActive(bool active) {
  if (active == active_self_) return;
  bool was = activeInHierarchy();
  active_self_ = active;
  // Under an inactive parent the flag changes but the effective state does not, so components are
  // not notified.
  if (was != activeInHierarchy()) OnHierarchyActiveChanged();
}

void GameObject::OnHierarchyActiveChanged() {
  // Inactive objects must be included: after a deactivation the whole subtree already counts as
  // inactive, and the walk would otherwise end at once.
  VisitSubtree(true, [](const GameObject& o) {
    // By index, because syncing can run a component's Awake, which may add components and
    // reallocate the vector. The size is read on each pass, so additions are visited too.
    for (size_t i = 0; i < o.components_.size(); ++i) o.components_[i]->SyncEnabledState();
    return true;
  });
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->game_object_ = this;
  components_.push_back(std::move(component));
  Engine::Current().RegisterComponent(raw);
  // Last, since Awake may run in here and must find the component already owned, registered and
  // linked to its object.
  raw->SyncEnabledState();
  return raw;
}

Component* GameObject::GetComponent(const std::string& type_name) const {
  for (const auto& c : components_) {
    if (c->IsAlive() && c->IsTypeNamed(type_name)) return c.get();
  }
  return nullptr;
}

std::vector<Component*> GameObject::GetAllComponents() const {
  std::vector<Component*> out;
  for (const auto& c : components_) {
    if (c->IsAlive()) out.push_back(c.get());
  }
  return out;
}

Component* GameObject::GetComponentInChildren(const std::string& type_name, bool include_inactive) const {
  Component* found = nullptr;
  VisitSubtree(include_inactive, [&](const GameObject& o) {
    found = o.GetComponent(type_name);
    return found == nullptr;
  });
  return found;
}

namespace {
template <typename F>
void VisitActiveScene(F&& visit) {
  auto roots = Engine::Current().SceneRoots();  // copy: a visitor may create objects
  for (Transform* root : roots) {
    // False means the visitor has its answer, so the remaining roots are skipped as well. An
    // inactive root returns true and the search moves on to the next one.
    if (!root->gameObject()->VisitSubtreePublic(visit)) return;
  }
}
}  // namespace

bool GameObject::VisitSubtreePublic(const std::function<bool(const GameObject&)>& visit) const {
  return VisitSubtree(false, visit);
}

GameObject* GameObject::Find(const std::string& name) {
  GameObject* found = nullptr;
  VisitActiveScene([&](const GameObject& o) {
    if (o.name_ == name) found = const_cast<GameObject*>(&o);
    return found == nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  VisitActiveScene([&](const GameObject& o) {
    if (o.tag_ == tag) found = const_cast<GameObject*>(&o);
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  VisitActiveScene([&](const GameObject& o) {
    if (o.tag_ == tag) out.push_back(const_cast<GameObject*>(&o));
    return true;
  });
  return out;
}

void GameObject::DontDestroyOnLoad() { transform_->root()->gameObject()->scene_ = Engine::kDontDestroyScene; }

// Only the root's scene_ counts. A child placed under another root reports that root's scene,
// whatever its own field holds, which is why DontDestroyOnLoad writes to the root.
int GameObject::scene() const {
  const GameObject* root = transform_->root()->gameObject();
  return root->scene_;
}

// Children go first, so with B under A, B's components precede A's in dead. Nothing is freed here,
// the pointers stay owned by their objects. An object that is already dead is skipped with its
// subtree, so a repeated call adds no duplicates.
void GameObject::MarkDeadRecursive(std::vector<Component*>& dead) {
  if (!IsAlive()) return;
  for (int i = 0; i < transform_->childCount(); ++i) transform_->GetChild(i)->gameObject()->MarkDeadRecursive(dead);
  for (const auto& c : components_) {
    if (c->IsAlive()) {
      c->MarkDead();
      dead.push_back(c.get());
    }
  }
  MarkDead();
}

}  // namespace engine
