// A web request's set-up, its life from Send to done, and the reading of its answer.
#include "engine/web/web_request.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "engine/core/log.h"
#include "engine/web/header_name.h"
#include "engine/web/web_multi.h"
#include "engine/web/web_settings.h"
#include "engine/web/web_transfer.h"

namespace engine {

namespace {
constexpr const char* kAborted = "Request aborted";

// An unknown total (0) gives 0 rather than a division by zero; 50 of 200 gives 0.25, and a count
// beyond the total is capped at 1.
float Fraction(double now, double total) { return total > 0 ? static_cast<float>(std::min(1.0, now / total)) : 0.0f; }
}  // namespace

WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}

WebRequest::~WebRequest() { Dispose(); }

// The gate for every setter and both send calls. Nothing resets sent_, so a request object can be
// sent only once.
bool WebRequest::CanSetUp(const char* what) const {
  if (!sent_) return true;
  LogWarning("WebRequest.{0} ignored: the request for {1} was already sent", what, url_);
  return false;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  if (!CanSetUp("SetRequestHeader")) return;
  // The explicit length 3 keeps the NUL in the searched set; built from the literal alone, the
  // view would stop before it. CR or LF in a value would start a new header line.
  if (!IsHeaderToken(name) || value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    LogWarning("WebRequest.SetRequestHeader refused an invalid header: {0}", name);
    return;
  }
  for (Header& header : request_headers_) {
    if (HeaderNameEquals(header.first, name)) {
      header.second = std::move(value);
      return;
    }
  }
  request_headers_.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetTimeout(int seconds) {
  if (CanSetUp("SetTimeout")) timeout_ = std::max(0, seconds);
}

void WebRequest::SetStallTimeout(int seconds) {
  if (CanSetUp("SetStallTimeout")) stall_timeout_ = std::max(0, seconds);
}

int WebRequest::stallTimeout() const {
  const int setting = WebSettings::StallTimeout();
  // With a setting of 30, an own limit of 10 gives 10, while 60 or 0 gives 30.
  return stall_timeout_ > 0 ? std::min(stall_timeout_, setting) : setting;
}

void WebRequest::SetDownloadHandler(std::unique_ptr<DownloadHandler> handler) {
  if (CanSetUp("SetDownloadHandler")) download_ = std::move(handler);
}

void WebRequest::SetUploadHandler(std::unique_ptr<UploadHandler> handler) {
  if (CanSetUp("SetUploadHandler")) upload_ = std::move(handler);
}

void WebRequest::SetCompletion(Completion completion) {
  if (CanSetUp("SetCompletion")) completion_ = std::move(completion);
}

void WebRequest::Send() {
  if (!CanSetUp("Send")) return;
  sent_ = true;
  WebMulti& multi = WebMulti::Instance();
  // Must precede both branches: the multi compares the stamped frame with the current one before
  // it delivers, and Abort needs multi_.
  multi.StampSend(*this);
  if (Start()) {
    multi.Start(*this);
  } else {
    // A local answer or a failed set-up is queued like an ended transfer, so its completion also
    // comes from a later Poll and not from inside Send.
    multi.Ended(*this);
  }
}

void WebRequest::SendBlocking() {
  if (!CanSetUp("SendBlocking")) return;
  sent_ = true;
  // multi_ stays null on this path, so an Abort made during the transfer does nothing. Deliver
  // runs whether or not a transfer was started.
  if (Start()) {
    CURLcode code = curl_easy_perform(transfer_->easy());
    transfer_->End(*this, code);
    transfer_.reset();
  }
  Deliver();
}

// True means transfer_ is prepared and ready to run. False means there is no transfer and ending_
// already says why, which Conclude reads later.
bool WebRequest::Start() {
  if (download_ && download_->ServeLocally()) {
    ending_ = Ending::Local;
    return false;
  }
  transfer_ = std::make_unique<WebTransfer>();
  if (!transfer_->Prepare(*this, ending_error_)) {
    transfer_.reset();
    ending_ = Ending::SetupFailed;
    return false;
  }
  return true;
}

void WebRequest::Abort() {
  // The check for Aborted keeps a second Abort from queueing the request twice.
  if (!sent_ || done_ || ending_ == Ending::Aborted || !multi_) return;
  // Forget takes the easy handle out of the multi through transfer_, so it has to run before the
  // reset.
  multi_->Forget(*this);
  transfer_.reset();
  EndAborted();
  multi_->Ended(*this);
}

void WebRequest::Dispose() {
  // Cleared ahead of the early return, so the callback is dropped for unsent requests too.
  completion_ = nullptr;
  if (!sent_ || done_) return;
  if (multi_) multi_->Forget(*this);
  multi_ = nullptr;
  transfer_.reset();
  EndAborted();
  Conclude();
  done_ = true;
}

// handler_concluded_ keeps the handler from being finished twice: after this, Conclude calls
// neither Complete nor Abandon and only sets the flags. A locally served answer is not abandoned.
void WebRequest::EndAborted() {
  if (!handler_concluded_ && download_ && ending_ != Ending::Local) download_->Abandon();
  handler_concluded_ = true;
  ending_ = Ending::Aborted;
  ending_error_ = kAborted;
}

void WebRequest::Conclude() {
  const bool concluded = handler_concluded_;
  handler_concluded_ = true;
  switch (ending_) {
    case Ending::Local:
      return;
    case Ending::Transfer:
      if (transfer_code_ == CURLE_OK) {
        // The handler's verdict comes first and excludes the HTTP branch, so the two error flags
        // cannot both be set. A 404 whose body the handler accepts ends as an HTTP error, with
        // "HTTP error 404" when no status line was kept.
        if (download_ && !concluded && !download_->Complete(response_code_)) {
          network_error_ = true;
          error_ = download_->error().empty() ? "the download handler failed" : download_->error();
        } else if (response_code_ >= 400) {
          http_error_ = true;
          error_ = status_line_.empty() ? "HTTP error " + std::to_string(response_code_) : status_line_;
        }
        return;
      }
      // A libcurl failure leaves the switch for the shared failure path below, which reports
      // ending_error_.
      break;
    case Ending::None:
      ending_error_ = kAborted;
      break;
    case Ending::Aborted:
    case Ending::SetupFailed:
      break;
  }
  if (download_ && !concluded) download_->Abandon();
  network_error_ = true;
  error_ = ending_error_;
}

Status WebRequest::failure() const {
  if (!network_error_ && !http_error_) return Status();
  // The handler's code is used only if it recorded a failure of its own; an HTTP error or a broken
  // connection gives io_error.
  const bool handler_failed = network_error_ && download_ && !download_->failure().ok();
  return Status(handler_failed ? download_->failure().code() : StatusCode::io_error, error_);
}

void WebRequest::Deliver() {
  Conclude();
  // Set before the observer and the callback run, so both see a finished request and an Abort or
  // Dispose from them finds nothing left to end.
  done_ = true;
  // A blocking request has no multi of its own: the current engine's observer is told of it too.
  WebMulti* multi = multi_ ? multi_ : WebMulti::Running();
  multi_ = nullptr;
  if (multi && multi->finishedObserver()) multi->finishedObserver()(*this);
  if (!completion_) return;
  // Moved to a local so that the function object outlives the request if the callback destroys it.
  Completion completion = std::move(completion_);
  completion_ = nullptr;
  // The callback may destroy this request: nothing below touches it.
  try {
    // Exceptions stop here: one that escaped through Poll would skip the remaining requests and
    // leave in_poll_ set, turning each later Poll into a no-op.
    completion(*this);
  } catch (const std::exception& e) {
    Log::Write(LogKind::Exception, e.what());
  } catch (...) {
    Log::Write(LogKind::Exception, "unknown exception in a web request's completion callback");
  }
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  for (const Header& header : response_headers_) {
    if (HeaderNameEquals(header.first, name)) return header.second;
  }
  return std::nullopt;
}

std::uint64_t WebRequest::contentLength() const {
  auto header = GetResponseHeader("Content-Length");
  if (!header) return 0;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(header->data(), header->data() + header->size(), value);
  // The whole value must parse: "120" gives 120, while "12x", an empty value or a number too large
  // for 64 bits gives 0.
  return ec == std::errc() && end == header->data() + header->size() ? value : 0;
}

float WebRequest::downloadProgress() const {
  // Covers answers of unknown length and HTTP errors, whose counters may never reach 1. After a
  // network error the last fraction stays.
  if (done_ && !network_error_) return 1.0f;
  return Fraction(static_cast<double>(download_now_), static_cast<double>(download_total_));
}

float WebRequest::uploadProgress() const {
  if (done_ && !network_error_) return 1.0f;
  return Fraction(static_cast<double>(uploaded_bytes_), static_cast<double>(upload_total_));
}

std::span<const std::uint8_t> WebRequest::bytes() const {
  return download_ ? download_->bytes() : std::span<const std::uint8_t>();
}

std::string WebRequest::text() const { return download_ ? download_->text() : std::string(); }

}  // namespace engine
