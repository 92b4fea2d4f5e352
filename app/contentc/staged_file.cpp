// Temporary output files and their rename into place.
#include "app/contentc/staged_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "app/contentc/build_error.h"
#include "engine/core/temp_files.h"

namespace contentc {

// Writes go to the temporary file, then Finish closes it and Publish renames it over the target.
StagedFile::StagedFile(std::filesystem::path target) : target_(target.string()), temp_(engine::TempPathBeside(target).string()) {
  std::error_code ec;
  // O_EXCL makes the open fail if the name already exists, so no existing file is overwritten.
  fd_.emplace(engine::posix::Open(temp_, O_RDWR | O_CREAT | O_EXCL, ec));
  if (ec) Fail(ec);
}

StagedFile::~StagedFile() {
  if (!published_) ::unlink(temp_.c_str());
}

void StagedFile::Fail(const std::error_code& ec) const { throw BuildError(target_, "cannot be written: " + ec.message()); }

void StagedFile::Finish() {
  if (std::error_code ec = fd_->Close()) Fail(ec);
}

void StagedFile::Publish() {
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) Fail(engine::posix::LastError());
  // Set only after the rename succeeds; otherwise the destructor still removes the temporary file.
  published_ = true;
}

}  // namespace contentc
