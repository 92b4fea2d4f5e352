// BinaryWriter and BinaryReader: varints, fixed-width numbers, texts, the type table and bounds checks.
#include "storage/binary_serialize_stream.h"

#include <algorithm>
#include <cstring>

#include "storage/serialization_error.h"
#include "storage/type_registry.h"

namespace Common::Template {

namespace {

// Turns values into a compact byte buffer and reads them back from a byte span. The writer appends
// values to its body while the type table grows beside it, and Finish puts header and table in
// front, so the reader can resolve the type names before it meets a value. The reader moves one
// cursor, and moves it only over bytes it has checked. Shared objects are numbered from 0 in order
// of appearance, so both sides must meet them in the same order.
constexpr uint8_t kMagic[4] = {'G', 'C', 'B', 'S'};
constexpr uint8_t kFormatVersion = 1;
constexpr uint8_t kLastTag = static_cast<uint8_t>(BinaryTag::Reference);

// Writes seven bits per byte, lowest first, with the top bit set while more bytes follow. 300
// becomes 0xAC 0x02: the low seven bits are 0x2C, marked with 0x80, and 300 >> 7 leaves 2. Zero
// still takes one byte.
void PutVarUInt(std::vector<uint8_t>& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<uint8_t>(value));
}

void PutText(std::vector<uint8_t>& out, std::string_view text) {
  PutVarUInt(out, text.size());
  out.insert(out.end(), text.begin(), text.end());
}

template <typename Bits>
void PutLittleEndian(std::vector<uint8_t>& out, Bits bits) {
  // Shifting the value instead of copying its memory gives the same bytes whatever the byte order
  // of the machine.
  for (std::size_t i = 0; i < sizeof bits; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

}  // namespace

NestingGuard::NestingGuard(int& depth) : depth_(depth) {
  if (++depth_ > kMaxSerializationDepth) {
    // A constructor that throws gets no destructor call, so the increment has to be undone here.
    --depth_;
    throw SerializationError("data nested deeper than " + std::to_string(kMaxSerializationDepth) + " levels");
  }
}

void BinaryWriter::VarUInt(uint64_t value) { PutVarUInt(body_, value); }

void BinaryWriter::VarInt(int64_t value) {
  const uint64_t bits = static_cast<uint64_t>(value);
  // Zigzag keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3. The shift is done
  // on the unsigned copy, and a negative value then has all its bits flipped.
  PutVarUInt(body_, (bits << 1) ^ (value < 0 ? ~uint64_t{0} : 0));
}

void BinaryWriter::Float32(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  PutLittleEndian(body_, bits);
}

void BinaryWriter::Float64(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  PutLittleEndian(body_, bits);
}

void BinaryWriter::Text(std::string_view text) { PutText(body_, text); }

uint64_t BinaryWriter::TypeId(const Common::Utils::TypeInfo& type) {
  // Types are matched by address. Entries are only appended, so an index already written into the
  // body stays valid.
  auto it = std::find(types_.begin(), types_.end(), &type);
  if (it != types_.end()) return static_cast<uint64_t>(it - types_.begin());
  types_.push_back(&type);
  return types_.size() - 1;
}

int64_t BinaryWriter::FindShared(const void* object) const {
  auto it = shared_.find(object);
  return it == shared_.end() ? -1 : it->second;
}

void BinaryWriter::RememberShared(const void* object) {
  // The size before insertion is the new number, so the first object gets 0. An address already
  // present keeps its number. Since the address is the key, an object must stay alive until
  // writing is done.
  shared_.emplace(object, static_cast<int64_t>(shared_.size()));
}

std::vector<uint8_t> BinaryWriter::Finish() const {
  std::vector<uint8_t> file(std::begin(kMagic), std::end(kMagic));
  file.push_back(kFormatVersion);
  PutVarUInt(file, types_.size());
  for (const Common::Utils::TypeInfo* type : types_) PutText(file, type->Name());
  file.insert(file.end(), body_.begin(), body_.end());
  return file;
}

BinaryReader::BinaryReader(std::span<const uint8_t> file) : data_(file) {
  // The size test comes first because the comparison reads four bytes.
  if (data_.size() < sizeof kMagic || !std::equal(std::begin(kMagic), std::end(kMagic), data_.begin())) {
    Fail("not a binary object file (no \"GCBS\" header)");
  }
  at_ = sizeof kMagic;
  Need(1);
  // The cursor stays on the version byte until it is accepted, so the error names its offset.
  const uint8_t version = data_[at_];
  if (version != kFormatVersion) {
    Fail("format version " + std::to_string(version) + " is not supported (this build reads " +
         std::to_string(kFormatVersion) + ")");
  }
  ++at_;
  const std::size_t count = Count();
  for (std::size_t id = 0; id < count; ++id) {
    const std::string name = Text();
    const Common::Utils::TypeInfo* type = Common::Utils::TypeRegistry::Find(name);
    // A type's position in the table is its id, so a name that cannot be resolved must stop the
    // read instead of being left out.
    if (!type) Fail("unknown type id " + std::to_string(id) + " (\"" + name + "\"): not a registered type");
    types_.push_back(type);
  }
}

void BinaryReader::Need(std::size_t bytes) const {
  // The cursor never passes the end, so this subtraction cannot wrap, while adding a huge byte
  // count to the cursor could.
  if (bytes > data_.size() - at_) {
    Fail("data ends early: " + std::to_string(bytes) + " bytes needed, " + std::to_string(data_.size() - at_) + " left");
  }
}

void BinaryReader::Fail(std::string_view what) const {
  throw SerializationError(std::string(what) + " at byte " + std::to_string(at_));
}

BinaryTag BinaryReader::PeekTag() const {
  Need(1);
  if (data_[at_] > kLastTag) Fail("unknown tag " + std::to_string(data_[at_]));
  return static_cast<BinaryTag>(data_[at_]);
}

BinaryTag BinaryReader::Tag() {
  const BinaryTag tag = PeekTag();
  ++at_;
  return tag;
}

uint64_t BinaryReader::VarUInt() {
  uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    Need(1);
    const uint8_t byte = data_[at_];
    // Nine bytes carry 63 bits. Refusing anything above 1 here also refuses a continuation bit, so
    // the loop ends by the tenth byte and the shift never exceeds 63.
    if (shift == 63 && byte > 1) Fail("varint too large");  // the tenth byte holds the last bit only
    ++at_;
    value |= static_cast<uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

int64_t BinaryReader::VarInt() {
  const uint64_t bits = VarUInt();
  // Undoes the zigzag: the lowest bit is negated into all zeros or all ones. 3 gives 1 with all
  // bits flipped, which is -2.
  return static_cast<int64_t>((bits >> 1) ^ (~(bits & 1) + 1));
}

template <typename F, typename Bits>
F BinaryReader::LittleEndianFloat() {
  Need(sizeof(Bits));
  Bits bits = 0;
  // Each byte is widened before the shift, because a plain int is too narrow for the upper bytes
  // of a 64-bit value.
  for (std::size_t i = 0; i < sizeof(Bits); ++i) bits |= static_cast<Bits>(data_[at_ + i]) << (8 * i);
  at_ += sizeof(Bits);
  F value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

float BinaryReader::Float32() { return LittleEndianFloat<float, uint32_t>(); }
double BinaryReader::Float64() { return LittleEndianFloat<double, uint64_t>(); }

std::string BinaryReader::Text() {
  const uint64_t length = VarUInt();
  // The comparison is made in 64 bits, so the narrowing casts below only see a length that fits.
  if (length > data_.size() - at_) Fail("text of " + std::to_string(length) + " bytes runs past the end");
  std::string text(reinterpret_cast<const char*>(data_.data() + at_), static_cast<std::size_t>(length));
  at_ += static_cast<std::size_t>(length);
  return text;
}

std::size_t BinaryReader::Count() {
  const uint64_t count = VarUInt();
  if (count > data_.size() - at_) {
    Fail("count " + std::to_string(count) + " exceeds the " + std::to_string(data_.size() - at_) + " bytes left");
  }
  return static_cast<std::size_t>(count);
}

const Common::Utils::TypeInfo& BinaryReader::Type(uint64_t typeId) const {
  if (typeId >= types_.size()) Fail("type id " + std::to_string(typeId) + " is not in the type table");
  return *types_[typeId];
}

void BinaryReader::SkipValue() {
  // Nested values recurse through here, so the guard limits how much stack hostile or damaged
  // nesting can use.
  NestingGuard guard(depth_);
  switch (Tag()) {
    case BinaryTag::Null:
    case BinaryTag::False:
    case BinaryTag::True: return;
    case BinaryTag::Int:
    case BinaryTag::UInt: VarUInt(); return;
    case BinaryTag::Float32: Need(4); at_ += 4; return;
    case BinaryTag::Float64: Need(8); at_ += 8; return;
    case BinaryTag::String: Text(); return;
    case BinaryTag::List:
      for (std::size_t i = 0, n = Count(); i < n; ++i) SkipValue();
      return;
    case BinaryTag::Map:
      for (std::size_t i = 0, n = Count(); i < n; ++i) {
        Text();
        SkipValue();
      }
      return;
    case BinaryTag::Record:
    case BinaryTag::Shared: {
      // The tag was just consumed, so it lies one byte back. It must be looked at before the type
      // id is read, which moves the cursor.
      const bool shared = data_[at_ - 1] == static_cast<uint8_t>(BinaryTag::Shared);
      const Common::Utils::TypeInfo& type = Type(VarUInt());
      // The slot is taken before the fields are skipped, so an outer object is numbered ahead of
      // the Shared objects inside it, and a field may refer back to it.
      if (shared) shared_.push_back({&type, nullptr});  // keeps the numbers of later objects right
      for (std::size_t i = 0, n = Count(); i < n; ++i) {
        Text();
        SkipValue();
      }
      return;
    }
    case BinaryTag::Reference:
      if (VarUInt() >= shared_.size()) Fail("reference to an object not read yet");
      return;
  }
}

}  // namespace Common::Template
