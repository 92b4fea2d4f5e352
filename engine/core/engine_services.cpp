// The engine's service table: lookup, end-of-engine hooks and teardown in stage order.
#include "engine/core/engine_services.h"

#include <algorithm>

namespace engine {

namespace {
// An end-of-engine hook kept in the table as an entry of its own: destroying it runs the hook.
struct EndHook {
  explicit EndHook(std::function<void()> fn) : run(std::move(fn)) {}
  EndHook(const EndHook&) = delete;
  EndHook& operator=(const EndHook&) = delete;
  ~EndHook() {
    if (run) run();
  }
  std::function<void()> run;
};

std::vector<std::function<void()>>& EveryEngineHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

void EngineServices::Add(std::type_index type, ServiceStage stage, std::shared_ptr<void> object) {
  entries_.push_back({type, stage, std::move(object)});
}

void* EngineServices::Lookup(std::type_index type) const {
  for (const Entry& entry : entries_) {
    if (entry.type == type && entry.type != typeid(void)) return entry.object.get();
  }
  return nullptr;
}

void EngineServices::AtEnd(std::function<void()> hook) {
  Add(typeid(void), ServiceStage::Framework, std::make_shared<EndHook>(std::move(hook)));
}

void EngineServices::EveryEngineEnd(std::function<void()> hook) { EveryEngineHooks().push_back(std::move(hook)); }

EngineServices::Entry EngineServices::TakeNext() {
  auto earliest = std::min_element(entries_.rbegin(), entries_.rend(),
                                   [](const Entry& a, const Entry& b) { return a.stage < b.stage; });
  Entry next = std::move(*earliest);
  entries_.erase(std::next(earliest).base());
  return next;
}

void EngineServices::TearDown() {
  // Each entry leaves the table before it is destroyed, so a destructor that looks services up
  // never finds itself half gone.
  while (!entries_.empty() || !every_engine_hooks_run_) {
    const bool framework_left = std::any_of(entries_.begin(), entries_.end(),
                                            [](const Entry& e) { return e.stage == ServiceStage::Framework; });
    if (!framework_left && !every_engine_hooks_run_) {
      every_engine_hooks_run_ = true;
      for (const auto& hook : std::vector(EveryEngineHooks())) hook();
      continue;
    }
    Entry next = TakeNext();
    next.object.reset();
  }
}

}  // namespace engine
