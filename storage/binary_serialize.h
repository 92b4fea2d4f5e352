// BinarySerialize: one object graph in a binary file below the persistent data directory, and back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "storage/binary_serialize_codec.h"
#include "storage/binary_serialize_stream.h"

namespace Common::Template {

// Files are written in the format of storage/binary_serialize_stream.h; the value kinds are those of
// storage/binary_serialize_codec.h. Reading makes only classes registered with TypeRegistry, picked
// by the registered names the file's type table lists; a name that is not registered refuses the
// whole file before anything is made.
//
// Nothing here throws. Each failure writes one error line and gives false or none:
//   "序列化失败原因是: {0}" / "反序列化失败原因是: {0}"   the data cannot be encoded / decoded (the
//                                                      message says why and, when reading, at which byte)
//   "Binary Deserialize failed! path = {0} with err = {1}"  the file cannot be read (missing included)
//   "Binary Serialize failed! path = {0} with err = {1}"    the folder cannot be made
//   the AtomicFile line                                    the file cannot be written
class BinarySerialize {
 public:
  // Splits `path` in place into its folder part and its file-name part. Every pair of backslashes,
  // then every remaining single backslash, becomes "/"; `name` is the part from the last "/" on, the
  // "/" included, and `path` the part before it (Saves\profile.dat gives "Saves" and "/profile.dat");
  // without a "/", `name` is the whole path and `path` becomes empty.
  static void FormatPath(std::string& path, std::string& name);

  // The file for `path`: the persistent data directory, "/", the folder part (created, with its
  // parents, if missing) and the name part. None (logged with `failureFormat`) when there is no
  // engine to give the directory or the folder cannot be made.
  static std::optional<std::string> FilePath(std::string path, engine::BasicFormatString<2> failureFormat);

  // Logs "Binary Serialize file {0}" and writes `data` to the file for `path`, replacing it whole: a
  // failure leaves the old file as it was.
  template <typename T>
  static bool Serialize(const std::string& path, const T& data) {
    const std::optional<std::string> file = FilePath(path, "Binary Serialize failed! path = {0} with err = {1}");
    if (!file) return false;
    engine::LogInfo("Binary Serialize file {0}", *file);
    const std::optional<std::vector<uint8_t>> bytes = Encode(data);
    return bytes && WriteFile(*file, *bytes);
  }

  // Logs "Binary Deserialize file {0}" and reads the object of the file for `path` as a T. None on
  // any failure, and for a file that holds an empty graph (a null pointer was written).
  template <typename T>
  static std::optional<T> Deserialize(const std::string& path) {
    const std::optional<std::string> file = FilePath(path, "Binary Deserialize failed! path = {0} with err = {1}");
    if (!file) return std::nullopt;
    engine::LogInfo("Binary Deserialize file {0}", *file);
    const std::optional<std::vector<uint8_t>> bytes = ReadFile(*file);
    if (!bytes) return std::nullopt;
    return Decode<T>(*bytes);
  }

  // The same encoding in memory.
  template <typename T>
  static std::optional<std::vector<uint8_t>> Encode(const T& data) {
    return EncodeWith([&](BinaryWriter& out) { WriteBinary(out, data); });
  }
  template <typename T>
  static std::optional<T> Decode(std::span<const uint8_t> bytes) {
    std::optional<T> result;
    const bool read = DecodeWith(bytes, [&](BinaryReader& in) {
      if (in.PeekTag() == BinaryTag::Null) {
        in.Tag();
        return;
      }
      T value{};
      ReadBinary(in, value);
      result = std::move(value);
    });
    return read ? std::move(result) : std::nullopt;
  }

 private:
  static std::optional<std::vector<uint8_t>> EncodeWith(const std::function<void(BinaryWriter&)>& body);
  static bool DecodeWith(std::span<const uint8_t> bytes, const std::function<void(BinaryReader&)>& body);
  static bool WriteFile(const std::string& file, const std::vector<uint8_t>& bytes);
  static std::optional<std::vector<uint8_t>> ReadFile(const std::string& file);
};

}  // namespace Common::Template
