// HTTPManager: the one place the client talks HTTP — the game's servers (common header table and
// an enciphered parameter block), the content servers (files, bundles, textures, audio clips) and
// upload endpoints. Every multi-frame request runs as a task on CoroutineController, and its
// callback runs in a later frame on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/singleton.h"
#include "engine/core/task.h"
#include "engine/media/png.h"
#include "engine/media/wav.h"
#include "engine/web/download_handlers.h"
#include "engine/web/multipart_form.h"
#include "engine/web/web_request.h"
#include "storage/ordered_map.h"
#include "storage/serialization_json.h"

namespace Common::Utils {

// Header names → values, parameter names → values: insertion-ordered.
using StringMap = OrderedMap<std::string>;

using HTTPResult = std::function<void(engine::WebRequest& request)>;
template <typename T>
using HTTPSucceed = std::function<void(const T& obj)>;
using HTTPFailed = std::function<void(std::int64_t errCode, const std::string& errMsg)>;
using HTTPProgress = std::function<void(float progress, std::uint64_t compBytes, std::uint64_t totalBytes)>;

// What a typed bundle task hands over: the verified bytes and, for cached bundles, the file.
using AssetBundle = engine::BundleDownload;

class HTTPManager : public Common::Template::Singleton<HTTPManager> {
 public:
  static constexpr const char* kTypeName = "Common.Utils.HTTPManager";

  // The shared header table, built on first use under an engine and dropped when that engine ends;
  // replacing a value keeps its position.
  static StringMap& HEADERS();
  static void SetHEADERS(StringMap headers);

  // "name=value&" for each entry in order, unescaped; "" for an empty map.
  static std::string ParamString(const StringMap& params);
  // The parameter string enciphered with AES, every "+" of the Base64 written as "%2B".
  std::string EncodeParams(const StringMap& _params);

  // The deciphered text of a server answer (its body wrapped in one character on each side) when it
  // is a JSON object; none with one error line for an error flag, a body under two characters,
  // undecipherable text or text that is not a JSON object.
  std::optional<std::string> DecodeResultText(engine::WebRequest& request);
  // The answer as a record of T, a type registered with TypeRegistry, its members matched by name.
  template <typename T>
  std::optional<T> DecodeResult(engine::WebRequest& request) {
    auto text = DecodeResultText(request);
    if (!text) return std::nullopt;
    return Common::Template::JsonSerializer::FromJson<T>(*text);
  }

  // Prepared, unsent requests.
  std::unique_ptr<engine::WebRequest> SendGet(const std::string& _url, const StringMap* _headers,
                                              const StringMap& _form);
  std::unique_ptr<engine::WebRequest> SendPost(const std::string& _url, const StringMap* _headers,
                                               const StringMap& _form);
  std::unique_ptr<engine::WebRequest> CreateAssetBundleCache(const std::string& _url, std::uint32_t _crc,
                                                             const std::string& _hash);

  // Task-starting operations: each starts its task on CoroutineController and returns.
  void SendHttpRequest(std::string _url, std::string _method, StringMap _form, HTTPResult _cb);
  void Get(std::string _url, std::optional<StringMap> _headers, HTTPResult _cb);
  void Post(std::string _url, std::optional<StringMap> _headers, engine::MultipartForm _form, HTTPResult _cb);
  void TouchFile(std::string _url, HTTPResult _cb);
  // `timeout` (seconds, 0: none) caps the whole transfer, or with TimeoutKind::Stall only the time
  // without a byte arriving, so a slow but moving download still completes.
  enum class TimeoutKind { WholeTransfer, Stall };
  void DownloadFile(std::string _url, std::string _fullName, HTTPResult _cb = {}, HTTPProgress _progress = {},
                    int timeout = 0, TimeoutKind kind = TimeoutKind::WholeTransfer);
  void UploadFile(std::string _url, std::string _strBuffer, std::string _name, std::string _userID,
                  std::string _server, HTTPResult _cb, HTTPProgress _progress);
  void GetAssetBundle(std::string _url, HTTPSucceed<AssetBundle> _succeed, HTTPFailed _failed = {});

  // The text of a file, or of a URL fetched with the manager's one blocking request.
  std::string LoadStreamingTextAsset(const std::string& filePath);

  // Unstarted tasks (start them on a component; CoroutineController is the usual one).
  engine::Task _UploadRaw(std::string _url, std::vector<std::uint8_t> _data, HTTPResult _cb, HTTPProgress _progress,
                          std::string _contentType);
  engine::Task _GetTexture(std::string _url, HTTPSucceed<engine::RgbaImage> _succeed, HTTPFailed _failed);

  // The tasks behind the public operations.
  engine::Task _SendHttpRequest(std::string _url, std::string _method, StringMap _form, HTTPResult _cb);
  engine::Task _Get(std::string _url, std::optional<StringMap> _headers, HTTPResult _cb);
  engine::Task _Post(std::string _url, std::optional<StringMap> _headers, engine::MultipartForm _form,
                     HTTPResult _cb);
  engine::Task _TouchFile(std::string _url, HTTPResult _cb);
  engine::Task _DownloadFile(std::string _url, std::string _fullName, HTTPResult _cb, HTTPProgress _progress,
                             int timeout, TimeoutKind kind = TimeoutKind::WholeTransfer);
  engine::Task _UploadFile(std::string _url, std::string _strBuffer, std::string _name, std::string _userID,
                           std::string _server, HTTPResult _cb, HTTPProgress _progress);
  engine::Task _GetAssetBundle(std::string _url, HTTPSucceed<AssetBundle> _succeed, HTTPFailed _failed);

 private:
  // Sends an upload request and waits for it, reporting upload progress each frame.
  engine::Task RunUpload(std::unique_ptr<engine::WebRequest> request, std::uint64_t expected, HTTPResult cb,
                         HTTPProgress progress, bool log_errors);
};

}  // namespace Common::Utils
