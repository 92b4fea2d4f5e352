// EngineHelper.CaptureCamera and ScreenShot from Lua: a camera's picture as a texture or a sprite.
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

// Photographs a scene that holds nothing but a camera with an opaque green background, so a green
// pixel proves that the camera's picture arrived. The constructor sets the screen to 30 × 20 and
// leaves the globals H and eye in lua_, which the test chunks use.
class EngineHelperCaptureTest : public testsupport::EngineTest {
 protected:
  EngineHelperCaptureTest() {
    engine_->screen().SetSize(30, 20);
    auto* camera = engine::GameObject::Create("Eye")->AddComponent<engine::Camera>();
    camera->SetBackgroundColor({0, 1, 0, 1});
    lua_.Run(R"(
      H = Common.Utils.EngineHelper
      eye = engine.GameObject.Find("Eye"):GetComponent("Camera")
    )");
  }
  luaapitest::HostApiLua lua_;
};

TEST_F(EngineHelperCaptureTest, CaptureCameraGivesAnRgbTextureOfTheRect) {
  lua_.Run("shot = H.CaptureCamera(eye, engine.Rect(2, 3, 10.5, 4))");
  // The width of 10.5 gives 10 whole pixels, so (9, 3) below is the far corner.
  EXPECT_EQ("10 4", lua_.Str("shot.width .. ' ' .. shot.height"));
  EXPECT_EQ("true", lua_.Str("shot.format == engine.TextureFormat.RGB24"));
  EXPECT_EQ("0.0 1.0 1.0", lua_.Str("shot:GetPixel(0, 0).r .. ' ' .. shot:GetPixel(0, 0).g .. ' ' .. shot:GetPixel(9, 3).a"));
}

TEST_F(EngineHelperCaptureTest, ScreenShotIsACentredSpriteOfTheWholeScreen) {
  lua_.Run("sprite = H.ScreenShot(eye)");
  // The pivot is a fraction of the sprite's size: 0.5 0.5 is its centre, not a pixel position.
  EXPECT_EQ("30.0 20.0 0.5 0.5",
            lua_.Str("sprite.rect.width .. ' ' .. sprite.rect.height .. ' ' .. sprite.pivot.x .. ' ' .. sprite.pivot.y"));
  EXPECT_EQ("1.0", lua_.Str("sprite.texture:GetPixel(29, 19).g"));
}

TEST_F(EngineHelperCaptureTest, ANilCameraIsAScriptError) {
  // The helper raises an error that names the called function, rather than returning nil.
  EXPECT_NE(lua_.ErrorOf("H.CaptureCamera(nil, engine.Rect(0, 0, 1, 1))").find("CaptureCamera: camera is nil or destroyed"),
            std::string::npos);
  EXPECT_NE(lua_.ErrorOf("H.ScreenShot(nil)").find("ScreenShot: camera is nil or destroyed"), std::string::npos);
}

}  // namespace
