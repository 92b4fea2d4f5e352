// SerializationError and the nesting limit shared by the JSON and binary encodings.
#pragma once

#include <stdexcept>

namespace Common::Template {

// Thrown inside the encoders and decoders for data that cannot be written or read: a wrong shape, a
// truncated or corrupt byte stream, an unregistered type. The public entry points (JsonSerializer,
// Serialization, BinarySerialize) catch it, log it and return none.
class SerializationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lists, maps and records may nest this deep, in both directions; deeper data is refused (it would
// otherwise exhaust the stack, and a reference cycle written as JSON would never end).
inline constexpr int kMaxSerializationDepth = 128;

}  // namespace Common::Template
