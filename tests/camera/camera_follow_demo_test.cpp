// The demo's camera world under `gameclient run`: the drag of examples/inputs/demo-pan.json pans the
// view (CameraMove moves the marker, CameraFollow keeps the camera at its offset from it), and without
// input the camera stays where the world put it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "engine/math/vector.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using engine::Vector3;

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(PROJECT_SOURCE_DIR_PATH) / "examples";

struct Placement {
  Vector3 cameraAtShow;
  Vector3 cameraAtEnd;
  Vector3 markerAtEnd;
};

std::optional<Vector3> VectorAfter(const std::string& log, const std::string& prefix) {
  const std::regex pattern(prefix + R"(\((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\))");
  std::smatch match;
  if (!std::regex_search(log, match, pattern)) return std::nullopt;
  return Vector3{std::stof(match[1]), std::stof(match[2]), std::stof(match[3])};
}

// Runs the demo offline, with the input file when one is named, and reads where the camera and the
// marker stood from the demo's log lines.
std::optional<Placement> RunDemo(const std::string& inputFile) {
  testsupport::TempDir dir;
  std::string command = testsupport::GameclientCommand() + " run '" + (kExamples / "demo").string() +
                        "' --offline --frames 300 --quiet --data '" + dir.File("data").string() + "' --log '" +
                        dir.File("client.log").string() + "'";
  if (!inputFile.empty()) command += " --input '" + (kExamples / inputFile).string() + "'";
  const auto result = testsupport::RunCommand(command);
  EXPECT_EQ(0, result.exit_code) << result.err;
  std::ifstream in(dir.File("client.log"));
  std::ostringstream text;
  text << in.rdbuf();
  const std::string log = text.str();
  const auto show = VectorAfter(log, "demo: world shown, camera at ");
  const auto camera = VectorAfter(log, "demo: camera at ");
  const auto marker = VectorAfter(log, R"(, marker at )");
  EXPECT_TRUE(show && camera && marker) << log;
  if (!show || !camera || !marker) return std::nullopt;
  return Placement{*show, *camera, *marker};
}

TEST(CameraFollowDemo, TheDragPansTheCameraWithTheMarker) {
  const auto still = RunDemo("");
  const auto panned = RunDemo("inputs/demo-pan.json");
  ASSERT_TRUE(still && panned);
  EXPECT_EQ(still->cameraAtShow, still->cameraAtEnd);
  // The drag runs along the screen's x: the view pans along the world's x only.
  const Vector3 moved = panned->cameraAtEnd - panned->cameraAtShow;
  EXPECT_GT(std::abs(moved.x), 1) << moved.x;
  EXPECT_NEAR(0, moved.y, 0.01);
  EXPECT_NEAR(0, moved.z, 0.01);
  // The camera kept its offset from the marker.
  const Vector3 offsetStill = still->cameraAtEnd - still->markerAtEnd;
  const Vector3 offsetPanned = panned->cameraAtEnd - panned->markerAtEnd;
  EXPECT_NEAR(offsetStill.x, offsetPanned.x, 0.02);
  EXPECT_NEAR(offsetStill.y, offsetPanned.y, 0.02);
  EXPECT_NEAR(offsetStill.z, offsetPanned.z, 0.02);
}

}  // namespace
