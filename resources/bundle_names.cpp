// Bundle names: stable names.
#include "resources/bundle_names.h"

namespace Common::Extend {

std::string StableBundleName(const std::string& key, const std::string& hash) {
  if (hash.empty()) return key;
  const std::string suffix = "_" + hash;
  std::string name;
  name.reserve(key.size());
  std::size_t from = 0;
  for (std::size_t at = key.find(suffix); at != std::string::npos; at = key.find(suffix, from)) {
    name.append(key, from, at - from);
    from = at + suffix.size();
  }
  name.append(key, from, std::string::npos);
  return name;
}

}  // namespace Common::Extend
