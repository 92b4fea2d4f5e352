// ParseResult: the progress of an asynchronous Lua-table parse, safe to poll while the worker runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Common::Utils {

class HostLuaTable;

// Written by the parse worker, read by the owner. The table (Obj) is set before the worker starts; the
// owner must not touch it until IsDone() is true.
class ParseResult {
 public:
  explicit ParseResult(float total) : m_fTotal(total) {}

  float Total() const { return m_fTotal.load(std::memory_order_relaxed); }
  float Current() const { return m_fCurrent.load(std::memory_order_relaxed); }
  float Progress() const { return m_fProgress.load(std::memory_order_relaxed); }
  // True once the worker has finished with the table; the table's contents are then visible.
  bool IsDone() const { return m_bIsDone.load(std::memory_order_acquire); }
  // True when the text was refused (nested deeper than HostLuaTable::MaxNesting) and the table left
  // empty; meaningful once IsDone() is true.
  bool Failed() const { return m_bFailed.load(std::memory_order_acquire); }
  const std::shared_ptr<HostLuaTable>& Obj() const { return m_pObj; }

  // Worker side. Update receives the number of characters consumed so far and answers whether the
  // whole text has been consumed.
  bool Update(float value);
  void SetResultObj(std::shared_ptr<HostLuaTable> table) { m_pObj = std::move(table); }
  // Marks the parse finished: Current becomes Total, Progress 1 and IsDone true, also for an empty
  // text and for a refused one (so that waiters on any of them go on), with Failed telling which.
  void Finish(bool succeeded);

 private:
  std::atomic<float> m_fTotal;
  std::atomic<float> m_fCurrent{0};
  std::atomic<float> m_fProgress{0};
  std::atomic<bool> m_bIsDone{false};
  std::atomic<bool> m_bFailed{false};
  std::shared_ptr<HostLuaTable> m_pObj;
};

}  // namespace Common::Utils
