// gameclient serve: the local content and server-list server, for development and tests.
#include <signal.h>

#include <atomic>
#include <iostream>
#include <limits>
#include <thread>

#include "app/gameclient/client_runner.h"
#include "app/gameclient/client_setup.h"
#include "app/gameclient/commands.h"
#include "app/gameclient/option_checks.h"
#include "app/gameclient/package_loader.h"
#include "app/gameclient/serve/serve_server.h"
#include "app/gameclient/serve/serve_server_list.h"
#include "engine/core/log.h"
#include "net/aes.h"

namespace gameclient {

namespace {

struct ServeOptions {
  std::string server_dir;
  int port = 0;
  std::string bind = "127.0.0.1";
  std::string tls_cert;
  std::string tls_key;
  std::string server_list;
  std::string package;
  std::vector<std::string> fail_once;
  std::size_t rate = 0;
  std::string log_file;
  bool quiet = false;
};

int Fail(int code, const std::string& reason) {
  std::cerr << "gameclient: " << reason << '\n';  // one line: the reason
  return code;
}

// The server-list body, when --server-list asks for one; false with a reason in *error.
bool MakeServerList(const ServeOptions& options, std::optional<std::string>* answer, std::string* error) {
  Game::BuildSettings settings;
  std::string version;
  if (!options.package.empty()) {
    auto package = LoadPackage(options.package, error);
    if (!package) return false;
    settings = package->settings;
    version = settings.app_version;
  }
  if (options.server_list.empty()) return true;
  Common::Utils::AES::ConfigureFrom(settings);
  if (!Common::Utils::AES::IsConfigured()) {
    *error = "--server-list needs cipher settings: give --package or set GAMECLIENT_CIPHER_PASSPHRASE and "
             "GAMECLIENT_CIPHER_VECTOR";
    return false;
  }
  try {
    *answer = ServerListAnswer(options.server_list, version);
  } catch (const Common::Utils::AESError& e) {
    *error = std::string("cannot encipher the server-list answer: ") + e.what();
    return false;
  }
  return true;
}

// Blocks SIGINT and SIGTERM in this thread and every thread it starts, so that they wait for
// Wait(); restores the old mask and dispositions on destruction. Their dispositions are set to the
// default first: a signal that is ignored (as a shell does for SIGINT of a background job) would
// be discarded instead of waiting.
class StopSignals {
 public:
  StopSignals() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGINT);
    sigaddset(&set_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set_, &old_mask_);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGINT, &fallback, &old_int_);
    sigaction(SIGTERM, &fallback, &old_term_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  // True when a stop signal arrived within the time-out.
  bool Wait(std::chrono::milliseconds timeout) {
    timespec wait{static_cast<time_t>(timeout.count() / 1000), static_cast<long>(timeout.count() % 1000) * 1000000};
    return sigtimedwait(&set_, nullptr, &wait) > 0;
  }

 private:
  sigset_t set_;
  sigset_t old_mask_;
  struct sigaction old_int_ {};
  struct sigaction old_term_ {};
};

int Serve(const ServeOptions& options) {
  std::optional<std::string> server_list;
  std::string error;
  if (!MakeServerList(options, &server_list, &error)) return Fail(2, error);

  RunOptions routing_options;
  routing_options.log_file = options.log_file;
  routing_options.quiet = options.quiet;
  LogRouting routing(routing_options, &error);
  if (!error.empty()) return Fail(2, error);
  // Request lines come from worker threads: the sinks take them whole, and with no message
  // handler registered nothing is queued for a main thread that never delivers.
  engine::Log::SetMainThread();
  ::signal(SIGPIPE, SIG_IGN);  // a client that hangs up fails a write, not the process

  std::optional<ContentServer> server;
  try {
    server.emplace(ServeConfig{.folder = options.server_dir,
                               .serverList = std::move(server_list),
                               .failOnce = options.fail_once,
                               .rate = options.rate,
                               .tlsCert = options.tls_cert,
                               .tlsKey = options.tls_key});
  } catch (const std::exception& e) {
    return Fail(2, e.what());
  }
  StopSignals signals;  // from here on a stop signal ends the serving, before it starts too
  std::optional<int> port = server->Bind(options.bind, options.port);
  if (!port) return Fail(1, "cannot listen on " + options.bind + ":" + std::to_string(options.port));
  const std::string host = options.bind.find(':') != std::string::npos ? "[" + options.bind + "]" : options.bind;
  std::cout << "serving " << options.server_dir << " on " << (server->secure() ? "https" : "http") << "://" << host
            << ":" << *port << std::endl;

  std::atomic<bool> finished{false};
  bool served = false;
  std::thread worker([&] {
    served = server->Run();
    finished = true;
  });
  while (!finished && !signals.Wait(std::chrono::milliseconds(200))) {
  }
  server->Stop();
  worker.join();
  if (!served) return Fail(1, "the server stopped serving");
  return 0;
}

}  // namespace

void AddServeCommand(CLI::App& app, int* exit_code) {
  auto options = std::make_shared<ServeOptions>();
  CLI::App* serve = app.add_subcommand("serve", "Serve a server folder and the server-list answer over HTTP(S)");
  serve->add_option("SERVER_DIR", options->server_dir, "The server folder contentc build wrote")
      ->required()
      ->check(CLI::ExistingDirectory);
  serve->add_option("--port", options->port, "Port to listen on (0: a free one)")->required()->check(CLI::Range(0, 65535));
  serve->add_option("--bind", options->bind, "Address to listen on (default 127.0.0.1)");
  CLI::Option* cert =
      serve->add_option("--tls-cert", options->tls_cert, "Certificate chain, PEM: serve HTTPS only")->check(CLI::ExistingFile);
  CLI::Option* key = serve->add_option("--tls-key", options->tls_key, "Private key, PEM")->check(CLI::ExistingFile);
  cert->needs(key);
  key->needs(cert);
  serve->add_option("--server-list", options->server_list, "Base URL the server-list answer names");
  serve->add_option("--package", options->package, "Package or content source tree whose cipher settings to use");
  serve->add_option("--fail-once", options->fail_once, "Answer the first GET of each matching path with 503 (repeatable)")
      ->allow_extra_args(false);
  serve->add_option("--rate", options->rate, "Send each body at about N bytes per second")->check(WholeNumberFrom(1, 1LL << 40));
  serve->add_option("--log", options->log_file, "Write every log line to FILE as KIND<TAB>message");
  serve->add_flag("--quiet", options->quiet, "No log lines on the console");
  serve->callback([options, exit_code] { *exit_code = Serve(*options); });
}

}  // namespace gameclient
