// The platform's native side (the Java side on Android, the native side on iOS) as the engine reaches
// it: objects made by class name, instance and static methods called by name with text, boolean and
// integer arguments and results, and text messages sent back to named scene objects.
//
//   auto side = engine::NativeSide::CurrentShared();
//   engine::NativeObjectId obj = side->NewObject("com.example.game.ActivityDelegate", {});
//   side->Call(obj, "init", {});
//   std::string udid = engine::NativeAs<std::string>(
//       side->CallStatic("com.example.game.ActivityDelegate", "getSysUdid", {}), "getSysUdid");
//
// A call the native side cannot serve (no such class or object, a result of another type than the
// caller expects) throws NativeCallError, the bridge's one error; callers pass it on.
//
// On a desktop there is no native side: DesktopNativeSide stands in for it. It records every call,
// in order, and answers from a table loaded from JSON (format at DesktopNativeSide::LoadAnswers).
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// A native argument or result: none (a null text or a void result), a text, a boolean or a 32-bit
// integer.
using NativeValue = std::variant<std::monostate, std::string, bool, int>;
using NativeArgs = std::vector<NativeValue>;
using NativeObjectId = int;

// "none", "true" / "false", "42", or the text in double quotes with '"' and '\' escaped.
std::string NativeValueText(const NativeValue& value);

class NativeCallError : public std::runtime_error {
 public:
  explicit NativeCallError(const std::string& message) : std::runtime_error(message) {}
};

// The result as R (std::string, bool or int; void accepts anything); throws NativeCallError naming
// `call` when the result is of another type.
template <typename R>
R NativeAs(const NativeValue& result, const std::string& call);

class NativeSide {
 public:
  virtual ~NativeSide() = default;

  // Makes an object of the class with a constructor taking args; returns its id (never 0).
  virtual NativeObjectId NewObject(const std::string& className, const NativeArgs& args) = 0;
  // Calls an instance method of an object made by NewObject.
  virtual NativeValue Call(NativeObjectId object, const std::string& method, const NativeArgs& args) = 0;
  // Calls a static method of the class.
  virtual NativeValue CallStatic(const std::string& className, const std::string& method, const NativeArgs& args) = 0;

  // A message from the native side: calls the handler registered for `method` on the components of
  // the active object named `object` (engine/core/messages.h SendMessageTo), on the calling (main)
  // thread, at once. Returns false, with a warning line, when nothing received it.
  bool Deliver(const std::string& object, const std::string& method, const std::string& text);

  // The side the platform layer talks to: the current engine's, a DesktopNativeSide without answers
  // until one is set; what is set ends with that engine (std::logic_error when no engine runs).
  static NativeSide& Current();
  static std::shared_ptr<NativeSide> CurrentShared();
  static void SetCurrent(std::shared_ptr<NativeSide> side);
};

// One call made on a DesktopNativeSide.
struct NativeCall {
  enum class Kind { NewObject, Call, CallStatic };
  Kind kind = Kind::CallStatic;
  std::string className;   // the class made or called (for Call, the object's class)
  NativeObjectId object = 0;  // NewObject: the id made; Call: the object called; CallStatic: 0
  std::string method;      // empty for NewObject
  NativeArgs args;

  // `new com.x.Delegate()`, `com.x.Delegate#1.init()`, `com.x.Delegate.Track("a", "b")`.
  std::string ToString() const;
};

class DesktopNativeSide : public NativeSide {
 public:
  // Adds answers from JSON text: an object whose members are class names, each an object whose
  // members are method names and whose values are the method's result, a text, a boolean, an
  // integer in the 32-bit range or null (none):
  //   { "com.example.game.ActivityDelegate":
  //       { "getSysUdid": "abc", "IsEmulator": false, "getSoftKeyboardHeight": 1700 } }
  // A method answers the same for instance and static calls; a method without an answer returns
  // none. Later answers replace earlier ones for the same class and method. On bad JSON or a value
  // of another kind, returns false, sets *error to a reason naming the member, and keeps the
  // answers it had.
  bool LoadAnswers(const std::string& json, std::string* error);
  // LoadAnswers on the text of a file; a file that cannot be read is an error as well.
  bool LoadAnswersFile(const std::string& path, std::string* error);
  void SetAnswer(const std::string& className, const std::string& method, NativeValue value);

  // Every call served so far, in order (calls that threw are not recorded).
  const std::vector<NativeCall>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  // Any non-empty class name is accepted; an empty one throws NativeCallError.
  NativeObjectId NewObject(const std::string& className, const NativeArgs& args) override;
  // Throws NativeCallError for an id NewObject did not return.
  NativeValue Call(NativeObjectId object, const std::string& method, const NativeArgs& args) override;
  NativeValue CallStatic(const std::string& className, const std::string& method, const NativeArgs& args) override;

 private:
  NativeValue Answer(const std::string& className, const std::string& method) const;

  std::map<std::string, std::map<std::string, NativeValue>> answers_;
  std::vector<std::string> objects_;  // class of object id i + 1
  std::vector<NativeCall> calls_;
};

template <typename R>
R NativeAs(const NativeValue& result, const std::string& call) {
  if constexpr (std::is_void_v<R>) {
    (void)result;
    (void)call;
  } else {
    if (const R* value = std::get_if<R>(&result)) return *value;
    const char* expected = std::is_same_v<R, std::string> ? "a text" : std::is_same_v<R, bool> ? "a boolean" : "an integer";
    throw NativeCallError("native call " + call + " answered " + NativeValueText(result) + ", not " + expected);
  }
}

}  // namespace engine
