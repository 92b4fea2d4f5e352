// Registrations of the layers above script join the host API through installers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/lua/registry.h"
#include "script/host_api.h"

namespace {

int installs = 0;
void CountingInstaller(engine::lua::Registry&) { ++installs; }

TEST(HostApiInstallers, AnInstallerAddedLateRunsOnceOnARegistryRegisteredBefore) {
  engine::lua::Registry registry;
  Common::Utils::RegisterHostApi(registry);
  ASSERT_NE(registry.Find("Common.Utils.ScriptManager"), nullptr);
  Common::Utils::AddHostApiInstaller(&CountingInstaller);
  Common::Utils::AddHostApiInstaller(&CountingInstaller);
  Common::Utils::RegisterHostApi(registry);
  Common::Utils::RegisterHostApi(registry);
  EXPECT_EQ(installs, 1);
}

// A registry made where a freed one was still gets the whole surface: what ran is remembered by the
// registry itself, not by its address.
TEST(HostApiInstallers, EachNewRegistryGetsTheWholeSurface) {
  for (int i = 0; i < 3; ++i) {
    auto registry = std::make_unique<engine::lua::Registry>();
    Common::Utils::RegisterHostApi(*registry);
    EXPECT_NE(registry->Find("Common.Utils.ScriptManager"), nullptr) << "registry " << i;
  }
}

}  // namespace
