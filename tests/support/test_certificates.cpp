// A certificate authority and a server certificate for 127.0.0.1, made with OpenSSL's C interface.
#include "tests/support/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testsupport {

namespace {
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

// Turns a failed OpenSSL call into an exception; keys and certificates held by Key and Cert are
// freed as it unwinds.
void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  Require(key != nullptr, "key generation failed");
  return key;
}

// A certificate for `key` named `commonName`, signed by `issuer` (itself when null) with `issuerKey`.
Cert NewCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial,
             const std::vector<std::pair<int, const char*>>& extensions) {
  Cert cert(X509_new(), &X509_free);
  Require(cert != nullptr, "X509_new failed");
  X509* x = cert.get();
  // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 30L * 24 * 3600);
  Require(X509_set_pubkey(x, key) == 1, "X509_set_pubkey failed");
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // Without an issuer the certificate names itself, so the CN entry must already be in place here.
  X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);

  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The extension values below are worked out from these two certificates: "hash" digests the
  // subject's public key, which must be set by now, and "keyid" copies the issuer's key
  // identifier.
  X509V3_set_ctx(&context, issuer ? issuer : x, x, nullptr, nullptr, 0);
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Require(extension != nullptr, "bad certificate extension");
    // X509_add_ext stores a copy, so the original is freed right after.
    X509_add_ext(x, extension, -1);
    X509_EXTENSION_free(extension);
  }
  // The signature covers every field and extension, so signing comes last.
  Require(X509_sign(x, issuerKey, EVP_sha256()) > 0, "signing failed");
  return cert;
}

// Writes the certificate when cert is given and the unencrypted private key otherwise; the other
// argument may be null.
void WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  Require(file != nullptr, "cannot write a PEM file");
  bool ok = cert ? PEM_write_X509(file, cert) == 1
                 : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  // fclose stands first so that the file is closed even after a failed write; it also reports
  // errors in flushing buffered data.
  ok = std::fclose(file) == 0 && ok;
  Require(ok, "cannot write a PEM file");
}

TestCertificates Make(const std::filesystem::path& folder) {
  Key ca_key = NewKey();
  Cert ca = NewCert(ca_key.get(), "Test Authority", nullptr, ca_key.get(), 1,
                    {{NID_basic_constraints, "critical,CA:TRUE"},
                     {NID_key_usage, "critical,keyCertSign,cRLSign"},
                     {NID_subject_key_identifier, "hash"}});
  Key server_key = NewKey();
  // The authority must be complete before this call, because its name and key identifier go into
  // the server certificate.
  Cert server = NewCert(server_key.get(), "127.0.0.1", ca.get(), ca_key.get(), 2,
                        {{NID_basic_constraints, "critical,CA:FALSE"},
                         {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
                         {NID_ext_key_usage, "serverAuth"},
                         {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                         {NID_subject_key_identifier, "hash"},
                         {NID_authority_key_identifier, "keyid:always"}});
  TestCertificates files{folder / "ca.pem", folder / "server.pem", folder / "server.key"};
  WritePem(files.caFile, ca.get(), nullptr);
  WritePem(files.certFile, server.get(), nullptr);
  WritePem(files.keyFile, nullptr, server_key.get());
  return files;
}
}  // namespace

const TestCertificates& TestCertificates::Get() {
  // Declared before files, so the folder exists when Make writes into it. If Make throws, files
  // stays uninitialised and the next call tries again.
  static TempDir folder;
  static const TestCertificates files = Make(folder.path());
  return files;
}

}  // namespace testsupport
