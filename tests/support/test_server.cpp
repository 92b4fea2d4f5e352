// The in-process test server: listening, one thread per connection, routes, folders and records.
#include "tests/support/test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/ssl.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/test_certificates.h"
#include "tests/support/test_server_connection.h"
#include "tests/support/test_server_http.h"

namespace testsupport {

namespace {
// Receive and send timeout of each accepted socket, so a silent client cannot hold its thread
// forever.
constexpr int kIdleSeconds = 10;

// The caller owns the returned context and frees it with SSL_CTX_free.
SSL_CTX* MakeTlsContext() {
  const TestCertificates& files = TestCertificates::Get();
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (!context || SSL_CTX_use_certificate_chain_file(context, files.certFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, files.keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
    if (context) SSL_CTX_free(context);
    throw std::runtime_error("test server: cannot set up TLS");
  }
  return context;
}

// Compares whole segments: "a/../b" matches on its second segment, while "a..b" does not. A
// missing slash makes end the path's size, so the last segment is checked too.
bool HasDotDotSegment(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}
}  // namespace

// Shared by the connection's thread, the accept loop and the destructor. io is reset under mutex_,
// and finished is set after that as the thread's last step.
struct TestServer::Connection {
  std::unique_ptr<ServerConnection> io;
  std::thread thread;
  std::atomic<bool> finished{false};
};

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameHeaderName(key, name)) return value;
  }
  return std::nullopt;
}

std::vector<std::string> RecordedRequest::HeaderNames() const {
  std::vector<std::string> names;
  for (const auto& header : headers) names.push_back(header.first);
  return names;
}

std::vector<MultipartPart> RecordedRequest::Multipart() const {
  return ParseMultipart(body, Header("Content-Type").value_or(""));
}

TestServer::TestServer(Scheme scheme) : scheme_(scheme) {
  // Writing to a connection the client already closed must fail, not kill the test process.
  ::signal(SIGPIPE, SIG_IGN);
  if (scheme_ == Scheme::Https) tls_ = MakeTlsContext();

  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_fd_, 128) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // The destructor does not run when a constructor throws, so the socket and the TLS context are
    // released by hand.
    if (listen_fd_ >= 0) ::close(listen_fd_);
    if (tls_) SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  // Started last, because the loop uses the listening socket and the TLS context at once.
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

// Setting the flag and interrupting under one lock leaves no gap: a new connection is either in
// the list and interrupted, or AcceptLoop sees stopping_ and drops it. The acceptor is joined
// before the list is walked unlocked, since it also changes that list. The joins happen without
// mutex_, which the ending threads still need.
TestServer::~TestServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    for (auto& connection : connections_) {
      // io is already null when the connection's thread has ended.
      if (connection->io) connection->io->Interrupt();
    }
  }
  changed_.notify_all();
  ::shutdown(listen_fd_, SHUT_RDWR);  // wakes the accept loop's poll
  acceptor_.join();
  for (auto& connection : connections_) connection->thread.join();
  connections_.clear();
  ::close(listen_fd_);
  if (tls_) SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
}

std::string TestServer::Url(std::string_view target) const {
  return std::string(scheme_ == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
         std::string(target);
}

std::string TestServer::CaFile() { return TestCertificates::Get().caFile.string(); }

void TestServer::Route(std::string path, Reply reply) {
  // Each request gets its own copy of the reply, so Serve can add latency to it without changing
  // the route.
  Route(std::move(path), [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void TestServer::Route(std::string path, std::function<Reply(const RecordedRequest&)> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[std::move(path)] = std::move(handler);
}

void TestServer::ServeFolder(std::filesystem::path folder, std::string prefix) {
  // The closing slash makes the prefix end at a segment: "/data" becomes "/data/" and does not
  // match "/database/x".
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  std::lock_guard<std::mutex> lock(mutex_);
  folders_.push_back({std::move(folder), std::move(prefix)});
}

std::vector<RecordedRequest> TestServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<RecordedRequest> TestServer::RequestsTo(std::string_view path) const {
  std::vector<RecordedRequest> matching;
  // Requests() returns a copy, so moving elements out leaves the server's record intact.
  for (RecordedRequest& request : Requests()) {
    if (request.path == path) matching.push_back(std::move(request));
  }
  return matching;
}

std::size_t TestServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.size();
}

void TestServer::SetLatency(std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(mutex_);
  latency_ = delay;
}

std::size_t TestServer::AnsweredCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answered_;
}

bool TestServer::WaitForAnswers(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns at once when enough answers are already counted; otherwise Serve's notification after
  // each answer triggers a new check.
  return changed_.wait_for(lock, timeout, [&] { return answered_ >= count; });
}

std::size_t TestServer::MaxConcurrent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return max_active_;
}

void TestServer::ResetConcurrency() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Requests still being answered count towards the new maximum: with 3 in progress it restarts at
  // 3, not 0.
  max_active_ = active_;
}

bool TestServer::Pause(std::chrono::milliseconds duration) {
  std::unique_lock<std::mutex> lock(mutex_);
  // changed_ is also notified after each answer; the predicate sends such wake-ups back to waiting
  // for the remaining time.
  return !changed_.wait_for(lock, duration, [this] { return stopping_; });
}

// Takes finished connections out of the list under the lock but joins them after releasing it, so
// other threads are not held up. The Connection objects are destroyed only after their threads are
// joined.
void TestServer::ReapFinished() {
  std::vector<std::unique_ptr<Connection>> finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
      if ((*it)->finished) {
        finished.push_back(std::move(*it));
        it = connections_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& connection : finished) connection->thread.join();
}

void TestServer::AcceptLoop() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    ReapFinished();
    pollfd waiting{listen_fd_, POLLIN, 0};
    // The 100 ms limit brings the loop back to check stopping_ and reap finished threads even when
    // nobody connects.
    if (::poll(&waiting, 1, 100) <= 0) continue;
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    timeval idle{kIdleSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &idle, sizeof idle);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    auto connection = std::make_unique<Connection>();
    connection->io = std::make_unique<ServerConnection>(fd, static_cast<SSL_CTX*>(tls_));
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || connections_.size() >= kMaxConnections) continue;  // closes the socket
    // The thread's reference stays valid when the vector grows, because only the owning pointers
    // move.
    Connection& started = *connection;
    connections_.push_back(std::move(connection));
    started.thread = std::thread([this, &started] {
      Serve(started);
      {
        // The destructor calls Interrupt through io under the same mutex, so io cannot vanish
        // during that call.
        std::lock_guard<std::mutex> done(mutex_);
        started.io.reset();  // the client sees the close now, not when the thread is reaped
      }
      // Must stay the last step: once it is set, ReapFinished may join the thread and destroy this
      // object.
      started.finished = true;
    });
  }
}

void TestServer::Serve(Connection& connection) {
  ServerConnection& io = *connection.io;
  // The TLS handshake runs on this thread, so a slow client does not delay the accept loop.
  if (!io.Open()) return;
  // One reader serves all requests, since it may already hold the first bytes of the next one.
  ConnectionReader reader(io);
  for (std::size_t served = 0; served < kMaxRequestsPerConnection; ++served) {
    bool keep_alive = false;
    std::optional<RecordedRequest> request = ReadRequest(reader, io, keep_alive);
    if (!request) return;
    request->tls = scheme_ == Scheme::Https;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
      // Recorded before the answer is made, so a client that has its reply finds the request in
      // Requests().
      requests_.push_back(*request);
      max_active_ = std::max(max_active_, ++active_);
    }
    Reply reply = Answer(*request);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Added to this reply's own copy: a delay of 20 ms with a latency of 50 ms waits 70 ms.
      reply.delay += latency_;
    }
    // Pause is passed in so that waits inside the reply end when the server stops.
    const bool open = WriteReply(io, *request, reply, keep_alive, [this](auto d) { return Pause(d); });
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --active_;
      ++answered_;
    }
    changed_.notify_all();
    if (!open) return;
  }
}

Reply TestServer::Answer(const RecordedRequest& request) {
  // The handler is copied and called without mutex_, so it may use the server's own methods, such
  // as Requests(), without deadlock.
  std::function<Reply(const RecordedRequest&)> handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto route = routes_.find(request.path);
    if (route != routes_.end()) handler = route->second;
  }
  if (handler) return handler(request);
  if (std::optional<Reply> file = FromFolder(request)) return *file;
  return Reply{.status = 404, .body = "not found", .contentType = "text/plain"};
}

std::optional<Reply> TestServer::FromFolder(const RecordedRequest& request) {
  if (request.method != "GET" && request.method != "HEAD") return std::nullopt;
  std::vector<Folder> folders;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Copied so that files are read without holding the lock.
    folders = folders_;
  }
  for (const Folder& folder : folders) {
    if (!request.path.starts_with(folder.prefix)) continue;
    std::string relative = request.path.substr(folder.prefix.size());
    // Ends the search altogether; later folders are not tried.
    if (relative.empty() || HasDotDotSegment(relative)) return std::nullopt;
    std::ifstream file(folder.folder / relative, std::ios::binary);
    // Opening a directory for reading can succeed, so it is checked separately. A miss goes on to
    // the next folder, so folders with overlapping prefixes are tried in the order they were
    // added.
    if (!file || std::filesystem::is_directory(folder.folder / relative)) continue;
    std::ostringstream content;
    content << file.rdbuf();
    return Reply{.body = content.str()};
  }
  return std::nullopt;
}

}  // namespace testsupport
