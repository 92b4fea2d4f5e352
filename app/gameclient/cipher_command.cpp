// gameclient cipher: the parameter cipher from the command line, for server developers.
#include <iostream>

#include "app/gameclient/commands.h"
#include "app/gameclient/package_loader.h"
#include "engine/core/engine.h"
#include "net/aes.h"
#include "net/http_manager.h"

namespace gameclient {

namespace {

// Encrypt, decrypt and params share one path: the parser fills a CipherOptions, the callback hands
// a small function to PrintResult, and that creates an engine, configures the cipher and then runs
// the function. The result goes to stdout and reasons go to stderr, so a script can read the
// output directly. The exit code is 0 for a result, 1 when the function throws, and 2 for unusable
// settings or a malformed entry.
struct CipherOptions {
  std::string package;
  std::string text;
  std::vector<std::string> params;
};

// Cipher settings from the package (or the environment alone); false with a reason on stderr.
bool Configure(const CipherOptions& options) {
  Game::BuildSettings settings;
  if (!options.package.empty()) {
    std::string error;
    auto package = LoadPackage(options.package, &error);
    if (!package) {
      std::cerr << "gameclient: " << error << '\n';
      return false;
    }
    settings = package->settings;
  }
  Common::Utils::AES::ConfigureFrom(settings);
  if (!Common::Utils::AES::IsConfigured()) {
    std::cerr << "gameclient: no cipher settings: give --package or set GAMECLIENT_CIPHER_PASSPHRASE and "
                 "GAMECLIENT_CIPHER_VECTOR\n";
    return false;
  }
  return true;
}

// Runs fn, printing its result alone on one line; cipher failures become a one-line reason.
template <typename F>
int PrintResult(const CipherOptions& options, F&& fn) {
  // The framework's singletons (the HTTP manager's parameter cipher) belong to an engine.
  const engine::Engine engine;
  if (!Configure(options)) return 2;
  try {
    std::cout << fn() << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "gameclient: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace

void AddCipherCommand(CLI::App& app, int* exit_code) {
  // Shared ownership, because the callbacks run during parsing, after this function has returned.
  auto options = std::make_shared<CipherOptions>();
  CLI::App* cipher = app.add_subcommand("cipher", "Apply the parameter cipher with a package's settings");
  cipher->require_subcommand(1);
  for (const char* verb : {"encrypt", "decrypt"}) {
    CLI::App* sub = cipher->add_subcommand(verb, std::string(verb) + " TEXT with the package's cipher settings");
    sub->add_option("--package", options->package, "Package or content source tree whose build settings to use");
    sub->add_option("TEXT", options->text, "The text")->required();
    // Worked out here so that the callback captures a plain flag by value rather than the loop
    // variable.
    bool encrypt = std::string(verb) == "encrypt";
    sub->callback([options, exit_code, encrypt] {
      *exit_code = PrintResult(*options, [&] {
        return encrypt ? Common::Utils::AES::Encrypt(options->text) : Common::Utils::AES::Decrypt(options->text);
      });
    });
  }
  CLI::App* params = cipher->add_subcommand("params", "Print the enciphered parameter block of K=V entries");
  params->add_option("--package", options->package, "Package or content source tree whose build settings to use");
  params->add_option("ENTRIES", options->params, "K=V entries, in order");
  params->callback([options, exit_code] {
    Common::Utils::StringMap map;
    for (const std::string& entry : options->params) {
      // Splits at the first '=', so a=b=c sets a to "b=c", K= sets an empty value and =v sets an
      // empty key.
      size_t eq = entry.find('=');
      if (eq == std::string::npos) {
        std::cerr << "gameclient: a parameter must be K=V, got " << entry << '\n';
        *exit_code = 2;
        // Leaves before PrintResult, so one malformed entry means nothing is written to stdout.
        return;
      }
      map.Set(entry.substr(0, eq), entry.substr(eq + 1));
    }
    *exit_code = PrintResult(*options, [&] { return Common::Utils::HTTPManager::Instance()->EncodeParams(map); });
  });
}

}  // namespace gameclient
