// One accepted test-server connection, plain TCP or TLS, with blocking reads and writes.
#include "tests/support/test_server_connection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace testsupport {

// Takes over fd. SSL_set_fd does not pass on ownership, so the destructor closes it after freeing
// ssl_.
ServerConnection::ServerConnection(int fd, SSL_CTX* tls) : fd_(fd) {
  if (tls) {
    ssl_ = SSL_new(tls);
    if (ssl_) SSL_set_fd(ssl_, fd_);
  }
}

ServerConnection::~ServerConnection() {
  if (ssl_) SSL_free(ssl_);
  ::close(fd_);
}

bool ServerConnection::Open() {
  if (!ssl_) return true;
  return SSL_accept(ssl_) == 1;
}

// Returns 0 for a closed connection, an error and a timeout alike.
std::size_t ServerConnection::Read(char* buffer, std::size_t size) {
  if (ssl_) {
    // SSL_read takes an int, so one call is capped at 1 MiB.
    int n = SSL_read(ssl_, buffer, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  ssize_t n = ::recv(fd_, buffer, size, 0);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

bool ServerConnection::Write(const char* data, std::size_t size) {
  while (size > 0) {
    if (ssl_) {
      int n = SSL_write(ssl_, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
      if (n <= 0) return false;
      data += n;
      size -= static_cast<std::size_t>(n);
    } else {
      ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      // A call may take only part of the data: 4 of 10 bytes sent leaves 6 for the next round.
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }
  return true;
}

// Wakes a thread blocked on the socket. The descriptor stays open, so its number cannot be reused
// while that thread still holds it.
void ServerConnection::Interrupt() { ::shutdown(fd_, SHUT_RDWR); }

bool ConnectionReader::Fill() {
  char chunk[16384];
  std::size_t n = connection_.Read(chunk, sizeof chunk);
  if (n == 0) return false;
  buffer_.append(chunk, n);
  return true;
}

bool ConnectionReader::ReadHead(std::string& head, std::size_t limit) {
  std::size_t searched = 0;
  for (;;) {
    // Steps back three bytes in case the terminator was split between reads: after 100 searched
    // bytes the search resumes at 97.
    std::size_t end = buffer_.find("\r\n\r\n", searched > 3 ? searched - 3 : 0);
    if (end != std::string::npos) {
      head = buffer_.substr(0, end + 4);
      // Bytes after the head stay buffered for the body or the next request.
      buffer_.erase(0, end + 4);
      return true;
    }
    searched = buffer_.size();
    if (searched > limit || !Fill()) return false;
  }
}

bool ConnectionReader::ReadLine(std::string& line, std::size_t limit) {
  for (;;) {
    std::size_t end = buffer_.find("\r\n");
    if (end != std::string::npos) {
      line = buffer_.substr(0, end);
      buffer_.erase(0, end + 2);
      return true;
    }
    if (buffer_.size() > limit || !Fill()) return false;
  }
}

// Appends to out, keeping what it already holds; on failure out is unchanged.
bool ConnectionReader::ReadExactly(std::string& out, std::size_t size) {
  while (buffer_.size() < size) {
    if (!Fill()) return false;
  }
  out.append(buffer_, 0, size);
  buffer_.erase(0, size);
  return true;
}

}  // namespace testsupport
