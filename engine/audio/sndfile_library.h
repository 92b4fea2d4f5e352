// libsndfile, opened when a sound is first decoded or written rather than when the process starts:
// it brings seven codec libraries with it, which a client that plays no sound (and every start before
// the first sound) would otherwise map and relocate.
#pragma once

#include <sndfile.h>

#include <string>

namespace engine::sndfile {

// The calls the engine makes, with libsndfile's own signatures.
struct Api {
  decltype(&::sf_open) open;
  decltype(&::sf_open_virtual) open_virtual;
  decltype(&::sf_close) close;
  decltype(&::sf_readf_float) readf_float;
  decltype(&::sf_writef_float) writef_float;
  decltype(&::sf_command) command;
  decltype(&::sf_strerror) strerror;
  decltype(&::sf_error) error;
};

// The library, opened once; null with the reason in *why when it cannot be opened.
const Api* Library(std::string* why);

}  // namespace engine::sndfile
