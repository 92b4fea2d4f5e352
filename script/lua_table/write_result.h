// WriteResult: the progress of an asynchronous Lua-table write, safe to poll while the worker runs.
#pragma once

#include "script/lua_table/work_progress.h"

namespace Common::Utils {

// IsDone() becomes true after the file is closed or after the write gave up; Failed() is true when
// the file could not be opened, written or closed. Progress is Current / Total, at most 1 (a subtree
// attached through the indexer is not in Total).
class WriteResult : public WorkProgress {
 public:
  using WorkProgress::WorkProgress;

  // Worker side. Update receives the number of values written so far; it never asks to be detached.
  bool Update(float value);
  // Marks the write finished; a successful write ends with Progress 1.
  void Finish(bool succeeded);
};

}  // namespace Common::Utils
