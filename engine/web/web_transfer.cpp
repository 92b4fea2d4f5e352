// Internal: one libcurl easy handle set up from a WebRequest, its callbacks and its result.
#include "engine/web/web_transfer.h"

#include <charconv>
#include <mutex>
#include <string_view>

#include "engine/content/content_paths.h"
#include "engine/core/log.h"
#include "engine/web/header_name.h"
#include "engine/web/web_request.h"
#include "engine/web/web_settings.h"

namespace engine {

namespace {
constexpr long kMaxRedirects = 10;
// Bytes libcurl reads from the socket at a time. Its default (16 KiB) costs a read, a handler call
// and a file write per 16 KiB; a frame-polled transfer reads everything that is waiting anyway.
constexpr long kReceiveBufferBytes = 128 * 1024;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

bool HasHeader(const std::vector<WebRequest::Header>& headers, std::string_view name) {
  for (const auto& h : headers) {
    if (HeaderNameEquals(h.first, name)) return true;
  }
  return false;
}

// The reason a transfer ended, in words a log reader can act on.
std::string EndingReason(CURL* easy, const WebRequest& request, CURLcode code, const char* buffer) {
  if (code == CURLE_UNSUPPORTED_PROTOCOL && request.responseCode() >= 300 && request.responseCode() < 400) {
    if (auto location = request.GetResponseHeader("Location")) {
      const char* from = nullptr;
      curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &from);
      std::string reason = "refused redirect of " + request.url() + " to " + std::string(from ? from : location->c_str()) +
                           ": a request made over https follows https redirects only";
      LogWarning("Web request {0}: {1}", request.url(), reason);
      return reason;
    }
  }
  return buffer[0] != '\0' ? buffer : curl_easy_strerror(code);
}

// Collects the first failing option, so one check covers the whole set-up.
class Options {
 public:
  explicit Options(CURL* easy) : easy_(easy) {}
  template <typename T>
  void Set(CURLoption option, T value) {
    CURLcode code = curl_easy_setopt(easy_, option, value);
    if (code != CURLE_OK && failure_ == CURLE_OK) failure_ = code;
  }
  CURLcode failure() const { return failure_; }

 private:
  CURL* easy_;
  CURLcode failure_ = CURLE_OK;
};
}  // namespace

void WebTransfer::InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebTransfer::~WebTransfer() { Release(); }

void WebTransfer::Release() {
  if (easy_) curl_easy_cleanup(easy_);
  easy_ = nullptr;
  if (headers_) curl_slist_free_all(headers_);
  headers_ = nullptr;
}

bool WebTransfer::Prepare(WebRequest& request, std::string& error) {
  InitLibrary();
  easy_ = curl_easy_init();
  if (!easy_) {
    error = "cannot create a transfer";
    return false;
  }
  Options o(easy_);
  o.Set(CURLOPT_URL, request.url_.c_str());
  o.Set(CURLOPT_PRIVATE, static_cast<void*>(&request));
  o.Set(CURLOPT_ERRORBUFFER, error_buffer_);
  o.Set(CURLOPT_NOSIGNAL, 1L);
  o.Set(CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  o.Set(CURLOPT_PROTOCOLS_STR, "http,https");
  o.Set(CURLOPT_FOLLOWLOCATION, 1L);
  o.Set(CURLOPT_MAXREDIRS, kMaxRedirects);
  // What came over a verified connection must not be swapped for something that did not.
  o.Set(CURLOPT_REDIR_PROTOCOLS_STR, IsSecureUrl(request.url_) ? "https" : "http,https");
  o.Set(CURLOPT_ACCEPT_ENCODING, "");
  o.Set(CURLOPT_SSL_VERIFYPEER, 1L);
  o.Set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!WebSettings::CaFile().empty()) {
    o.Set(CURLOPT_CAINFO, WebSettings::CaFile().c_str());
    o.Set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }
  if (request.timeout_ > 0) o.Set(CURLOPT_TIMEOUT, static_cast<long>(request.timeout_));
  o.Set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(WebSettings::ConnectTimeout()));
  // The stall limit is checked by the multi handle's polling (Stalled): libcurl's own low-speed
  // check averages over several seconds and notices a stopped body late.

  o.Set(CURLOPT_WRITEFUNCTION, &WebTransfer::OnBody);
  o.Set(CURLOPT_WRITEDATA, static_cast<void*>(&request));
  o.Set(CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
  o.Set(CURLOPT_HEADERDATA, static_cast<void*>(&request));
  o.Set(CURLOPT_XFERINFOFUNCTION, &WebTransfer::OnProgress);
  o.Set(CURLOPT_XFERINFODATA, static_cast<void*>(&request));
  o.Set(CURLOPT_NOPROGRESS, 0L);

  const UploadHandler* upload = request.upload_.get();
  const std::string& method = request.method_;
  if (method == "HEAD") {
    o.Set(CURLOPT_NOBODY, 1L);
  } else if (method == "GET" && !upload) {
    o.Set(CURLOPT_HTTPGET, 1L);
  } else {
    if (method == "POST") {
      o.Set(CURLOPT_POST, 1L);
    } else {
      o.Set(CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (upload || method == "POST") {
      static const char kEmpty[] = "";
      std::span<const std::uint8_t> body = upload ? upload->data() : std::span<const std::uint8_t>();
      o.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      o.Set(CURLOPT_POSTFIELDS, body.empty() ? kEmpty : reinterpret_cast<const char*>(body.data()));
    }
  }

  for (const auto& [name, value] : request.request_headers_) {
    // "Name;" is libcurl's way of sending a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    headers_ = curl_slist_append(headers_, line.c_str());
  }
  if (upload && !HasHeader(request.request_headers_, "Content-Type")) {
    // An empty line removes the type libcurl would otherwise add to a POST body.
    std::string line = "Content-Type:";
    if (!upload->contentType().empty()) line += " " + upload->contentType();
    headers_ = curl_slist_append(headers_, line.c_str());
  }
  if (!HasHeader(request.request_headers_, "Expect")) headers_ = curl_slist_append(headers_, "Expect:");
  o.Set(CURLOPT_HTTPHEADER, headers_);

  if (o.failure() != CURLE_OK) {
    error = std::string("cannot set up the transfer: ") + curl_easy_strerror(o.failure());
    Release();
    return false;
  }
  return true;
}

void WebTransfer::End(WebRequest& request, CURLcode code) {
  long status = 0;
  if (curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status != 0) {
    request.response_code_ = status;
  }
  request.transfer_code_ = code;
  if (code != CURLE_OK) {
    if (stalled_) {
      request.ending_error_ = "stalled: nothing moved for " + std::to_string(request.stallTimeout()) + " s (the stall limit)";
    } else if (request.handler_stopped_ && !request.download_->error().empty()) {
      request.ending_error_ = request.download_->error();
    } else {
      request.ending_error_ = EndingReason(easy_, request, code, error_buffer_);
    }
  }
  request.ending_ = WebRequest::Ending::Transfer;
  Release();
}

bool WebTransfer::Stalled(const WebRequest& request, std::chrono::steady_clock::time_point now) const {
  return now - last_moved_ > std::chrono::seconds(request.stallTimeout());
}

void WebTransfer::EndStalled(WebRequest& request) {
  stalled_ = true;
  End(request, CURLE_OPERATION_TIMEDOUT);
}

size_t WebTransfer::OnBody(char* data, size_t size, size_t count, void* user) {
  auto& request = *static_cast<WebRequest*>(user);
  const size_t length = size * count;
  request.transfer_->Moved();
  request.downloaded_bytes_ += length;
  if (request.download_ && !request.download_->ReceiveData(reinterpret_cast<const std::uint8_t*>(data), length)) {
    request.handler_stopped_ = true;
    return CURL_WRITEFUNC_ERROR;
  }
  return length;
}

size_t WebTransfer::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& request = *static_cast<WebRequest*>(user);
  const size_t length = size * count;
  request.transfer_->Moved();
  std::string_view line = Trim(std::string_view(data, length));
  if (line.starts_with("HTTP/")) {
    // A new response (after a redirect or an interim 1xx answer) replaces the previous one.
    request.response_headers_.clear();
    request.status_line_ = std::string(line);
    size_t space = line.find(' ');
    if (space != std::string_view::npos) {
      std::string_view rest = line.substr(space + 1);
      long status = 0;
      std::from_chars(rest.data(), rest.data() + rest.size(), status);
      request.response_code_ = status;
    }
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    request.response_headers_.emplace_back(std::string(Trim(line.substr(0, colon))),
                                           std::string(Trim(line.substr(colon + 1))));
  }
  return length;
}

int WebTransfer::OnProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                            curl_off_t upNow) {
  auto& request = *static_cast<WebRequest*>(user);
  WebTransfer& transfer = *request.transfer_;
  if (downNow != transfer.last_down_ || upNow != transfer.last_up_) {
    transfer.last_down_ = downNow;
    transfer.last_up_ = upNow;
    transfer.Moved();
  }
  request.download_total_ = downTotal;
  request.download_now_ = downNow;
  request.upload_total_ = upTotal;
  request.uploaded_bytes_ = static_cast<std::uint64_t>(upNow);
  // A blocking transfer has no polling to end it: libcurl calls this about once a second when idle.
  if (transfer.Stalled(request, std::chrono::steady_clock::now())) {
    transfer.stalled_ = true;
    return 1;
  }
  return 0;
}

}  // namespace engine
