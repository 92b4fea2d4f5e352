// LuaError: the one error type by which script failures reach host code.
#pragma once

#include <stdexcept>
#include <string>

namespace engine::lua {

// A failure inside Lua seen from the host: a runtime error of a chunk or function the host called, a
// chunk that does not compile, a script value that does not convert to the type the host asked for,
// or a call on a disposed environment. what() and message() are the error message as Lua produced it
// ("[string \"chunk\"]:3: attempt to call a nil value"); traceback() is Lua's "stack traceback:" text
// captured where the error was raised, empty when there was none (compile and conversion errors).
// When an error crossed host functions on its way (host -> Lua -> host -> Lua), traceback() holds the
// outer traceback followed by the inner one.
class LuaError : public std::runtime_error {
 public:
  explicit LuaError(std::string message, std::string traceback = {})
      : std::runtime_error(message), message_(std::move(message)), traceback_(std::move(traceback)) {}

  const std::string& message() const { return message_; }
  const std::string& traceback() const { return traceback_; }

 private:
  std::string message_;
  std::string traceback_;
};

}  // namespace engine::lua
