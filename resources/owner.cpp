// Owner: names for logs.
#include "resources/owner.h"

namespace Common::Utils {

// Builds a log name from the owner's kind: its text, or a prefix and the decimal value, so object
// id 42 gives "object#42".
std::string Owner::DebugName() const {
  switch (kind_) {
    case Kind::None:
      return "<no owner>";
    case Kind::Text:
      return text_;
    case Kind::Object:
      return "object#" + std::to_string(value_);
    case Kind::Host:
      return "host#" + std::to_string(value_);
    case Kind::Script:
      return "table#" + std::to_string(value_);
  }
  return {};
}

}  // namespace Common::Utils
