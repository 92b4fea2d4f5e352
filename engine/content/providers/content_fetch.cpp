// File reads and HTTPS downloads for providers.
#include "engine/content/providers/content_fetch.h"

#include "engine/content/content_paths.h"
#include "engine/content/content_system.h"
#include "engine/web/web_request.h"

namespace engine {

// Delivers the bytes at an address through one callback. A file is resolved and read inside the
// call, so done runs before the return; a secure URL becomes a web request whose completion calls
// done later. Each path, refusals included, reports through done.
void FetchContent(const ProvideHandle& handle, const std::string& address, FetchDone done) {
  if (!IsWebRequestPath(address)) {
    Result<std::filesystem::path> path = handle.System().ResolveReadableFile(address);
    if (!path) {
      done(std::nullopt, "Refused to read " + address + ": " + path.message());
      return;
    }
    Result<std::vector<std::uint8_t>> bytes = ReadContentFile(*path);
    if (!bytes) {
      done(std::nullopt, bytes.message());
      return;
    }
    done(std::move(*bytes), {});
    return;
  }
  if (!IsSecureUrl(address)) {
    done(std::nullopt, "Refused to fetch " + address + ": content is fetched over HTTPS only");
    return;
  }
  std::shared_ptr<WebRequest> request(WebRequest::Get(address).release());
  WebRequest* raw = request.get();
  request->SetCompletion([done](WebRequest& r) {
    if (r.IsNetworkError() || r.IsHttpError()) {
      done(std::nullopt, "Fetching " + r.url() + " failed: " + r.error());
      return;
    }
    auto body = r.bytes();
    done(std::vector<std::uint8_t>(body.begin(), body.end()), {});
  });
  // Progress reads through a raw pointer, so the request must be kept by the operation. Both are
  // set up before Send starts the transfer.
  handle.SetProgress([raw] { return raw->downloadProgress(); });
  handle.KeepAlive(request);
  raw->Send();
}

}  // namespace engine
