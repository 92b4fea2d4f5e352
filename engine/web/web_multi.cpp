// The engine's libcurl multi handle that runs every sent web request, stepped once per frame.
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
}  // namespace

WebMulti& WebMulti::Instance() { return Engine::Current().services().Get<WebMulti>(); }

WebMulti* WebMulti::Running() { return Engine::HasCurrent() ? Engine::Current().services().Find<WebMulti>() : nullptr; }

WebMulti::WebMulti(Engine& engine) : engine_(engine) {
  WebTransfer::InitLibrary();
  multi_ = curl_multi_init();
  engine_.AddSystem(FrameStage::Completion, [this] { Poll(); });
}

WebMulti::~WebMulti() {
  // A request's destructor or Abort may run while we go (a download handler's Abandon): take each
  // list before walking it.
  for (auto* list : {&running_, &ended_, &delivering_}) {
    std::vector<WebRequest*> requests;
    requests.swap(*list);
    for (WebRequest* request : requests) {
      if (request) Abandon(*request);
    }
  }
  curl_multi_cleanup(Multi(multi_));
}

void WebMulti::Abandon(WebRequest& request) {
  if (request.transfer_) curl_multi_remove_handle(Multi(multi_), request.transfer_->easy());
  request.transfer_.reset();
  request.completion_ = nullptr;
  request.multi_ = nullptr;
  if (request.done_) return;
  request.EndAborted();
  request.Conclude();
  request.done_ = true;
}

void WebMulti::StampSend(WebRequest& request) {
  request.multi_ = this;
  request.sent_frame_ = engine_.time().frameCount;
}

bool WebMulti::Deliverable(const WebRequest& request) const { return request.sent_frame_ < engine_.time().frameCount; }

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
  // Sends the request now (a reused connection, or the connect begins) instead of at the next
  // polling, so a request sent from a completion callback is answered by the next frame. Transfers
  // that end here are collected by that polling, so none becomes done inside Send().
  int still_running = 0;
  curl_multi_perform(Multi(multi_), &still_running);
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
