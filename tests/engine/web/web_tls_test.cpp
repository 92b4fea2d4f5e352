// HTTPS against the test authority: trusted when it is the configured CA file, refused otherwise.
#include <gtest/gtest.h>

#include "tests/engine/web/web_fixture.h"

namespace webtest {
namespace {

using engine::WebRequest;
using testsupport::Reply;
using testsupport::TestServer;

// Adds an HTTPS server to the common fixture and requests the same route with and without the test
// authority configured. The CA file is set before the request runs, and the outcome is judged from
// both the client's error and the server's record.
class WebTlsTest : public WebTest {
 protected:
  TestServer secure_{TestServer::Scheme::Https};
};

TEST_F(WebTlsTest, TheTestAuthorityMakesTheServerTrusted) {
  secure_.Route("/secret", Reply{.body = "over tls"});
  engine::WebSettings::SetCaFile(TestServer::CaFile());
  auto request = WebRequest::Get(secure_.Url("/secret"));
  Run(*request);
  EXPECT_FALSE(request->IsNetworkError()) << request->error();
  EXPECT_EQ(request->text(), "over tls");
  EXPECT_TRUE(secure_.Requests().at(0).tls);
}

TEST_F(WebTlsTest, WithoutTheAuthorityVerificationFails) {
  secure_.Route("/secret", Reply{.body = "over tls"});
  auto request = WebRequest::Get(secure_.Url("/secret"));
  Run(*request);
  EXPECT_TRUE(request->IsNetworkError());
  // Asking for this word keeps an unrelated connection failure from passing as a refused
  // certificate.
  EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
  // Verification fails during the handshake, before any HTTP request is sent.
  EXPECT_EQ(secure_.RequestCount(), 0u);
}

}  // namespace
}  // namespace webtest
