// HTTPManager's prepared requests and its request, get, post and touch tasks.
#include <fstream>
#include <sstream>

#include "base/coroutine_controller.h"
#include "engine/core/log.h"
#include "engine/web/download_handlers.h"
#include "net/http_manager.h"
#include "storage/file_helper.h"

namespace Common::Utils {

namespace {

// A null table adds nothing. Otherwise the headers are set in the table's order, and this has to
// happen before the request is sent.
void SetHeaders(engine::WebRequest& request, const StringMap* headers) {
  if (!headers) return;
  for (const auto& entry : *headers) request.SetRequestHeader(entry.key, entry.value);
}

}  // namespace

// The "?" is added even for an empty form, so the address then ends in "?". The caller owns the
// request and has to send it; _headers is read during this call and not kept.
std::unique_ptr<engine::WebRequest> HTTPManager::SendGet(const std::string& _url, const StringMap* _headers,
                                                         const StringMap& _form) {
  std::string params = ParamString(_form);
  engine::LogInfo("Send Http Request Get url->{0}, params->{1}", _url, params);
  auto request = engine::WebRequest::Get(_url + "?" + params);
  SetHeaders(*request, _headers);
  return request;
}

// Builds the same string as SendGet, but it travels as the body and the address stays as given.
std::unique_ptr<engine::WebRequest> HTTPManager::SendPost(const std::string& _url, const StringMap* _headers,
                                                          const StringMap& _form) {
  std::string params = ParamString(_form);
  engine::LogInfo("Send Http Request Post url->{0}, params->{1}", _url, params);
  auto request = engine::WebRequest::Post(_url, params);
  SetHeaders(*request, _headers);
  return request;
}

void HTTPManager::SendHttpRequest(std::string _url, std::string _method, StringMap _form, HTTPResult _cb) {
  CoroutineController::StartGlobalTask(
      _SendHttpRequest(std::move(_url), std::move(_method), std::move(_form), std::move(_cb)));
}

// The arguments are taken by value because the task outlives the call that started it: they live
// in the coroutine's frame across the wait.
engine::Task HTTPManager::_SendHttpRequest(std::string _url, std::string _method, StringMap _form, HTTPResult _cb) {
  // The comparison is exact: "GET" puts the form in the address, while anything else, "get"
  // included, is posted. HEADERS() is read when this line runs, not when SendHttpRequest was
  // called.
  auto request = _method == "GET" ? SendGet(_url, &HEADERS(), _form) : SendPost(_url, &HEADERS(), _form);
  request->Send();
  co_await engine::WaitFor(*request);
  if (request->IsNetworkError() || request->IsHttpError()) engine::LogError("{0}", request->error());
  // The callback also runs after a failure, so it has to look at the error flags itself. The
  // request belongs to this task and is destroyed when the task ends; the callback must not keep
  // the reference.
  if (_cb) _cb(*request);
}

void HTTPManager::Get(std::string _url, std::optional<StringMap> _headers, HTTPResult _cb) {
  CoroutineController::StartGlobalTask(_Get(std::move(_url), std::move(_headers), std::move(_cb)));
}

// Unlike _SendHttpRequest, this adds nothing from HEADERS() and logs no failure; the callback is
// the one place where an error shows.
engine::Task HTTPManager::_Get(std::string _url, std::optional<StringMap> _headers, HTTPResult _cb) {
  auto request = engine::WebRequest::Get(_url);
  // The pointer refers to the optional held in this coroutine's frame, so it is valid here without
  // a copy.
  SetHeaders(*request, _headers ? &*_headers : nullptr);
  request->Send();
  co_await engine::WaitFor(*request);
  if (_cb) _cb(*request);
}

void HTTPManager::Post(std::string _url, std::optional<StringMap> _headers, engine::MultipartForm _form,
                       HTTPResult _cb) {
  CoroutineController::StartGlobalTask(_Post(std::move(_url), std::move(_headers), std::move(_form), std::move(_cb)));
}

// The form goes out as multipart sections, not as the "name=value&" string of SendPost. As in
// _Get, just the given headers are added and a failure is left to the callback.
engine::Task HTTPManager::_Post(std::string _url, std::optional<StringMap> _headers, engine::MultipartForm _form,
                                HTTPResult _cb) {
  auto request = engine::WebRequest::Post(_url, _form);
  SetHeaders(*request, _headers ? &*_headers : nullptr);
  request->Send();
  co_await engine::WaitFor(*request);
  if (_cb) _cb(*request);
}

void HTTPManager::TouchFile(std::string _url, HTTPResult _cb) {
  CoroutineController::StartGlobalTask(_TouchFile(std::move(_url), std::move(_cb)));
}

// HEAD asks for the status and headers without the body, so the callback can test whether a file
// exists without downloading it. A failure is logged as information and still reaches the
// callback.
engine::Task HTTPManager::_TouchFile(std::string _url, HTTPResult _cb) {
  auto request = engine::WebRequest::Head(_url);
  request->Send();
  co_await engine::WaitFor(*request);
  if (request->IsNetworkError() || request->IsHttpError()) engine::LogInfo("{0}", request->error());
  if (_cb) _cb(*request);
}

std::string HTTPManager::LoadStreamingTextAsset(const std::string& filePath) {
  if (filePath.find("://") != std::string::npos) {
    auto request = engine::WebRequest::Get(filePath);
    // The calling thread stands still until the request ends, so a slow server holds up the frame
    // when this is called on the main thread.
    request->SendBlocking();
    if (request->IsNetworkError() || request->IsHttpError()) engine::LogInfo("{0}", request->error());
    // After a failure this still returns whatever body the request holds, such as the text of an
    // error page; the caller cannot tell it from a good answer.
    return request->text();
  }
  return FileHelper::SafeReadAllText(filePath).value_or("");
}

}  // namespace Common::Utils
