// WriteResult: progress counters of an asynchronous write.
#include "script/lua_table/write_result.h"

namespace Common::Utils {

bool WriteResult::Update(float value) {
  m_fCurrent.store(value, std::memory_order_relaxed);
  float total = Total();
  if (total != 0) m_fProgress.store(value < total ? value / total : 1.0f, std::memory_order_relaxed);
  return false;
}

void WriteResult::Finish(bool succeeded) {
  m_bFailed.store(!succeeded, std::memory_order_relaxed);
  if (succeeded) m_fProgress.store(1.0f, std::memory_order_relaxed);
  m_bIsDone.store(true, std::memory_order_release);
}

}  // namespace Common::Utils
