// A small package for in-process runs of gameclient run: a first scene with probe components that
// log what reaches them, and a helper that runs it and returns the log.
#pragma once

#include <string>
#include <vector>

#include "app/gameclient/client_runner.h"
#include "tests/support/temp_dir.h"

namespace runprobe {

// The package, written into a temporary folder. Its first scene "Scenes/Probe":
//   Receiver   Tests.InputProbe: logs "probe: click at frame N" (Panel/Btn), "probe: toggle
//              True|False at frame N" (Panel/Toggle), "probe: message <text> at frame N" (message
//              "OnMessage"), asks to quit with code 7 on message "Quit", and at application quit
//              logs "probe: application quit after frame N"; on Start logs "probe: random <value>"
//              (the engine's first random number), and every frame "probe: input W down|up at frame
//              N" and "probe: input touch <finger> <phase> at frame N" for each touch not Stationary
//   Panel      Btn (Button), Toggle (Toggle), Hidden (inactive, Button), Locked (Button, not
//              interactable), Plain (no widget)
//   PopUps     Tests.PopUpProbe, only with pop_ups: on Start shows the launcher pop-up (title
//              "Update", content "2 MB to download", logs "probe: confirmed at frame N") and makes
//              a "HintView" object of its own that stays after its button is pressed ("Sticky",
//              "stays"; logs "probe: sticky pressed at frame N")
class ProbePackage {
 public:
  explicit ProbePackage(bool pop_ups = false);
  const std::string& path() const { return path_; }
  // A file in the package's folder for the test's own use (input scripts, logs).
  std::string File(const std::string& name, const std::string& text = {}) const;

 private:
  testsupport::TempDir dir_;
  std::string path_;
};

struct ProbeRun {
  int exit_code = -1;
  std::vector<std::string> lines;  // the log file, "KIND<TAB>message" per line
  bool Has(const std::string& line) const;
  // Lines containing text.
  std::vector<std::string> Matching(const std::string& text) const;
};

// Runs options (package, quiet and the log file filled in) in this process.
ProbeRun Run(const ProbePackage& package, gameclient::RunOptions options);

}  // namespace runprobe
