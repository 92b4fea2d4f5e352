// The texts of argument and property-value errors of registered members.
#include "engine/lua/detail/invoke.h"

namespace engine::lua::detail {

void ThrowBadArgument(const MemberInfo& member, int number, const ConversionError& error) {
  throw std::runtime_error("bad argument #" + std::to_string(number) + " to '" + member.fullName + "' (" +
                           error.what() + ")");
}

void ThrowBadValue(const MemberInfo& member, const ConversionError& error) {
  throw std::runtime_error("bad value for property '" + member.fullName + "' (" + error.what() + ")");
}

}  // namespace engine::lua::detail
