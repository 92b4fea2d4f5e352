// The render classes as scripts use them: materials and their copies, renderers' shared and own
// materials and property blocks, camera drawing settings, and the errors of bad arguments.
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

// Sets up one object that both sides can reach: C++ checks use renderer_, scripts use the globals
// quad, r and cam. The globals last from one Run or Str call to the next within a test.
class RenderScriptTest : public testsupport::EngineTest {
 protected:
  RenderScriptTest() {
    engine::GameObject* quad = engine::GameObject::Create("Quad");
    renderer_ = quad->AddComponent<engine::MeshRenderer>();
    quad->AddComponent<engine::Camera>();
    // The script finds the object by name and fetches its components, so all of them must exist
    // before it runs.
    lua_.Run(R"(
      quad = engine.GameObject.Find("Quad")
      r = quad:GetComponent("MeshRenderer")
      cam = quad:GetComponent("Camera")
    )");
  }
  // Owned by the Quad object, not by the fixture.
  engine::MeshRenderer* renderer_;
  luaapitest::HostApiLua lua_;
};

TEST_F(RenderScriptTest, MaterialsCopyAndRenderersKeepTheirOwn) {
  auto shared = std::make_shared<engine::Material>("Lit");
  renderer_->SetSharedMaterials({shared});
  // Reading r.material gives the renderer its own copy, so "_Speed" is written there and not to
  // base. The last line then replaces the renderer's list, while the script's own variable keeps
  // the copy usable.
  lua_.Run(R"(
    base = r.sharedMaterial
    copy = engine.Material.new(base)
    copy:SetColor("_Color", engine.Color(1, 0, 0, 1))
    copy:EnableKeyword("HOT")
    copy:SetInt("_Steps", 4)
    own = r.material
    own:SetFloat("_Speed", 2)
    r.sharedMaterials = {copy, base}
  )");
  EXPECT_FALSE(shared->HasProperty("_Speed"));
  EXPECT_EQ("true", lua_.Str("copy:IsKeywordEnabled('HOT') and not base:IsKeywordEnabled('HOT')"));
  EXPECT_EQ("4", lua_.Str("copy:GetInt('_Steps')"));
  EXPECT_EQ("Lit", lua_.Str("own.shader"));
  ASSERT_EQ(2u, renderer_->sharedMaterials().size());
  // The same pointer comes back after passing through Lua: scripts handle the shared material
  // itself, not a duplicate.
  EXPECT_EQ(shared, renderer_->sharedMaterials()[1]);
  EXPECT_EQ("2", lua_.Str("#r.materials"));
}

TEST_F(RenderScriptTest, PropertyBlocksAndCameraSettingsRoundTrip) {
  lua_.Run(R"(
    block = engine.MaterialPropertyBlock.new()
    block:SetTexture("_MainTex", engine.Texture2D.new(4, 4))
    block:SetFloat("_Fade", 0.5)
    r:SetPropertyBlock(block, 1)
    read = engine.MaterialPropertyBlock.new()
    r:GetPropertyBlock(read, 1)
    r.renderingLayerMask = 6
    cam.renderType = engine.CameraRenderType.Overlay
    cam.cullingMask = 32
    cam.backgroundColor = engine.Color(0, 0, 0, 1)
    cam.targetTexture = engine.Texture2D.new(8, 8, engine.TextureFormat.RGB24)
  )");
  // 0.5 has an exact binary form, so it survives the trip through a float and prints without stray
  // digits.
  EXPECT_EQ("4 0.5", lua_.Str("read:GetTexture('_MainTex').width .. ' ' .. read:GetFloat('_Fade')"));
  EXPECT_EQ(6u, renderer_->renderingLayerMask());
  auto* camera = engine::GameObject::Find("Quad")->GetComponent<engine::Camera>();
  EXPECT_EQ(engine::CameraRenderType::Overlay, camera->renderType());
  EXPECT_EQ(32, camera->cullingMask());
  // Stops the test here if no texture was set, since the next line dereferences it.
  ASSERT_TRUE(camera->targetTexture());
  EXPECT_EQ(engine::TextureFormat::RGB24, camera->targetTexture()->format());
}

TEST_F(RenderScriptTest, BadArgumentsAreScriptErrors) {
  // Pairs of a script to run and the text its error must contain. They cover values outside an
  // enumeration, a size beyond the limit, and nil where an object is needed.
  const char* cases[][2] = {
      {"engine.Texture2D.new(2, 2, 9)", "unknown texture format 9"},
      {"engine.Texture2D.new(100000, 100000)", "texture too large: 100000x100000"},
      {"engine.Material.new(nil)", "no material to copy"},
      {"engine.Sprite.Create(nil, engine.Rect(0, 0, 1, 1))", "no texture"},
      {"r:GetPropertyBlock(nil)", "no block to fill"},
      {"cam.renderType = 4", "unknown render type 4"},
  };
  for (const auto& c : cases) {
    std::string error = lua_.ErrorOf(c[0]);
    // Looks for the text anywhere in the message, so whatever Lua puts before it, such as the
    // script position, does not matter.
    EXPECT_NE(std::string::npos, error.find(c[1])) << c[0] << ": " << error;
  }
}

}  // namespace
