// Content tests' ground: a small content source tree packed by contentc, mounted as the package of a
// fresh engine, with a bundle cache in a temporary folder and an HTTPS server for the server folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/bundle_cache.h"
#include "engine/content/content_system.h"
#include "engine/content/package_files.h"
#include "engine/media/png.h"
#include "engine/web/web_settings.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_server.h"
#include "tests/engine/media/wav_bytes.h"

namespace contenttest {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

inline std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
inline std::string ReadText(const fs::path& path) {
  auto bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}
// Every file under `root` by its relative path, with its bytes.
inline std::map<std::string, std::vector<std::uint8_t>> Files(const fs::path& root) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path());
  }
  return files;
}

inline void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
inline void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// A width × height picture, every pixel a different colour.
inline std::vector<std::uint8_t> PngBytes(int width, int height) {
  engine::RgbaImage image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), {std::uint8_t(i * 40), 10, 20, 255});
  return *engine::EncodePng(image);
}

inline const char* kLayout = R"({ "version": "1.0.0",
  "groups": [ { "bundle": "scripts", "remote": true, "include": ["Assets/Scripts/**"] },
              { "bundle": "text", "include": ["Assets/Res/Text/**"] },
              { "bundle": "media", "remote": false,
                "include": ["Assets/Res/UI/*", "Assets/Res/Audio/*.wav", "Assets/Prefabs/**", "Assets/Scenes/**"] } ] })";

// The standard tree: one remote bundle (scripts), two package bundles (text, media).
class ContentSource {
 public:
  ContentSource() {
    Write("content.json", kLayout);
    Write("version.txt", "return { app_ver = \"1.0.0\" }\n");
    Write("build_settings.json", "{}\n");
    Write("Resources/Templates/Canvas.template.json", R"({"name": "Canvas"})");
    Write("Assets/Scripts/Main.txt", "return { name = 'Main' }\n");
    Write("Assets/Res/Text/English.txt", R"({"keys": ["LC_WORD_TEXT_CHECK_UPDATE"], "values": ["Checking for updates"]})");
    Write("Assets/Res/UI/Icons.png", PngBytes(4, 2));
    Write("Assets/Res/UI/Icons.spriteatlas", R"({"texture": "Assets/Res/UI/Icons.png", "sprites": {"left": [0, 0, 2, 2], "right": [2, 0, 2, 2]}})");
    Write("Assets/Res/UI/Glint.mat.json", R"({"shader": "UI/Glint", "properties": {"_Speed": 1.5}, "keywords": ["GLINT_ON"]})");
    Write("Assets/Res/Audio/Click.wav", webtest::WavBytes({}, {0, 0, 255, 127}));
    Write("Assets/Prefabs/Box.template.json", R"({"name": "Box", "children": [{"name": "Lid"}]})");
    Write("Assets/Scenes/Level.scene.json", R"({"name": "LevelRoot"})");
  }

  const fs::path& root() const { return dir_.path(); }
  void Write(const std::string& relative, const std::string& text) const { WriteFile(dir_.path() / relative, text); }
  void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const { WriteFile(dir_.path() / relative, bytes); }

  // Runs `contentc build` on the tree.
  testsupport::ProcessResult Build(const fs::path& package, const fs::path& server, const std::string& extra = "") const {
    return testsupport::RunCommand(std::string("'") + CONTENTC_BINARY + "' build '" + root().string() + "' --package '" +
                                   package.string() + "' --server '" + server.string() + "' " + extra);
  }

 private:
  testsupport::TempDir dir_;
};

// A fresh engine and content system over the standard tree's package; the server folder is served
// over HTTPS under /cdn, and the content base URL property points there.
class ContentTest : public testsupport::EngineTest {
 protected:
  ContentTest() {
    engine::WebSettings::SetCaFile(testsupport::TestServer::CaFile());
    engine::BundleCache::Default().SetRoot(dir_.File("cache"));
    auto built = source_.Build(package(), serverFolder());
    EXPECT_EQ(built.exit_code, 0) << built.err;
    engine_->packageFiles().SetRoot(package());
    server_.ServeFolder(serverFolder(), "/cdn/");
    content().SetRuntimeProperty("Game.GameDefine.ASSETS_CDN_URL", server_.Url("/cdn"));
  }

  engine::ContentSystem& content() { return engine::ContentSystem::Instance(); }
  fs::path package() const { return dir_.File("package"); }
  fs::path serverFolder() const { return dir_.File("server"); }

  // Initialises the content system (which, over package files only, is done inside the call).
  void Initialize() {
    auto init = content().InitializeAsync();
    ASSERT_TRUE(init.IsDone());
    ASSERT_EQ(init.Status(), engine::OperationStatus::Succeeded) << init.Error();
  }

  // The catalog entry of a key in the remote catalog (every group).
  engine::CatalogEntry RemoteEntry(const std::string& key) const {
    auto catalog = engine::ContentCatalogData::Parse(ReadText(serverFolder() / "catalog_1.0.0.json"));
    for (const auto& e : catalog->entries) {
      if (e.key == key) return e;
    }
    ADD_FAILURE() << "no entry " << key;
    return {};
  }


  testsupport::TempDir dir_;
  ContentSource source_;
  testsupport::TestServer server_{testsupport::TestServer::Scheme::Https};
};

}  // namespace contenttest
