// ResManager from scripts: table owners, handles and content that scripts hold, instantiated objects
// as engine references, callback errors, and the bridge's argument errors.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>

#include "resources/res_manager.h"
#include "tests/support/lua_api_fixture.h"
#include "tests/script/script_host_fixture.h"

using testing::HasSubstr;

namespace {

// Runs Lua snippets against ResManager and checks both what the script sees and what the manager
// has filed. SetUp mounts two small assets and sets the globals res and KEY that the snippets use.
// A test then issues requests from Lua, steps frames until a global set by a callback appears, and
// inspects the handles, the owner dictionaries or the log. Results are compared as strings through
// lua_.Str, so an unset global reads as "nil".
constexpr const char* kText = "Assets/Res/Text/Hello.txt";

class ResourcesApiTest : public scripthosttest::ScriptHostTest {
 protected:
  // The content is mounted before a snippet can ask for it. The globals set here live in lua_, so
  // they last for the whole test.
  void SetUp() override {
    Mount({{kText, "hello"}, {"Assets/Res/Text/Box.template.json", R"({"name": "Box"})"}});
    lua_.Run("res = Common.Utils.ResManager.Instance KEY = '" + std::string(kText) + "'");
  }
  Common::Utils::ResManager& res() { return *Common::Utils::ResManager::Instance(); }
  // Steps frames until the Lua expression is true (at most 20).
  void StepUntil(const std::string& condition) {
    // Stops early once the condition holds. The fatal check below only leaves this helper, so the
    // calling test goes on to its next line after a failure.
    for (int i = 0; i < 20 && lua_.Str(condition) != "true"; ++i) Step();
    ASSERT_EQ(lua_.Str(condition), "true") << condition;
  }

  luaapitest::HostApiLua lua_;
};

}  // namespace

TEST_F(ResourcesApiTest, ATableOwnerLoadsATextAndUnloadingTheTableReleasesItWhileTheScriptKeepsItsCopy) {
  lua_.Run(R"(
    owner = {}
    res:ALoadAsync(KEY, owner, function(h) first = h text = h.Result.text end)
    res:ALoadAsync(KEY, owner, function(h) second = h end))");
  // Waiting for the second callback is enough for text as well, because the callbacks of one
  // record run in request order.
  StepUntil("second ~= nil");
  EXPECT_EQ(lua_.Str("text"), "hello");
  EXPECT_EQ(lua_.Str("first == second"), "true") << "one record, one handle, one script value";
  EXPECT_EQ(lua_.Str("first.Status"), "Succeeded");
  ASSERT_EQ(res().m_dictReferAssetInfo.size(), 1u) << "the same table is the same owner";
  // Each request files its own entry under the owner, so two requests for one key give 2 although
  // they share a record.
  EXPECT_EQ(res().m_dictReferAssetInfo.begin()->second.size(), 2u);
  // A weak pointer watches the asset without keeping it alive; a shared one would make the expiry
  // check at the end fail.
  std::weak_ptr<engine::ContentObject> asset = res().m_dictKeyedAssetInfo.at(kText)->handler.Result();

  // The content is taken from the handle before the unload, because the handle is no longer valid
  // afterwards.
  lua_.Run("asset = first.Result res:AUnload(owner)");
  EXPECT_EQ(lua_.Str("first:IsValid()"), "false");
  EXPECT_TRUE(res().m_dictReferAssetInfo.empty());
  EXPECT_FALSE(res().m_dictKeyedAssetInfo.count(kText));
  EXPECT_EQ(lua_.Str("asset.text .. '/' .. asset.name"), std::string("hello/") + kText) << "held by the script";

  // The content is held through a Lua value, which is let go only when the collector runs, so
  // clearing the globals is not enough by itself.
  lua_.Run("asset, first, second = nil, nil, nil");
  lua_.Collect();
  EXPECT_TRUE(asset.expired()) << "freed once the script lets go";
}

TEST_F(ResourcesApiTest, AnInstantiatedObjectComesAsAnEngineReferenceThatUnloadingDestroys) {
  lua_.Run(R"(
    owner = {}
    res:AInstantiateAsync('Assets/Res/Text/Box.template.json', owner, function(h) box = h.Result end))");
  StepUntil("box ~= nil");
  EXPECT_EQ(lua_.Str("engine.isnull(box)"), "false");
  EXPECT_THAT(lua_.Str("box.name"), HasSubstr("Box"));
  lua_.Run("res:AUnload(owner)");
  // The Lua variable is still set here, but the object behind it is gone; engine.isnull tells that
  // apart from a nil variable, and reading a member raises an error.
  EXPECT_EQ(lua_.Str("engine.isnull(box)"), "true");
  EXPECT_THAT(lua_.ErrorOf("return box.name"), HasSubstr("engine.GameObject.name: object is destroyed"));
}

TEST_F(ResourcesApiTest, TheHandleFormReturnsAHandleWhoseCompletionCallbackGetsTheSameHandle) {
  // h is a global so that the completion callback can compare its argument with it; same stays nil
  // until that callback has run.
  lua_.Run(R"(
    h = res:ALoadAsync(KEY, 'text owner')
    h:OnCompleted(function(done) same = done == h text = done.Result.text end))");
  EXPECT_EQ(lua_.Str("same"), "nil") << "never inside the call";
  StepUntil("same ~= nil");
  EXPECT_EQ(lua_.Str("same"), "true");
  EXPECT_EQ(lua_.Str("text"), "hello");
  lua_.Run("res:AUnload('text owner')");
  EXPECT_EQ(lua_.Str("h:IsValid()"), "false");
  // With or, the result is "false" only if both handles are invalid, so one expression checks the
  // unloaded handle and the one for an empty path.
  EXPECT_EQ(lua_.Str("h:IsValid() or res:ALoadAsync('', nil):IsValid()"), "false") << "an empty path: an empty handle";
}

TEST_F(ResourcesApiTest, AFailingCallbackIsLoggedAndTheRecordsOtherCallbacksStillRun) {
  // The failing callback is registered first, so after can be set only if the error did not stop
  // the callbacks behind it.
  lua_.Run(R"(
    res:ALoadAsync(KEY, nil, function(h) error('boom') end)
    res:ALoadAsync(KEY, nil, function(h) after = h.Status end))");
  StepUntil("after ~= nil");
  EXPECT_EQ(lua_.Str("after"), "Succeeded");
  bool logged = false;
  for (const auto& line : log_->lines) {
    // The kind and both text fragments must be found in one and the same log line; matches spread
    // over several lines do not count.
    logged |= line.kind == engine::LogKind::Exception &&
              line.message.find("Common.Utils.ResManager.ALoadAsync callback:") != std::string::npos &&
              line.message.find("boom") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

TEST_F(ResourcesApiTest, ArgumentsOfTheWrongTypeGiveTheBridgesError) {
  struct Case {
    const char* code;
    const char* error;
  };
  // Each snippet is wrong in one place. The expected texts are fragments, so they pin the argument
  // position and the type wording but not what surrounds them.
  const Case cases[] = {
      {"res:AUnload(42)",
       "bad argument #1 to 'Common.Utils.ResManager.AUnload' (owner (table, host object, string or nil) expected, got number)"},
      {"res:ALoadAsync({}, nil)", "bad argument #1 to 'Common.Utils.ResManager.ALoadAsync' (string expected, got table)"},
      {"res:ALoadAsync(KEY, nil, 5)", "bad argument #3 to 'Common.Utils.ResManager.ALoadAsync' (function expected, got number)"},
      {"res:ALoadSceneAsync(KEY, 7)", "ALoadSceneAsync: loadMode is 0 (single) or 1 (additive), got 7"},
      {"Common.Utils.HTTPManager.HEADERS = {{'a'}}",
       "bad value for property 'Common.Utils.HTTPManager.HEADERS' ({name, value} pair expected at index 1, got a value nil)"},
      {"Common.Utils.HTTPManager.HEADERS = {{'a', 'b'}, x = 'y'}", "got a mixed table"},
      {"Common.Utils.HTTPManager.Instance:Post('http://127.0.0.1:1/', nil, {'field'})",
       "bad argument #3 to 'Common.Utils.HTTPManager.Post' (form section table expected at index 1, got string)"},
  };
  for (const Case& c : cases) EXPECT_THAT(lua_.ErrorOf(c.code), HasSubstr(c.error)) << c.code;
  // One case passes a valid key and owner with a bad callback, so this also shows that the
  // arguments are checked before the request is filed.
  EXPECT_TRUE(res().m_dictReferAssetInfo.empty() && res().m_dictObjectAssets.empty()) << "nothing was filed";
}

TEST_F(ResourcesApiTest, HandlesCrossAsParametersAndResultsAndObjectCallbacksGetTheContent) {
  // Three request forms run side by side: one returns a handle, the other two pass the content or
  // the object itself to their callback.
  lua_.Run(R"(
    h = res:ALoadAsync(KEY, 'owner')
    res:LuaAPI_AInstantiateObjectSync(KEY, function(copy) copied = copy.text end)
    res:AInstantiateSync('Assets/Res/Text/Box.template.json', function(g) made = g end, 'owner'))");
  StepUntil("h.IsDone and copied ~= nil and made ~= nil");
  EXPECT_EQ(lua_.Str("copied"), "hello");
  EXPECT_THAT(lua_.Str("made.name"), HasSubstr("Box"));

  lua_.Run(R"(
    res:CreateReference(h, 'second owner')
    res:Release(h)
    res:Release(nil))");
  // h was filed under two owners, yet a single Release leaves the script's handle invalid.
  EXPECT_EQ(lua_.Str("h:IsValid()"), "false");
  EXPECT_EQ(lua_.Str("res:LuaAPI_LoadTextureSync('no such texture', nil):IsValid()"), "false")
      << "a typed handle comes back as an engine.OperationHandle";
}
