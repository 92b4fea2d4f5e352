// Canvases by render mode: overlays over everything, world-space canvases through a perspective
// camera and its culling mask, screen-space camera canvases inside their camera's view and planes.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "tests/engine/render/capture_reference.h"
#include "tests/engine/render/capture_scene.h"
#include "tests/support/lua_api_fixture.h"

namespace rendertest {
namespace {

using engine::Color32;

class CaptureCanvasModes : public CaptureScene {
 protected:
  CaptureCanvasModes() {
    camera_->SetOrthographic(false);
    camera_->SetFieldOfView(60);
  }
};

constexpr int kHiddenLayer = 9;

// A 200 × 100 unit panel, scaled to 2 × 1 world units, turned 35 degrees about y, with a sliced-free
// image, a child clipped by a rect mask and a text.
constexpr const char* kWorldPanel = R"({ "name": "WorldPanel", "rect": true,
  "transform": {"position": [0.3, -0.1, 4], "euler": [0, 35, 0], "scale": [0.01, 0.01, 0.01], "sizeDelta": [200, 100]},
  "components": [ {"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "Image", "color": [0.9, 0.9, 0.2, 1]},
                  {"type": "RectMask2D"} ],
  "children": [
    { "name": "Corner", "transform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [80, 60]},
      "components": [ {"type": "Image", "color": [0.2, 0.6, 1, 1]} ] },
    { "name": "Label", "transform": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
      "components": [ {"type": "Text", "fontSize": 30, "text": "World", "color": [0.1, 0.1, 0.1, 1]} ] } ] })";

TEST_F(CaptureCanvasModes, OverlayOverAWorldCanvasSeenInPerspective) {
  AddQuad("Behind", {-0.8f, 0.4f, 8}, {0.9f, 0.2f, 0.2f, 1});
  AddInterface(kWorldPanel);
  // On a layer the camera does not draw.
  engine::GameObject* hidden = AddInterface(R"({ "name": "Hidden", "rect": true,
    "transform": {"position": [-0.5, 0, 3], "sizeDelta": [1, 1]},
    "components": [ {"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "Image", "color": [1, 0, 1, 1]} ] })");
  hidden->SetLayer(kHiddenLayer);
  camera_->SetCullingMask(~(1 << kHiddenLayer));
  AddInterface(R"({ "name": "Hud", "rect": true, "components": [ {"type": "Canvas"} ], "children": [
    { "name": "Badge", "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [14, -10], "sizeDelta": [20, 12]},
      "components": [ {"type": "Image", "color": [0.2, 0.9, 0.4, 1]} ] } ] })");
  EXPECT_TRUE(MatchesReference(Render(), "canvas_world_space"));
}

// A full-screen screen-space camera canvas of a camera that draws the left half of the screen: it
// covers that half, under the overlay canvas; one whose plane lies beyond the far plane is not drawn.
TEST_F(CaptureCanvasModes, ScreenSpaceCameraCanvasCoversItsCameraOnly) {
  camera_->SetRect({0, 0, 0.5f, 1});
  camera_->gameObject()->SetName("LeftCamera");
  AddInterface(R"({ "name": "CameraUi", "rect": true,
    "components": [ {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "LeftCamera", "planeDistance": 5} ],
    "children": [ { "name": "Fill", "transform": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
                    "components": [ {"type": "Image", "color": [1, 0.5, 0, 1]} ] } ] })");
  AddInterface(R"({ "name": "TooFar", "rect": true,
    "components": [ {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "LeftCamera", "planeDistance": 5000} ],
    "children": [ { "name": "Fill", "components": [ {"type": "Image", "color": [1, 0, 1, 1]} ] } ] })");
  AddInterface(R"({ "name": "Hud", "rect": true, "components": [ {"type": "Canvas"} ], "children": [
    { "name": "Bar", "transform": {"sizeDelta": [80, 10]}, "components": [ {"type": "Image", "color": [0.2, 0.9, 0.4, 1]} ] } ] })");
  const engine::RgbaImage image = Render();
  EXPECT_EQ((Color32{255, 128, 0, 255}), PixelAt(image, 10, 10));          // the camera canvas's lower half
  EXPECT_EQ((Color32{51, 51, 102, 255}), PixelAt(image, 10, 50));          // the camera's background above it
  EXPECT_EQ((Color32{0, 0, 0, 255}), PixelAt(image, 70, 10));              // the screen's other half: nothing
  EXPECT_EQ((Color32{51, 230, 102, 255}), PixelAt(image, 20, kHeight / 2));  // the overlay over the camera canvas
}

TEST_F(CaptureCanvasModes, ScriptsSetTheRenderModeAndCamera) {
  AddInterface(R"({ "name": "Ui", "rect": true, "components": [ {"type": "Canvas"} ], "children": [
    { "name": "Fill", "components": [ {"type": "Image", "color": [1, 0.5, 0, 1]} ] } ] })");
  camera_->SetRect({0, 0, 0.5f, 1});
  luaapitest::HostApiLua lua;
  lua.Run(R"(
    local canvas = engine.GameObject.Find("Ui"):GetComponent("Canvas")
    canvas.renderMode = engine.RenderMode.ScreenSpaceCamera
    canvas.worldCamera = engine.GameObject.Find("Main"):GetComponent("Camera")
    canvas.planeDistance = 3
  )");
  const engine::RgbaImage image = Render();
  EXPECT_EQ((Color32{255, 128, 0, 255}), PixelAt(image, 10, 10));
  EXPECT_EQ((Color32{0, 0, 0, 255}), PixelAt(image, 70, 10));
  EXPECT_EQ("3.0", lua.Str("engine.GameObject.Find('Ui'):GetComponent('Canvas').planeDistance"));
  EXPECT_NE("", lua.ErrorOf("engine.GameObject.Find('Ui'):GetComponent('Canvas').renderMode = 3"));
}

}  // namespace
}  // namespace rendertest
