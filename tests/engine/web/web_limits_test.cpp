// What a request refuses and how long it waits: redirects that would leave https, addresses that
// are not http(s), listeners that never answer, bodies that stop arriving — and slow bodies that
// keep moving, which must never be cut.
#include <gtest/gtest.h>

#include "tests/support/loopback_port.h"
#include "tests/engine/web/web_fixture.h"

namespace webtest {
namespace {

using engine::WebRequest;
using engine::WebSettings;
using testsupport::Reply;
using testsupport::TestServer;

// Checks which addresses and redirects a web request refuses and when it gives up on a silent
// peer. The fixture adds two https servers to the inherited server_ and installs their CA file
// before any request is made, so redirects can cross between servers and schemes. The tests set
// global web settings, run requests to their end and look at the error, the body, the log or the
// time taken. The last test sends nothing and just reads back the effective limit.
class WebLimitsTest : public WebTest {
 protected:
  WebLimitsTest() { WebSettings::SetCaFile(TestServer::CaFile()); }
  TestServer secure_{TestServer::Scheme::Https};
  TestServer other_secure_{TestServer::Scheme::Https};
};

TEST_F(WebLimitsTest, RedirectsFromHttpsStayOnHttps) {
  server_.Route("/plain", Reply{.body = "plain body"});
  other_secure_.Route("/secure", Reply{.body = "secure body"});
  // Builds a 302 answer whose Location is the given address, so each route below differs just in
  // where it points.
  const auto redirect = [](std::string to) { return Reply{.status = 302, .headers = {{"Location", std::move(to)}}}; };
  secure_.Route("/to-http", redirect(server_.Url("/plain")));
  secure_.Route("/to-https", redirect(other_secure_.Url("/secure")));
  server_.Route("/http-to-https", redirect(other_secure_.Url("/secure")));
  server_.Route("/http-to-http", redirect(server_.Url("/plain")));
  server_.Route("/to-file", redirect("file:///etc/passwd"));
  struct Case {
    const char* name;
    std::string url;
    std::string body;   // empty: refused
    std::string error;  // a part of the reason when refused
  };
  const Case cases[] = {
      {"https to http", secure_.Url("/to-http"), "", "refused redirect of " + secure_.Url("/to-http") + " to " + server_.Url("/plain")},
      {"https to https", secure_.Url("/to-https"), "secure body", ""},
      {"http to https", server_.Url("/http-to-https"), "secure body", ""},
      {"http to http", server_.Url("/http-to-http"), "plain body", ""},
      {"http to file", server_.Url("/to-file"), "", "file:///etc/passwd"},
      {"a file address", "file:///etc/passwd", "", "file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = WebRequest::Get(c.url);
    Run(*request);
    // An empty expected body marks a refused case, so a case that succeeds needs a non-empty body.
    if (c.body.empty()) {
      EXPECT_TRUE(request->IsNetworkError());
      EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
      EXPECT_TRUE(request->text().empty()) << "nothing of the refused answer reaches the caller";
    } else {
      EXPECT_FALSE(request->IsNetworkError()) << request->error();
      EXPECT_EQ(request->responseCode(), 200);
      EXPECT_EQ(request->text(), c.body);
    }
  }
  // Two routes point at "/plain", one from https and one from http. A count of 1 shows that the
  // refused redirect was stopped before it contacted the target.
  EXPECT_EQ(server_.RequestsTo("/plain").size(), 1u) << "only the http-to-http redirect reached the plain server";
}

TEST_F(WebLimitsTest, ARefusedRedirectIsLogged) {
  server_.Route("/plain", Reply{.body = "x"});
  // Uses status 301 where the previous test uses 302, so the refusal does not hang on one redirect
  // code.
  secure_.Route("/to-http", Reply{.status = 301, .headers = {{"Location", server_.Url("/plain")}}});
  auto request = WebRequest::Get(secure_.Url("/to-http"));
  Run(*request);
  EXPECT_TRUE(log_->Contains("refused redirect of " + secure_.Url("/to-http") + " to " + server_.Url("/plain")));
}

TEST_F(WebLimitsTest, SilentPeersFailAfterTheLimitsAndMovingBodiesDoNot) {
  // Both limits are 1 s while the stalled routes pause for 4 s. A request ended by its limit
  // therefore finishes well before the server would move again.
  WebSettings::SetConnectTimeout(1);
  WebSettings::SetStallTimeout(1);
  testsupport::LoopbackPort silent(testsupport::LoopbackPort::Kind::Silent);
  secure_.Route("/no-answer", Reply{.body = "late", .delay = 4s});
  // The first 16 KiB piece is followed by a 4 s pause, so this request stalls after its body has
  // begun, unlike "/no-answer", which sends nothing at first.
  secure_.Route("/stops", Reply{.body = std::string(64 * 1024, 'x'), .throttle = {.bytes = 16 * 1024, .pause = 4s}});
  // About 2.5 s in all, far beyond the stall limit, but a piece every 100 ms.
  secure_.Route("/slow", Reply{.body = std::string(25 * 1024, 'y'), .throttle = {.bytes = 1024, .pause = 100ms}});
  struct Case {
    const char* name;
    std::string url;
    bool fails;
  };
  const Case cases[] = {
      {"handshake never answered", silent.Url("/serverlist"), true},
      {"no answer after the request", secure_.Url("/no-answer"), true},
      {"body stops mid-way", secure_.Url("/stops"), true},
      {"slow but moving body", secure_.Url("/slow"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    auto request = WebRequest::Get(c.url);
    Run(*request);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(request->IsNetworkError(), c.fails) << request->error();
    if (c.fails) {
      EXPECT_FALSE(request->error().empty());
      // The bound sits just under the server's 4 s pause. A failure that came after the server
      // resumed would take too long and be caught here.
      EXPECT_LT(took, 3900ms) << "failed by the limit, not by the server giving up: " << request->error();
    } else {
      // The full 25 KiB must arrive, so the stall limit has to measure the time without data and
      // not the length of the whole transfer.
      EXPECT_EQ(request->text().size(), 25u * 1024);
    }
  }
}

TEST_F(WebLimitsTest, ARequestMayShortenTheStallLimitButNotLengthenIt) {
  // The global limit acts as a ceiling on each request's own value: min(2, 5) = 2, min(60, 5) = 5,
  // and a request that sets nothing gets 5.
  WebSettings::SetStallTimeout(5);
  WebRequest shorter(server_.Url("/"));
  shorter.SetStallTimeout(2);
  WebRequest longer(server_.Url("/"));
  longer.SetStallTimeout(60);
  WebRequest plain(server_.Url("/"));
  EXPECT_EQ(shorter.stallTimeout(), 2);
  EXPECT_EQ(longer.stallTimeout(), 5);
  EXPECT_EQ(plain.stallTimeout(), 5);
}

}  // namespace
}  // namespace webtest
