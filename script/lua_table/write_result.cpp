// WriteResult: progress counters of an asynchronous write.
#include "script/lua_table/write_result.h"

namespace Common::Utils {

bool WriteResult::Update(float value) {
  const float total = Total();
  Publish(value, total != 0 ? (value < total ? value / total : 1.0f) : Progress());
  return false;
}

void WriteResult::Finish(bool succeeded) {
  if (succeeded) SetProgress(1.0f);
  MarkDone(succeeded);
}

}  // namespace Common::Utils
