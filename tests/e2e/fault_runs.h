// Runs that meet a fault, and the checks that follow them: the run is stopped once its log shows
// where the test wants it (the game entered, or a retry waiting), its data folder is checked on disk,
// and the next start, with the fault gone, must play.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {

// How long a run that meets a lasting fault may take to get where the test stops it; its frame
// budget is no bound (frames spin while requests wait, so only real time bounds a stall).
inline constexpr std::chrono::seconds kFaultRunLimit{30};
inline constexpr int kUnboundedFrames = 2000000000;
// Short limits keep stalled servers fast to fail; the runs are stopped by the test, not by giving up.
inline const std::vector<std::string> kLimits = {"--stall-timeout", "1", "--connect-timeout", "2", "--update-retries", "1000"};

class FaultRunTest : public E2ETest {
 protected:
  // A run that meets the fault, stopped once its log shows `until` (the game entered, or the second
  // failure's retry waiting, which proves the first retry ran): no crash on the way, nothing
  // unverified played, no damaged file left.
  ClientRun RunAgainstTheFault(const std::string& until);
  // The log line of the second failure's retry of `step`.
  static std::string SecondRetry(const std::string& step) { return "Retrying " + step + " in 2 s"; }
  // The next start (the fault gone) plays, and leaves every file whole.
  void ExpectTheNextGoodStartPlays();
  // Every file in the data folder is whole: a catalog is the one its server hash names, each bundle
  // has a CRC its catalog names, and (unless allowed) no partial temporary file is left.
  void ExpectNoDamagedFile(bool temporariesAllowed = false);
};

}  // namespace e2e
