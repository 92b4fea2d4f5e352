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

  explicit AssetInfo(std::string path) : path_(std::move(path)) {}

  std::shared_ptr<engine::ContentObject> m_object;
  bool m_bIsLoading = false;

  const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }
  // Number of GetAssetInfo calls for the path; never lowered.
  std::int32_t RefCount() const { return ref_count_; }
  void SetRefCount(std::int32_t count) { ref_count_ = count; }

  bool IsValid() const { return m_object != nullptr; }
  bool IsLoading() const { return m_bIsLoading; }
  bool IsDone() const { return IsValid() && !IsLoading(); }

 private:
  std::string path_;
  std::int32_t ref_count_ = 0;
};

}  // namespace Common::Utils
