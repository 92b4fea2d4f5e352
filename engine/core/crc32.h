// CRC-32 (the zlib / zip / PNG polynomial), with zlib's conventions: start from 0, feed the bytes in
// as many pieces as convenient, the result is what zlib's crc32 gives for the whole.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// `crc` extended by `size` bytes at `data`. On processors with carry-less multiplication it folds
// 64 bytes a step (several times zlib's table speed: a 256 KiB download's check was a tenth of
// its time); elsewhere it is zlib's.
std::uint32_t Crc32Update(std::uint32_t crc, const std::uint8_t* data, std::size_t size);

}  // namespace engine
