// The client's build settings ("build_settings.json" at the package root): endpoints, folder names,
// cipher material, service ids and store pages fixed when the package is built.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class PackageFiles;
}

namespace Game {

struct BuildSettings {
  std::string app_version = "1.0.0";
  std::string package_identifier = "com.example.game";
  std::string first_scene = "Scenes/Boot";
  std::vector<std::string> server_list_dev;
  std::vector<std::string> server_list_pub;
  std::string content_cache_folder = "content-cache";
  std::string cipher_passphrase;
  std::string cipher_vector;
  std::string crashlog_app_id_android;
  std::string crashlog_app_id_ios;
  std::string android_activity_delegate;
  std::string chat_group_page;
  std::string store_page_default;
  std::string store_page_tap;

  // Parses settings text. Members that are absent keep their defaults; on bad JSON or a member of
  // the wrong type returns none and sets *error to a reason naming the member.
  static std::optional<BuildSettings> Parse(const std::string& json, std::string* error);

  // The settings of the current engine: the defaults until Set is called under it (and with no
  // engine running).
  static const BuildSettings& Current();
  // Gives the current engine its settings; they end with it. Throws std::logic_error with no engine.
  static void Set(BuildSettings settings);
};

}  // namespace Game
