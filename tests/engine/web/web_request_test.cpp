// What a web request sends and what it makes of the answer, over real loopback.
#include <gtest/gtest.h>

#include "engine/web/download_handlers.h"
#include "engine/web/multipart_form.h"
#include "tests/engine/web/web_fixture.h"

namespace webtest {
namespace {

using engine::WebRequest;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Drives web requests against a loopback server and checks both ends: what the server recorded and
// what the request reports. A test registers its routes, builds and configures a request, lets Run
// finish it and then reads the outcome, since code, text and error describe the completed
// exchange. Tests with a table run the rows one after another through a single loop, so each row
// meets the same checks. Input that is refused or ignored shows up in the captured log.
class WebRequestTest : public WebTest {};

TEST_F(WebRequestTest, MethodsReachTheServerWithTheirBodiesAndContentTypes) {
  // Echoing method and body lets the client side confirm the upload too: the PUT of b, NUL, y must
  // come back as seven bytes, "PUT:" plus those three.
  server_.Route("/echo", [](const RecordedRequest& r) { return Reply{.body = r.method + ":" + r.body}; });
  const std::string url = server_.Url("/echo?x=1&y=");
  struct Case {
    const char* name;
    std::unique_ptr<WebRequest> request;
    std::string method;
    std::string body;
    // nullopt demands that the header be absent, so a POST given no type must not acquire a
    // default one on its way out.
    std::optional<std::string> contentType;
    std::string answer;
  };
  // Bodies holding a NUL need the explicit lengths 3 and 7, because a string built from the bare
  // literal would stop after the 'b'. HEAD must stay fifth: the check after the loop reads
  // cases[4], and its length 5 is that of "HEAD:".
  Case cases[] = {
      {"get", WebRequest::Get(url), "GET", "", std::nullopt, "GET:"},
      {"post", WebRequest::Post(url, "a=1&b=2&", "application/x-www-form-urlencoded"), "POST", "a=1&b=2&",
       "application/x-www-form-urlencoded", "POST:a=1&b=2&"},
      {"post without a type of its own", WebRequest::Post(url, "raw"), "POST", "raw", std::nullopt, "POST:raw"},
      {"put", WebRequest::Put(url, {'b', 0, 'y'}, "application/octet-stream"), "PUT", std::string("b\0y", 3),
       "application/octet-stream", std::string("PUT:b\0y", 7)},
      {"head", WebRequest::Head(url), "HEAD", "", std::nullopt, ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(*c.request);
    EXPECT_FALSE(c.request->IsNetworkError()) << c.request->error();
    EXPECT_EQ(c.request->responseCode(), 200);
    EXPECT_EQ(c.request->text(), c.answer);
    // Requests run one at a time, so the newest record belongs to the current row.
    const RecordedRequest seen = server_.Requests().back();
    EXPECT_EQ(seen.method, c.method);
    EXPECT_EQ(seen.target, "/echo?x=1&y=");
    EXPECT_EQ(seen.body, c.body);
    EXPECT_EQ(seen.Header("Content-Type"), c.contentType);
  }
  // HEAD announces the length of the body it does not send.
  EXPECT_EQ(cases[4].request->GetResponseHeader("content-length"), "5");
}

TEST_F(WebRequestTest, HeadersAreSentInTheOrderFirstSet) {
  server_.Route("/h", Reply{.body = "ok"});
  auto request = WebRequest::Get(server_.Url("/h"));
  request->SetRequestHeader("X-First", "1");
  request->SetRequestHeader("User-Agent", "test agent");
  request->SetRequestHeader("x-second", "2");
  // Names match without regard to case, and the spelling first given is the one sent.
  request->SetRequestHeader("X-FIRST", "one");  // replaces the value, keeps the place
  request->SetRequestHeader("X-Empty", "");
  request->SetRequestHeader("Bad Name", "refused");
  // A line break inside a value would end this header and start another, so the whole header has
  // to be left out.
  request->SetRequestHeader("X-Injected", "a\r\nX-Evil: 1");
  Run(*request);

  const RecordedRequest seen = server_.Requests().at(0);
  std::vector<std::string> ours;
  // The filter drops headers the client adds by itself, yet it would let X-Injected and X-Evil
  // through, so either of them would spoil the comparison below.
  for (const auto& [name, value] : seen.headers) {
    if (name.starts_with("X-") || name.starts_with("x-") || name == "User-Agent") ours.push_back(name + "=" + value);
  }
  EXPECT_EQ(ours, (std::vector<std::string>{"X-First=one", "User-Agent=test agent", "x-second=2", "X-Empty="}));
  EXPECT_TRUE(log_->Contains("WebRequest.SetRequestHeader refused an invalid header: Bad Name"));
}

TEST_F(WebRequestTest, MultipartSectionsArriveInOrder) {
  server_.Route("/upload", Reply{.body = "stored"});
  engine::MultipartForm form;
  // The data contains a NUL and a CR LF, the line ending multipart itself uses, so it survives
  // only if parts are divided at the boundary.
  form.AddFile("picture", {0x89, 'P', 'N', 'G', 0, '\r', '\n'}, "avatar.png", "image/png");
  form.AddField("user_id", "42");
  // A raw quote would close the quoted name in the part's header, so it travels as %22.
  form.AddField("we\"ird", "");
  auto request = WebRequest::Post(server_.Url("/upload"), form);
  Run(*request);
  EXPECT_EQ(request->text(), "stored");

  const RecordedRequest seen = server_.Requests().at(0);
  EXPECT_TRUE(seen.Header("Content-Type")->starts_with("multipart/form-data; boundary="));
  const std::vector<testsupport::MultipartPart> parts = seen.Multipart();
  // ASSERT stops the test here, because the lines below index three parts.
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].name, "picture");
  EXPECT_EQ(parts[0].fileName, "avatar.png");
  EXPECT_EQ(parts[0].contentType, "image/png");
  EXPECT_EQ(parts[0].data, std::string("\x89PNG\0\r\n", 7));
  EXPECT_EQ(parts[1].name, "user_id");
  EXPECT_EQ(parts[1].fileName, "");
  EXPECT_EQ(parts[1].data, "42");
  EXPECT_EQ(parts[2].name, "we%22ird");
  EXPECT_EQ(parts[2].data, "");
}

TEST_F(WebRequestTest, FailuresSetTheRightFlag) {
  server_.Route("/missing", Reply{.status = 404, .body = "gone"});
  server_.Route("/broken", Reply{.status = 500, .body = "oops"});
  // The answer comes after 5 s, well past the limit of 1 set in its row, so the time-out has to
  // end the request.
  server_.Route("/late", Reply{.body = "late", .delay = 5s});
  // The status line arrives before the connection closes, so this row reports code 200 and still
  // counts as a network error.
  server_.Route("/cut", Reply{.body = std::string(1000, 'x'), .closeAfter = 100});
  server_.Route("/dropped", Reply{.dropConnection = true});
  std::string refused_url;
  {
    // The server lives just for this block. Its port is closed again afterwards, while the copied
    // URL remains usable for the refused row.
    testsupport::TestServer closed;
    refused_url = closed.Url("/nobody");
  }
  struct Case {
    const char* name;
    std::string url;
    int timeout;
    // The two failure flags exclude each other: the loop expects IsNetworkError to be the opposite
    // of this value.
    bool http_error;
    long code;
    std::string error;  // a part of the error text
    std::string text;
  };
  const Case cases[] = {
      {"404", server_.Url("/missing"), 0, true, 404, "HTTP/1.1 404 Not Found", "gone"},
      {"500", server_.Url("/broken"), 0, true, 500, "HTTP/1.1 500 Internal Server Error", "oops"},
      {"time-out", server_.Url("/late"), 1, false, 0, "timed out", ""},
      {"closed mid-body", server_.Url("/cut"), 0, false, 200, "", ""},
      {"no answer", server_.Url("/dropped"), 0, false, 0, "Empty reply", ""},
      {"refused", refused_url, 0, false, 0, "connect", ""},
      {"unsupported scheme", "ftp://127.0.0.1/", 0, false, 0, "ftp", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = WebRequest::Get(c.url);
    request->SetTimeout(c.timeout);
    Run(*request);
    EXPECT_EQ(request->IsHttpError(), c.http_error);
    EXPECT_EQ(request->IsNetworkError(), !c.http_error);
    EXPECT_EQ(request->responseCode(), c.code);
    EXPECT_FALSE(request->error().empty());
    EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), c.text);
  }
}

TEST_F(WebRequestTest, BodiesArriveWholeWhateverTheirTransfer) {
  // 5037 bytes in total: repetitive enough for gzip to shrink, and long enough that the throttled
  // route sends them in several pieces.
  const std::string text = "a line of text that compresses well; " + std::string(5000, 'z');
  server_.Route("/gzip", Reply{.body = text, .contentType = "text/plain", .gzip = true});
  server_.Route("/chunked", Reply{.body = text, .throttle = {.bytes = 1000, .pause = 2ms}, .chunked = true});
  // The client has to follow the relative Location itself, since the loop expects the final 200
  // and not this 302.
  server_.Route("/old", Reply{.status = 302, .headers = {{"Location", "/new"}}});
  server_.Route("/new", Reply{.body = text});
  struct Case {
    const char* name;
    std::string path;
    // Gzip is tried with and without a header from the caller; both ways the text must come out
    // decoded.
    std::vector<WebRequest::Header> headers;
  };
  const Case cases[] = {
      {"gzip", "/gzip", {}},
      {"gzip asked for by a header", "/gzip", {{"Accept-Encoding", "gzip"}}},
      {"chunked, no Content-Length", "/chunked", {}},
      {"redirected", "/old", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = WebRequest::Get(server_.Url(c.path));
    for (const auto& [name, value] : c.headers) request->SetRequestHeader(name, value);
    Run(*request);
    EXPECT_FALSE(request->IsNetworkError()) << request->error();
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), text);
    // The count is of decoded bytes: 5037 for the gzip rows too, however few crossed the wire.
    EXPECT_EQ(request->downloadedBytes(), text.size());
  }
  // Entry 0 comes from the row that set no header, so the offer of gzip was the client's own.
  EXPECT_NE(server_.RequestsTo("/gzip").at(0).Header("Accept-Encoding")->find("gzip"), std::string::npos);
}

TEST_F(WebRequestTest, TextDropsAByteOrderMark) {
  server_.Route("/bom", Reply{.body = "\xEF\xBB\xBFhello"});
  auto request = WebRequest::Get(server_.Url("/bom"));
  Run(*request);
  EXPECT_EQ(request->text(), "hello");
  // Only text() drops the three-byte mark; bytes() keeps the body as received, 3 + 5 = 8.
  EXPECT_EQ(request->bytes().size(), 8u);
}

TEST_F(WebRequestTest, SendBlockingCompletesInsideTheCall) {
  server_.Route("/now", Reply{.body = "now"});
  auto request = WebRequest::Get(server_.Url("/now"));
  int calls = 0;
  request->SetCompletion([&](WebRequest& r) {
    ++calls;
    // The done state is already set when the completion runs.
    EXPECT_TRUE(r.IsDone());
  });
  request->SendBlocking();
  EXPECT_TRUE(request->IsDone());
  // No frame is stepped between the call and this check, so SendBlocking itself must have run the
  // completion.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(request->text(), "now");

  request->Send();  // a request is sent once
  EXPECT_TRUE(log_->Contains("WebRequest.Send ignored"));
  EXPECT_EQ(server_.RequestCount(), 1u);
}

}  // namespace
}  // namespace webtest
