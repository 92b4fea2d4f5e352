// Debian's nginx serving a folder over HTTPS on a loopback port, as a content delivery network would
// serve a game's server folder: static files only, the test authority's certificate, one access-log
// line per answer in the form the e2e fixture reads ("log<TAB>GET /art.bundle 200 300123 bytes",
// "bytes, cut short" when the body was not sent whole).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/child_process.h"

namespace e2e {

struct NginxOptions {
  std::size_t rate = 0;  // bytes per second per connection (limit_rate); 0: unlimited
};

struct NginxServer {
  std::unique_ptr<ChildProcess> process;
  int port = 0;  // 0 when it did not start
  std::filesystem::path log;
  std::string failure;  // why it did not start
};

// Starts nginx serving `folder` with its configuration, logs and temporary folders under `work`
// (made when missing). Waits until it accepts connections; on failure, port is 0 and `failure` says
// why (nginx's own error output included). A port taken by another process in between is retried
// with a new one.
NginxServer StartNginx(const std::filesystem::path& work, const std::filesystem::path& folder, const NginxOptions& options = {});

// The nginx binary, or empty when the machine has none.
std::filesystem::path NginxBinary();

}  // namespace e2e
