// An engine per test with helpers that place colliders.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "tests/support/engine_fixture.h"

namespace physicstest {

// Builds named objects that carry one collider each and returns the collider, so a test can place
// a shape in one line and still adjust it or reach its object. Box, Sphere and Plane go through
// Object for the name and position, then add and shape their collider. FirstHit reduces a ray cast
// to a name that can be compared directly.
class PhysicsTest : public testsupport::EngineTest {
 protected:
  static engine::GameObject* Object(const std::string& name, engine::Vector3 position) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform()->SetPosition(position);
    return object;
  }
  static engine::BoxCollider* Box(const std::string& name, engine::Vector3 position,
                                  engine::Vector3 size = engine::Vector3::One()) {
    auto* box = Object(name, position)->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
  }
  static engine::SphereCollider* Sphere(const std::string& name, engine::Vector3 position, float radius) {
    auto* sphere = Object(name, position)->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(radius);
    return sphere;
  }
  // With the default angles the plane lies level at position.y, with its normal along +y.
  static engine::PlaneCollider* Plane(const std::string& name, engine::Vector3 position,
                                      engine::Vector3 euler = {}) {
    engine::GameObject* object = Object(name, position);
    object->transform()->SetEulerAngles(euler);
    return object->AddComponent<engine::PlaneCollider>();
  }
  // The name of what a ray from origin along direction hits first, or "" for nothing.
  static std::string FirstHit(engine::Vector3 origin, engine::Vector3 direction, float max_distance = engine::kInfinity,
                              engine::RaycastHit* out = nullptr) {
    engine::RaycastHit hit;
    // A miss returns before out is written, so the caller's hit keeps its old contents; check the
    // returned name before using it.
    if (!engine::Physics::Raycast(origin, direction, &hit, max_distance)) return "";
    if (out) *out = hit;
    return hit.gameObject()->name();
  }
};

}  // namespace physicstest
