// An in-process HTTP and HTTPS server on 127.0.0.1 for network tests: scripted answers per path,
// every request recorded.
//
//   testsupport::TestServer server;                          // HTTP, ephemeral port, own threads
//   server.Route("/hello", testsupport::Reply{.body = "hi"});
//   server.Route("/big", testsupport::Reply{.body = std::string(100000, 'x'), .throttle = {.bytes = 4096, .pause = 5ms}});
//   server.Route("/cut", testsupport::Reply{.body = "0123456789", .closeAfter = 4});
//   auto request = engine::WebRequest::Get(server.Url("/hello?a=1"));
//   ...
//   EXPECT_EQ(server.Requests().at(0).target, "/hello?a=1");
//
//   testsupport::TestServer secure(testsupport::TestServer::Scheme::Https);
//   engine::WebSettings::SetCaFile(testsupport::TestServer::CaFile());  // trust the test authority
//
// Paths are matched exactly (the query is not part of the path); a route answers every method.
// A path without a route is looked up in the served folders, then answered 404 "not found". HEAD
// gets the headers of the answer (Content-Length of its body) and no body.
//
// Connections are kept alive (HTTP/1.1), each served by its own thread, at most kMaxConnections at
// once (more are closed at once) and kMaxRequestsPerConnection requests each; an idle connection
// is closed after 10 s. Request heads are limited to 64 KiB and bodies to 64 MiB. The destructor
// stops accepting, wakes every connection (waits and pauses included) and joins every thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One section of a multipart/form-data body.
struct MultipartPart {
  std::string name;
  std::string fileName;     // empty for a data section
  std::string contentType;  // empty when the section has none
  std::string data;
};

// A request as the server received it.
struct RecordedRequest {
  std::string method;
  std::string target;  // path and query, as sent
  std::string path;    // target up to "?"
  std::string query;   // after "?", empty when none
  HeaderList headers;  // in the order they arrived, names as sent
  std::string body;    // de-chunked when it came chunked
  std::chrono::steady_clock::time_point arrival;  // when its head had arrived
  bool tls = false;

  // The first header of that name, in any case.
  std::optional<std::string> Header(std::string_view name) const;
  // The header names in arrival order.
  std::vector<std::string> HeaderNames() const;
  // The body's sections when it is multipart/form-data (empty otherwise).
  std::vector<MultipartPart> Multipart() const;
};

// How to answer. Designated initialisers read well: {.status = 404, .body = "gone"}.
struct Reply {
  struct Throttle {
    std::size_t bytes = 0;  // send the body in pieces of this many bytes (0: all at once) ...
    std::chrono::milliseconds pause{0};  // ... pausing this long after each piece but the last
  };

  int status = 200;
  std::string body{};
  std::string contentType = "application/octet-stream";
  HeaderList headers{};                // extra response headers, sent in this order
  std::chrono::milliseconds delay{0};  // wait this long before the status line
  Throttle throttle{};
  std::optional<std::size_t> closeAfter{};  // send this many body bytes, then close the connection
  bool chunked = false;         // no Content-Length: chunked transfer coding, one chunk per piece
  bool gzip = false;            // gzip the body (Content-Encoding: gzip); sizes above count gzip bytes
  bool dropConnection = false;  // close the connection without answering at all
};

class TestServer {
 public:
  enum class Scheme { Http, Https };
  static constexpr std::size_t kMaxConnections = 128;
  static constexpr std::size_t kMaxRequestsPerConnection = 1000;

  // Listens on 127.0.0.1 on a port the system picks. Throws std::runtime_error when it cannot.
  explicit TestServer(Scheme scheme = Scheme::Http);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  Scheme scheme() const { return scheme_; }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" (or https) followed by `target`, which should start with "/".
  std::string Url(std::string_view target = "/") const;

  // The PEM file of the authority that signed every HTTPS test server's certificate.
  static std::string CaFile();

  // Answers for `path`; a later call for the same path replaces the earlier one. The handler runs
  // on the connection's thread and must be thread-safe.
  void Route(std::string path, Reply reply);
  void Route(std::string path, std::function<Reply(const RecordedRequest&)> handler);
  // Answers GET and HEAD of `prefix` + relative path with the file below `folder` (200, or 404 when
  // missing; paths with ".." segments are refused with 404).
  void ServeFolder(std::filesystem::path folder, std::string prefix = "/");
  // Adds `delay` before the status line of every answer from now on, on top of the answer's own:
  // a server that far away.
  void SetLatency(std::chrono::milliseconds delay);

  // Requests received so far, in arrival order.
  std::vector<RecordedRequest> Requests() const;
  std::vector<RecordedRequest> RequestsTo(std::string_view path) const;
  std::size_t RequestCount() const;
  // Answers written to the end (or to their planned cut), so far.
  std::size_t AnsweredCount() const;
  // Blocks until at least `count` answers were written; false when `timeout` passes first.
  bool WaitForAnswers(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  // The most requests being answered at the same moment (from the end of a request's head to the
  // end of its answer) since the start or the last ResetConcurrency.
  std::size_t MaxConcurrent() const;
  void ResetConcurrency();

 private:
  struct Connection;
  struct Folder {
    std::filesystem::path folder;
    std::string prefix;
  };

  void AcceptLoop();
  void Serve(Connection& connection);
  Reply Answer(const RecordedRequest& request);
  std::optional<Reply> FromFolder(const RecordedRequest& request);
  // Sleeps for `duration` unless the server stops first; false when it stops.
  bool Pause(std::chrono::milliseconds duration);
  void ReapFinished();

  Scheme scheme_;
  int listen_fd_ = -1;
  int port_ = 0;
  void* tls_ = nullptr;  // SSL_CTX*

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::map<std::string, std::function<Reply(const RecordedRequest&)>> routes_;
  std::vector<Folder> folders_;
  std::chrono::milliseconds latency_{0};
  std::vector<RecordedRequest> requests_;
  std::size_t answered_ = 0;
  std::size_t active_ = 0;
  std::size_t max_active_ = 0;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::thread acceptor_;
};

}  // namespace testsupport
