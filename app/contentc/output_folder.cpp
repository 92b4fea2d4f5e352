// Confined, crash-safe writes into a build's output folders.
#include "app/contentc/output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <vector>

#include "app/contentc/build_error.h"
#include "app/contentc/path_rules.h"
#include "app/contentc/source_tree.h"
#include "engine/core/posix_file.h"
#include "engine/core/temp_files.h"

namespace contentc {

OutputFolder::OutputFolder(std::filesystem::path root) : root_(std::move(root)) {
  std::error_code ec;
  MakeFolders(root_);
  // MakeFolders stops at the first path that exists, whatever its kind, so a plain file at root_
  // is only noticed here.
  if (!std::filesystem::is_directory(root_, ec)) throw BuildError(root_.string(), "the output folder cannot be made: not a folder");
  canonical_root_ = std::filesystem::canonical(root_, ec);
  if (ec) throw BuildError(root_.string(), "the output folder cannot be resolved: " + ec.message());
}

OutputFolder::~OutputFolder() {
  staged_.clear();  // their temporary files go first, then the folders made for them
  std::error_code ec;
  // made_ lists parents first, so going backwards removes a subfolder before its parent's turn
  // comes. A folder that still holds something fails to go, and that error is ignored.
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) std::filesystem::remove(*it, ec);  // only an empty one goes
}

void OutputFolder::MakeFolders(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> missing;
  std::error_code ec;
  // Walking up collects the missing folders deepest first. A relative path ends in an empty parent
  // ("out/aa", "out", ""), and a root is its own parent, which the break below catches.
  for (std::filesystem::path at = folder; !at.empty() && !std::filesystem::exists(at, ec); at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // False without an error means the folder came into being in the meantime. It is then not
    // recorded in made_, so the destructor leaves it to whoever made it.
    if (std::filesystem::create_directory(*it, ec)) made_.push_back(*it);
    if (ec) throw BuildError(folder.string(), (folder == root_ ? "the output folder cannot be made: " : "its folder cannot be made: ") + ec.message());
  }
}

std::filesystem::path OutputFolder::Target(const std::string& relative) {
  std::filesystem::path rel(relative);
  bool escapes = relative.empty() || rel.is_absolute();
  for (const auto& part : rel) escapes = escapes || part == "..";
  if (escapes) throw BuildError((root_ / rel).string(), "refused: the path would leave the output folder");
  std::filesystem::path target = root_ / rel;
  const std::filesystem::path folder = target.parent_path();
  // Later files of the same folder return here, so a thousand bundles in "aa" cost one check and
  // one sweep.
  if (ready_.count(folder)) return target;
  try {
    MakeFolders(folder);
  } catch (const BuildError& e) {
    // MakeFolders names the folder; the error is thrown again with the file that was wanted and
    // the same reason.
    throw BuildError(target.string(), e.reason());
  }
  std::error_code ec;
  // canonical() resolves links and needs an existing path, so this comes after MakeFolders. It is
  // compared with canonical_root_, as root_ itself may have been given through a link.
  std::filesystem::path parent = std::filesystem::canonical(folder, ec);
  if (ec || !Within(parent, canonical_root_)) {
    throw BuildError(target.string(), "refused: a linked folder leads outside the output folder");
  }
  engine::RemoveAbandonedTempFiles(target);
  // The folder is entered last, so one that failed a step above is checked again at its next
  // target.
  ready_.insert(folder);
  return target;
}

void OutputFolder::Stage(std::unique_ptr<StagedFile> file) { staged_.push_back(std::move(file)); }

void OutputFolder::Write(const std::string& relative, std::span<const std::uint8_t> data) {
  auto out = std::make_unique<StagedFile>(Target(relative));
  if (std::error_code ec = engine::posix::WriteFd(out->fd(), data)) throw BuildError(out->target(), "cannot be written: " + ec.message());
  out->Finish();
  Stage(std::move(out));
}

void OutputFolder::Write(const std::string& relative, std::string_view text) {
  Write(relative, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

FileDigest OutputFolder::WriteStreamed(const std::string& relative,
                                       const std::function<void(const std::function<void(std::string_view)>&)>& produce) {
  auto out = std::make_unique<StagedFile>(Target(relative));
  produce([&out](std::string_view piece) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
    if (std::error_code ec = engine::posix::WriteFd(out->fd(), bytes)) {
      throw BuildError(out->target(), "cannot be written: " + ec.message());
    }
  });
  FileDigest digest;
  try {
    // The digest is read back from the finished text in the file, so it can only be taken after
    // produce has returned and before the file is staged.
    digest = DigestFile(out->fd());
  } catch (const std::runtime_error& e) {
    throw BuildError(out->target(), e.what());
  }
  out->Finish();
  Stage(std::move(out));
  return digest;
}

void OutputFolder::CopyFile(const std::filesystem::path& from, const std::string& relative) {
  // The source is opened before Target() runs, so one that cannot be opened makes no folder in the
  // output.
  engine::posix::Fd in = OpenSourceFile(from);
  auto out = std::make_unique<StagedFile>(Target(relative));
  std::vector<std::uint8_t> chunk(1 << 16);
  for (;;) {
    std::error_code ec;
    const std::size_t n = engine::posix::ReadFd(in.get(), chunk.data(), chunk.size(), ec);
    if (ec) throw BuildError(from.string(), "cannot be read: " + ec.message());
    if (n == 0) break;
    if ((ec = engine::posix::WriteFd(out->fd(), std::span<const std::uint8_t>(chunk.data(), n)))) {
      throw BuildError(out->target(), "cannot be written: " + ec.message());
    }
  }
  out->Finish();
  Stage(std::move(out));
}

void OutputFolder::FlushFileSystems() const {
  // Folders are told apart by device number: when the root, "aa" and "Resources" share one disk,
  // the first is synced and the others find its number already in the set.
  std::set<dev_t> flushed;
  for (const std::filesystem::path& folder : ready_) {
    std::error_code ec;
    engine::posix::Fd fd = engine::posix::Open(folder, O_RDONLY | O_DIRECTORY, ec);
    struct stat st {};
    if (!ec && ::fstat(fd.get(), &st) != 0) ec = engine::posix::LastError();
    if (!ec && flushed.insert(st.st_dev).second && ::syncfs(fd.get()) != 0) ec = engine::posix::LastError();
    if (ec) throw BuildError(folder.string(), "cannot be flushed to disk: " + ec.message());
  }
}

void OutputFolder::Commit() {
  // The content must reach the disk before any rename; otherwise a crash could leave a target's
  // name on a file whose data was never written.
  FlushFileSystems();
  for (const auto& file : staged_) file->Publish();
  staged_.clear();
  for (const std::filesystem::path& folder : ready_) engine::posix::SyncFolder(folder);
}

}  // namespace contentc
