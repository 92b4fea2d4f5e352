// ParseResult: progress counters of an asynchronous parse.
#include "script/lua_table/parse_result.h"

namespace Common::Utils {

bool ParseResult::Update(float value) {
  const float total = Total();
  Publish(value, total != 0 ? value / total : Progress());
  return value >= total;
}

void ParseResult::Finish(bool succeeded) {
  Publish(Total(), 1.0f);
  MarkDone(succeeded);
}

}  // namespace Common::Utils
