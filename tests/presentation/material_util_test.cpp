// MaterialUtil: each setter leaves only its own override on the renderer's first material slot.
#include <gtest/gtest.h>

#include "engine/content/texture.h"
#include "engine/render/renderer.h"
#include "presentation/material_util.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

using Common::Utils::MaterialUtil;

namespace {

// Sets a colour and a texture override through MaterialUtil, in both orders, and reads the
// renderer's property block back. In either order the later call must leave its own property and
// remove the earlier one. One test works from C++, the other from Lua, where it also checks the
// error for a nil renderer.
class MaterialUtilTest : public testsupport::EngineTest {
 protected:
  // Runs once the engine fixture is built, so the object can be created here; the Lua test finds
  // it by the name Quad.
  engine::MeshRenderer* renderer_ = engine::GameObject::Create("Quad")->AddComponent<engine::MeshRenderer>();
};

TEST_F(MaterialUtilTest, ATextureSetAfterAColourLeavesOnlyTheTexture) {
  auto picture = std::make_shared<engine::Texture>(1, 1);
  MaterialUtil::SetRendererPropertyColor(renderer_, "_Color", {1, 0, 0, 1});
  // Proves the colour was there, so that its absence below is the texture call's doing.
  EXPECT_EQ((engine::Color{1, 0, 0, 1}), MaterialUtil::GetRendererPropertyBlock(renderer_).GetColor("_Color"));
  MaterialUtil::SetRendererPropertyTexture(renderer_, "_MainTex", picture);
  engine::MaterialPropertyBlock block = MaterialUtil::GetRendererPropertyBlock(renderer_);
  EXPECT_FALSE(block.HasProperty("_Color"));
  EXPECT_EQ(picture, block.GetTexture("_MainTex"));
  // The full list of names rules out any other leftover.
  EXPECT_EQ((std::vector<std::string>{"_MainTex"}), block.PropertyNames());
}

TEST_F(MaterialUtilTest, ScriptsSetOverridesAndNeedARenderer) {
  luaapitest::HostApiLua lua;
  lua.Run(R"(
    M = Common.Utils.MaterialUtil
    r = engine.GameObject.Find("Quad"):GetComponent("MeshRenderer")
    M.SetRendererPropertyTexture(r, "_MainTex", engine.Texture2D.new(1, 1))
    M.SetRendererPropertyColor(r, "_Color", engine.Color(0, 1, 0, 1))
    block = M.GetRendererPropertyBlock(r)
  )");
  // The reverse order: the texture set first is gone once the colour is set.
  EXPECT_EQ("false 1.0", lua.Str("tostring(block:HasProperty('_MainTex')) .. ' ' .. block:GetColor('_Color').g"));
  EXPECT_NE(std::string::npos, lua.ErrorOf("M.SetRendererPropertyColor(nil, '_Color', engine.Color())")
                                   .find("renderer is required"));
}

}  // namespace
