// Internal: one libcurl easy handle set up from a WebRequest, its callbacks and its result.
#pragma once

#include <chrono>
#include <string>

#include <curl/curl.h>

namespace engine {

class WebRequest;

// Lives from Send until the transfer ends; the request owns it. Its callbacks write the response
// headers, the body (into the download handler) and the progress counters into the request.
class WebTransfer {
 public:
  WebTransfer() = default;
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Initialises libcurl once per process.
  static void InitLibrary();

  // Makes the easy handle for `request`. False, with the reason in `error`, when libcurl refuses.
  bool Prepare(WebRequest& request, std::string& error);
  CURL* easy() const { return easy_; }

  // Records the ended transfer's result in the request (code, error text) and frees the handle.
  void End(WebRequest& request, CURLcode code);
  // Whether nothing moved (connection, headers, body or upload bytes) for longer than the
  // request's stall limit.
  bool Stalled(const WebRequest& request, std::chrono::steady_clock::time_point now) const;
  // Ends the transfer as stalled: a network error saying for how long nothing moved.
  void EndStalled(WebRequest& request);

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  static size_t OnHeader(char* data, size_t size, size_t count, void* user);
  static int OnProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                        curl_off_t upNow);
  void Release();
  void Moved() { last_moved_ = std::chrono::steady_clock::now(); }

  CURL* easy_ = nullptr;
  std::chrono::steady_clock::time_point last_moved_ = std::chrono::steady_clock::now();
  curl_off_t last_down_ = 0;
  curl_off_t last_up_ = 0;
  bool stalled_ = false;
  curl_slist* headers_ = nullptr;
  char error_buffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine
