// Handles scripts let go without Release: the collector's drop releases them like a host handle's.
#include <gtest/gtest.h>

#include "engine/content/asset_bundle.h"
#include "engine/lua/bindings/content_bindings.h"
#include "tests/support/lua_api_fixture.h"
#include "tests/script/script_host_fixture.h"

namespace {

// Follows a load handle that only a script holds, from its collection to its release. The host
// keeps a handle to the same asset, so the holder count shows whether a release ran twice, and the
// asset's bundle shows when the last hold ended. A dropped handle is released in the Step after
// the collection, not during it.
constexpr const char* kText = "Assets/Res/Text/Hello.txt";

class DroppedScriptHandle : public scripthosttest::ScriptHostTest {
 protected:
  void SetUp() override { Mount({{kText, "hello"}}); }
  engine::ContentSystem& content() { return engine::ContentSystem::Instance(); }

  luaapitest::HostApiLua lua_;
};

TEST_F(DroppedScriptHandle, AHandleTheCollectorTakesIsReleasedInTheNextCompletionStepAndAReleasedOneIsNot) {
  auto kept = content().LoadAssetAsync(kText);
  auto bundle_load = content().LoadAssetAsync(content().Locate(kText)[0]->Dependencies()[0]);
  auto bundle = bundle_load.ResultAs<engine::AssetBundleResource>()->GetAssetBundle();
  // Gives up the bundle's own load, so from here on IsLoaded() depends on the text's handles.
  content().Release(bundle_load);
  // The script's views are the only copies of these two acquisitions.
  lua_.env_.SetGlobal("h", engine::lua::bindings::ScriptOperationHandle::Of(content().LoadAssetAsync(kText)));
  lua_.env_.SetGlobal("r", engine::lua::bindings::ScriptOperationHandle::Of(content().LoadAssetAsync(kText)));

  lua_.Run("assert(r:Release()) assert(not r:Release()) r = nil text = h.Result.text");
  lua_.Collect();
  Step();
  // The two holders are kept and h; r gave up its hold through its own Release.
  EXPECT_EQ(kept.token()->operation->holders(), 2) << "the released handle was not released again";
  EXPECT_EQ(lua_.Str("text"), "hello");
  content().Release(kept);
  EXPECT_TRUE(bundle->IsLoaded()) << "held while the script holds it";

  lua_.Run("h = nil");
  lua_.Collect();
  EXPECT_TRUE(bundle->IsLoaded()) << "never released inside the collector";
  Step();
  EXPECT_FALSE(bundle->IsLoaded());
  EXPECT_EQ(content().SharedOperationCount(), 0u);
}

}  // namespace
