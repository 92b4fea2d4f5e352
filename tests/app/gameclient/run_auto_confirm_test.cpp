// gameclient run --auto-confirm: each pop-up object is pressed once, the frame after it shows.
#include <gtest/gtest.h>

#include "tests/app/gameclient/run_probe.h"

TEST(RunAutoConfirm, PressesEachPopUpOnceTheFrameAfterItShowsAndLogsIt) {
  runprobe::ProbePackage package(/*pop_ups=*/true);
  gameclient::RunOptions options;
  options.frames = 10;
  options.auto_confirm = true;
  runprobe::ProbeRun run = runprobe::Run(package, options);
  EXPECT_EQ(run.exit_code, 0);
  // Both shown in frame 1 (Start); pressed in frame 2, in scene order; the sticky one never again.
  EXPECT_EQ(run.Matching("auto-confirm"),
            (std::vector<std::string>{"log\tauto-confirm: pressed BtnConfirm of HintView \"Update\": 2 MB to download",
                                      "log\tauto-confirm: pressed BtnConfirm of HintView \"Sticky\": stays"}));
  EXPECT_EQ(run.Matching("probe: confirmed"), (std::vector<std::string>{"log\tprobe: confirmed at frame 2"}));
  EXPECT_EQ(run.Matching("probe: sticky"), (std::vector<std::string>{"log\tprobe: sticky pressed at frame 2"}));
}

TEST(RunAutoConfirm, WithoutTheOptionPopUpsStay) {
  runprobe::ProbePackage package(/*pop_ups=*/true);
  gameclient::RunOptions options;
  options.frames = 5;
  runprobe::ProbeRun run = runprobe::Run(package, options);
  EXPECT_TRUE(run.Matching("auto-confirm").empty());
  EXPECT_TRUE(run.Matching("probe: confirmed").empty());
}
