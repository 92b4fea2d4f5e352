// The engine's services: what one engine makes or configures is gone under the next, teardown runs
// in stage order while the dying engine is current, and using the engine with none alive throws.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/bundle_cache.h"
#include "engine/content/content_system.h"
#include "engine/core/engine.h"
#include "engine/services/native_bridge.h"
#include "engine/services/notifications.h"
#include "engine/services/system_services.h"
#include "engine/web/web_multi.h"
#include "engine/web/web_settings.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Engine;
using engine::ServiceStage;

// Checks that accessors such as ContentSystem::Instance() and WebSettings work on state held by
// the current Engine. The first test walks a table of configure and fresh pairs and replaces the
// fixture's engine_ after each one. The second makes probe services whose destructors write to the
// shared Gone() list, so the order of teardown can be read back as text. The last runs with no
// engine alive, where the listed uses throw std::logic_error while the WebSettings getters and
// WebMulti::Running() still answer.
class EngineServicesTest : public testsupport::EngineTest {};

TEST_F(EngineServicesTest, WhatOneEngineConfiguresIsGoneUnderTheNext) {
  struct Case {
    const char* name;
    std::function<void()> configure;
    // True when the setting reads as it does in an engine that nobody has configured.
    std::function<bool()> fresh;
  };
  // Held here as well as by the engine it is given to, so the use count at the end shows whether
  // an engine still keeps a reference.
  auto custom_side = std::make_shared<engine::DesktopNativeSide>();
  const Case cases[] = {
      {"content system",
       [] {
         auto& content = engine::ContentSystem::Instance();
         content.SetRuntimeProperty("probe", "1");
         content.SetInternalIdTransform([](const engine::ResourceLocation&) { return std::string("x"); });
         content.AddReadableRoot("/probe");
       },
       [] {
         auto& content = engine::ContentSystem::Instance();
         return !content.RuntimeProperty("probe") && !content.InternalIdTransformFunc() && content.ReadableRoots().empty();
       }},
      {"bundle cache root", [] { engine::BundleCache::Default().SetRoot("/probe"); },
       [] { return engine::BundleCache::Default().root().empty(); }},
      {"web settings",
       [] {
         engine::WebSettings::SetCaFile("/probe/ca.pem");
         engine::WebSettings::SetConnectTimeout(3);
         engine::WebSettings::SetStallTimeout(4);
       },
       [] {
         return engine::WebSettings::CaFile().empty() &&
                engine::WebSettings::ConnectTimeout() == engine::WebSettings::kDefaultConnectTimeout &&
                engine::WebSettings::StallTimeout() == engine::WebSettings::kDefaultStallTimeout;
       }},
      {"web observer", [] { engine::WebMulti::Instance().SetFinishedObserver([](const engine::WebRequest&) {}); },
       [] { return !engine::WebMulti::Instance().finishedObserver(); }},
      {"native side", [&] { engine::NativeSide::SetCurrent(custom_side); },
       [&] { return engine::NativeSide::CurrentShared() != custom_side; }},
      {"system services", [] { engine::SystemServices::Instance().clipboard = "probe"; },
       [] { return engine::SystemServices::Instance().clipboard.empty(); }},
      {"notifications", [] { engine::NotificationService::Instance().RegisterChannel({"probe", "probe", "", {}}); },
       [] { return engine::NotificationService::Instance().FindChannel("probe") == nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.configure();
    // Without this check, a fresh that returned true all the time would pass after the swap and
    // prove nothing.
    EXPECT_FALSE(c.fresh()) << "the setting holds under its own engine";
    // The new engine is built before the assignment destroys the old one, so the two overlap for a
    // moment and the old one's teardown must leave the new one's state alone.
    engine_ = std::make_unique<Engine>();
    EXPECT_TRUE(c.fresh());
  }
  // The remaining count is the local pointer itself; the lambdas in the table capture it by
  // reference and add none.
  EXPECT_EQ(custom_side.use_count(), 1) << "the old engine let go of the side it was given";
}

// Services that write down when they go and what they still see then.
std::vector<std::string>& Gone() {
  // Lasts past any single engine, so a probe's destructor can still write to it. It also keeps its
  // lines from one test to the next, hence the clear before use.
  static std::vector<std::string> gone;
  return gone;
}
struct PlatformProbe {
  static constexpr ServiceStage kServiceStage = ServiceStage::Platform;
  ~PlatformProbe() { Gone().push_back("platform"); }
};
struct ContentProbe {
  static constexpr ServiceStage kServiceStage = ServiceStage::Content;
  ~ContentProbe() { Gone().push_back("content"); }
};
struct TransfersProbe {
  static constexpr ServiceStage kServiceStage = ServiceStage::Transfers;
  ~TransfersProbe() { Gone().push_back("transfers"); }
};
struct FrameworkProbe {
  static constexpr ServiceStage kServiceStage = ServiceStage::Framework;
  // Get<FrameworkProbe>() is called without arguments, so the services pass in their own engine
  // when they make the probe.
  explicit FrameworkProbe(Engine& owner) : owner(owner) {}
  ~FrameworkProbe() {
    const bool own_engine_current = &Engine::Current() == &owner;
    // Find returns null for a service that was not made, where Get would make one, so this
    // question cannot create a ContentProbe during teardown.
    const bool content_alive = owner.services().Find<ContentProbe>() != nullptr;
    Gone().push_back(std::string("framework") + (own_engine_current ? ", its engine current" : "") +
                     (content_alive ? ", content alive" : ""));
  }
  Engine& owner;
};

TEST_F(EngineServicesTest, TeardownGoesStageByStageNewestFirstWhileTheDyingEngineIsCurrent) {
  Gone().clear();
  engine::EngineServices& services = engine_->services();
  services.Get<PlatformProbe>();
  services.Get<ContentProbe>();
  // Registered before TransfersProbe is made, yet expected to run before that probe goes: hooks
  // run along with the Framework stage, and stage counts before age.
  services.AtEnd([] { Gone().push_back("first hook"); });
  services.Get<TransfersProbe>();
  services.Get<FrameworkProbe>();
  // Newer than FrameworkProbe, so it runs before that probe goes, while the older first hook runs
  // after it.
  services.AtEnd([] { Gone().push_back("second hook"); });
  EXPECT_EQ(&services.Get<ContentProbe>(), services.Find<ContentProbe>()) << "one of each type";

  auto newer = std::make_unique<Engine>();  // made first, as `engine_ = make_unique<Engine>()` does
  engine_.reset();
  EXPECT_EQ(Gone(), (std::vector<std::string>{"second hook", "framework, its engine current, content alive", "first hook",
                                               "transfers", "content", "platform"}));
  // The dying engine was current inside its own teardown, as the framework line shows; afterwards
  // the newer one must be current again.
  EXPECT_EQ(&Engine::Current(), newer.get());
  EXPECT_EQ(newer->services().Find<ContentProbe>(), nullptr);
}

TEST(NoEngine, TheEngineAndItsServicesThrowAClearErrorAndSettingsReadAsDefaults) {
  { Engine gone; }
  // Fatal, because with an engine left alive the uses below would succeed and change its state.
  ASSERT_FALSE(Engine::HasCurrent());
  const std::pair<const char*, std::function<void()>> uses[] = {
      {"Engine::Current", [] { Engine::Current(); }},
      {"ContentSystem::Instance", [] { engine::ContentSystem::Instance(); }},
      {"WebMulti::Instance", [] { engine::WebMulti::Instance(); }},
      {"WebSettings::SetCaFile", [] { engine::WebSettings::SetCaFile("/ca.pem"); }},
      {"NativeSide::Current", [] { engine::NativeSide::Current(); }},
  };
  for (const auto& [name, use] : uses) {
    try {
      use();
      // Reached only when use() returned normally; the failure is recorded and the loop goes on to
      // the next entry.
      ADD_FAILURE() << name << " did not throw";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(),
                   "no engine is running: the engine (or one of its services) was used before an engine was made or "
                   "after it was destroyed")
          << name;
    }
  }
  // Reading is allowed where writing throws: SetCaFile is in the table above, while CaFile()
  // answers with its default.
  EXPECT_EQ(engine::WebSettings::CaFile(), "");
  EXPECT_EQ(engine::WebSettings::StallTimeout(), engine::WebSettings::kDefaultStallTimeout);
  EXPECT_EQ(engine::WebMulti::Running(), nullptr);
}

}  // namespace
