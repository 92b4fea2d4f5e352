// Contacts among 1 000 moving colliders: one fixed step's contact pass (sync with the transforms,
// Bullet's broadphase and narrow phase, the enter/stay/exit merge and a counting receiver on every
// object) against Bullet's broadphase alone on the same shapes and motion (placing each object and
// updating the pair cache), which only finds the pairs whose boxes overlap.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/collision_world.h"
#include "engine/physics/contact_receiver.h"
#include "engine/physics/physics.h"

namespace {

constexpr int kColliders = 1000;

class ContactCounter : public engine::Component, public engine::ContactReceiver {
  ENGINE_COMPONENT("Bench.ContactCounter")

 public:
  void OnCollisionEnter(const engine::ContactOther&) override { ++touching; }
  void OnCollisionStay(const engine::ContactOther&) override { ++stays; }
  void OnCollisionExit(const engine::ContactOther&) override { --touching; }
  int touching = 0;
  long stays = 0;
};

// Half boxes and half spheres (about 1 across) on a 40 × 40 field, each circling its own centre, so
// that a few hundred pairs touch at any step and some begin and end every step.
struct Motion {
  std::vector<engine::Vector3> centres;
  std::vector<float> phases;
  std::vector<float> sizes;

  Motion() {
    std::mt19937 random(20261226);
    std::uniform_real_distribution<float> field(-20, 20), phase(0, 6.2831853f), size(0.6f, 1.4f);
    for (int i = 0; i < kColliders; ++i) {
      centres.push_back({field(random), 0, field(random)});
      phases.push_back(phase(random));
      sizes.push_back(size(random));
    }
  }
  bool IsSphere(int i) const { return i % 2 == 1; }
  engine::Vector3 At(int i, int step) const {
    const float angle = phases[i] + 0.05f * static_cast<float>(step);
    return centres[i] + engine::Vector3{std::cos(angle), 0, std::sin(angle)} * 1.5f;
  }
};

const Motion& TheMotion() {
  static const Motion motion;
  return motion;
}

struct EngineScene {
  engine::Engine engine;
  std::vector<engine::Transform*> transforms;
  std::vector<ContactCounter*> counters;
  int step = 0;

  EngineScene() {
    const Motion& motion = TheMotion();
    for (int i = 0; i < kColliders; ++i) {
      engine::GameObject* object = engine::GameObject::Create("Body");
      object->transform()->SetPosition(motion.At(i, 0));
      if (motion.IsSphere(i)) {
        object->AddComponent<engine::SphereCollider>()->SetRadius(motion.sizes[i] / 2);
      } else {
        object->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3::One() * motion.sizes[i]);
      }
      counters.push_back(object->AddComponent<ContactCounter>());
      transforms.push_back(object->transform());
    }
  }
  void Step() {
    ++step;
    const Motion& motion = TheMotion();
    for (int i = 0; i < kColliders; ++i) transforms[i]->SetPosition(motion.At(i, step));
    engine::CollisionWorld::Current().StepContacts();
  }
};

struct BulletScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  int step = 0;

  BulletScene() {
    const Motion& motion = TheMotion();
    for (int i = 0; i < kColliders; ++i) {
      const float half = motion.sizes[i] / 2;
      if (motion.IsSphere(i)) {
        shapes.push_back(std::make_unique<btSphereShape>(half));
      } else {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(half, half, half)));
        shapes.back()->setMargin(0);
      }
      objects.push_back(std::make_unique<btCollisionObject>());
      objects.back()->setCollisionShape(shapes.back().get());
      Place(i, 0);
      world.addCollisionObject(objects.back().get());
    }
  }
  ~BulletScene() {
    for (auto& object : objects) world.removeCollisionObject(object.get());
  }
  void Place(int i, int at) {
    const engine::Vector3 p = TheMotion().At(i, at);
    objects[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
  }
  void Step() {
    ++step;
    for (int i = 0; i < kColliders; ++i) {
      Place(i, step);
      world.updateSingleAabb(objects[i].get());
    }
    world.computeOverlappingPairs();
  }
};

void StepContacts(benchmark::State& state) {
  EngineScene scene;
  for (auto _ : state) scene.Step();
  long touching = 0, stays = 0;
  for (const ContactCounter* counter : scene.counters) {
    touching += counter->touching;
    stays += counter->stays;
  }
  std::fprintf(stderr, "contacts_bench: %ld pairs touch after %d steps (%.0f stays a step)\n", touching / 2,
               scene.step, static_cast<double>(stays) / 2 / scene.step);
}

void StepBroadphaseOnly(benchmark::State& state) {
  BulletScene scene;
  for (auto _ : state) scene.Step();
  std::fprintf(stderr, "contacts_bench: %d broadphase pairs after %d steps\n",
               scene.world.getPairCache()->getNumOverlappingPairs(), scene.step);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Named <implementation>/<case>; the first implementation of the case is the subject, the other
  // its anchor (scripts/bench prints the ratio).
  benchmark::RegisterBenchmark("Contacts/FixedStep1000MovingColliders", StepContacts)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BulletBroadphase/FixedStep1000MovingColliders", StepBroadphaseOnly)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
