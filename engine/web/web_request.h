// One HTTP(S) request: its set-up, its transfer on the frame loop (or blocking), and its answer.
//
//   auto request = engine::WebRequest::Get(url);      // body kept in memory
//   request->SetRequestHeader("Accept", "text/plain");
//   request->SetCompletion([](engine::WebRequest& r) { ... r.IsNetworkError() ... r.text() ... });
//   request->Send();                                   // returns at once; never completes here
//   co_await engine::WaitFor(*request);                // or poll IsDone() frame by frame
//
// When things happen (all on the main thread):
//   * Send() hands the transfer to the current engine's multi handle (engine/web/web_multi.h), lets
//     libcurl start it (and do whatever other I/O is ready) without waiting, and returns; a request
//     still in flight when that engine is destroyed ends there as aborted, without its completion
//     callback. A Completion-stage system of the engine steps it in step 2 of every frame: libcurl
//     does whatever I/O is ready without waiting — request body, response headers, body pieces
//     into the download handler, the progress counters below advance there and in Send().
//   * A request whose transfer ended during frame N's polling becomes done in that same step 2 of
//     frame N: its download handler finishes (Complete or Abandon), the flags, code and error text
//     are set, IsDone() turns true, then the completion callback is called. Exception: a request
//     sent earlier in frame N itself (in step 1, or in step 2 before the polling) is held and
//     becomes done in step 2 of frame N+1. So a request is never done in the frame it was sent in,
//     and never inside Send(). A task waiting with co_await engine::WaitFor(request) resumes in
//     step 5 of the frame the request became done in.
//   * Abort() stops the transfer at once (the download handler discards its partial output inside
//     the call); the request becomes done, with the network-error flag and the error text
//     "Request aborted", at the next polling step (by the rule above, not before the frame after
//     the one it was sent in) — never inside Abort().
//   * SendBlocking() runs the whole transfer inside the call, becomes done and calls the completion
//     callback before it returns. It is the only call that blocks.
//
// The answer:
//   * IsHttpError(): a whole response arrived with a status of 400 or more; error() is its status
//     line ("HTTP/1.1 404 Not Found").
//   * IsNetworkError(): no usable response — refused, reset, closed mid-body, timed out, name not
//     resolved, TLS verification failed, aborted, or the download handler rejected the body (a
//     checksum mismatch, a picture or sound it cannot decode, a file it cannot write); error() says
//     which. The two flags never hold together.
//   * Redirects are followed (at most 10); a request made over https follows https redirects only,
//     one made over http follows http and https. A refused redirect fails the request with the
//     network-error flag and says where it led. The code, headers and body are those of the last
//     response. Only http and https addresses are fetched.
//   * Every request has a connect limit and a stall limit (WebSettings): a listener that never
//     answers, a handshake that never ends and a body that stops arriving all fail the request. Every content coding libcurl knows (gzip, deflate, br, zstd) is
//     asked for unless the request sets "Accept-Encoding" itself, and encoded bodies reach the
//     download handler decoded either way.
//   * TLS peer and host verification are always on; WebSettings::SetCaFile names the authorities.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/web/download_handler.h"
#include "engine/web/multipart_form.h"
#include "engine/web/upload_handler.h"

namespace engine {

class WebTransfer;
class WebMulti;

class WebRequest {
 public:
  using Header = std::pair<std::string, std::string>;
  using Completion = std::function<void(WebRequest&)>;

  // A request of `method` ("GET", "HEAD", "POST", "PUT" or any other method token) for `url`
  // (http or https), without handlers: the body is discarded unless a download handler is set.
  // A request is neither copied nor moved, since its transfer refers to it.
  explicit WebRequest(std::string url, std::string method = "GET");
  // Dispose().
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // The common forms; each keeps the response body in memory (a MemoryDownload).
  static std::unique_ptr<WebRequest> Get(std::string url);
  static std::unique_ptr<WebRequest> Head(std::string url);
  // `body` as it stands; with an empty content type the body gets none of its own (a
  // "Content-Type" request header then supplies it).
  static std::unique_ptr<WebRequest> Post(std::string url, std::string_view body, std::string contentType = {});
  // The form's multipart body, with its "multipart/form-data; boundary=..." content type.
  static std::unique_ptr<WebRequest> Post(std::string url, const MultipartForm& form);
  static std::unique_ptr<WebRequest> Put(std::string url, std::vector<std::uint8_t> data, std::string contentType);

  // Set-up, until the request is sent (later calls are ignored with a warning).
  //
  // Headers are sent in the order first set; setting a name again (in any case) replaces its value
  // in place. Names must be non-empty header tokens and values free of CR and LF, or the call is
  // refused with a warning. An empty value sends the header with an empty value.
  void SetRequestHeader(std::string name, std::string value);
  // The time-out of the whole transfer, connection included; 0 or less (the default): none.
  void SetTimeout(int seconds);
  // Seconds without a byte moving before the request fails; 0 or less (the default) takes
  // WebSettings::StallTimeout(). The engine-wide limit is also the ceiling: a request can ask for a
  // shorter limit, never a longer one, so no request waits on a dead peer longer than the setting.
  void SetStallTimeout(int seconds);
  void SetDownloadHandler(std::unique_ptr<DownloadHandler> handler);
  void SetUploadHandler(std::unique_ptr<UploadHandler> handler);
  // Called once, when the request becomes done (not after Dispose, nor for an unsent request).
  void SetCompletion(Completion completion);

  // Starts the transfer (see the timing above). A second Send, or a Send after SendBlocking, is
  // ignored with a warning.
  void Send();
  // Runs the whole transfer now, blocking the calling thread until it ends or times out.
  void SendBlocking();
  // Ends a sent request that is not done yet as aborted. Does nothing before Send or once done.
  void Abort();
  // Stops the transfer if one runs and drops the completion callback; the download handler
  // discards partial output. A sent request that was not done becomes done at once, aborted.
  // Safe to call more than once; the destructor calls it.
  void Dispose();

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  int timeout() const { return timeout_; }
  // The stall limit the request runs with.
  int stallTimeout() const;
  const std::vector<Header>& requestHeaders() const { return request_headers_; }
  bool IsSent() const { return sent_; }
  bool IsDone() const { return done_; }
  bool IsNetworkError() const { return network_error_; }
  bool IsHttpError() const { return http_error_; }
  // The status of the last response received (0 while none, and for answers without a transfer
  // such as a cached bundle).
  long responseCode() const { return response_code_; }
  // Empty while there is no error.
  const std::string& error() const { return error_; }
  // The error with a code: the download handler's own when it rejected the body (storage_full for
  // a file it could not write on a full disk, integrity_mismatch for a bundle's CRC), io_error for
  // every other failure (the network, an HTTP error status); ok while there is no error.
  Status failure() const;

  // The headers of the last response, in arrival order; they fill in while it arrives.
  const std::vector<Header>& responseHeaders() const { return response_headers_; }
  // The first response header of that name, in any case.
  std::optional<std::string> GetResponseHeader(std::string_view name) const;
  // The announced "Content-Length" of the response; 0 while it is missing or not a decimal number.
  std::uint64_t contentLength() const;

  // Download progress 0..1: received bytes of the announced length (as sent on the wire), 0 while
  // the length is unknown; 1 once done without a network error.
  float downloadProgress() const;
  // Body bytes handed to the download handler so far (after decoding).
  std::uint64_t downloadedBytes() const { return downloaded_bytes_; }
  // Upload progress 0..1 of the request body; 1 once done without a network error.
  float uploadProgress() const;
  std::uint64_t uploadedBytes() const { return uploaded_bytes_; }

  DownloadHandler* downloadHandler() const { return download_.get(); }
  UploadHandler* uploadHandler() const { return upload_.get(); }
  template <typename T>
  T* downloadHandlerAs() const {
    return dynamic_cast<T*>(download_.get());
  }
  // The download handler's bytes() and text(); empty without a handler.
  std::span<const std::uint8_t> bytes() const;
  std::string text() const;

 private:
  friend class WebTransfer;
  friend class WebMulti;

  // How the request ended, before it is concluded.
  enum class Ending { None, Transfer, Aborted, Local, SetupFailed };

  bool CanSetUp(const char* what) const;
  bool Start();
  void Conclude();
  void Deliver();
  void EndAborted();

  std::string url_;
  std::string method_;
  int timeout_ = 0;
  int stall_timeout_ = 0;
  std::vector<Header> request_headers_;
  std::unique_ptr<DownloadHandler> download_;
  std::unique_ptr<UploadHandler> upload_;
  Completion completion_;

  std::unique_ptr<WebTransfer> transfer_;
  Ending ending_ = Ending::None;
  int transfer_code_ = 0;        // libcurl's result of the ended transfer
  bool handler_stopped_ = false;  // the download handler refused data
  bool handler_concluded_ = false;
  std::string ending_error_;

  // The multi handle that runs it (from Send until it is done or that multi's engine goes), and
  // the frame of Send, for the never-in-the-sending-frame rule.
  WebMulti* multi_ = nullptr;
  std::uint64_t sent_frame_ = 0;

  bool sent_ = false;
  bool done_ = false;
  bool network_error_ = false;
  bool http_error_ = false;
  long response_code_ = 0;
  std::string status_line_;
  std::string error_;
  std::vector<Header> response_headers_;
  std::uint64_t downloaded_bytes_ = 0;
  std::uint64_t uploaded_bytes_ = 0;
  std::int64_t download_now_ = 0;
  std::int64_t download_total_ = 0;
  std::int64_t upload_total_ = 0;
};

}  // namespace engine
