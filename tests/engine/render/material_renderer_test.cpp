// Materials (kinds, copies, keywords, texture objects), property blocks, and renderers' shared and
// own materials, their overrides and their template fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_system.h"
#include "engine/content/object_template.h"
#include "engine/render/register_render_components.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MaterialPropertyBlock;
using engine::MeshRenderer;
using engine::Texture;

// A copy takes the original's values at the moment of copying: "_Steps" reads 3 although it was
// set only on the original. Texture objects are held by pointer, so both materials point at the
// same picture.
TEST(MaterialTest, CopiesAreIndependentButShareTextureObjects) {
  Material original("UI/Glint");
  auto picture = std::make_shared<Texture>(2, 2);
  original.SetColor("_Color", {1, 0, 0, 1});
  original.SetInt("_Steps", 3);
  original.SetTexture("_MainTex", picture);
  original.EnableKeyword("GLINT_ON");

  Material copy(original);
  // The edits overwrite an inherited value, switch off an inherited keyword and add a new one, so
  // a material that shared its colour or keyword storage with its copy would fail below.
  copy.SetColor("_Color", {0, 1, 0, 1});
  copy.DisableKeyword("GLINT_ON");
  copy.EnableKeyword("FADE");

  EXPECT_EQ((Color{1, 0, 0, 1}), original.GetColor("_Color"));
  EXPECT_TRUE(original.IsKeywordEnabled("GLINT_ON"));
  EXPECT_FALSE(original.IsKeywordEnabled("FADE"));
  EXPECT_FALSE(copy.IsKeywordEnabled("GLINT_ON"));
  EXPECT_EQ(3, copy.GetInt("_Steps"));
  EXPECT_EQ(picture, copy.GetTextureObject("_MainTex"));
}

// Getters don't fail on a property of another kind: they return the empty value of the kind asked
// for, which is null, "" or 0. Float and int are the exception, since a float can be read as an
// int.
TEST(MaterialTest, APropertyReadAsAnotherKindIsEmpty) {
  Material material;
  material.SetTexture("_MainTex", std::string("Assets/Res/UI/Glint.png"));
  material.SetFloat("_Speed", 2.9f);
  EXPECT_EQ(nullptr, material.GetTextureObject("_MainTex"));  // a key only
  EXPECT_EQ("Assets/Res/UI/Glint.png", material.GetTexture("_MainTex"));
  // The fraction is cut off, not rounded: 2.9 gives 2.
  EXPECT_EQ(2, material.GetInt("_Speed"));
  EXPECT_EQ(0, material.GetFloat("_MainTex"));
  // 1e20 is far beyond the range of int, and C++ leaves such a cast undefined, so the getter has
  // to check the range before it converts.
  material.SetFloat("_Huge", 1e20f);
  EXPECT_EQ(0, material.GetInt("_Huge"));  // no whole number to give
  material.SetFloat("_MainTex", 1);         // a set replaces the kind
  EXPECT_EQ("", material.GetTexture("_MainTex"));
}

TEST(MaterialPropertyBlockTest, HoldsOneValuePerNameOfAnyKind) {
  MaterialPropertyBlock block;
  EXPECT_TRUE(block.isEmpty());
  auto picture = std::make_shared<Texture>(1, 1);
  block.SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
  block.SetFloat("_Speed", 4);
  block.SetTexture("_MainTex", picture);
  EXPECT_EQ(picture, block.GetTexture("_MainTex"));
  EXPECT_EQ(4, block.GetFloat("_Speed"));
  // One name holds one value whatever its kind, so the old colour is gone and reads as transparent
  // black, while HasProperty still finds the name.
  block.SetFloat("_Color", 1);  // replaces the colour
  EXPECT_EQ((Color{0, 0, 0, 0}), block.GetColor("_Color"));
  EXPECT_TRUE(block.HasProperty("_Color"));
  EXPECT_FALSE(block.HasProperty("_Other"));
  block.Clear();
  EXPECT_TRUE(block.isEmpty());
}

class RendererTest : public testsupport::EngineTest {
 protected:
  // Repeated calls make further objects with the same name, so the tests keep the returned
  // pointers and do not look the renderers up by name.
  MeshRenderer* MakeRenderer() { return engine::GameObject::Create("Quad")->AddComponent<MeshRenderer>(); }
};

TEST_F(RendererTest, OwnMaterialsAreCopiesMadeOnceAndSharedOnesStayUntouched) {
  auto shared = std::make_shared<Material>("Lit");
  shared->SetColor("_Color", {1, 1, 1, 1});
  MeshRenderer* a = MakeRenderer();
  MeshRenderer* b = MakeRenderer();
  // The null slot is kept as a slot: the list of own materials must have the same length, with
  // null at the same index, or slot numbers would shift.
  a->SetSharedMaterials({shared, nullptr});
  b->SetSharedMaterials({shared});

  std::vector<std::shared_ptr<Material>> own = a->materials();
  ASSERT_EQ(2u, own.size());
  EXPECT_NE(shared, own[0]);
  EXPECT_EQ(nullptr, own[1]);
  EXPECT_EQ(own[0], a->materials()[0]);      // made once
  EXPECT_EQ(own[0], a->sharedMaterials()[0]);  // and what is drawn from now on
  // Painting a's copy red must change neither the white shared material nor what b draws.
  own[0]->SetColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ((Color{1, 1, 1, 1}), shared->GetColor("_Color"));
  EXPECT_EQ(shared, b->sharedMaterial());

  a->SetSharedMaterials({shared});  // assigning shared ones again drops the copies: a fresh one is made
  // The new copy is taken from the shared material, so it is white again and does not carry over
  // the red given to the dropped copy.
  std::shared_ptr<Material> fresh = a->material();
  EXPECT_NE(shared, fresh);
  EXPECT_NE(own[0], fresh);
  EXPECT_EQ((Color{1, 1, 1, 1}), fresh->GetColor("_Color"));
}

TEST_F(RendererTest, PropertyBlocksAreCopiedPerMaterialSlot) {
  MeshRenderer* renderer = MakeRenderer();
  MaterialPropertyBlock block;
  block.SetColor("_Color", {0, 0, 1, 1});
  // Slot 1 takes a block although this renderer has been given no materials, so blocks do not
  // depend on the length of the material list.
  renderer->SetPropertyBlock(block, 1);
  block.SetColor("_Color", {1, 0, 0, 1});  // the renderer kept its own copy

  MaterialPropertyBlock read;
  // A leftover value shows that GetPropertyBlock replaces the contents of the block it is given:
  // slot 0 has no block, so "_Stale" must disappear.
  read.SetFloat("_Stale", 1);
  renderer->GetPropertyBlock(read, 0);
  EXPECT_TRUE(read.isEmpty());
  renderer->GetPropertyBlock(read, 1);
  EXPECT_EQ((Color{0, 0, 1, 1}), read.GetColor("_Color"));
  // The block still holds slot 1's blue here, so finding it empty shows that a negative slot
  // clears it too, and is not merely ignored.
  renderer->GetPropertyBlock(read, -1);
  EXPECT_TRUE(read.isEmpty());

  // Setting an empty block removes the slot's block; this is how an override is taken off again.
  renderer->SetPropertyBlock(MaterialPropertyBlock{}, 1);
  EXPECT_FALSE(renderer->HasPropertyBlock(1));
}

TEST_F(RendererTest, TemplatesLoadMaterialsAndSpritesByKey) {
  // The template below names its components by type, so the render components are registered
  // before it is parsed and instantiated.
  engine::RegisterRenderComponents();
  testsupport::TempDir tree;
  std::filesystem::create_directories(tree.File("Assets/Res/Fx"));
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the tree is mounted.
  std::ofstream(tree.File("Assets/Res/Fx/Glow.mat.json")) << R"({"shader": "Fx/Glow", "keywords": ["ON"]})";
  {
    std::vector<std::uint8_t> png = Texture(50, 20).EncodeToPNG();
    std::ofstream(tree.File("Assets/Res/Fx/Spark.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  ASSERT_TRUE(engine::ContentSystem::Instance().MountSourceTree(tree.path()));
  auto parsed = engine::ObjectTemplate::Parse(R"({"name": "Fx", "components": [
      {"type": "MeshRenderer", "materials": ["Assets/Res/Fx/Glow.mat.json", ""], "renderingLayerMask": 6,
       "sortingOrder": 3},
      {"type": "SpriteRenderer", "sprite": "Assets/Res/Fx/Spark.png", "color": [1, 0, 0, 0.5], "flipX": true}]})");
  ASSERT_TRUE(parsed) << parsed.message();
  engine::GameObject* fx = (*parsed)->Instantiate(nullptr);
  auto* mesh = fx->GetComponent<MeshRenderer>();
  auto* sprite = fx->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(mesh && sprite);
  EXPECT_EQ(6u, mesh->renderingLayerMask());
  EXPECT_EQ(3, mesh->sortingOrder());
  EXPECT_EQ((Color{1, 0, 0, 0.5f}), sprite->color());
  EXPECT_TRUE(sprite->flipX());
  // Plain fields can be read right after Instantiate, but assets named by key may arrive in later
  // frames. Both are waited for here, because the checks below dereference them.
  ASSERT_TRUE(StepUntil([&] { return mesh->sharedMaterial() && sprite->sprite(); }));
  ASSERT_EQ(2u, mesh->sharedMaterials().size());
  // The empty key in the template's list keeps its slot and leaves it null.
  EXPECT_EQ(nullptr, mesh->sharedMaterials()[1]);
  EXPECT_EQ("Fx/Glow", mesh->sharedMaterial()->shader());
  EXPECT_TRUE(mesh->sharedMaterial()->IsKeywordEnabled("ON"));
  // 50 × 20 pixels at 100 a unit, pivot at the centre.
  EXPECT_TRUE(engine::ApproxEqual(engine::Vector3{0.5f, 0.2f, 0}, sprite->bounds().size()));
}

}  // namespace
