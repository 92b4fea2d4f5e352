// The content server over the HTTP library: routing, bodies from files and texts, the request log.
#include "app/gameclient/serve/serve_server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "app/gameclient/serve/serve_fail_once.h"
#include "app/gameclient/serve/serve_files.h"
#include "app/gameclient/serve/serve_pacer.h"
#include "engine/core/log.h"

namespace gameclient {

namespace {
constexpr std::size_t kWorkers = 64;  // one per open connection; a client fetches 5 at a time
constexpr time_t kKeepAliveSeconds = 2;
constexpr std::size_t kRequestsPerConnection = 1000;
constexpr std::size_t kMaxRequestBody = 1024 * 1024;  // nothing here takes a body

// Where a response body's bytes come from.
class BodySource {
 public:
  virtual ~BodySource() = default;
  virtual std::size_t size() const = 0;
  // Replaces `out` with `n` bytes from `offset`; false when they cannot be read.
  virtual bool Read(std::size_t offset, std::size_t n, std::string& out) = 0;
};

class TextBody : public BodySource {
 public:
  explicit TextBody(std::string text) : text_(std::move(text)) {}
  std::size_t size() const override { return text_.size(); }
  bool Read(std::size_t offset, std::size_t n, std::string& out) override {
    if (offset + n > text_.size()) return false;
    out.assign(text_, offset, n);
    return true;
  }

 private:
  std::string text_;
};

class FileBody : public BodySource {
 public:
  FileBody(std::ifstream file, std::size_t size) : file_(std::move(file)), size_(size) {}
  std::size_t size() const override { return size_; }
  // A file that shrank while being served fails here, and the body is cut short.
  bool Read(std::size_t offset, std::size_t n, std::string& out) override {
    out.resize(n);
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(out.data(), static_cast<std::streamsize>(n));
    return file_.gcount() == static_cast<std::streamsize>(n);
  }

 private:
  std::ifstream file_;
  std::size_t size_;
};

// What the request log needs to know about a body on its way out.
struct Exchange {
  std::size_t size = 0;  // body bytes the answer announced
  std::size_t sent = 0;
  bool started = false;
  Pacer::Clock::time_point start{};
};

// The answer this worker thread is writing. The library handles a request on one thread from
// routing to its log call, so the handler leaves the record here and the logger takes it.
thread_local std::shared_ptr<Exchange> t_exchange;

// Request text made safe for a log line: control characters shown as "?", nothing as "-".
std::string Printable(std::string_view text) {
  if (text.empty()) return "-";
  std::string out(text);
  std::replace_if(out.begin(), out.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
  return out;
}
}  // namespace

struct ContentServer::Impl {
  using Request = httplib::Request;
  using Response = httplib::Response;
  using HandlerResponse = httplib::Server::HandlerResponse;

  explicit Impl(ServeConfig configIn)
      : config(std::move(configIn)), folder(Checked(config.folder)), failOnce(config.failOnce), pacer(config.rate) {}

  static const std::filesystem::path& Checked(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) throw std::runtime_error("no server folder at " + folder.string());
    return folder;
  }

  HandlerResponse Answer(const Request& request, Response& response);
  void Respond(Response& response, int status, std::unique_ptr<BodySource> body, const std::string& type);
  void LogAnswer(const Request& request, const Response& response);

  ServeConfig config;
  ServedFolder folder;
  FailOnce failOnce;
  Pacer pacer;
  std::unique_ptr<httplib::Server> http;
  std::atomic<bool> stopping{false};
  std::atomic<bool> run_entered{false};
  std::atomic<bool> run_finished{false};
};

ContentServer::Impl::HandlerResponse ContentServer::Impl::Answer(const Request& request, Response& response) {
  auto text = [&](int status, std::string body) {
    Respond(response, status, std::make_unique<TextBody>(std::move(body)), "text/plain; charset=utf-8");
    return HandlerResponse::Handled;
  };
  // This version of the HTTP library mishandles ranges: it announces unsatisfiable ones with a length
  // it never sends and cuts error answers too. A server may ignore Range, so every answer is whole;
  // the request is the library's own mutable object, handed here as const.
  const_cast<Request&>(request).ranges.clear();
  if (request.method != "GET" && request.method != "HEAD") {
    response.set_header("Allow", "GET, HEAD");
    return text(405, "method not allowed\n");
  }
  // request.path is already percent-decoded, so "%2e%2e" arrives here as "..".
  if (request.method == "GET" && failOnce.Take(request.path)) return text(503, "unavailable (fail-once)\n");
  if (request.path == "/serverlist" && config.serverList) {
    Respond(response, 200, std::make_unique<TextBody>(*config.serverList), "text/plain; charset=utf-8");
    return HandlerResponse::Handled;
  }
  std::optional<std::filesystem::path> file = folder.Resolve(request.path);
  std::error_code ec;
  const std::uintmax_t size = file ? std::filesystem::file_size(*file, ec) : 0;
  std::ifstream in;
  if (file && !ec) in.open(*file, std::ios::binary);
  if (!in.is_open()) return text(404, "not found\n");
  Respond(response, 200, std::make_unique<FileBody>(std::move(in), static_cast<std::size_t>(size)),
          std::string(ContentTypeFor(*file)));
  return HandlerResponse::Handled;
}

void ContentServer::Impl::Respond(Response& response, int status, std::unique_ptr<BodySource> body,
                                  const std::string& type) {
  response.status = status;
  auto exchange = std::make_shared<Exchange>();
  exchange->size = body->size();
  t_exchange = exchange;
  std::shared_ptr<BodySource> source = std::move(body);
  const std::size_t size = source->size();
  response.set_content_provider(
      size, type, [this, source, exchange](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        if (!exchange->started) {
          exchange->started = true;
          exchange->start = Pacer::Clock::now();
        }
        std::string piece;
        if (!pacer.WaitUntilDue(exchange->start, exchange->sent) ||
            !source->Read(offset, std::min(length, pacer.PieceSize()), piece) ||
            !sink.write(piece.data(), piece.size())) {
          return false;  // stopping, unreadable or the client is gone: the connection closes
        }
        exchange->sent += piece.size();
        return true;
      });
}

void ContentServer::Impl::LogAnswer(const Request& request, const Response& response) {
  std::shared_ptr<Exchange> exchange = std::exchange(t_exchange, nullptr);
  // Answers the library made itself (a malformed request) carry their body as text.
  const std::size_t sent = exchange ? exchange->sent : (request.method == "HEAD" ? 0 : response.body.size());
  const bool cut = exchange && request.method != "HEAD" && sent < exchange->size;
  if (cut) {
    engine::LogInfo("{0} {1} {2} {3} bytes, of {4}", Printable(request.method), Printable(request.target),
                    response.status, sent, exchange->size);
  } else {
    engine::LogInfo("{0} {1} {2} {3} bytes", Printable(request.method), Printable(request.target), response.status,
                    sent);
  }
}

ContentServer::ContentServer(ServeConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {
  Impl& impl = *impl_;
  if (impl.config.tlsCert.empty() && impl.config.tlsKey.empty()) {
    impl.http = std::make_unique<httplib::Server>();
  } else {
    const std::string cert = impl.config.tlsCert.string();
    const std::string key = impl.config.tlsKey.string();
    impl.http = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    if (!impl.http->is_valid()) {
      throw std::runtime_error("cannot use the TLS certificate " + cert + " with the key " + key);
    }
  }
  httplib::Server& http = *impl.http;
  http.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  http.set_keep_alive_timeout(kKeepAliveSeconds);
  http.set_keep_alive_max_count(kRequestsPerConnection);
  http.set_payload_max_length(kMaxRequestBody);
  http.set_tcp_nodelay(true);
  // The library's default also sets SO_REUSEPORT, which lets a second server share a port in use.
  http.set_socket_options([](socket_t socket) {
    const int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  });
  http.set_pre_routing_handler([&impl](const httplib::Request& request, httplib::Response& response) {
    return impl.Answer(request, response);
  });
  http.set_logger([&impl](const httplib::Request& request, const httplib::Response& response) {
    impl.LogAnswer(request, response);
  });
}

ContentServer::~ContentServer() = default;

bool ContentServer::secure() const { return !impl_->config.tlsCert.empty(); }

std::optional<int> ContentServer::Bind(const std::string& host, int port) {
  if (port == 0) {
    int chosen = impl_->http->bind_to_any_port(host);
    return chosen > 0 ? std::optional<int>(chosen) : std::nullopt;
  }
  return impl_->http->bind_to_port(host, port) ? std::optional<int>(port) : std::nullopt;
}

bool ContentServer::Run() {
  impl_->run_entered = true;
  bool served = impl_->stopping || impl_->http->listen_after_bind();
  impl_->run_finished = true;
  return served;
}

void ContentServer::Stop() {
  Impl& impl = *impl_;
  if (impl.stopping.exchange(true)) return;
  impl.pacer.Stop();
  if (!impl.run_entered) return;  // Run() sees the flag and returns at once
  // The library ignores a stop that comes before its accept loop runs, so wait for that loop.
  while (!impl.http->is_running() && !impl.run_finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!impl.run_finished) impl.http->stop();
}

}  // namespace gameclient
