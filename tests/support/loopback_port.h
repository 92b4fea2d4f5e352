// A port on 127.0.0.1 held by the test: bound so that nothing else takes it, and either left
// closed (connections are refused) or listening without ever accepting (a TCP connection succeeds
// into the backlog, and nothing is ever read or answered).
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace testsupport {

class LoopbackPort {
 public:
  enum class Kind { Refusing, Silent };
  explicit LoopbackPort(Kind kind = Kind::Refusing) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        (kind == Kind::Refusing || ::listen(fd_, 8) == 0) &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~LoopbackPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  LoopbackPort(const LoopbackPort&) = delete;
  LoopbackPort& operator=(const LoopbackPort&) = delete;

  int port() const { return port_; }
  // "https://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_;
  int port_ = 0;
};

}  // namespace testsupport
