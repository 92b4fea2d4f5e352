// HTTPManager's transfer tasks: downloads to a file, uploads, bundles, textures and audio clips.
#include "base/coroutine_controller.h"
#include "engine/core/log.h"
#include "engine/web/download_handlers.h"
#include "net/http_manager.h"
#include "storage/base64.h"

namespace Common::Utils {

namespace {

// The two flags cover different cases: a network error means that no usable response came, an HTTP
// error that a whole one came with a status of 400 or more.
bool Failed(const engine::WebRequest& request) { return request.IsNetworkError() || request.IsHttpError(); }

// Typed tasks call exactly one of failed and succeed.
template <typename T>
void Conclude(const engine::WebRequest& request, const HTTPSucceed<T>& succeed, const HTTPFailed& failed,
              const T* result) {
  // A missing result counts as a failure even if the transfer went well. The failure callback can
  // therefore get a success status such as 200 and must not take the code alone as proof of an
  // error.
  if (Failed(request) || !result) {
    if (failed) failed(request.responseCode(), request.error());
  } else if (succeed) {
    succeed(*result);
  }
}

}  // namespace

void HTTPManager::DownloadFile(std::string _url, std::string _fullName, HTTPResult _cb, HTTPProgress _progress,
                               int timeout, TimeoutKind kind) {
  CoroutineController::StartGlobalTask(
      _DownloadFile(std::move(_url), std::move(_fullName), std::move(_cb), std::move(_progress), timeout, kind));
}

// Polls the request once per frame instead of awaiting its end, so that progress can be reported
// on the way. The callback runs on success and failure alike, after the last progress report.
engine::Task HTTPManager::_DownloadFile(std::string _url, std::string _fullName, HTTPResult _cb,
                                        HTTPProgress _progress, int timeout, TimeoutKind kind) {
  auto request = std::make_unique<engine::WebRequest>(_url, "GET");
  request->SetDownloadHandler(std::make_unique<engine::FileDownload>(_fullName));
  // Zero or a negative value sets no limit. One of the two limits is set, never both: with 30,
  // Stall ends the transfer after 30 seconds without a byte, WholeTransfer after 30 seconds in
  // total.
  if (timeout > 0) {
    if (kind == TimeoutKind::Stall) {
      request->SetStallTimeout(timeout);
    } else {
      request->SetTimeout(timeout);
    }
  }
  // The request is prepared by now, but nothing is sent before the next frame.
  co_await engine::NextFrame();

  engine::LogInfo("Start download file _url-->{0} to file-->{1}", _url, _fullName);
  request->Send();
  // The length is unknown until the response headers arrive, so this is normally 0 at first.
  std::uint64_t expected = request->contentLength();
  // Capturing by reference works across the waits because the captured variables live in the
  // coroutine's frame, as the lambda does.
  auto report = [&] {
    float fraction = request->downloadProgress();
    std::uint64_t received = request->downloadedBytes();
    if (_progress) _progress(fraction, received, expected);
    engine::LogInfo("Download progress->{0} downloadedBytes->{1} length->{2}", fraction, received, expected);
  };
  while (true) {
    // Testing for the end before the wait gives one final report with the closing figures,
    // directly followed by the callback. Even a request that is done at the first pass reports
    // once.
    if (request->IsDone()) {
      report();
      if (_cb) _cb(*request);
      co_return;
    }
    // Asks again each frame until a length is known, then keeps it. If the server announces none,
    // the total stays 0, so a progress callback must not divide by it.
    if (expected == 0) expected = request->contentLength();
    report();
    co_await engine::NextFrame();
  }
}

// Takes over the request and keeps it alive until the callback returns. The expected size is
// passed to the progress callback unchanged; the request itself is not asked for it.
engine::Task HTTPManager::RunUpload(std::unique_ptr<engine::WebRequest> request, std::uint64_t expected,
                                    HTTPResult cb, HTTPProgress progress, bool log_errors) {
  request->Send();
  while (!request->IsDone()) {
    // There is no report after the request is done, so progress may stop short of 1; the end is
    // signalled by cb.
    if (progress) progress(request->uploadProgress(), request->uploadedBytes(), expected);
    co_await engine::NextFrame();
  }
  if (log_errors && Failed(*request)) engine::LogInfo("{0}", request->error());
  if (cb) cb(*request);
}

void HTTPManager::UploadFile(std::string _url, std::string _strBuffer, std::string _name, std::string _userID,
                             std::string _server, HTTPResult _cb, HTTPProgress _progress) {
  CoroutineController::StartGlobalTask(_UploadFile(std::move(_url), std::move(_strBuffer), std::move(_name),
                                                   std::move(_userID), std::move(_server), std::move(_cb),
                                                   std::move(_progress)));
}

engine::Task HTTPManager::_UploadFile(std::string _url, std::string _strBuffer, std::string /*_name*/,
                                      std::string _userID, std::string _server, HTTPResult _cb,
                                      HTTPProgress _progress) {
  std::uint64_t expected = _strBuffer.size();
  auto picture = Base64::Decode(_strBuffer);
  // Bad Base64 does not stop the upload: the form still carries its "picture" section, with no
  // bytes in it, and the server decides what to do with that.
  if (!picture) engine::LogWarning("UploadFile: the picture is not Base64; sending it empty");
  engine::MultipartForm form;
  form.AddFile("picture", picture.value_or(std::vector<std::uint8_t>{}), "avatar.png", "image/png");
  // Empty values are left out altogether, so the server sees a missing field rather than an empty
  // one.
  if (!_userID.empty()) form.AddField("user_id", _userID);
  if (!_server.empty()) form.AddField("server", _server);
  auto request = engine::WebRequest::Post(_url, form);
  // These headers are set one by one instead of taken from HEADERS(), whose content-type names a
  // URL-encoded form and would not fit this multipart body.
  request->SetRequestHeader("User-Agent", "Ravo client");
  request->SetRequestHeader("Accept-Encoding", "gzip");
  request->SetRequestHeader("Charset", "utf-8");
  request->SetRequestHeader("connection", "keep-alive");
  co_await engine::NextFrame();
  // Awaiting RunUpload keeps this task open until the upload has ended and the callback has run.
  // Failures are logged here, unlike in _UploadRaw.
  co_await RunUpload(std::move(request), expected, std::move(_cb), std::move(_progress), true);
}

engine::Task HTTPManager::_UploadRaw(std::string _url, std::vector<std::uint8_t> _data, HTTPResult _cb,
                                     HTTPProgress _progress, std::string _contentType) {
  // The size has to be read before the next line moves the data into the request.
  std::uint64_t expected = _data.size();
  auto request = engine::WebRequest::Put(_url, std::move(_data), _contentType);
  co_await engine::NextFrame();
  // With false no failure is logged; the callback has to check for it.
  co_await RunUpload(std::move(request), expected, std::move(_cb), std::move(_progress), false);
}

void HTTPManager::GetAssetBundle(std::string _url, HTTPSucceed<AssetBundle> _succeed, HTTPFailed _failed) {
  CoroutineController::StartGlobalTask(_GetAssetBundle(std::move(_url), std::move(_succeed), std::move(_failed)));
}

engine::Task HTTPManager::_GetAssetBundle(std::string _url, HTTPSucceed<AssetBundle> _succeed, HTTPFailed _failed) {
  // The checksum handed over is "all bits set", which no bundle is checked against.
  auto request = std::make_unique<engine::WebRequest>(_url, "GET");
  request->SetDownloadHandler(std::make_unique<engine::BundleDownload>(engine::BundleDownload::kNoCrc));
  request->Send();
  co_await engine::WaitFor(*request);
  // The handler belongs to the request, so the bundle passed to the success callback is gone once
  // this task ends; a callback that needs the bytes later has to copy them.
  Conclude(*request, _succeed, _failed, request->downloadHandlerAs<engine::BundleDownload>());
}

engine::Task HTTPManager::_GetTexture(std::string _url, HTTPSucceed<engine::RgbaImage> _succeed,
                                      HTTPFailed _failed) {
  auto request = std::make_unique<engine::WebRequest>(_url, "GET");
  request->SetDownloadHandler(std::make_unique<engine::TextureDownload>());
  request->Send();
  co_await engine::WaitFor(*request);
  // The image is empty when the bytes did not decode. The null pointer then sends Conclude to the
  // failure callback, even after a status of 200.
  const auto& image = request->downloadHandlerAs<engine::TextureDownload>()->image();
  Conclude(*request, _succeed, _failed, image ? &*image : nullptr);
}

std::unique_ptr<engine::WebRequest> HTTPManager::CreateAssetBundleCache(const std::string& _url, std::uint32_t _crc,
                                                                        const std::string& _hash) {
  engine::LogInfo("Create asset bundle cache->{0}", _url);
  // Keeps what follows the last slash or backslash: "res/ui.bundle" gives "ui.bundle", and an
  // address without either is used whole. A query string would stay part of the name.
  size_t cut = _url.find_last_of("/\\");
  std::string name = cut == std::string::npos ? _url : _url.substr(cut + 1);
  auto request = std::make_unique<engine::WebRequest>(_url, "GET");
  auto hash = engine::Hash128::Parse(_hash);
  // A malformed hash does not fail the call: the request is still returned, and it downloads the
  // bundle with the same name and checksum but without the cache.
  if (!hash) {
    engine::LogError("Create asset bundle cache: the version {0} of {1} is not 32 hexadecimal digits", _hash, _url);
    request->SetDownloadHandler(std::make_unique<engine::BundleDownload>(_crc, name));
  } else {
    // The hash stands for the bundle's version, so the cache gets it together with the name. The
    // request is returned unsent, and the caller owns it.
    request->SetDownloadHandler(
        std::make_unique<engine::BundleDownload>(engine::BundleCache::Default(), name, *hash, _crc));
  }
  return request;
}

}  // namespace Common::Utils
