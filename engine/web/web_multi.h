// The engine's libcurl multi handle that runs every sent web request, stepped once per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine_services.h"

namespace engine {

class Engine;
class WebRequest;

// One per engine (a service of it), main thread only. Any number of transfers run at once (no
// per-host or total connection limit is set); connections are reused between requests to the same
// server. It polls at the Completion stage of its engine's frames; a request is sent through the
// current engine's multi and stays with that one.
//
// When its engine is destroyed, every request still in flight or waiting to become done ends at
// once as aborted (its download handler discards its output, its completion callback is never
// called), before the content system and the bundle cache go.
class WebMulti {
 public:
  // The current engine's multi (std::logic_error when no engine runs).
  static WebMulti& Instance();
  // The current engine's multi when it has one; nullptr otherwise (nothing is made).
  static WebMulti* Running();
  static constexpr ServiceStage kServiceStage = ServiceStage::Transfers;

  explicit WebMulti(Engine& engine);
  ~WebMulti();
  WebMulti(const WebMulti&) = delete;
  WebMulti& operator=(const WebMulti&) = delete;

  // One step: lets every transfer do the I/O that is ready without waiting, then makes the requests
  // whose transfers ended done (see engine/web/web_request.h for which frame). Not re-entrant: a call
  // from inside a completion callback does nothing.
  void Poll();

  // Blocks until a socket of a transfer in flight is ready, or libcurl wants to act on a timer, or
  // `maxSeconds` passed; returns at once when no transfer is in flight. A runner calls it between
  // frames so that waiting for the network does not spin.
  void WaitForActivity(double maxSeconds);

  // Told of every request as it becomes done, before its completion callback (tools count requests
  // and bytes with it). An empty function removes the observer.
  using FinishedObserver = std::function<void(const WebRequest&)>;
  void SetFinishedObserver(FinishedObserver observer) { finished_observer_ = std::move(observer); }
  const FinishedObserver& finishedObserver() const { return finished_observer_; }

  // Transfers in flight now, and the most that were in flight at once since the last ResetPeak.
  std::size_t ActiveTransfers() const { return running_.size(); }
  std::size_t PeakTransfers() const { return peak_; }
  void ResetPeak() { peak_ = running_.size(); }

 private:
  friend class WebRequest;

  // Called by WebRequest.
  void Start(WebRequest& request);   // the request's transfer is ready to run: added and started at once
  void Ended(WebRequest& request);   // ended without a running transfer (aborted, local, failed set-up)
  void Forget(WebRequest& request);  // stop it and drop every reference to it
  void StampSend(WebRequest& request);

  // Ends a request the multi still holds as aborted, without its completion (the engine is going).
  void Abandon(WebRequest& request);
  bool Deliverable(const WebRequest& request) const;
  void CollectEnded();
  // Ends the transfers that moved nothing for longer than their stall limit.
  void EndStalled();

  Engine& engine_;
  void* multi_ = nullptr;  // CURLM*
  std::vector<WebRequest*> running_;
  std::vector<WebRequest*> ended_;       // waiting to become done
  std::vector<WebRequest*> delivering_;  // being made done by the current Poll
  std::size_t peak_ = 0;
  FinishedObserver finished_observer_;
  bool in_poll_ = false;
};

}  // namespace engine
