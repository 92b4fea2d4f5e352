// The common forms of web request: GET, HEAD, POST of a body or a form, PUT of bytes.
#include "engine/web/download_handlers.h"
#include "engine/web/web_request.h"

namespace engine {

namespace {
// Builds a request for each HTTP method from one helper, which fixes the URL and method and
// installs an in-memory download. Post and Put then attach a RawUpload that owns its bytes; Get
// and Head attach no upload.
std::unique_ptr<WebRequest> Make(std::string url, std::string method) {
  auto request = std::make_unique<WebRequest>(std::move(url), std::move(method));
  // Without a download handler, WebTransfer::OnBody would count the arriving bytes and keep none
  // of them.
  request->SetDownloadHandler(std::make_unique<MemoryDownload>());
  return request;
}
}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) { return Make(std::move(url), "GET"); }

std::unique_ptr<WebRequest> WebRequest::Head(std::string url) { return Make(std::move(url), "HEAD"); }

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string_view body, std::string contentType) {
  auto request = Make(std::move(url), "POST");
  // The body is copied because libcurl is later given a pointer into the upload's bytes, so the
  // caller's view need only last for this call.
  request->SetUploadHandler(
      std::make_unique<RawUpload>(std::vector<std::uint8_t>(body.begin(), body.end()), std::move(contentType)));
  return request;
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, const MultipartForm& form) {
  MultipartForm::Encoded encoded = form.Encode();
  auto request = Make(std::move(url), "POST");
  request->SetUploadHandler(std::make_unique<RawUpload>(std::move(encoded.body), std::move(encoded.contentType)));
  return request;
}

std::unique_ptr<WebRequest> WebRequest::Put(std::string url, std::vector<std::uint8_t> data, std::string contentType) {
  auto request = Make(std::move(url), "PUT");
  request->SetUploadHandler(std::make_unique<RawUpload>(std::move(data), std::move(contentType)));
  return request;
}

}  // namespace engine
