// AssetInfo: the record of the built-in and bundle load path, one per path, never released.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/content/content_object.h"

namespace Common::Utils {

class AssetInfo {
 public:
  using Loaded = std::function<void(std::shared_ptr<engine::ContentObject>)>;

  explicit AssetInfo(std::string path) : m_Path(std::move(path)) {}

  std::shared_ptr<engine::ContentObject> m_object;
  bool m_bIsLoading = false;

  const std::string& Path() const { return m_Path; }
  void SetPath(std::string path) { m_Path = std::move(path); }
  // Number of GetAssetInfo calls for the path; never lowered.
  std::int32_t RefCount() const { return m_RefCount; }
  void SetRefCount(std::int32_t count) { m_RefCount = count; }

  bool IsValid() const { return m_object != nullptr; }
  bool IsLoading() const { return m_bIsLoading; }
  bool IsDone() const { return IsValid() && !IsLoading(); }

 private:
  std::string m_Path;
  std::int32_t m_RefCount = 0;
};

}  // namespace Common::Utils
