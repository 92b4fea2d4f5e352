// The process's time zone, fixed once at start.
#pragma once

namespace engine {

// With TZ unset, glibc's mktime re-reads /etc/localtime on every call, and libzip calls mktime for
// every entry's DOS time when it opens an archive: half the cost of opening a bundle. This names the
// zone the process sees anyway (":/etc/localtime" when that file exists, else "UTC", glibc's own
// fallback), so the file is read once. A TZ already set is left alone.
// It calls setenv, which is not thread-safe: call it first thing in main, before any thread starts.
void FixTimeZone();

}  // namespace engine
