// Independent pieces of work on a few threads, with their results taken in order.
#pragma once

#include <cstddef>
#include <functional>

namespace contentc {

// Runs work(i) for every i in [0, count) on up to `threads` threads (1 or less: all on the calling
// thread), and report(i) on the calling thread in index order, each once work(i) is done: whatever
// the timing, report sees the same sequence. An exception from work(i) is rethrown at i's turn, after
// report(0 .. i-1); then no more work starts and the running ones are waited for.
void RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& report);

// The threads a build packs with: `requested` when not 0, else one per core.
unsigned WorkerThreads(unsigned requested);

}  // namespace contentc
