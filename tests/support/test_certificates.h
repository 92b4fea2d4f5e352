// A certificate authority and a server certificate for 127.0.0.1, made once per test run.
#pragma once

#include <filesystem>

namespace testsupport {

// Generated at first use (EC P-256 keys, valid from an hour ago for 30 days) into a temporary
// folder that is removed when the process exits. The server certificate names IP 127.0.0.1 and DNS
// localhost and is signed by the authority; trusting caFile is all a client needs.
struct TestCertificates {
  std::filesystem::path caFile;    // the authority's certificate, PEM
  std::filesystem::path certFile;  // the server's certificate, PEM
  std::filesystem::path keyFile;   // the server's private key, PEM

  // Throws std::runtime_error when OpenSSL cannot make or write them.
  static const TestCertificates& Get();
};

}  // namespace testsupport
