// HTTPManager from scripts against the loopback test server: the finished request a callback keeps,
// prepared requests the script sends, and the header table in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/game_define.h"
#include "net/http_manager.h"
#include "tests/support/lua_api_fixture.h"
#include "tests/engine/web/web_fixture.h"

using Common::Utils::HTTPManager;

namespace {

// Runs Lua scripts against the HTTP manager and checks both ends: values the script sees and
// requests the loopback server received. The constructor routes /hello and sets the Lua globals
// http and URL, which the scripts build on. Scripts start requests and store results in globals;
// Await then steps frames until a Lua expression over those globals is true. The interpreter is a
// member of the derived fixture, so it is built after the base fixture's parts and destroyed
// before them.
class NetApiTest : public webtest::WebTest {
 protected:
  NetApiTest() {
    server_.Route("/hello", testsupport::Reply{.body = "hi", .headers = {{"X-Test", "yes"}}});
    lua_.Run("http = Common.Utils.HTTPManager.Instance URL = '" + server_.Url("") + "'");
  }

  void Await(const std::string& condition) {
    ASSERT_TRUE(StepUntil([&] { return lua_.Str(condition) == "true"; })) << condition;
  }
  // Gives the names in table order, which the tests compare, and leaves the values out.
  static std::vector<std::string> HeaderNames() {
    std::vector<std::string> names;
    for (const auto& entry : HTTPManager::HEADERS()) names.push_back(entry.key);
    return names;
  }

  luaapitest::HostApiLua lua_;
};

}  // namespace

TEST_F(NetApiTest, GetHandsTheCallbackTheFinishedRequestAndTheScriptMayKeepIt) {
  // The callbacks store the request in globals, so it is used long after the callback has
  // returned.
  lua_.Run(R"(
    http:Get(URL .. '/hello', {{'X-One', '1'}, {'X-Two', '2'}}, function(r) req = r end)
    http:Get(URL .. '/missing', nil, function(r) missing = r end))");
  Await("req ~= nil and missing ~= nil");
  Step(3);
  lua_.Collect();  // the task and its request are gone; the script's copy stays
  // The header was served as X-Test and is asked for as x-test: the lookup ignores case.
  EXPECT_EQ(lua_.Str("req.text .. ' ' .. req.responseCode .. ' ' .. req:GetResponseHeader('x-test')"), "hi 200 yes");
  EXPECT_EQ(lua_.Str("req.url == URL .. '/hello' and req.method == 'GET' and req.isDone"), "true");
  EXPECT_EQ(lua_.Str("req.error == nil and not req.isNetworkError and not req.isHttpError"), "true");
  EXPECT_EQ(lua_.Str("missing.isHttpError and missing.responseCode == 404 and missing.bytes == 'not found'"), "true");
  EXPECT_EQ(lua_.Str("missing.error"), "HTTP/1.1 404 Not Found");
  // The kept copy is for reading only; sending it again raises a Lua error instead of starting a
  // transfer.
  EXPECT_NE(lua_.ErrorOf("req:SendWebRequest()").find("the request has finished"), std::string::npos);

  auto sent = server_.RequestsTo("/hello").at(0).HeaderNames();
  auto one = std::find(sent.begin(), sent.end(), "X-One");
  ASSERT_NE(one, sent.end());
  EXPECT_EQ(std::next(one) == sent.end() ? "" : *std::next(one), "X-Two") << "headers in the order given";
}

TEST_F(NetApiTest, TheFinishedCopysTextDropsAByteOrderMarkAsTheLiveRequestsDoes) {
  // The mark is three bytes, so the body has 5 bytes in all, while its text is the 2 characters
  // "hi".
  server_.Route("/bom", testsupport::Reply{.body = "\xEF\xBB\xBFhi"});
  lua_.Run(R"(
    http:Get(URL .. '/bom', nil, function(r) copy = r end)
    live = http:SendGet(URL .. '/bom', nil, nil)
    live:SendWebRequest())");
  Await("copy ~= nil and live.isDone");
  EXPECT_EQ(lua_.Str("copy.text .. ' ' .. live.text"), "hi hi");
  EXPECT_EQ(lua_.Str("#copy.bytes .. ' ' .. #live.bytes"), "5 5") << "bytes stay raw";
}

TEST_F(NetApiTest, APreparedRequestIsTheScriptsToSendAndPoll) {
  // Parameters are given as a list of pairs because a Lua table with named keys has no order. The
  // query below must come out as b before a.
  lua_.Run(R"(
    p = http:SendGet(URL .. '/hello', nil, {{'b', '2'}, {'a', '1'}})
    sent_before = p.isDone
    p:SendWebRequest())");
  // Creating the request does not send it; the script has to call SendWebRequest itself.
  EXPECT_EQ(lua_.Str("sent_before"), "false");
  Await("p.isDone");
  EXPECT_EQ(lua_.Str("p.text"), "hi");
  EXPECT_EQ(server_.RequestsTo("/hello").at(0).query, "b=2&a=1&");
}

TEST_F(NetApiTest, HeadersRoundTripAsOrderedPairs) {
  // Taken before the script changes the table, so the expected order does not depend on a list of
  // names written here.
  const std::vector<std::string> before = HeaderNames();
  lua_.Run(R"(
    local h = Common.Utils.HTTPManager.HEADERS
    local names = {}
    for i, pair in ipairs(h) do names[i] = pair[1] end
    seen = table.concat(names, ',')
    h[1][2] = 'bot'
    h[#h + 1] = {'X-Extra', 'x'}
    Common.Utils.HTTPManager.HEADERS = h)");
  std::string joined;
  for (const auto& name : before) joined += (joined.empty() ? "" : ",") + name;
  EXPECT_EQ(lua_.Str("seen"), joined);
  std::vector<std::string> expected = before;
  expected.push_back("X-Extra");
  EXPECT_EQ(HeaderNames(), expected);
  // The script changed only the value of the first pair, so the list of names above is the old one
  // with X-Extra at its end.
  EXPECT_EQ(*HTTPManager::HEADERS().Find("User-Agent"), "bot") << "a changed value keeps its place";

  lua_.Run("Common.Utils.HTTPManager.HEADERS = {b = '2', a = 1}");
  // Lua does not define an order for named keys, so sorting makes the result repeatable. The
  // number 1 is stored as the text "1".
  EXPECT_EQ(HeaderNames(), (std::vector<std::string>{"a", "b"})) << "a plain table is read in name order";
  EXPECT_EQ(*HTTPManager::HEADERS().Find("a"), "1");
}

TEST_F(NetApiTest, PostSendsTheScriptsFormSectionsInOrder) {
  server_.Route("/form", testsupport::Reply{.body = "ok"});
  lua_.Run(R"(
    http:Post(URL .. '/form', nil, {
      {name = 'field', value = 'text'},
      {name = 'file', data = '\1\0\2', fileName = 'a.bin', contentType = 'application/x-test'},
    }, function(r) posted = r.text end))");
  Await("posted == 'ok'");
  auto parts = server_.RequestsTo("/form").at(0).Multipart();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].name + "=" + parts[0].data + "|" + parts[0].fileName, "field=text|");
  EXPECT_EQ(parts[1].name, "file");
  // The zero byte in the middle shows that the data is passed by length; a C string would end
  // after the first byte.
  EXPECT_EQ(parts[1].data, std::string("\x01\x00\x02", 3));
  EXPECT_EQ(parts[1].fileName + " " + parts[1].contentType, "a.bin application/x-test");
}

TEST_F(NetApiTest, ACallbacksErrorIsLoggedUnderItsMemberAndLaterRequestsStillAnswer) {
  lua_.Run(R"(
    http:Get(URL .. '/hello', nil, function(r) error('callback broke') end)
    http:TouchFile(URL .. '/hello', nil))");
  // The script passes no callback to TouchFile, so the one exception expected here comes from Get.
  ASSERT_TRUE(StepUntil([&] { return !log_->Messages(engine::LogKind::Exception).empty(); }));
  const std::string logged = log_->Messages(engine::LogKind::Exception).at(0);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(logged.rfind("Common.Utils.HTTPManager.Get callback: ", 0), 0u) << logged;
  EXPECT_NE(logged.find("callback broke"), std::string::npos) << logged;

  // The failed callback must not stop the manager: a new request still has to reach its own
  // callback.
  lua_.Run("http:Get(URL .. '/hello', nil, function(r) after = r.text end)");
  Await("after == 'hi'");
}

TEST_F(NetApiTest, GetAssetBundleHandsABodyThatIsNoBundleToTheFailureCallback) {
  server_.Route("/bundle", testsupport::Reply{.body = "zipbytes"});
  lua_.Run(R"(
    http:GetAssetBundle(URL .. '/bundle', function(b) opened = b end, function(code, message)
      notBundle = code .. ' ' .. message
    end)
    http:GetAssetBundle(URL .. '/missing', nil, function(code) missing = code end))");
  Await("notBundle ~= nil and missing ~= nil");
  // The transfer went well, so the code is 200, and the message tells that the content was the
  // problem.
  EXPECT_EQ(lua_.Str("notBundle").rfind("200 not a content bundle: ", 0), 0u) << lua_.Str("notBundle");
  // The second call passes nil for success, which is allowed, and `opened` is still nil because no
  // bundle was ever handed over.
  EXPECT_EQ(lua_.Str("tostring(missing) .. ' ' .. tostring(opened)"), "404 nil");
}
