// The download cache record "CachedFiles.txt": the map form of the cache map, written crash-safe.
#include "base/build_settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "net/downloader.h"
#include "storage/atomic_file.h"
#include "storage/file_helper.h"
#include "storage/serialization.h"
#include "storage/type_registry.h"

namespace Common::Utils {

// Registers the stored fields of DownloadItem, in the record's order, once.
class DownloadCacheRecord {
 public:
  static void RegisterOnce() {
    static const bool registered = [] {
      TypeRegistry::Register<DownloadItem>("Common.Utils.DownloadItem")
          .Field("m_Key", &DownloadItem::key_)
          .Field("m_Path", &DownloadItem::path_)
          .Field("m_CachedHash", &DownloadItem::cached_hash_)
          .Field("m_Hash", &DownloadItem::hash_)
          .Field("m_CachedCrc", &DownloadItem::cached_crc_)
          .Field("m_Crc", &DownloadItem::crc_)
          .Field("m_IsDone", &DownloadItem::done_);
      return true;
    }();
    (void)registered;
  }
};

namespace {

using Record = Common::Template::Serialization<std::string, DownloadItem>;

std::optional<Downloader::CachedMap>& Stored() {
  static std::optional<Downloader::CachedMap> map;
  return map;
}

Downloader::CachedMap Load() {
  Downloader::CachedMap map;
  std::string path = Downloader::CachedFile();
  if (!FileHelper::FileExists(path)) return map;
  auto text = FileHelper::SafeReadAllText(path);
  if (!text) return map;
  auto record = Record::FromJson(*text);
  if (!record) {
    engine::LogError("The download cache record {0} does not parse; starting with an empty record", path);
    return map;
  }
  for (const auto& entry : record->ToDictionary()) {
    map.Set(entry.key, std::make_shared<DownloadItem>(entry.value));
  }
  return map;
}

}  // namespace

Downloader::CachedMap& Downloader::CachedList() {
  DownloadCacheRecord::RegisterOnce();
  if (!Stored()) {
    Stored() = Load();
    // The record in memory belongs to this engine's run: the next engine reads the file again.
    engine::Engine::Current().services().AtEnd([] { Stored().reset(); });
  }
  return *Stored();
}

bool Downloader::SerializationCachedFile() {
  Record::Map copy;
  for (const auto& entry : CachedList()) copy.Set(entry.key, *entry.value);
  // ToJson writes the map itself: OnBeforeSerialize's copy into the stored lists would go unused.
  const Record record(std::move(copy));
  auto json = record.ToJson(true);
  if (!json) {
    engine::LogError("The download cache record could not be encoded");
    return false;
  }
  return AtomicFile::WriteAllText(CachedFile(), *json);
}

}  // namespace Common::Utils
