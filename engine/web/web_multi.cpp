// The shared libcurl multi handle that runs every sent web request, stepped once per frame.
#include "engine/web/web_multi.h"

#include <algorithm>
#include <memory>

#include <curl/curl.h>

#include "engine/core/engine.h"
#include "engine/web/web_request.h"
#include "engine/web/web_transfer.h"

namespace engine {

namespace {
CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

std::uint64_t CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().time().frameCount : 0; }
}  // namespace

// Held by the polling system's function: when the engine drops the system (it is destroyed), the
// last copy goes and the multi knows it must register again.
struct WebMulti::Registration {
  explicit Registration(std::uint64_t g) : generation(g) {}
  std::uint64_t generation;
  ~Registration() {
    WebMulti& multi = WebMulti::Instance();
    if (multi.generation_ == generation) multi.system_alive_ = false;
  }
};

WebMulti& WebMulti::Instance() {
  // Never destroyed: requests living in static storage may still reach it at exit.
  static WebMulti* instance = new WebMulti();
  return *instance;
}

WebMulti::WebMulti() {
  WebTransfer::InitLibrary();
  multi_ = curl_multi_init();
}

void WebMulti::EnsureSystem() {
  if (system_alive_ || !Engine::HasCurrent()) return;
  auto registration = std::make_shared<Registration>(++generation_);
  Engine::Current().AddSystem(FrameStage::Completion, [registration] { WebMulti::Instance().Poll(); });
  system_alive_ = true;
}

void WebMulti::StampSend(WebRequest& request) {
  EnsureSystem();
  request.sent_generation_ = generation_;
  request.sent_frame_ = CurrentFrame();
}

bool WebMulti::Deliverable(const WebRequest& request) const {
  return request.sent_generation_ != generation_ || request.sent_frame_ < CurrentFrame();
}

void WebMulti::Start(WebRequest& request) {
  if (curl_multi_add_handle(Multi(multi_), request.transfer_->easy()) != CURLM_OK) {
    request.transfer_.reset();
    request.ending_ = WebRequest::Ending::SetupFailed;
    request.ending_error_ = "cannot start the transfer";
    Ended(request);
    return;
  }
  running_.push_back(&request);
  peak_ = std::max(peak_, running_.size());
}

void WebMulti::Ended(WebRequest& request) { ended_.push_back(&request); }

void WebMulti::Forget(WebRequest& request) {
  auto running = std::find(running_.begin(), running_.end(), &request);
  if (running != running_.end()) {
    curl_multi_remove_handle(Multi(multi_), request.transfer_->easy());
    running_.erase(running);
  }
  std::erase(ended_, &request);
  std::replace(delivering_.begin(), delivering_.end(), &request, static_cast<WebRequest*>(nullptr));
}

void WebMulti::CollectEnded() {
  int still_running = 0;
  curl_multi_perform(Multi(multi_), &still_running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;
    void* owner = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
    auto* request = static_cast<WebRequest*>(owner);
    curl_multi_remove_handle(Multi(multi_), easy);
    std::erase(running_, request);
    request->transfer_->End(*request, code);
    request->transfer_.reset();
    ended_.push_back(request);
  }
  EndStalled();
}

void WebMulti::EndStalled() {
  const auto now = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < running_.size();) {
    WebRequest* request = running_[i];
    if (!request->transfer_->Stalled(*request, now)) {
      ++i;
      continue;
    }
    curl_multi_remove_handle(Multi(multi_), request->transfer_->easy());
    running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
    request->transfer_->EndStalled(*request);
    request->transfer_.reset();
    ended_.push_back(request);
  }
}

void WebMulti::WaitForActivity(double maxSeconds) {
  if (running_.empty() || maxSeconds <= 0) return;
  int ready = 0;
  curl_multi_poll(Multi(multi_), nullptr, 0, static_cast<int>(maxSeconds * 1000.0), &ready);
}

void WebMulti::Poll() {
  if (in_poll_) return;
  in_poll_ = true;
  if (!running_.empty()) CollectEnded();

  // Requests sent in this very frame wait for the next one.
  std::vector<WebRequest*> held;
  for (WebRequest* request : ended_) (Deliverable(*request) ? delivering_ : held).push_back(request);
  ended_.swap(held);
  // A callback may destroy, abort or send requests: Forget blanks entries of this list.
  for (size_t i = 0; i < delivering_.size(); ++i) {
    WebRequest* request = delivering_[i];
    if (!request) continue;
    delivering_[i] = nullptr;
    request->Deliver();
  }
  delivering_.clear();
  in_poll_ = false;
}

}  // namespace engine
