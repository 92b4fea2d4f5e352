// The HTTP(S) server of gameclient serve: files of the server folder, the server-list answer, and
// the test aids (one 503 per matching path, paced bodies).
//
//   ContentServer server(ServeConfig{.folder = "build/demo-server", .serverList = ServerListAnswer(...)});
//   std::optional<int> port = server.Bind("127.0.0.1", 0);
//   std::thread stopper([&] { WaitForSignal(); server.Stop(); });
//   server.Run();  // until Stop()
//
// GET and HEAD of "/serverlist" (any query) answer the server-list body when one is configured;
// every other path is looked up in the folder (ServedFolder) and answered 404 when it names no file;
// other methods get 405. Range headers are ignored (every answer is whole, 200 for a file). Answers
// always carry Content-Length; connections are kept alive (HTTP/1.1) and served
// concurrently, one worker thread each. Every answer is logged as one line through the engine log,
// "METHOD TARGET STATUS N bytes" (", of M" added when a body was cut short), from the worker thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gameclient {

struct ServeConfig {
  std::filesystem::path folder;
  std::optional<std::string> serverList;  // the body of GET /serverlist; none: 404 like any missing file
  std::vector<std::string> failOnce;      // globs: the first GET of each matching path answers 503
  std::size_t rate = 0;                   // body bytes per second; 0: as fast as the connection takes
  std::filesystem::path tlsCert;          // both PEM files set: HTTPS only; both empty: plain HTTP
  std::filesystem::path tlsKey;
};

class ContentServer {
 public:
  // Throws std::runtime_error with a one-line reason when the folder is missing or the TLS
  // certificate and key do not load.
  explicit ContentServer(ServeConfig config);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  bool secure() const;
  // Listens on host:port (0: a free port the system picks); returns the port, or none when the
  // address cannot be bound.
  std::optional<int> Bind(const std::string& host, int port);
  // Serves on the bound socket until Stop(); false when it could not serve at all.
  bool Run();
  // From any thread: stops accepting, cuts paced and running bodies short and makes Run() return
  // once the open connections have ended (an idle kept-alive connection ends within its
  // two-second keep-alive time).
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gameclient
