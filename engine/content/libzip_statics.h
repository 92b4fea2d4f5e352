// libzip's first archive open, made once before archives are opened on several threads.
#pragma once

namespace engine {

// libzip (1.7) fills two static masks of what a source must support at its first open, without a
// lock: a thread that finds the first filled and the second not yet takes a writable source for
// read-only (an archive to be written then fails with "Read-only archive"). Opening one archive
// here, once per process and before any concurrent open, fills them for every thread. Cheap after
// the first call; call it before opening an archive on any thread.
void FillLibzipStatics();

}  // namespace engine
