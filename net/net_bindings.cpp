// Script surface of the network: Common.Utils.HTTPManager and the web requests scripts see.
//
// Web requests ("engine.WebRequest"): the manager's tasks own their requests and end them once the
// callback returns, so a callback gets a copy of the finished request (URL, method, flags, code,
// error, response headers and body) that the script owns: kept past the callback it reads the same,
// and it is freed by the collector once the script lets go. The prepared requests of SendGet,
// SendPost and CreateAssetBundleCache are owned by the script outright: it sends them with
// SendWebRequest() and polls isDone; dropping one disposes it (a running transfer is stopped).
//
// Maps (HEADERS, header and parameter arguments) cross as storage/string_map_stack.h says: a sequence of
// {name, value} pairs, which keeps their order. Post's form is a sequence of sections:
//   {name = "field", value = "text"}                                         a data section
//   {name = "file", data = "<bytes>", fileName = "a.png", contentType = "image/png"}   a file section
// GetAssetBundle's success callback gets the received bundle opened (engine.AssetBundle); a body that
// does not open as a bundle goes to the failure callback with the response code and the reason.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/content/asset_bundle.h"
#include "engine/core/byte_order_mark.h"
#include "engine/lua/class_builder.h"
#include "engine/web/header_name.h"
#include "engine/lua/registry.h"
#include "net/http_manager.h"
#include "net/net_bindings.h"
#include "engine/lua/bindings/content_bindings.h"
#include "storage/string_map_stack.h"

namespace Common::Utils {

namespace {

// A web request as scripts see it: a prepared request the script owns, or the copy of a finished one.
class ScriptWebRequest {
 public:
  explicit ScriptWebRequest(std::unique_ptr<engine::WebRequest> request) : live_(std::move(request)) {}
  explicit ScriptWebRequest(const engine::WebRequest& request)
      : answer_{request.url(),       request.method(), request.IsDone(),   request.IsNetworkError(),
                request.IsHttpError(), request.responseCode(), request.error(), request.responseHeaders(),
                TextOf(request.bytes())} {}

  std::string url() const { return live_ ? live_->url() : answer_.url; }
  std::string method() const { return live_ ? live_->method() : answer_.method; }
  bool isDone() const { return live_ ? live_->IsDone() : answer_.done; }
  bool isNetworkError() const { return live_ ? live_->IsNetworkError() : answer_.networkError; }
  bool isHttpError() const { return live_ ? live_->IsHttpError() : answer_.httpError; }
  long responseCode() const { return live_ ? live_->responseCode() : answer_.code; }
  std::optional<std::string> error() const {
    const std::string& text = live_ ? live_->error() : answer_.error;
    if (text.empty()) return std::nullopt;
    return text;
  }
  // The body: raw bytes, and as UTF-8 text without a leading byte-order mark (a finished copy too).
  std::string bytes() const { return live_ ? TextOf(live_->bytes()) : answer_.body; }
  std::string text() const { return live_ ? live_->text() : engine::TextWithoutByteOrderMark(answer_.body); }
  std::optional<std::string> GetResponseHeader(const std::string& name) const {
    if (live_) return live_->GetResponseHeader(name);
    for (const auto& [key, value] : answer_.headers) {
      if (engine::HeaderNameEquals(key, name)) return value;
    }
    return std::nullopt;
  }
  float downloadProgress() const { return live_ ? live_->downloadProgress() : (answer_.networkError ? 0.0f : 1.0f); }
  float uploadProgress() const { return live_ ? live_->uploadProgress() : (answer_.networkError ? 0.0f : 1.0f); }

  // Prepared requests only (a finished copy raises).
  void SendWebRequest() { Live("SendWebRequest").Send(); }
  void SetRequestHeader(const std::string& name, const std::string& value) { Live("SetRequestHeader").SetRequestHeader(name, value); }
  void SetTimeout(int seconds) { Live("SetTimeout").SetTimeout(seconds); }
  void Abort() { Live("Abort").Abort(); }

 private:
  struct Answer {
    std::string url;
    std::string method;
    bool done = false;
    bool networkError = false;
    bool httpError = false;
    long code = 0;
    std::string error;
    std::vector<engine::WebRequest::Header> headers;
    std::string body;
  };

  static std::string TextOf(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

  engine::WebRequest& Live(const char* what) {
    if (!live_) throw std::runtime_error(std::string("engine.WebRequest.") + what + ": the request has finished");
    return *live_;
  }

  std::unique_ptr<engine::WebRequest> live_;
  Answer answer_;
};

using RequestPtr = std::shared_ptr<ScriptWebRequest>;

}  // namespace

}  // namespace Common::Utils

namespace engine::lua {

// A finished request handed to a script callback: the script gets its own copy of it.
template <>
struct Stack<engine::WebRequest> {
  static void Push(lua_State* L, const engine::WebRequest& request) {
    Stack<Common::Utils::RequestPtr>::Push(L, std::make_shared<Common::Utils::ScriptWebRequest>(request));
  }
};

// Post's multipart form, read from a sequence of section tables.
template <>
struct Stack<engine::MultipartForm> {
  static engine::MultipartForm Get(lua_State* L, int idx) {
    engine::MultipartForm form;
    if (lua_type(L, idx) <= LUA_TNIL) return form;
    if (lua_type(L, idx) != LUA_TTABLE) detail::ThrowMismatch(L, idx, "table of form sections");
    idx = lua_absindex(L, idx);
    const int top = lua_gettop(L);
    const auto count = static_cast<lua_Integer>(lua_rawlen(L, idx));
    try {
      for (lua_Integer i = 1; i <= count; ++i) {
        lua_rawgeti(L, idx, i);
        const int section = lua_gettop(L);
        if (lua_type(L, section) != LUA_TTABLE) {
          throw ConversionError("form section table expected at index " + std::to_string(i) + ", got " +
                                detail::TypeNameAt(L, section));
        }
        auto field = [&](const char* name) -> std::optional<std::string> {
          lua_pushstring(L, name);
          lua_rawget(L, section);  // raw: a metamethod could raise across this frame
          std::optional<std::string> value;
          try {
            value = Stack<std::optional<std::string>>::Get(L, -1);
          } catch (const ConversionError& e) {
            throw ConversionError("form section " + std::to_string(i) + " field '" + name + "': " + e.what());
          }
          lua_pop(L, 1);
          return value;
        };
        std::string name = field("name").value_or("");
        auto data = field("data");
        auto fileName = field("fileName");
        if (data || fileName) {
          std::string bytes = data.value_or("");
          form.AddFile(std::move(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                fileName.value_or(""), field("contentType").value_or(""));
        } else {
          form.AddField(std::move(name), field("value").value_or(""));
        }
        lua_settop(L, top);
      }
    } catch (...) {
      lua_settop(L, top);
      throw;
    }
    return form;
  }
  static std::string Name(const Registry&) { return "{section}"; }
  // Declared only, so the script surface documents the parameter as "{section}"; forms are never
  // pushed to scripts (a use fails to link).
  static void Push(lua_State* L, const engine::MultipartForm& form);
};

}  // namespace engine::lua

namespace Common::Utils {

using engine::lua::bindings::RegisterContentTypes;

namespace {

// The received bytes opened as a bundle for the success callback; a body that does not open goes to
// the failure callback.
void GetAssetBundle(HTTPManager& http, std::string url, HTTPSucceed<std::shared_ptr<engine::AssetBundle>> succeed,
                    HTTPFailed fail) {
  HTTPSucceed<AssetBundle> opened;
  if (succeed || fail) {
    opened = [url, succeed = std::move(succeed), fail](const AssetBundle& received) {
      auto bytes = received.bytes();
      const size_t slash = url.find_last_of("/\\");
      auto bundle = engine::AssetBundle::LoadFromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), 0,
                                                        slash == std::string::npos ? url : url.substr(slash + 1));
      if (!bundle) {
        // The transfer succeeded; the success callback is not handed its status, so 200 stands for it.
        if (fail) fail(200, "not a content bundle: " + bundle.message());
        return;
      }
      if (succeed) succeed(*bundle);
    };
  }
  http.GetAssetBundle(std::move(url), std::move(opened), std::move(fail));
}

}  // namespace

void RegisterNetApi(engine::lua::Registry& registry) {
  RegisterContentTypes(registry);
  registry.Class<ScriptWebRequest>("engine.WebRequest")
      .Getter("url", &ScriptWebRequest::url)
      .Doc("the address requested (SendGet's includes the \"?\" and parameters)")
      .Getter("method", &ScriptWebRequest::method)
      .Doc("the request's method (\"GET\", \"POST\", \"HEAD\", ...)")
      .Getter("isDone", &ScriptWebRequest::isDone)
      .Doc("true once the request has ended")
      .Getter("isNetworkError", &ScriptWebRequest::isNetworkError)
      .Doc("no usable response: refused, reset, timed out, TLS failure, aborted or a body the handler refused")
      .Getter("isHttpError", &ScriptWebRequest::isHttpError)
      .Doc("a whole response arrived with a status of 400 or more")
      .Getter("responseCode", &ScriptWebRequest::responseCode)
      .Doc("the status of the last response; 0 while none arrived, and for a bundle served from the cache")
      .Getter("error", &ScriptWebRequest::error)
      .Doc("the status line of an HTTP error or why the request failed; nil without an error")
      .Getter("text", &ScriptWebRequest::text)
      .Doc("the response body as UTF-8 text, a leading byte-order mark dropped")
      .Getter("bytes", &ScriptWebRequest::bytes)
      .Doc("the response body's raw bytes as a Lua string")
      .Getter("downloadProgress", &ScriptWebRequest::downloadProgress)
      .Doc("received bytes of the announced length, 0 to 1 (0 while unknown); 1 once done without a network error")
      .Getter("uploadProgress", &ScriptWebRequest::uploadProgress)
      .Doc("sent bytes of the request body, 0 to 1; 1 once done without a network error")
      .Method("GetResponseHeader", &ScriptWebRequest::GetResponseHeader)
      .Doc("the first response header of that name, in any case; nil when absent")
      .Method("SendWebRequest", &ScriptWebRequest::SendWebRequest)
      .Doc("starts a prepared request (never done in the same frame); a second send warns; an error on a finished copy")
      .Method("SetRequestHeader", &ScriptWebRequest::SetRequestHeader)
      .Doc("sets a header before sending (a name set again keeps its place); later calls warn; "
           "an error on a finished copy")
      .Method("SetTimeout", &ScriptWebRequest::SetTimeout)
      .Doc("seconds the whole transfer may take, 0 or less for none; before sending only; an error on a finished copy")
      .Method("Abort", &ScriptWebRequest::Abort)
      .Doc("stops a sent request: done with a network error \"Request aborted\" at the next poll; "
           "an error on a finished copy");

  using Map = std::optional<StringMap>;
  using Text = std::optional<std::string>;
  auto prepared = [](std::unique_ptr<engine::WebRequest> request) {
    return std::make_shared<ScriptWebRequest>(std::move(request));
  };
  registry.Class<HTTPManager>("Common.Utils.HTTPManager")
      .StaticGetter("Instance", [] { return HTTPManager::Instance(); })
      .Doc("the HTTP manager, made on first use")
      .StaticProperty("HEADERS", [] { return HTTPManager::HEADERS(); },
                      [](StringMap headers) { HTTPManager::SetHEADERS(std::move(headers)); })
      .Doc("the shared header pairs SendHttpRequest sends, built on first use; "
           "reading gives a copy, assigning replaces the whole table")
      .Method("EncodeParams", &HTTPManager::EncodeParams)
      .Doc("\"name=value&\" for each pair (not escaped), AES-enciphered and Base64 with \"+\" as \"%2B\"; "
           "an error when the cipher is unusable")
      .Method("SendGet",
              [prepared](HTTPManager& h, const std::string& url, const Map& headers, const Map& form) {
                return prepared(h.SendGet(url, headers ? &*headers : nullptr, form.value_or(StringMap{})));
              })
      .Doc("a prepared, unsent GET of url..\"?\"..\"name=value&\" (not escaped) with the headers; "
           "start it with SendWebRequest")
      .Method("SendPost",
              [prepared](HTTPManager& h, const std::string& url, const Map& headers, const Map& form) {
                return prepared(h.SendPost(url, headers ? &*headers : nullptr, form.value_or(StringMap{})));
              })
      .Doc("a prepared, unsent POST whose body is \"name=value&\" for each pair (not escaped), with the headers")
      .Method("CreateAssetBundleCache",
              [prepared](HTTPManager& h, const std::string& url, std::uint32_t crc, const std::string& hash) {
                return prepared(h.CreateAssetBundleCache(url, crc, hash));
              })
      .Doc("a prepared GET of a bundle through the bundle cache (URL name, 32-hex hash), CRC-checked unless crc is 0")
      .Method("LoadStreamingTextAsset", &HTTPManager::LoadStreamingTextAsset)
      .Doc("a file's text (\"\" when missing), or for a URL the body of a blocking GET (a failure is logged, "
           "its body returned)")
      .Method("SendHttpRequest",
              [](HTTPManager& h, std::string url, std::string method, const Map& form, HTTPResult cb) {
                h.SendHttpRequest(std::move(url), std::move(method), form.value_or(StringMap{}), std::move(cb));
              })
      .Doc("\"GET\" sends url?params, any other method POSTs them, with HEADERS; cb(request) in a later frame; "
           "failures logged")
      .Method("Get", &HTTPManager::Get)
      .Doc("GET of url with only the given headers (HEADERS not added); "
           "cb(request) gets a copy of the finished request in a later frame")
      .Method("Post", &HTTPManager::Post)
      .Doc("multipart POST of the form sections ({name, value} or {name, data, fileName, contentType}); "
           "cb(request) in a later frame")
      .Method("TouchFile", &HTTPManager::TouchFile)
      .Doc("HEAD request for url; cb(request) gets a copy of the finished request in a later frame; "
           "a failure is logged as a plain line")
      .Method("DownloadFile",
              [](HTTPManager& h, std::string url, std::string fullName, HTTPResult cb, HTTPProgress progress,
                 std::optional<int> timeout) {
                h.DownloadFile(std::move(url), std::move(fullName), std::move(cb), std::move(progress), timeout.value_or(0));
              })
      .Doc("GET into fullName, replaced only by a whole answer below 400; "
           "progress(fraction, bytes, total) each frame, then cb")
      .Method("UploadFile",
              [](HTTPManager& h, std::string url, std::string strBuffer, const Text& name, const Text& userID,
                 const Text& server, HTTPResult cb, HTTPProgress progress) {
                h.UploadFile(std::move(url), std::move(strBuffer), name.value_or(""), userID.value_or(""), server.value_or(""),
                             std::move(cb), std::move(progress));
              })
      .Doc("multipart POST of the Base64-decoded picture as avatar.png with user_id and server fields (name unused); "
           "cb, progress")
      .Method("GetAssetBundle", &GetAssetBundle)
      .Doc("GET of a bundle: succeed(engine.AssetBundle), or failed(code, message); "
           "a body that is no bundle gives failed(200, ...)");
}

}  // namespace Common::Utils
