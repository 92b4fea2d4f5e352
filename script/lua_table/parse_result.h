// ParseResult: the progress of an asynchronous Lua-table parse, safe to poll while the worker runs.
#pragma once

#include <memory>

#include "script/lua_table/work_progress.h"

namespace Common::Utils {

class HostLuaTable;

// The table (Obj) is set before the worker starts; the owner must not touch it until IsDone() is
// true. Failed() is true when the text was refused (nested deeper than HostLuaTable::MaxNesting) and
// the table left empty.
class ParseResult : public WorkProgress {
 public:
  using WorkProgress::WorkProgress;

  const std::shared_ptr<HostLuaTable>& Obj() const { return table_; }

  // Worker side. Update receives the number of characters consumed so far and answers whether the
  // whole text has been consumed.
  bool Update(float value);
  void SetResultObj(std::shared_ptr<HostLuaTable> table) { table_ = std::move(table); }
  // Marks the parse finished: Current becomes Total, Progress 1 and IsDone true, also for an empty
  // text and for a refused one (so that waiters on any of them go on), with Failed telling which.
  void Finish(bool succeeded);

 private:
  std::shared_ptr<HostLuaTable> table_;
};

}  // namespace Common::Utils
