// Packing the groups in parallel and taking their results in layout order.
#include "app/contentc/pack_all.h"

#include <optional>

#include "app/contentc/ordered_parallel.h"

namespace contentc {

namespace {
std::string Bytes(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// What packing one group left for the report: its bundle and file, and its problems.
struct GroupResult {
  // Stays empty for a group without members, which is how report() recognises one.
  std::optional<PackedBundle> bundle;
  std::unique_ptr<StagedFile> file;
  Problems problems;
};
}  // namespace

PackedBundles PackAll(const Layout& layout, const std::filesystem::path& layout_file, const std::vector<SourceAsset>& assets,
                      const GroupMembers& members, std::vector<std::filesystem::path> targets, unsigned threads, Problems& problems,
                      std::ostream& err) {
  const std::size_t count = layout.groups.size();
  std::vector<GroupResult> results(count);
  PackedBundles packed;
  // Runs on several threads at once without a lock: each call writes only results[g] and
  // targets[g], and the layout, assets and members are only read. The results are sized
  // beforehand, so no element moves while others are being filled.
  auto work = [&](std::size_t g) {
    if (members[g].empty()) return;
    GroupResult& result = results[g];
    if (!targets.empty()) result.file = std::make_unique<StagedFile>(std::move(targets[g]));
    std::vector<SourceAsset> group_assets;
    group_assets.reserve(members[g].size());
    for (std::uint32_t i : members[g]) group_assets.push_back(assets[i]);
    result.bundle = PackGroup(layout.groups[g], group_assets, result.file.get(), result.problems);
  };
  // RunInOrder calls this on the calling thread, in index order, after work(g) is done. That is
  // why problems, packed and err need no lock and come out the same for any number of threads.
  auto report = [&](std::size_t g) {
    const Group& group = layout.groups[g];
    GroupResult& result = results[g];
    if (!result.bundle) {
      problems.Warning(layout_file.string(), "group '" + group.bundle + "' matches no file; no bundle is made");
      return;
    }
    problems.Append(result.problems);
    // b refers into result.bundle, so the progress line has to be built before the bundle is moved
    // out below.
    const PackedBundle& b = *result.bundle;
    // One write per line: the error stream is unbuffered.
    err << "contentc: [" + std::to_string(g + 1) + "/" + std::to_string(count) + "] " + b.BundleName() + " (" +
               (b.remote ? "server" : "package") + "): " + std::to_string(b.keys.size()) + (b.keys.size() == 1 ? " asset, " : " assets, ") +
               Bytes(b.input_bytes) + " packed into " + Bytes(b.size) + "\n";
    packed.bundles.push_back(std::move(*result.bundle));
    // When targets were given, each bundle pushed has its file pushed too, so files[i] belongs to
    // bundles[i]; Build relies on that pairing.
    if (result.file) packed.files.push_back(std::move(result.file));
  };
  RunInOrder(count, threads, work, report);
  return packed;
}

}  // namespace contentc
