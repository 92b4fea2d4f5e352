// HTTPManager against the loopback test server: headers, parameter strings, methods, forms,
// progress, failures and the typed tasks.
#include <gtest/gtest.h>

#include <fstream>

#include "base/coroutine_controller.h"
#include "base/game_define.h"
#include "boot/boot_hooks.h"
#include "net/aes.h"
#include "net/http_manager.h"
#include "storage/base64.h"
#include "storage/type_registry.h"
#include "tests/support/nested_json.h"
#include "tests/support/temp_dir.h"
#include "tests/engine/web/web_fixture.h"

using Common::Utils::HTTPManager;
using Common::Utils::StringMap;
using namespace std::chrono_literals;

namespace {

// Exercises the HTTP manager against a loopback server, comparing what a callback receives with
// what the server recorded. A test routes an answer, starts one or more requests whose callbacks
// set local flags, and steps frames with Await until the flags are set. Since the callbacks hold
// references to those locals, the waiting has to come before the test returns. The decoding tests
// run a request to its end first and then pass it to DecodeResult, with the cipher settings and
// the type registration made by the fixture.
StringMap Map(std::initializer_list<std::pair<const char*, const char*>> entries) {
  StringMap map;
  for (const auto& [k, v] : entries) map.Set(k, v);
  return map;
}

// A server answer record, its members matched by name.
struct ServerList {
  // A member that the answer lacks keeps its default: an answer with only update_servers leaves
  // this empty.
  std::string version;
  std::vector<std::string> update_servers;
};

// The constructor prepares what the tests need beyond a server: device facts for the headers,
// cipher settings and the registered field names of ServerList.
class HttpManagerTest : public webtest::WebTest {
 protected:
  HttpManagerTest() {
    Game::InstallBootHooks();  // the header table's device facts
    // Tests encrypt their answers with the same settings that DecodeResult deciphers with, so both
    // directions have to see this call first.
    Common::Utils::AES::SetCipherSettings("demo-passphrase-0123456789abcdef", "demo-vector-12345");
    Common::Utils::TypeRegistry::Register<ServerList>("Tests.ServerList")
        .Field("version", &ServerList::version)
        .Field("update_servers", &ServerList::update_servers);
  }
  HTTPManager& http() { return *HTTPManager::Instance(); }

  // Runs until `done` holds, failing the test after the time limit.
  void Await(const bool& done) { ASSERT_TRUE(StepUntil([&] { return done; })); }
};

}  // namespace

TEST_F(HttpManagerTest, RequestsCarryTheHeaderTableInOrderAndUnescapedParameters) {
  server_.Route("/api", testsupport::Reply{.body = "ok"});
  bool done = false;
  long code = 0;
  http().SendHttpRequest(server_.Url("/api"), "GET", Map({{"a", "x&y"}, {"b", "=="}}), [&](engine::WebRequest& r) {
    code = r.responseCode();
    done = true;
  });
  Await(done);
  EXPECT_EQ(code, 200);
  auto request = server_.RequestsTo("/api").at(0);
  EXPECT_EQ(request.method, "GET");
  // Each pair is written as key, "=", value and "&", with nothing escaped and the last "&" kept.
  // So b with the value "==" becomes "b===&", and the "&" inside "x&y" goes out as it is.
  EXPECT_EQ(request.query, "a=x&y&b===&");
  std::vector<std::string> ours;
  // The client adds headers of its own, such as Host. Only names from the table are kept, so the
  // comparison covers their order alone.
  for (const auto& name : request.HeaderNames()) {
    if (HTTPManager::HEADERS().Contains(name)) ours.push_back(name);
  }
  EXPECT_EQ(ours, (std::vector<std::string>{"User-Agent", "content-type", "Accept-Encoding", "requestindex", "Udid",
                                            "sig", "Appid", "resv", "clientv", "Locale", "shiqu"}));
  EXPECT_EQ(request.Header("User-Agent"), "Ravo client");
  EXPECT_EQ(request.Header("resv"), "1000");
}

TEST_F(HttpManagerTest, AnyMethodButExactGetPostsTheParameters) {
  server_.Route("/api", testsupport::Reply{.body = "ok"});
  bool done = false;
  // The comparison with "GET" is case-sensitive, so lower-case "get" takes the POST path and the
  // parameters move from the query to the body.
  http().SendHttpRequest(server_.Url("/api"), "get", Map({{"k", "v"}}), [&](engine::WebRequest&) { done = true; });
  Await(done);
  auto request = server_.RequestsTo("/api").at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body, "k=v&");
  EXPECT_EQ(request.Header("content-type"), "application/x-www-form-urlencoded");
  // Only the prepared URL is read here. The "?" is added even when there are no parameters.
  EXPECT_EQ(http().SendGet("http://h/p", nullptr, {})->url(), "http://h/p?");
}

TEST_F(HttpManagerTest, EncodeParamsEnciphersAndEscapesOnlyPlus) {
  std::string encoded = http().EncodeParams({});
  // A "+" in form data is read as a space, which would corrupt the cipher text on its way.
  EXPECT_EQ(encoded.find('+'), std::string::npos);
  std::string cipher = Common::Utils::AES::Encrypt("");
  // 24 base64 characters stand for 16 bytes, one AES block: padding fills a block even when there
  // is no text.
  EXPECT_EQ(cipher.size(), 24u);
  std::string expected;
  // Only "+" is replaced; "/" and "=" stay as they are. The comparison works because encrypting
  // the same text under the same settings gives the same result each time.
  for (char c : cipher) expected += c == '+' ? std::string("%2B") : std::string(1, c);
  EXPECT_EQ(encoded, expected);
}

TEST_F(HttpManagerTest, PostAndUploadSendMultipartSections) {
  server_.Route("/form", testsupport::Reply{.body = "ok"});
  engine::MultipartForm form;
  form.AddField("name", "value");
  form.AddFile("file", {1, 2, 3}, "f.bin", "application/x-test");
  bool posted = false, uploaded = false;
  http().Post(server_.Url("/form"), std::nullopt, form, [&](engine::WebRequest&) { posted = true; });
  std::vector<std::uint64_t> totals;
  // The picture is handed over as base64 text, and the server must receive the decoded bytes, as
  // the check for PNGDATA further down shows.
  std::string picture = Common::Utils::Base64::Encode(std::string_view("PNGDATA"));
  http().UploadFile(server_.Url("/form"), picture, "ignored.png", "", "", [&](engine::WebRequest&) { uploaded = true; },
                    [&](float, std::uint64_t, std::uint64_t total) { totals.push_back(total); });
  Await(posted);
  Await(uploaded);
  auto requests = server_.RequestsTo("/form");
  ASSERT_EQ(requests.size(), 2u);
  // Two connections: take the upload by its section, not by arrival order.
  if (requests[0].Multipart().at(0).name == "picture") std::swap(requests[0], requests[1]);
  auto post = requests[0].Multipart();
  ASSERT_EQ(post.size(), 2u);
  EXPECT_EQ(post[0].name, "name");
  EXPECT_EQ(post[0].data, "value");
  EXPECT_EQ(post[1].fileName, "f.bin");
  // The length is given explicitly, as for any binary data, so that the text does not depend on a
  // terminating zero.
  EXPECT_EQ(post[1].data, std::string("\x01\x02\x03", 3));
  auto upload = requests[1].Multipart();
  ASSERT_EQ(upload.size(), 1u);  // no user id, no server: the picture alone
  EXPECT_EQ(upload[0].name, "picture");
  EXPECT_EQ(upload[0].fileName, "avatar.png");
  EXPECT_EQ(upload[0].contentType, "image/png");
  EXPECT_EQ(upload[0].data, "PNGDATA");
  EXPECT_EQ(requests[1].Header("Charset"), "utf-8");
  // The reported total is the length of the base64 text and not of the decoded picture: 7 bytes
  // become 12 characters, so 12 is reported.
  for (auto total : totals) EXPECT_EQ(total, picture.size());
}

TEST_F(HttpManagerTest, TouchFileSendsHeadAndRawUploadSendsPut) {
  server_.Route("/f", testsupport::Reply{.body = "abc"});
  bool touched = false, put = false;
  long head_code = 0;
  http().TouchFile(server_.Url("/f"), [&](engine::WebRequest& r) {
    head_code = r.responseCode();
    touched = true;
  });
  // _UploadRaw returns a task that does nothing for the test until a controller runs it, whereas
  // TouchFile above is simply called.
  Common::Utils::CoroutineController::Instance()->StartTask(
      http()._UploadRaw(server_.Url("/f"), {'r', 'a', 'w'}, [&](engine::WebRequest&) { put = true; }, {}, "text/x-raw"));
  Await(touched);
  Await(put);
  auto requests = server_.RequestsTo("/f");
  ASSERT_EQ(requests.size(), 2u);
  // The two requests travel on their own connections: take them by method, not arrival order.
  if (requests[0].method != "HEAD") std::swap(requests[0], requests[1]);
  EXPECT_EQ(requests[0].method, "HEAD");
  EXPECT_EQ(head_code, 200);
  EXPECT_EQ(requests[1].method, "PUT");
  EXPECT_EQ(requests[1].body, "raw");
  EXPECT_EQ(requests[1].Header("Content-Type"), "text/x-raw");
}

TEST_F(HttpManagerTest, DownloadReportsEachFrameAndOnceMoreAtTheEnd) {
  testsupport::TempDir dir;
  struct Case {
    bool chunked;
  };
  // The plain answer announces its length and the chunked one does not, which decides what total
  // the progress callback can report.
  for (Case c : {Case{false}, Case{true}}) {
    std::string body(64 * 1024, 'd');
    // Eight pieces of 8 KiB with 5 ms between them spread the body over several frames, so there
    // is progress to report.
    server_.Route("/file", testsupport::Reply{.body = body, .throttle = {.bytes = 8192, .pause = 5ms}, .chunked = c.chunked});
    std::vector<std::uint64_t> totals;
    // Stays at -1 unless the completion callback runs, a value no count of reports can equal.
    int frames_at_done = -1;
    bool done = false;
    // The test never creates "sub"; the download has to make the folder itself.
    std::string target = dir.File(c.chunked ? "sub/chunked.bin" : "sub/plain.bin").string();
    // Read before the request starts, so that the difference taken in the callback counts from the
    // call.
    std::uint64_t start_frame = Frame();
    http().DownloadFile(server_.Url("/file"), target, [&](engine::WebRequest& r) {
      EXPECT_FALSE(r.IsNetworkError());
      frames_at_done = static_cast<int>(Frame() - start_frame);
      done = true;
    }, [&](float, std::uint64_t, std::uint64_t total) { totals.push_back(total); });
    Await(done);
    std::ifstream in(target, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, body);
    // One report per frame from the send (second frame) on, including the final one.
    EXPECT_EQ(static_cast<int>(totals.size()), frames_at_done);
    if (c.chunked) {
      // With no announced length the total is 0, and it stays 0 even in the final report.
      for (auto t : totals) EXPECT_EQ(t, 0u);
    } else {
      EXPECT_EQ(totals.back(), body.size());
    }
  }
}

TEST_F(HttpManagerTest, FailuresReachTheCallbacks) {
  // The answer is held back for 3 s, longer than the limit of 1 s given to the download below, so
  // the client gives up first.
  server_.Route("/slow", testsupport::Reply{.body = "late", .delay = 3000ms});
  testsupport::TempDir dir;
  bool timed_out = false, missing = false, refused = false;
  http().DownloadFile(server_.Url("/slow"), dir.File("t.bin").string(), [&](engine::WebRequest& r) {
    EXPECT_TRUE(r.IsNetworkError());
    timed_out = true;
  }, {}, 1);
  // No route is set for this path, so the server answers 404. That is an HTTP error with a
  // response code, unlike the two failures that never get an answer.
  http().Get(server_.Url("/nothing"), std::nullopt, [&](engine::WebRequest& r) {
    EXPECT_TRUE(r.IsHttpError());
    EXPECT_EQ(r.responseCode(), 404);
    missing = true;
  });
  // Nothing is expected to listen on port 1, so the connection is refused. With no HTTP answer
  // only the network error may be set.
  http().Get("http://127.0.0.1:1/", std::nullopt, [&](engine::WebRequest& r) {
    EXPECT_TRUE(r.IsNetworkError());
    EXPECT_FALSE(r.IsHttpError());
    refused = true;
  });
  // All three requests run side by side. The order of waiting does not matter, because a flag that
  // is already set ends its wait at once.
  Await(missing);
  Await(refused);
  Await(timed_out);
  // A download that timed out leaves no file under the target name.
  EXPECT_FALSE(std::filesystem::exists(dir.File("t.bin")));
}

TEST_F(HttpManagerTest, TypedTasksCallExactlyOneCallback) {
  server_.Route("/bundle", testsupport::Reply{.body = "zipbytes"});
  int succeeded = 0, failed = 0;
  std::int64_t code = 0;
  http().GetAssetBundle(server_.Url("/bundle"), [&](const Common::Utils::AssetBundle& b) {
    ++succeeded;
    EXPECT_EQ(std::string(b.bytes().begin(), b.bytes().end()), "zipbytes");
  }, [&](std::int64_t, const std::string&) { ++failed; });
  // The 404 goes to the failure callback with the status as its code; the success callback would
  // disturb the counts.
  http().GetAssetBundle(server_.Url("/missing"), [&](const Common::Utils::AssetBundle&) { ++succeeded; },
                        [&](std::int64_t c, const std::string&) {
                          ++failed;
                          code = c;
                        });
  bool texture_failed = false;
  server_.Route("/tex", testsupport::Reply{.body = "not a png"});
  // The transfer itself succeeds with status 200, but the body cannot be decoded as a picture, so
  // failure has to be reported all the same.
  Common::Utils::CoroutineController::Instance()->StartTask(http()._GetTexture(
      server_.Url("/tex"), [&](const engine::RgbaImage&) { ADD_FAILURE() << "not a picture"; },
      [&](std::int64_t, const std::string&) { texture_failed = true; }));
  // The sum alone could also come from one task calling both callbacks; the separate counts and
  // the 404 afterwards rule that out.
  ASSERT_TRUE(StepUntil([&] { return succeeded + failed == 2 && texture_failed; }));
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(code, 404);
}

TEST_F(HttpManagerTest, DecodeResultDeciphersWrappedJsonOrLogsOneLine) {
  // The cipher text is sent between square brackets, which DecodeResult strips before deciphering.
  // The JSON leaves out version on purpose.
  std::string cipher = Common::Utils::AES::Encrypt(R"({"update_servers":["https://cdn/a"]})");
  server_.Route("/good", testsupport::Reply{.body = "[" + cipher + "]"});
  // The failing answers break at different steps: "x" is too short for the brackets, "/garbled"
  // has brackets but no cipher text, and "/text" deciphers to something that is not JSON.
  server_.Route("/short", testsupport::Reply{.body = "x"});
  server_.Route("/garbled", testsupport::Reply{.body = "[not-a-cipher]"});
  server_.Route("/text", testsupport::Reply{.body = "[" + Common::Utils::AES::Encrypt("plain words") + "]"});
  for (const char* path : {"/good", "/short", "/garbled", "/text"}) {
    auto request = engine::WebRequest::Get(server_.Url(path));
    Run(*request);
    // Cleared after the transfer, so the count of error lines below covers the decoding alone.
    log_->Clear();
    auto record = http().DecodeResult<ServerList>(*request);
    if (std::string(path) == "/good") {
      ASSERT_TRUE(record);
      EXPECT_EQ(record->update_servers, std::vector<std::string>{"https://cdn/a"});
      EXPECT_EQ(record->version, "");
      EXPECT_TRUE(log_->Contains("result->{\"update_servers\""));
    } else {
      EXPECT_FALSE(record) << path;
      EXPECT_EQ(log_->Messages(engine::LogKind::Error).size(), 1u) << path;
    }
  }
}

TEST_F(HttpManagerTest, DecodeResultRefusesAnswersNestedPastTheLimitAndReadsNearlyAsDeepOnes) {
  struct Case {
    const char* path;
    std::string plain;
    bool reads;
  };
  // The last case has 499 arrays inside one object, 500 levels and so within the limit of 512. Its
  // "note" is no member of ServerList, yet it has to be read past to finish the parse.
  const Case cases[] = {
      {"/deep", testsupport::OpenJsonArrays(), false},
      {"/deep-member", R"({"version": )" + testsupport::OpenJsonArrays(), false},
      {"/nearly", R"({"version": "7", "note": )" + testsupport::NestedJsonArrays(499) + "}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    server_.Route(c.path, testsupport::Reply{.body = "[" + Common::Utils::AES::Encrypt(c.plain) + "]"});
    auto request = engine::WebRequest::Get(server_.Url(c.path));
    Run(*request);
    log_->Clear();
    auto record = http().DecodeResult<ServerList>(*request);
    // An ASSERT, because the next lines use the record and an empty optional must not be
    // dereferenced.
    ASSERT_EQ(record.has_value(), c.reads);
    if (c.reads) {
      EXPECT_EQ(record->version, "7");
      continue;
    }
    auto errors = log_->Messages(engine::LogKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The single line names the URL as well as the reason, so the log tells which answer was
    // refused.
    EXPECT_NE(errors[0].find(server_.Url(c.path)), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("nesting deeper than 512 levels"), std::string::npos) << errors[0];
  }
}
