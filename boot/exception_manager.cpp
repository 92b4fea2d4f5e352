// ExceptionManager: the log-event subscription and the guarded forwarding to the script callback.
#include "boot/exception_manager.h"

#include <exception>

#include "engine/core/engine_services.h"

namespace Common::Utils {

ExceptionManager::ExceptionCallback ExceptionManager::m_exceptionToLua;
int ExceptionManager::handler_ = 0;
bool ExceptionManager::forwarding_ = false;

// The callback reaches into the Lua state of one run, so it is forgotten when any engine ends.
void ExceptionManager::SetExceptionCallback(ExceptionCallback ac) {
  static const bool forgotten_with_each_engine =
      (engine::EngineServices::EveryEngineEnd([] { m_exceptionToLua = nullptr; }), true);
  (void)forgotten_with_each_engine;
  m_exceptionToLua = std::move(ac);
}

void ExceptionManager::HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogKind type) {
  if (type == engine::LogKind::Log || type == engine::LogKind::Warning) return;
  if (!m_exceptionToLua || forwarding_) return;
  ExceptionCallback callback = m_exceptionToLua;  // the callback may replace itself
  forwarding_ = true;
  try {
    callback(logString, stackTrace);
  } catch (const std::exception& e) {
    engine::LogError("ExceptionManager: the exception callback failed: {0}", e.what());
  } catch (...) {
    engine::LogError("ExceptionManager: the exception callback failed");
  }
  forwarding_ = false;
}

void ExceptionManager::OnEnable() {
  Unregister();
  handler_ = engine::Log::AddHandler(
      [](const engine::LogLine& line) { HandleLog(line.message, line.stack, line.kind); });
}

void ExceptionManager::OnDisable() { Unregister(); }

void ExceptionManager::Unregister() {
  if (handler_) engine::Log::RemoveHandler(handler_);
  handler_ = 0;
}

}  // namespace Common::Utils
