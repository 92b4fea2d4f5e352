// Confined, crash-safe writes into a build's output folders.
#include "app/contentc/output_folder.h"

#include <system_error>

#include "app/contentc/build_error.h"
#include "app/contentc/path_rules.h"
#include "app/contentc/source_tree.h"
#include "storage/file_io.h"

namespace contentc {

OutputFolder::OutputFolder(std::filesystem::path root) : root_(std::move(root)) {
  std::error_code ec;
  std::filesystem::create_directories(root_, ec);
  if (ec || !std::filesystem::is_directory(root_, ec)) {
    throw BuildError(root_.string(), "the output folder cannot be made: " + (ec ? ec.message() : std::string("not a folder")));
  }
  canonical_root_ = std::filesystem::canonical(root_, ec);
  if (ec) throw BuildError(root_.string(), "the output folder cannot be resolved: " + ec.message());
}

std::filesystem::path OutputFolder::Target(const std::string& relative) const {
  std::filesystem::path rel(relative);
  bool escapes = relative.empty() || rel.is_absolute();
  for (const auto& part : rel) escapes = escapes || part == "..";
  if (escapes) throw BuildError((root_ / rel).string(), "refused: the path would leave the output folder");
  std::filesystem::path target = root_ / rel;
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) throw BuildError(target.string(), "its folder cannot be made: " + ec.message());
  std::filesystem::path parent = std::filesystem::canonical(target.parent_path(), ec);
  if (ec || !Within(parent, canonical_root_)) {
    throw BuildError(target.string(), "refused: a linked folder leads outside the output folder");
  }
  return target;
}

void OutputFolder::Write(const std::string& relative, std::span<const std::uint8_t> data) const {
  std::filesystem::path target = Target(relative);
  if (std::error_code ec = Common::Utils::FileIo::ReplaceAtomically(target, data)) {
    throw BuildError(target.string(), "cannot be written: " + ec.message());
  }
}

void OutputFolder::Write(const std::string& relative, std::string_view text) const {
  Write(relative, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void OutputFolder::CopyFile(const std::filesystem::path& from, const std::string& relative) const {
  Write(relative, ReadSourceBytes(from));
}

}  // namespace contentc
