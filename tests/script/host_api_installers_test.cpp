// Registrations of the layers above script join the host API through installers.
#include <gtest/gtest.h>

#include "engine/lua/registry.h"
#include "script/host_api.h"

namespace {

int installs = 0;
void CountingInstaller(engine::lua::Registry&) { ++installs; }

TEST(HostApiInstallers, AnInstallerAddedLateRunsOnceOnARegistryRegisteredBefore) {
  static engine::lua::Registry registry;  // never freed: the host API remembers registries it registered
  Common::Utils::RegisterHostApi(registry);
  ASSERT_NE(registry.Find("Common.Utils.ScriptManager"), nullptr);
  Common::Utils::AddHostApiInstaller(&CountingInstaller);
  Common::Utils::AddHostApiInstaller(&CountingInstaller);
  Common::Utils::RegisterHostApi(registry);
  Common::Utils::RegisterHostApi(registry);
  EXPECT_EQ(installs, 1);
}

}  // namespace
