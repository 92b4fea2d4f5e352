// Integrity checks of content: CRC-32 (the checksum catalogs carry for bundles and files) and MD5
// (the version hash of bundles and the hash of catalogs).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/core/status.h"

namespace engine {

// CRC-32 (the zlib / PNG / zip polynomial) of bytes.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
// Eight lower-case hexadecimal digits of a CRC-32, for messages.
std::string Crc32Hex(std::uint32_t crc);
// The CRC check of the bundle `name`: ok when `expected` is 0 (no check) or the bytes have it, else
// integrity_mismatch ("CRC mismatch for bundle <name>: expected <hex>, got <hex>").
Status CheckBundleCrc(std::span<const std::uint8_t> bytes, std::uint32_t expected, const std::string& name);
// CRC-32 of a whole file, read in pieces; none when it cannot be read.
std::optional<std::uint32_t> Crc32OfFile(const std::filesystem::path& path);

// MD5 of bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::span<const std::uint8_t> bytes);

}  // namespace engine
