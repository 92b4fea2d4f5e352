// WriteResult: the progress of an asynchronous Lua-table write, safe to poll while the worker runs.
#pragma once

#include <atomic>

namespace Common::Utils {

// Written by the write worker, read by the owner. The worker always finishes it: IsDone() becomes true
// after the file is closed, or after the write gave up; Failed() then tells which.
class WriteResult {
 public:
  explicit WriteResult(float total) : m_fTotal(total) {}

  float Total() const { return m_fTotal.load(std::memory_order_relaxed); }
  float Current() const { return m_fCurrent.load(std::memory_order_relaxed); }
  // Current / Total, at most 1 (a subtree attached through the indexer is not in Total).
  float Progress() const { return m_fProgress.load(std::memory_order_relaxed); }
  bool IsDone() const { return m_bIsDone.load(std::memory_order_acquire); }
  // True when the file could not be opened, written or closed; meaningful once IsDone() is true.
  bool Failed() const { return m_bFailed.load(std::memory_order_acquire); }

  // Worker side. Update receives the number of values written so far; it never asks to be detached.
  bool Update(float value);
  // Marks the write finished; a successful write ends with Progress 1.
  void Finish(bool succeeded);

 private:
  std::atomic<float> m_fTotal;
  std::atomic<float> m_fCurrent{0};
  std::atomic<float> m_fProgress{0};
  std::atomic<bool> m_bIsDone{false};
  std::atomic<bool> m_bFailed{false};
};

}  // namespace Common::Utils
