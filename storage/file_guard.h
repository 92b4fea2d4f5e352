// The catch-and-log wrapper behind every guarded file operation.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"

namespace Common::Utils::FileGuard {

// The text a failure is reported with: the system's description of the error code for system and
// file-system errors, the exception's own text otherwise.
inline std::string ErrorMessage(const std::exception& error) {
  if (const auto* system = dynamic_cast<const std::system_error*>(&error)) return system->code().message();
  return error.what();
}

// The error line of a guarded operation: a format literal with one placeholder per argument and a
// last one for the error's description.
template <std::size_t ArgCount>
using FailureFormat = engine::BasicFormatString<ArgCount + 1>;

// True when `error` is empty; otherwise writes one error line — `format` filled with `args` and then
// the error's description — and gives false. The way a body passed to Run reports a failed step.
template <typename... Args>
bool Succeeded(const std::error_code& error, FailureFormat<sizeof...(Args)> format, const Args&... args) {
  if (!error) return true;
  engine::LogError(format, args..., error.message());
  return false;
}

// Runs `body` and returns its result. Any exception (file-system steps report by error code, so what
// is left is mostly running out of memory) instead writes one error line — `format` filled with
// `args` and then the error's message — and returns `failed`.
template <typename Result, typename Body, typename... Args>
Result Run(Result failed, Body&& body, FailureFormat<sizeof...(Args)> format, const Args&... args) {
  try {
    return body();
  } catch (const std::exception& error) {
    engine::LogError(format, args..., ErrorMessage(error));
  } catch (...) {
    engine::LogError(format, args..., "unknown error");
  }
  return failed;
}

}  // namespace Common::Utils::FileGuard
