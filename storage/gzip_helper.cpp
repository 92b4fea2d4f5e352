// GZipHelper on zlib: gzip-wrapped deflate and inflate over whole buffers.
#include "storage/gzip_helper.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace Common::Utils {

namespace {

constexpr int kGzipWindowBits = 15 + 16;  // 32 KiB window, gzip header and trailer
constexpr size_t kChunk = 64 * 1024;

// zlib counts input in uInt; larger buffers are fed in pieces.
uInt NextInput(size_t remaining) { return static_cast<uInt>(std::min<size_t>(remaining, UINT_MAX)); }

std::string ZlibMessage(const z_stream& stream, int code, const char* fallback) {
  if (stream.msg) return stream.msg;
  if (code == Z_MEM_ERROR) return "out of memory";
  return fallback;
}

// Hands zlib the next piece of input once it has used up the last one.
void FeedInput(z_stream& stream, const Bytef*& next, size_t& remaining) {
  if (stream.avail_in != 0 || remaining == 0) return;
  stream.next_in = const_cast<Bytef*>(next);
  stream.avail_in = NextInput(remaining);
  next += stream.avail_in;
  remaining -= stream.avail_in;
}

}  // namespace

void GZipHelper::CopyTo(std::istream& src, std::ostream& dest) {
  char buffer[4096];
  while (dest) {
    src.read(buffer, sizeof buffer);
    const std::streamsize n = src.gcount();
    if (n <= 0) break;
    dest.write(buffer, n);
  }
}

std::vector<uint8_t> GZipHelper::CompressString(std::string_view text) {
  z_stream stream{};
  int code = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY);
  if (code != Z_OK) throw GZipError("gzip compression could not start: " + ZlibMessage(stream, code, "zlib error"));

  std::vector<uint8_t> out;
  const auto* next = reinterpret_cast<const Bytef*>(text.data());
  size_t remaining = text.size();
  do {
    FeedInput(stream, next, remaining);
    const size_t used = out.size();
    out.resize(used + kChunk);
    stream.next_out = out.data() + used;
    stream.avail_out = kChunk;
    code = deflate(&stream, remaining == 0 ? Z_FINISH : Z_NO_FLUSH);
    out.resize(used + kChunk - stream.avail_out);
  } while (code == Z_OK || code == Z_BUF_ERROR);
  deflateEnd(&stream);
  if (code != Z_STREAM_END) throw GZipError("gzip compression failed: " + ZlibMessage(stream, code, "zlib error"));
  return out;
}

std::string GZipHelper::DecompressString(const std::vector<uint8_t>& data) {
  if (data.empty()) throw GZipError("not gzip data: the input is empty");
  z_stream stream{};
  int code = inflateInit2(&stream, kGzipWindowBits);
  if (code != Z_OK) throw GZipError("gzip decompression could not start: " + ZlibMessage(stream, code, "zlib error"));

  std::string out;
  const Bytef* next = data.data();
  size_t remaining = data.size();
  for (;;) {
    FeedInput(stream, next, remaining);
    const size_t used = out.size();
    out.resize(used + kChunk);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
    stream.avail_out = kChunk;
    code = inflate(&stream, Z_NO_FLUSH);
    out.resize(used + kChunk - stream.avail_out);

    if (code == Z_STREAM_END) {
      if (stream.avail_in == 0 && remaining == 0) break;
      // Another member follows: start over on the rest of the input.
      code = inflateReset(&stream);
      if (code == Z_OK) continue;
    }
    if (code == Z_OK) continue;
    // Every call has fresh output space, so "no progress" means the input ran out mid-member.
    if (code == Z_BUF_ERROR) {
      inflateEnd(&stream);
      throw GZipError("gzip data is truncated");
    }
    const std::string message = ZlibMessage(stream, code, "zlib error");
    inflateEnd(&stream);
    throw GZipError("not valid gzip data: " + message);
  }
  inflateEnd(&stream);
  return out;
}

}  // namespace Common::Utils
