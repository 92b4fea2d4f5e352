/*
 * Finds an nginx binary, writes a configuration for it and runs it as a child process until its
 * port accepts connections. StartNginx drives the rest: each attempt takes a port from the kernel,
 * writes the text built by Config into the work folder, launches nginx and polls with Accepts. The
 * port is released before nginx binds it, so another process can take it in between, and only that
 * failure leads to another attempt. The caller gets either a running process with its port, or
 * port 0 and a failure text.
 */
#include "tests/e2e/nginx_server.h"

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>

#include "tests/support/test_certificates.h"

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A port that was free a moment ago (the kernel's choice for port 0).
int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  // The port in address is still 0 here, which asks the kernel to choose one; getsockname then
  // reads the choice back. If any call fails, port stays 0.
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  if (fd >= 0) ::close(fd);
  return port;
}

// Tries only the TCP connection, without TLS: enough to tell that something listens on the port.
bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return connected;
}

// nginx reads its strings quoted; the tests' temporary folders hold no quote or backslash.
std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::string Config(const fs::path& work, const fs::path& folder, int port, const NginxOptions& options) {
  const testsupport::TestCertificates& certificates = testsupport::TestCertificates::Get();
  // Run as root (as CI does), the master would hand the workers to "nobody", who cannot read a
  // private temporary folder: the workers keep this user. (Not root, nginx ignores the line.)
  const passwd* user = ::getpwuid(::geteuid());
  const group* group = ::getgrgid(::getegid());
  std::string config;
  // With "daemon off" nginx stays in the foreground, so the child process is the nginx master
  // itself and signals reach it. Errors go to stderr, which StartNginx captures and reads when a
  // start fails.
  config += "daemon off;\nworker_processes 1;\nerror_log stderr warn;\npid " + Quoted(work / "nginx.pid") + ";\n";
  // Both lookups return null for an id without an entry; the line is then left out.
  if (user && group) config += "user " + std::string(user->pw_name) + " " + group->gr_name + ";\n";
  config += "events { worker_connections 256; }\nhttp {\n";
  config += "  default_type application/octet-stream;\n  sendfile on;\n";
  // nginx makes these folders at startup. Their built-in defaults are system paths that an
  // ordinary user may be unable to write.
  for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
    config += "  " + std::string(kind) + "_temp_path " + Quoted(work / kind) + ";\n";
  }
  // $request_completion is "OK" for a completed request and empty otherwise, so the default branch
  // marks the answers that were cut.
  config += "  map $request_completion $cut { OK \"\"; default \", cut short\"; }\n";
  // The doubled backslash leaves \t in the file, which nginx turns into a tab inside a quoted
  // string.
  config += "  log_format e2e \"log\\t$request_method $uri $status $body_bytes_sent bytes$cut\";\n";
  config += "  access_log " + Quoted(work / "access.log") + " e2e;\n";
  config += "  server {\n    listen 127.0.0.1:" + std::to_string(port) + " ssl;\n";
  config += "    ssl_certificate " + Quoted(certificates.certFile) + ";\n    ssl_certificate_key " + Quoted(certificates.keyFile) + ";\n";
  config += "    root " + Quoted(folder) + ";\n";
  if (options.rate > 0) config += "    limit_rate " + std::to_string(options.rate) + ";\n";
  // $uri without a trailing slash matches files only, so a request for a folder gets 404, not an
  // index page or a redirect.
  config += "    location / { try_files $uri =404; }\n  }\n}\n";
  return config;
}

}  // namespace

fs::path NginxBinary() {
  for (const char* candidate : {"/usr/sbin/nginx", "/usr/bin/nginx"}) {
    if (::access(candidate, X_OK) == 0) return candidate;
  }
  return {};
}

NginxServer StartNginx(const fs::path& work, const fs::path& folder, const NginxOptions& options) {
  NginxServer server;
  server.log = work / "access.log";
  const fs::path binary = NginxBinary();
  if (binary.empty()) {
    server.failure = "nginx is not installed (scripts/install-deps installs nginx-light)";
    return server;
  }
  fs::create_directories(work);
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int port = FreeLoopbackPort();
    const fs::path config = work / "nginx.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // nginx is launched. A later attempt overwrites it with its new port.
    std::ofstream(config) << Config(work, folder, port, options);
    server.process = std::make_unique<ChildProcess>(std::vector<std::string>{binary.string(), "-p", work.string(), "-c", config.string()},
                                                    work / "nginx.out", work / "nginx.err");
    // The wait ends early when nginx exits. Running is asked again because Accepts also succeeds
    // when another process has taken the port and nginx has given up.
    if (WaitUntil([&] { return Accepts(port) || !server.process->Running(); }, 10s) && server.process->Running()) {
      server.port = port;
      // Drops the message an earlier attempt may have left.
      server.failure.clear();
      return server;
    }
    // The process is ended and waited for before its error output is read and before the next
    // attempt replaces it.
    server.process->Signal(SIGKILL);
    server.process->Wait(5s);
    server.failure = "nginx did not start: " + ReadText(work / "nginx.err");
    // Any other failure, such as a rejected configuration, would come back with a new port too.
    if (server.failure.find("Address already in use") == std::string::npos) break;
  }
  server.process.reset();
  return server;
}

}  // namespace e2e
