// Catalog updates: the ties between loaded catalogs and server hashes, the update check and the swap.
#include "engine/content/catalog_updates.h"

#include <algorithm>

#include "engine/content/content_system.h"
#include "engine/content/text_asset.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"

namespace engine {

namespace {

// Ties loaded catalogs to the hash files that the runtime settings list, then compares and
// replaces catalogs through those ties. Both ContentSystem methods look up a tie per locator,
// start the reads through Provide, and wrap them in one operation that owns the reads' tokens. A
// shared countdown runs the finishing step once every read has ended. The check only reports
// locator ids whose loaded hash differs from the fetched one, while the update loads the tied
// catalogs and swaps them in together. Lists built side by side share their index, so entry i of
// each must keep describing the same read.
constexpr std::string_view kHashSuffix = ".hash";

// The size test comes first because the subtraction would wrap around for a text shorter than the
// suffix.
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// An address without a slash is returned whole; "a/b.json" gives "b.json".
std::string_view FileNameOf(std::string_view address) {
  const std::size_t slash = address.find_last_of('/');
  return slash == std::string_view::npos ? address : address.substr(slash + 1);
}

bool IsHashEntry(const ResourceLocation& entry) {
  return entry.ProviderId() == kFileDataProviderId && entry.Type() == ResourceType::TextAsset &&
         EndsWith(entry.InternalId(), kHashSuffix);
}

// The entry must have passed IsHashEntry: the suffix is cut by length alone, so "catalog_1.hash"
// becomes "catalog_1" and then "catalog_1.json". The catalog location uses that id as its key too.
CatalogUpdateSource SourceOf(const ResourceLocationPtr& hashEntry) {
  const std::string& id = hashEntry->InternalId();
  const std::string catalog = id.substr(0, id.size() - kHashSuffix.size()) + ".json";
  auto hash = std::make_shared<BasicResourceLocation>(hashEntry->PrimaryKey(), id, kFileDataProviderId, ResourceType::TextAsset);
  return {hash, std::make_shared<BasicResourceLocation>(catalog, catalog, kFileDataProviderId, ResourceType::ContentCatalog)};
}

// Holds a list of acquisitions for an operation and runs `done` once all of them ended, but never
// inside the call that starts them when `later` is set (then in step 2 of the next frame).
void WhenAllDone(const std::vector<std::shared_ptr<HandleToken>>& tokens, bool later, std::function<void()> done) {
  // True only while this call is on the stack. It is shared because the callbacks outlive the call
  // and must see the change to false.
  auto inside = std::make_shared<bool>(true);
  auto settle = [inside, later, done] {
    if (*inside && later && Engine::HasCurrent()) {
      // Without a current engine there is no frame to post to, so done runs at once even when
      // `later` is set.
      Engine::Current().PostCompletion(done);
    } else {
      done();
    }
  };
  // Starts at the full count before any callback is registered, so reads that end early cannot
  // reach zero too soon: with three tokens it goes 3, 2, 1 and settles only at 0.
  auto remaining = std::make_shared<std::size_t>(tokens.size());
  // With no tokens no callback would ever count down, so the empty case settles here.
  if (tokens.empty()) settle();
  for (const auto& token : tokens) {
    token->operation->WhenDone([remaining, settle] {
      if (--*remaining == 0) settle();
    });
  }
  *inside = false;
}

// A new operation with one acquisition; the acquisitions it waits for are released with it.
std::pair<std::shared_ptr<ContentOperation>, OperationHandle> StartOperation(
    const std::string& name, std::shared_ptr<std::vector<std::shared_ptr<HandleToken>>> waitsFor) {
  auto op = std::make_shared<ContentOperation>(name);
  OperationHandle handle(ContentOperation::Acquire(op));
  // The list is shared with the caller, and its tokens are given back only when the operation is
  // destroyed, so the read results stay available to the finishing step.
  op->OnDestroy([waitsFor] {
    for (const auto& token : *waitsFor) ContentOperation::Release(token);
  });
  return {op, handle};
}

}  // namespace

std::optional<CatalogUpdateSource> FindCatalogUpdateSource(const ContentSystem& content, const RuntimeSettings& settings,
                                                           const ResourceLocator& locator) {
  // Callers rely on this: a returned source means that Origin() is not null.
  if (!locator.Origin()) return std::nullopt;
  const std::string& address = locator.Origin()->address;
  ResourceLocationPtr hashEntry;
  // The order of the settings matters. A file name match at a hash entry returns at once, while a
  // catalog entry is matched by its full resolved address and takes the nearest hash entry before
  // it; catalog entries ahead of the first hash entry tie to nothing.
  for (const ResourceLocationPtr& entry : settings.catalogLocations) {
    if (!entry) continue;
    if (IsHashEntry(*entry)) {
      hashEntry = entry;
      CatalogUpdateSource source = SourceOf(entry);
      if (FileNameOf(content.TransformInternalId(*source.catalog)) == FileNameOf(address)) return source;
    } else if (hashEntry && entry->Type() == ResourceType::ContentCatalog && content.TransformInternalId(*entry) == address) {
      return SourceOf(hashEntry);
    }
  }
  return std::nullopt;
}

std::optional<std::string> ParseCatalogHash(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // Measured after trimming, so a trailing line end is accepted, while empty text or a blank
  // between the digits is refused.
  if (text.size() != 32) return std::nullopt;
  std::string hash;
  for (char c : text) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    hash.push_back(c);
  }
  return hash;
}

TypedOperationHandle<std::vector<std::string>> ContentSystem::CheckForCatalogUpdates(bool autoReleaseHandle) {
  struct Fetch {
    std::string address;
    std::vector<std::string> locatorIds;  // tied catalogs' ids, with the hash each was loaded with
    std::vector<std::string> loadedHashes;
  };
  // One fetch per distinct resolved hash address; fetches[i] is answered by tokens[i], so both
  // grow together.
  auto fetches = std::make_shared<std::vector<Fetch>>();
  auto tokens = std::make_shared<std::vector<std::shared_ptr<HandleToken>>>();
  for (const auto& locator : locators_) {
    std::optional<CatalogUpdateSource> source = settings_ ? FindCatalogUpdateSource(*this, *settings_, *locator) : std::nullopt;
    if (!source) continue;
    const std::string address = TransformInternalId(*source->hash);
    auto fetch = std::find_if(fetches->begin(), fetches->end(), [&](const Fetch& f) { return f.address == address; });
    if (fetch == fetches->end()) {
      tokens->push_back(Provide(source->hash, ResourceType::TextAsset, 0));
      // The iterator is taken again from insert, since growing the vector invalidates the old one.
      fetch = fetches->insert(fetches->end(), Fetch{address, {}, {}});
    }
    fetch->locatorIds.push_back(locator->LocatorId());
    fetch->loadedHashes.push_back(locator->Origin()->hash);
  }

  auto [op, handle] = StartOperation("Check for catalog updates", tokens);
  std::weak_ptr<ContentOperation> weak = op;
  // Waiting for the next frame lets the caller receive the handle before the operation completes.
  // With no settings or no ties the token list is empty and the result is an empty list.
  WhenAllDone(*tokens, /*later=*/true, [weak, fetches, tokens] {
    auto self = weak.lock();
    // The callback holds the operation weakly, so it may find it gone or already ended, and
    // completing it then must be avoided.
    if (!self || !self->IsAlive() || self->IsDone()) return;
    std::vector<std::string> updated;
    for (std::size_t i = 0; i < fetches->size(); ++i) {
      const Fetch& fetch = (*fetches)[i];
      const ContentOperation& read = *(*tokens)[i]->operation;
      // One unreadable hash fails the whole check, even if earlier ones already showed an update.
      if (read.status() != OperationStatus::Succeeded) {
        self->Complete(nullptr, false, Format("The catalog hash {0} could not be fetched: {1}", fetch.address, read.error()));
        return;
      }
      auto text = std::dynamic_pointer_cast<TextAsset>(read.result());
      std::optional<std::string> remote = text ? ParseCatalogHash(text->text()) : std::nullopt;
      if (!remote) {
        self->Complete(nullptr, false, Format("The catalog hash {0} is not an MD5 hash (32 hexadecimal digits)", fetch.address));
        return;
      }
      for (std::size_t c = 0; c < fetch.locatorIds.size(); ++c) {
        // The search keeps an id from being listed twice when several locators share it.
        if (fetch.loadedHashes[c] != *remote && std::find(updated.begin(), updated.end(), fetch.locatorIds[c]) == updated.end()) {
          updated.push_back(fetch.locatorIds[c]);
        }
      }
    }
    self->Complete(std::make_shared<ValueResult<std::vector<std::string>>>(std::move(updated)), true);
  });
  if (autoReleaseHandle) AutoRelease(handle);
  return handle.Convert<std::vector<std::string>>();
}

TypedOperationHandle<std::vector<std::shared_ptr<ResourceLocator>>> ContentSystem::UpdateCatalogs(std::vector<std::string> locatorIds,
                                                                                                   bool autoReleaseHandle) {
  using Locators = std::vector<std::shared_ptr<ResourceLocator>>;
  const std::string name = "Update catalogs";
  auto failed = [&](std::string error) {
    OperationHandle ended(Finished(name, nullptr, false, std::move(error)));
    if (autoReleaseHandle) AutoRelease(ended);
    return ended.Convert<Locators>();
  };

  auto old = std::make_shared<Locators>();
  auto addresses = std::make_shared<std::vector<std::string>>();
  auto tokens = std::make_shared<std::vector<std::shared_ptr<HandleToken>>>();
  std::vector<CatalogUpdateSource> sources;
  for (const std::string& id : locatorIds) {
    auto loaded = std::find_if(locators_.begin(), locators_.end(), [&](const auto& l) { return l->LocatorId() == id; });
    if (loaded == locators_.end()) return failed(Format("No loaded catalog has the locator id '{0}'", id));
    // A repeated id resolves to the same locator and is skipped, so it is loaded and swapped once.
    if (std::find(old->begin(), old->end(), *loaded) != old->end()) continue;
    std::optional<CatalogUpdateSource> source = settings_ ? FindCatalogUpdateSource(*this, *settings_, **loaded) : std::nullopt;
    if (!source) return failed(Format("The catalog '{0}' is not tied to a server catalog by the runtime settings", id));
    old->push_back(*loaded);
    sources.push_back(*source);
  }
  // Every id is known: only now does anything start.
  for (const CatalogUpdateSource& source : sources) {
    addresses->push_back(TransformInternalId(*source.catalog));
    tokens->push_back(Provide(source.catalog, ResourceType::ContentCatalog, 0));
  }

  auto [op, handle] = StartOperation(name, tokens);
  std::weak_ptr<ContentOperation> weak = op;
  // May finish inside this call, as it does for an empty id list, which succeeds with an empty
  // result.
  WhenAllDone(*tokens, /*later=*/false, [this, life = std::weak_ptr<int>(life_), weak, old, addresses, tokens] {
    auto self = weak.lock();
    if (!self || !self->IsAlive() || self->IsDone()) return;
    // Tested before anything reached through `this`, because the captured pointer may no longer be
    // valid once life_ has ended.
    if (life.expired()) {
      self->Complete(nullptr, false, "The content system was reset during the catalog update");
      return;
    }
    // Collected in full before any swap, so a failed load leaves every old catalog in place.
    Locators fresh;
    for (std::size_t i = 0; i < tokens->size(); ++i) {
      const ContentOperation& read = *(*tokens)[i]->operation;
      auto locator = std::dynamic_pointer_cast<ResourceLocator>(read.result());
      if (read.status() != OperationStatus::Succeeded || !locator) {
        self->Complete(nullptr, false, Format("The catalog {0} could not be loaded: {1}", (*addresses)[i], read.error()));
        return;
      }
      fresh.push_back(locator);
    }
    // Catalogs can be unloaded while the reads run. All are checked before the first replacement,
    // so the update never stops halfway through the swaps.
    for (const auto& locator : *old) {
      if (std::find(locators_.begin(), locators_.end(), locator) == locators_.end()) {
        self->Complete(nullptr, false, Format("The catalog '{0}' was unloaded during its update", locator->LocatorId()));
        return;
      }
    }
    for (std::size_t i = 0; i < old->size(); ++i) ReplaceResourceLocator((*old)[i], fresh[i]);
    self->Complete(std::make_shared<ValueResult<Locators>>(std::move(fresh)), true);
  });
  if (autoReleaseHandle) AutoRelease(handle);
  return handle.Convert<Locators>();
}

}  // namespace engine
