// One accepted test-server connection, plain TCP or TLS, with blocking reads and writes.
#pragma once

#include <cstddef>
#include <string>

#include <openssl/ssl.h>

namespace testsupport {

// Owns the socket (and the TLS session). Reads and writes block, bounded by the socket's time-outs;
// Interrupt() (from any thread) makes every blocked or later call fail at once.
class ServerConnection {
 public:
  // `tls` null: plain TCP. The context must outlive the connection.
  ServerConnection(int fd, SSL_CTX* tls);
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  // The TLS handshake (nothing for plain TCP). False when it fails.
  bool Open();
  // Bytes read (> 0), or 0 when the peer closed or anything failed.
  std::size_t Read(char* buffer, std::size_t size);
  bool Write(const char* data, std::size_t size);
  bool Write(const std::string& data) { return Write(data.data(), data.size()); }
  void Interrupt();

 private:
  int fd_;
  SSL* ssl_ = nullptr;
};

// Reads a connection through a buffer: lines and exact byte counts, within limits.
class ConnectionReader {
 public:
  explicit ConnectionReader(ServerConnection& connection) : connection_(connection) {}

  // Everything up to and including the first "\r\n\r\n", at most `limit` bytes; false otherwise.
  bool ReadHead(std::string& head, std::size_t limit);
  // One line without its "\r\n", at most `limit` bytes.
  bool ReadLine(std::string& line, std::size_t limit);
  // Exactly `size` more bytes appended to `out`.
  bool ReadExactly(std::string& out, std::size_t size);

 private:
  bool Fill();

  ServerConnection& connection_;
  std::string buffer_;
};

}  // namespace testsupport
