// DownloadItem: cache paths, version bookkeeping, and one file's transfer with its retries.
#include "net/download_item.h"

#include <algorithm>
#include <filesystem>

#include "base/game_define.h"
#include "engine/content/integrity.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/path_confinement.h"
#include "engine/web/download_handlers.h"
#include "engine/web/web_request.h"
#include "net/http_manager.h"
#include "storage/file_helper.h"

namespace Common::Utils {

namespace {

// A relative path of plain segments separated by "/".
bool IsSafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    const size_t length = slash == std::string_view::npos ? std::string_view::npos : slash - start;
    if (!engine::IsPlainPathSegment(path.substr(start, length))) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// The CRC-32 of a downloaded file: the file handler's running checksum of the bytes it wrote, or the
// file read back when another handler took the body.
std::optional<std::uint32_t> DownloadedCrc(const engine::WebRequest& request, const std::string& destination) {
  if (const auto* file = request.downloadHandlerAs<engine::FileDownload>()) return file->crc32();
  return engine::Crc32OfFile(destination);
}

}  // namespace

DownloadItem::DownloadItem(const std::string& url, std::string path, std::string hash, std::uint32_t crc,
                           std::uint64_t size)
    : m_Key(GetUrlCachedKey(url)), m_Path(std::move(path)), m_Hash(std::move(hash)), m_Crc(crc), m_TotalSize(size) {}

void DownloadItem::UpdateItem(std::string path, std::string hash, std::uint32_t crc, std::uint64_t size) {
  m_Path = std::move(path);
  m_Hash = std::move(hash);
  m_Crc = crc;
  m_TotalSize = size;
  ResetForQueue();
}

void DownloadItem::ResetForQueue() {
  m_CurrentSize = 0;
  m_RetryCount = MaxRetryCount;
}

std::string DownloadItem::GetUrlCachedKey(const std::string& url) {
  const std::string prefix = Game::GameDefine::ASSETS_CDN_URL + "/";
  std::string key = url;
  for (size_t at = key.find(prefix); at != std::string::npos; at = key.find(prefix, at)) key.erase(at, prefix.size());
  return key;
}

std::string DownloadItem::GetDownloadUrl(const std::string& key) { return Game::GameDefine::ASSETS_CDN_URL + "/" + key; }

std::optional<std::string> DownloadItem::GetCachedFolderName() const {
  size_t dot = m_Key.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  return m_Key.substr(0, dot);
}

std::string DownloadItem::GetCachePath(const std::string& hash) const {
  return engine::Engine::Current().application().persistentDataPath + m_Path + "/" +
         GetCachedFolderName().value_or("") + "/" + hash + ".bundle";
}

bool DownloadItem::StaysInsideCache() const {
  if (!IsSafeRelative(m_Key)) return false;
  return m_Hash.empty() || engine::IsPlainPathSegment(m_Hash);
}

bool DownloadItem::IsVersionCached(const std::string& hash, std::uint32_t crc) const {
  auto hash_at = std::find(m_CachedHash.rbegin(), m_CachedHash.rend(), hash);
  if (hash_at == m_CachedHash.rend() || !m_IsDone) return false;
  if (crc == 0) return true;
  auto crc_at = std::find(m_CachedCrc.rbegin(), m_CachedCrc.rend(), crc);
  if (crc_at == m_CachedCrc.rend()) return false;
  return (hash_at - m_CachedHash.rbegin()) + (m_CachedCrc.size() - m_CachedHash.size()) ==
         static_cast<size_t>(crc_at - m_CachedCrc.rbegin());
}

bool DownloadItem::IsVersionOnDisk(const std::string& hash, std::uint32_t crc, std::uint64_t size, std::string* why) const {
  if (!IsVersionCached(hash, crc)) return false;
  const std::string path = GetCachePath(hash);
  std::error_code ec;
  const std::uintmax_t actual = std::filesystem::file_size(path, ec);
  if (!ec && (size == 0 || actual == size)) return true;
  if (why) {
    *why = engine::Format("Cached file {0} of {1} is {2}; fetching it again", path, m_Key,
                          ec ? "missing (" + ec.message() + ")" : engine::Format("{0} bytes, not {1}", actual, size));
  }
  return false;
}

bool DownloadItem::DropCachedVersion(const std::string& hash) {
  auto at = std::find(m_CachedHash.begin(), m_CachedHash.end(), hash);
  if (at == m_CachedHash.end()) return false;
  const size_t index = static_cast<size_t>(at - m_CachedHash.begin());
  FileHelper::SafeDeleteFile(GetCachePath(hash));
  m_CachedHash.erase(at);
  if (index < m_CachedCrc.size()) m_CachedCrc.erase(m_CachedCrc.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void DownloadItem::UpdateCacedVersion(const std::string& hash, std::uint32_t crc) {
  auto at = std::find(m_CachedHash.begin(), m_CachedHash.end(), hash);
  if (at != m_CachedHash.end()) {
    size_t index = static_cast<size_t>(at - m_CachedHash.begin());
    if (index < m_CachedCrc.size()) m_CachedCrc[index] = crc;
    return;
  }
  m_CachedHash.push_back(m_Hash);
  m_CachedCrc.push_back(m_Crc);
}

int DownloadItem::TimeoutSeconds() const {
  if (m_TotalSize == 0) return 0;
  return static_cast<int>(std::clamp<std::uint64_t>(m_TotalSize / ExpectedSpeed, 20, 120));
}

void DownloadItem::StartDownload(Completed cb) {
  if (!m_Hash.empty() && IsVersionOnDisk(m_Hash, m_Crc, m_TotalSize)) {
    cb(shared_from_this());
    return;
  }
  if (!m_Hash.empty()) {
    while (m_CachedHash.size() > static_cast<size_t>(CacheCount - 1)) {
      FileHelper::SafeDeleteFile(GetCachePath(m_CachedHash.front()));
      m_CachedHash.erase(m_CachedHash.begin());
      if (!m_CachedCrc.empty()) m_CachedCrc.erase(m_CachedCrc.begin());
    }
  }
  engine::LogInfo("DownloadFile Hash->{0} Path->{1}!", m_Hash, m_Path);
  std::string destination = m_Hash.empty() ? m_Path : GetCachePath(m_Hash);
  m_IsDone = false;
  std::string url = GetDownloadUrl(m_Key);
  engine::LogInfo("DownloadFile {0} -> {1}", url, destination);
  auto self = shared_from_this();
  HTTPManager::Instance()->DownloadFile(
      url, destination,
      [self, destination, cb](engine::WebRequest& request) { self->OnTransferDone(request, destination, cb); },
      [self](float percent, std::uint64_t done, std::uint64_t total) { self->OnDownLooadProgress(percent, done, total); },
      TimeoutSeconds(), HTTPManager::TimeoutKind::Stall);
}

void DownloadItem::OnTransferDone(engine::WebRequest& request, const std::string& destination, Completed cb) {
  m_IsDone = request.IsDone() && !request.IsNetworkError() && !request.IsHttpError();
  m_LastError.clear();
  if (!m_IsDone) {
    m_LastError = engine::Format("{0}: {1}", GetDownloadUrl(m_Key), request.error().empty() ? "not completed" : request.error());
  } else if (m_Crc != 0) {
    auto actual = DownloadedCrc(request, destination);
    if (actual != m_Crc) {
      m_LastError = engine::Format("{0}: CRC {1} does not match the expected {2}; the file is discarded",
                                   GetDownloadUrl(m_Key), actual ? std::to_string(*actual) : "unreadable", m_Crc);
      FileHelper::SafeDeleteFile(destination);
      m_IsDone = false;
    }
  }
  if (!m_IsDone) {
    engine::LogError("DownloadFile failed ({0} retries left): {1}", m_RetryCount, m_LastError);
  }
  if (!m_IsDone && m_RetryCount > 0) {
    --m_RetryCount;
    StartDownload(std::move(cb));
    return;
  }
  if (m_IsDone && !m_Hash.empty()) UpdateCacedVersion(m_Hash, m_Crc);
  cb(shared_from_this());
}

void DownloadItem::OnDownLooadProgress(float percent, std::uint64_t compBytes, std::uint64_t totalBytes) {
  if (totalBytes != 0 && totalBytes != m_TotalSize) {
    engine::LogWarning("Url->{0} init size->{1} real size->{2}", GetDownloadUrl(m_Key), m_TotalSize, totalBytes);
  }
  m_Percent = percent;
  m_CurrentSize = std::max(m_CurrentSize, compBytes);
  if (totalBytes != 0) m_TotalSize = totalBytes;
}

}  // namespace Common::Utils
