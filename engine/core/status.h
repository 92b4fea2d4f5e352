// How the engine's file, archive and decoding functions report failure: a Status (a code the caller
// can act on and the reason text the logs show) or a Result<T> (a value or the Status why there is
// none). No exceptions: a failure is an ordinary answer.
#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace engine {

// Only the distinctions some caller acts on.
enum class StatusCode {
  ok,
  not_found,           // the file or entry is not there
  io_error,            // the system refused a read or write for another reason
  invalid_data,        // the bytes are not what they should be (not a zip, not a PNG, bad JSON...)
  integrity_mismatch,  // the bytes are whole but fail their checksum
  refused_path,        // a path taken from data would leave its folder
  storage_full,        // the disk or the quota is full
};

class [[nodiscard]] Status {
 public:
  Status() = default;  // ok
  Status(StatusCode code, std::string reason) : code_(code), reason_(std::move(reason)) {}

  // The code of a system error: a missing file is not_found, a full disk or quota storage_full.
  static Status FromError(const std::error_code& error, std::string reason);

  bool ok() const { return code_ == StatusCode::ok; }
  explicit operator bool() const { return ok(); }
  StatusCode code() const { return code_; }
  // The line to log: the reason as it is.
  const std::string& message() const { return reason_; }

 private:
  StatusCode code_ = StatusCode::ok;
  std::string reason_;
};

// A value, or the Status (never ok) that says why there is none. Reads like an optional.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}  // NOLINT: implicit, so a function can return its value
  // A failure; an ok Status here is a caller's mistake and reads as an io_error rather than as a
  // Result that has neither a value nor a reason.
  Result(Status failure)  // NOLINT: implicit, so a function can return its failure
      : state_(failure.ok() ? Status(StatusCode::io_error, "a failed result was made from an ok status")
                            : std::move(failure)) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Ok when there is a value.
  Status status() const { return has_value() ? Status() : std::get<1>(state_); }
  StatusCode code() const { return has_value() ? StatusCode::ok : std::get<1>(state_).code(); }
  // The value or none, dropping the reason: for callers that only need to know whether it worked.
  operator std::optional<T>() const& {  // NOLINT: implicit on purpose
    if (has_value()) return value();
    return std::nullopt;
  }
  operator std::optional<T>() && {  // NOLINT: implicit on purpose
    if (has_value()) return std::move(*this).value();
    return std::nullopt;
  }

  // The failure's reason; empty when there is a value.
  const std::string& message() const {
    static const std::string kNone;
    return has_value() ? kNone : std::get<1>(state_).message();
  }

 private:
  std::variant<T, Status> state_;
};

}  // namespace engine
