// Sound decoding through libsndfile's virtual I/O over a byte span.
#include "engine/audio/sound_decoder.h"

#include "engine/audio/sndfile_library.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace engine {

namespace {

constexpr int kMaxChannels = 64;
constexpr int kMaxFrequency = 1000000;
constexpr sf_count_t kChunkFrames = 4096;

// A read cursor over the bytes, as libsndfile's virtual I/O sees a file.
struct MemoryFile {
  std::span<const std::uint8_t> bytes;
  sf_count_t pos = 0;
};

MemoryFile& FileOf(void* user) { return *static_cast<MemoryFile*>(user); }

sf_count_t Length(void* user) { return static_cast<sf_count_t>(FileOf(user).bytes.size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  MemoryFile& f = FileOf(user);
  const sf_count_t base = whence == SEEK_CUR ? f.pos : whence == SEEK_END ? Length(user) : 0;
  const sf_count_t to = base + offset;
  if (to < 0 || to > Length(user)) return -1;
  f.pos = to;
  return f.pos;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
  MemoryFile& f = FileOf(user);
  const sf_count_t n = std::clamp<sf_count_t>(Length(user) - f.pos, 0, std::max<sf_count_t>(count, 0));
  if (n > 0) std::memcpy(out, f.bytes.data() + f.pos, static_cast<std::size_t>(n));
  f.pos += n;
  return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* user) { return FileOf(user).pos; }

int StoredBits(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return 8;
    case SF_FORMAT_PCM_16: return 16;
    case SF_FORMAT_PCM_24: return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 32;
    case SF_FORMAT_DOUBLE: return 64;
    default: return 0;
  }
}

Status Failure(const std::string& why) { return Status(StatusCode::invalid_data, "cannot decode the sound: " + why); }

struct CloseFile {
  const sndfile::Api* sf;
  void operator()(SNDFILE* file) const { sf->close(file); }
};

}  // namespace

Result<WavData> DecodeSound(std::span<const std::uint8_t> bytes) {
  std::string unavailable;
  const sndfile::Api* sf = sndfile::Library(&unavailable);
  if (!sf) return Failure(unavailable);
  SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  MemoryFile source{bytes};
  SF_INFO info{};
  std::unique_ptr<SNDFILE, CloseFile> file(sf->open_virtual(&io, SFM_READ, &info, &source), CloseFile{sf});
  if (!file) return Failure(sf->strerror(nullptr));
  if (info.channels < 1 || info.channels > kMaxChannels) return Failure("bad channel count " + std::to_string(info.channels));
  if (info.samplerate < 1 || info.samplerate > kMaxFrequency) return Failure("bad sample rate " + std::to_string(info.samplerate));

  WavData sound;
  sound.channels = info.channels;
  sound.frequency = info.samplerate;
  sound.bitsPerSample = StoredBits(info.format);
  // The header's frame count is only a hint: a damaged file may claim far more than it holds, so
  // the samples grow chunk by chunk as they are read.
  const sf_count_t hinted = std::clamp<sf_count_t>(info.frames, 0, sf_count_t{1} << 24);
  sound.data.reserve(static_cast<std::size_t>(hinted) * static_cast<std::size_t>(info.channels));
  std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
  for (;;) {
    const sf_count_t got = sf->readf_float(file.get(), chunk.data(), kChunkFrames);
    if (got <= 0) break;
    sound.data.insert(sound.data.end(), chunk.begin(), chunk.begin() + got * info.channels);
  }
  if (sf->error(file.get()) != SF_ERR_NO_ERROR) return Failure(sf->strerror(file.get()));
  // Float files may hold samples beyond full scale; a clip keeps to -1..1 as integer files do.
  for (float& v : sound.data) v = std::clamp(v, -1.0f, 1.0f);
  sound.samples = sound.data.size() / static_cast<std::size_t>(info.channels);
  return sound;
}

}  // namespace engine
