// RectMask3D's quad over its rectangle and its material values; RectMaskItem3D's stencil values on
// the content under it; both as scripts see them.
#include <gtest/gtest.h>

#include "engine/content/material.h"
#include "engine/content/texture.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/renderer.h"
#include "engine/ui/white_texture.h"
#include "engine/ui/widgets.h"
#include "presentation/rect_mask_3d.h"
#include "presentation/rect_mask_item_3d.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

using Common::Utils::MaskType;
using Common::Utils::RectMask3D;
using Common::Utils::RectMaskItem3D;

class RectMask3DTest : public testsupport::EngineTest {
 protected:
  // A 200 × 100 mask at (30, 40) with the given pivot, started.
  RectMask3D* MakeMask(engine::Vector2 pivot, bool with_own_quad = false) {
    engine::GameObject* object = engine::GameObject::Create("Scroll", /*rect=*/true);
    auto* rect = static_cast<engine::RectTransform*>(object->transform());
    rect->SetSizeDelta({200, 100});
    rect->SetPivot(pivot);
    rect->SetLocalPosition({30, 40, 0});
    // The ready-made quad has to be a child before the mask component is added and started, or the
    // mask would not find it and would make its own.
    if (with_own_quad) {
      engine::GameObject* quad = engine::GameObject::Create(RectMask3D::kQuadName);
      quad->AddComponent<engine::MeshRenderer>();
      quad->transform()->SetParent(rect, false);
    }
    auto* mask = object->AddComponent<RectMask3D>();
    // Assigned before the step in which the mask starts, because the quad's material is made from
    // this one.
    mask->m_Material = std::make_shared<engine::Material>("UI/StencilWrite");
    Step();
    return mask;
  }
  // Gives the material the quad really draws with, which is a different object from the mask's
  // m_Material; tests have to pick the right one of the two for each check.
  static std::shared_ptr<engine::Material> QuadMaterial(RectMask3D& mask) {
    return mask.m_Mask3D->GetComponent<engine::Renderer>()->material();
  }
};

TEST_F(RectMask3DTest, TheQuadCoversTheRectangleWhateverThePivot) {
  struct Case {
    engine::Vector2 pivot;
    engine::Vector3 position;
  };
  // The position is (0.5 - pivot) × size, the way from the pivot to the rectangle's centre. For
  // pivot (1, 0.25) and size 200 × 100 that is (-0.5 × 200, 0.25 × 100) = (-100, 25).
  const Case cases[] = {{{0, 0}, {100, 50, 0}}, {{0.5f, 0.5f}, {0, 0, 0}}, {{1, 0.25f}, {-100, 25, 0}}};
  for (const Case& c : cases) {
    // Masks from earlier cases stay in the scene under the same name, so every check goes through
    // the returned pointer and not through a lookup by name.
    RectMask3D* mask = MakeMask(c.pivot);
    ASSERT_TRUE(mask->m_Mask3D);
    engine::Transform* quad = mask->m_Mask3D->transform();
    EXPECT_EQ(mask->transform(), quad->parent());
    EXPECT_EQ(c.position, quad->localPosition()) << c.pivot.x << "," << c.pivot.y;
    // The size is applied as scale, so the rectangle's width and height become the quad's x and y
    // scale.
    EXPECT_EQ((engine::Vector3{200, 100, 0}), quad->localScale());
  }
}

TEST_F(RectMask3DTest, TheQuadIsMadeOnTheInterfaceLayerWithTheStencilMaterialAndValues) {
  RectMask3D* mask = MakeMask({0, 0});
  engine::GameObject& quad = *mask->m_Mask3D;
  EXPECT_EQ("Mask3D", quad.name());
  EXPECT_EQ(engine_->layers().NameToLayer("UI"), quad.layer());
  auto material = QuadMaterial(*mask);
  EXPECT_EQ("UI/StencilWrite", material->shader());
  EXPECT_NE(mask->m_Material, material);  // the quad's own copy
  EXPECT_EQ(1, material->GetInt("_ID"));
  EXPECT_EQ(0, material->GetInt("_TextureMask"));
  // With no mask texture set, the white texture fills the slot, so the material is not left
  // without one.
  EXPECT_EQ(engine::WhiteTexture(), material->GetTextureObject("_Mask"));
  EXPECT_FALSE(mask->m_Material->IsKeywordEnabled("_TextureMask"));
  // With pivot (0, 0) and no parent, corner 0 is the object's own position (30, 40); corner 2 is
  // the opposite one, (30 + 200, 40 + 100) = (230, 140).
  EXPECT_EQ((engine::Vector3{30, 40, 0}), mask->viewWorldConers[0]);
  EXPECT_EQ((engine::Vector3{230, 140, 0}), mask->viewWorldConers[2]);
}

TEST_F(RectMask3DTest, ChangedSettingsRefreshAndUnchangedOnesDoNot) {
  RectMask3D* mask = MakeMask({0, 0});
  auto material = QuadMaterial(*mask);
  // 99 is a marker written behind the mask's back: a refresh would overwrite it with the mask's
  // id, so its survival shows that setting an equal value does no work.
  material->SetInt("_ID", 99);
  mask->SetId(1);  // its value already
  EXPECT_EQ(99, material->GetInt("_ID"));
  mask->SetId(4);
  EXPECT_EQ(4, material->GetInt("_ID"));

  auto texture = std::make_shared<engine::Texture>(2, 2);
  // The texture is a plain field and is set first; the refresh set off by SetEnableTexture is what
  // carries it to the quad's material.
  mask->m_MaskTexture = texture;
  mask->SetEnableTexture(true);
  // The keyword is switched on the mask's own m_Material, while the value and the texture are read
  // from the quad's copy.
  EXPECT_TRUE(mask->m_Material->IsKeywordEnabled("_TextureMask"));
  EXPECT_EQ(1, material->GetInt("_TextureMask"));
  EXPECT_EQ(texture, material->GetTextureObject("_Mask"));
}

TEST_F(RectMask3DTest, AQuadNamedMask3DInTheContentIsAdoptedInsteadOfANewOne) {
  RectMask3D* mask = MakeMask({0, 0}, /*with_own_quad=*/true);
  EXPECT_EQ(1, mask->transform()->childCount());
  EXPECT_EQ(mask->transform()->GetChild(0)->gameObject(), mask->m_Mask3D.get());
  // An adopted quad is laid out like a new one: the fixture never positions it, so (100, 50) for
  // pivot (0, 0) comes from the mask.
  EXPECT_EQ((engine::Vector3{100, 50, 0}), mask->m_Mask3D->transform()->localPosition());
}

class RectMaskItem3DTest : public testsupport::EngineTest {
 protected:
  // A model with an image and a renderer, and an inactive child with one more and one without material.
  RectMaskItem3DTest() {
    // The objects are complete before any test adds the item, because the item writes its values
    // to the materials it finds when it is created.
    model_ = engine::GameObject::Create("Model", /*rect=*/true);
    model_->AddComponent<engine::Image>();
    model_->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("Lit"));
    engine::GameObject* part = engine::GameObject::Create("Part");
    part->transform()->SetParent(model_->transform(), false);
    part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("Lit"));
    // Inactive on purpose: the item has to reach renderers on hidden children too.
    part->SetActive(false);
    engine::GameObject::Create("Empty")->transform()->SetParent(model_->transform(), false);
    model_->transform()->Find("Empty")->gameObject()->AddComponent<engine::MeshRenderer>();
  }
  // Collects the image's material and those of the renderers below, hidden ones included (the true
  // argument), leaving out renderers without a material.
  std::vector<std::shared_ptr<engine::Material>> Materials() {
    std::vector<std::shared_ptr<engine::Material>> out{model_->GetComponent<engine::Image>()->material()};
    for (auto* renderer : model_->GetComponentsInChildren<engine::Renderer>(true)) {
      if (renderer->sharedMaterial()) out.push_back(renderer->sharedMaterial());
    }
    return out;
  }
  engine::GameObject* model_;
};

TEST_F(RectMaskItem3DTest, CreationAndTypeChangesSetTheIdAndComparisonOnEveryMaterial) {
  auto* item = model_->AddComponent<RectMaskItem3D>();
  EXPECT_TRUE(item->isAwake());
  // Three are the image's, the model's and Part's; Empty's renderer adds none. The assertion also
  // keeps the loops below from passing on an empty list.
  ASSERT_EQ(3u, Materials().size());
  for (const auto& material : Materials()) {
    EXPECT_EQ(1, material->GetInt("_ID"));
    EXPECT_EQ(8, material->GetInt("_MaskComp"));
  }
  EXPECT_TRUE(log_->Contains("Model not instantiated"));  // the renderer without a material

  // The id is set before the type because SetType writes both values: 5 reaches the materials
  // together with the comparison for Equal.
  item->m_ID = 5;
  item->SetType(MaskType::Equal);
  for (const auto& material : Materials()) {
    EXPECT_EQ(5, material->GetInt("_ID"));
    EXPECT_EQ(3, material->GetInt("_MaskComp"));
  }
}

TEST_F(RectMaskItem3DTest, ScriptsSetTheTypeAndTheMaskId) {
  model_->AddComponent<RectMaskItem3D>();
  engine::GameObject::Create("Scroll", /*rect=*/true)->AddComponent<RectMask3D>();
  luaapitest::HostApiLua lua;
  // The id goes before the type here too, so that the type's setter takes it to the materials. No
  // frame is stepped in this test, so the mask's quad has to exist without waiting for one.
  lua.Run(R"(
    item = engine.GameObject.Find("Model"):GetComponent("RectMaskItem3D")
    item.m_ID = 2
    item.type = Common.Utils.MaskType.Equal
    mask = engine.GameObject.Find("Scroll"):GetComponent("RectMask3D")
    mask.id = 2
  )");
  EXPECT_EQ(3, model_->GetComponent<engine::Image>()->material()->GetInt("_MaskComp"));
  EXPECT_EQ(2, model_->GetComponent<engine::Image>()->material()->GetInt("_ID"));
  EXPECT_EQ("2 Mask3D", lua.Str("mask.id .. ' ' .. mask.m_Mask3D.name"));
  // A bare number is refused: the setter accepts only a MaskType value and names the expected type
  // in its error.
  EXPECT_NE(std::string::npos, lua.ErrorOf("item.type = 5").find("a Common.Utils.MaskType expected"));
}

}  // namespace
