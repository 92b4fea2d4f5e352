// ParseResult: progress counters of an asynchronous parse.
#include "script/lua_table/parse_result.h"

namespace Common::Utils {

bool ParseResult::Update(float value) {
  m_fCurrent.store(value, std::memory_order_relaxed);
  float total = Total();
  if (total != 0) m_fProgress.store(value / total, std::memory_order_relaxed);
  return value >= total;
}

void ParseResult::Finish(bool succeeded) {
  m_bFailed.store(!succeeded, std::memory_order_relaxed);
  m_fCurrent.store(Total(), std::memory_order_relaxed);
  m_fProgress.store(1.0f, std::memory_order_relaxed);
  m_bIsDone.store(true, std::memory_order_release);
}

}  // namespace Common::Utils
