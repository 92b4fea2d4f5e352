// Built-in resources: object templates and text packed with the application under one folder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/object_template.h"

namespace engine {

class Resources {
 public:
  void SetRoot(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_; }

  // "Templates/UICanvas" → <root>/Templates/UICanvas.template.json, parsed once and cached.
  // nullptr (with an error log line for a file that exists but does not parse) when absent.
  std::shared_ptr<const ObjectTemplate> LoadTemplate(const std::string& path);
  // Instantiates a template by path; nullptr when it cannot be loaded.
  GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
  // The text of <root>/<path> exactly, or with ".txt" or ".json" appended.
  std::optional<std::string> LoadText(const std::string& path) const;

 private:
  std::optional<std::filesystem::path> Resolve(const std::string& relative) const;
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const ObjectTemplate>> templates_;
};

}  // namespace engine
