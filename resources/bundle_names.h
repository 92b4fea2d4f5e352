// Bundle names: the stable name of a bundle key (its hash suffix taken out).
#pragma once

#include <string>

namespace Common::Extend {

// `key` with every "_" + hash removed ("scripts_<md5>.bundle" → "scripts.bundle"); unchanged when
// the hash is empty.
std::string StableBundleName(const std::string& key, const std::string& hash);

}  // namespace Common::Extend
