// BinaryWriter and BinaryReader: the tagged, length-checked byte format under BinarySerialize.
//
// A file is
//   magic "GCBS" | format version (1 byte, 1) | type table | one value
//   type table  := count | count × text          (registered type names; records refer to them by index)
//   value       := tag (1 byte) | payload
//     Null, False, True                           no payload
//     Int                                         zigzag varint (signed 64-bit)
//     UInt                                        varint (unsigned 64-bit)
//     Float32, Float64                            4 or 8 bytes, little-endian IEEE 754
//     String                                      text
//     List                                        count | count × value
//     Map                                         count | count × (text key | value)
//     Record                                      type id | count | count × (text field name | value)
//     Shared                                      as Record; the object gets the next object number
//     Reference                                   varint object number of an earlier Shared object
//   text := varint byte length | bytes;  count := varint
// Varints are little-endian base-128 with at most 10 bytes. Every length and count is checked against
// the bytes that remain before anything is allocated for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Common::Utils {
class TypeInfo;
}

namespace Common::Template {

enum class BinaryTag : uint8_t {
  Null = 0, False = 1, True = 2, Int = 3, UInt = 4, Float32 = 5, Float64 = 6, String = 7,
  List = 8, Map = 9, Record = 10, Shared = 11, Reference = 12,
};

// Counts depth for the life of the object; throws SerializationError beyond kMaxSerializationDepth.
class NestingGuard {
 public:
  explicit NestingGuard(int& depth);
  ~NestingGuard() { --depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  int& depth_;
};

class BinaryWriter {
 public:
  void Tag(BinaryTag tag) { body_.push_back(static_cast<uint8_t>(tag)); }
  void VarUInt(uint64_t value);
  void VarInt(int64_t value);
  void Float32(float value);
  void Float64(double value);
  void Text(std::string_view text);

  // The index of a registered type in the file's type table (added on first use).
  uint64_t TypeId(const Common::Utils::TypeInfo& type);
  // The object number of a Shared object already written, or -1; Remember gives the next number.
  int64_t FindShared(const void* object) const;
  void RememberShared(const void* object);

  int& depth() { return depth_; }

  // The whole file: header, type table and the values written.
  std::vector<uint8_t> Finish() const;

 private:
  std::vector<uint8_t> body_;
  std::vector<const Common::Utils::TypeInfo*> types_;
  std::unordered_map<const void*, int64_t> shared_;
  int depth_ = 0;
};

// Reads what BinaryWriter wrote. Every read throws SerializationError when the input ends early or
// holds something the format does not allow; the message names the byte offset.
class BinaryReader {
 public:
  // Checks the header and resolves every name of the type table in the registry: an unknown name is
  // an error here, before any object is made.
  explicit BinaryReader(std::span<const uint8_t> file);

  BinaryTag Tag();
  // The next tag without consuming it.
  BinaryTag PeekTag() const;
  uint64_t VarUInt();
  int64_t VarInt();
  float Float32();
  double Float64();
  std::string Text();
  // A count of items that each take at least one byte: larger than what remains is an error.
  std::size_t Count();
  // The registered type a type id of the table names.
  const Common::Utils::TypeInfo& Type(uint64_t typeId) const;

  // Shared objects in order of their numbers; a skipped one is kept as empty.
  struct SharedObject {
    const Common::Utils::TypeInfo* type = nullptr;
    std::shared_ptr<void> object;
  };
  std::vector<SharedObject>& shared() { return shared_; }

  // Reads past one value of any kind (a field the registered type no longer has).
  void SkipValue();

  int& depth() { return depth_; }
  bool AtEnd() const { return at_ == data_.size(); }
  // Throws SerializationError("<what> at byte <offset>").
  [[noreturn]] void Fail(std::string_view what) const;

 private:
  void Need(std::size_t bytes) const;
  // The next sizeof(Bits) bytes, little-endian, as the IEEE 754 value F.
  template <typename F, typename Bits>
  F LittleEndianFloat();

  std::span<const uint8_t> data_;
  std::size_t at_ = 0;
  std::vector<const Common::Utils::TypeInfo*> types_;
  std::vector<SharedObject> shared_;
  int depth_ = 0;
};

}  // namespace Common::Template
