// EngineHelper's cameras, rendering, quality and image rows: the camera stack, material slots,
// hiding trees from rendering layer 1, quality levels, sprites from files and textures, and the
// guards as scripts meet them.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/camera/camera.h"
#include "engine/content/material.h"
#include "engine/content/texture.h"
#include "engine/render/cross_camera_ignorable.h"
#include "engine/render/renderer.h"
#include "presentation/engine_helper.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"
#include "tests/support/temp_dir.h"

using Common::Utils::EngineHelper;
using engine::GameObject;

namespace {

// Stands in for the interface library's ObjectCrossCamera.
class CrossCamera : public engine::Component, public engine::CrossCameraIgnorable {
  ENGINE_COMPONENT("Tests.ObjectCrossCamera")

 public:
  bool isIgnore() const override { return ignore_; }
  void SetIsIgnore(bool isIgnore) override { ignore_ = isIgnore; }

 private:
  // Starts false, so the first case, which hides the tree, has to change it.
  bool ignore_ = false;
};

// Needs no script state: these tests call EngineHelper directly from C++. The script fixture
// further down derives from it and adds Lua and two cameras.
class EngineHelperRenderTest : public testsupport::EngineTest {
 protected:
  // Without a parent the object stays at the top of the hierarchy.
  GameObject* Make(const char* name, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name);
    if (parent) o->transform()->SetParent(parent->transform(), false);
    return o;
  }
};

TEST_F(EngineHelperRenderTest, SetMeshRendererMaterialReplacesOneSlotInRange) {
  auto* mr = Make("Quad")->AddComponent<engine::MeshRenderer>();
  auto first = std::make_shared<engine::Material>("A");
  auto second = std::make_shared<engine::Material>("B");
  auto replacement = std::make_shared<engine::Material>("C");
  mr->SetSharedMaterials({first, second});
  // Two materials make 0 and 1 the valid slots, so -1 and 2 are the nearest indices outside on
  // either side.
  for (int outside : {-1, 2}) EngineHelper::SetMeshRendererMaterial(mr, replacement, outside);
  EngineHelper::SetMeshRendererMaterial(mr, nullptr, 0);
  EngineHelper::SetMeshRendererMaterial(nullptr, replacement, 0);
  // Shared pointers compare by identity, so this proves that the very same materials are still in
  // their slots after the calls with a bad index, no material or no renderer.
  EXPECT_EQ((std::vector<std::shared_ptr<engine::Material>>{first, second}), mr->sharedMaterials());
  EngineHelper::SetMeshRendererMaterial(mr, replacement, 1);
  EXPECT_EQ((std::vector<std::shared_ptr<engine::Material>>{first, replacement}), mr->sharedMaterials());
}

// root (mesh, skinned, particles)
//  ├ Ground      (layer "Ground", mesh)
//  │  └ Rock     (layer "Ignore Raycast", starts inactive under an active parent)
//  └ Cross       (ObjectCrossCamera and mesh)
TEST_F(EngineHelperRenderTest, IgnoreRendererHidesAndShowsTheWholeTree) {
  ASSERT_TRUE(engine_->layers().SetUserLayer(9, "Ground"));
  GameObject* root = Make("root");
  auto* rootMesh = root->AddComponent<engine::MeshRenderer>();
  auto* skinned = root->AddComponent<engine::SkinnedMeshRenderer>();
  auto* particles = root->AddComponent<engine::ParticleSystemRenderer>();
  GameObject* ground = Make("Ground", root);
  ground->SetLayer(9);
  auto* groundMesh = ground->AddComponent<engine::MeshRenderer>();
  GameObject* rock = Make("Rock", ground);
  rock->SetLayer(2);
  // Rock is switched off by itself, apart from its parent. The walk through the tree must
  // therefore reach inactive objects, and the showing case switches rock on although it began
  // inactive: the earlier state is not remembered.
  rock->SetActive(false);
  GameObject* cross = Make("Cross", root);
  auto* crossCamera = cross->AddComponent<CrossCamera>();
  auto* crossMesh = cross->AddComponent<engine::MeshRenderer>();

  // mask is the value each renderer in the tree must end with: 0 draws on no rendering layer, and
  // 2 is bit 1 alone, which is rendering layer 1.
  struct Case {
    bool isIgnore;
    std::uint32_t mask;
  };
  // Hiding has to come first. The showing case then starts from a tree whose Ground branch is
  // wholly inactive and must still find every renderer and object in it.
  for (Case c : {Case{true, 0}, Case{false, 2}}) {
    SCOPED_TRACE(c.isIgnore);
    EngineHelper::IgnoreRenderer(root, c.isIgnore);
    for (engine::Renderer* r : std::initializer_list<engine::Renderer*>{rootMesh, skinned, particles, groundMesh, crossMesh}) {
      EXPECT_EQ(c.mask, r->renderingLayerMask()) << r->gameObject()->name() << " " << r->TypeName();
    }
    // The objects on the "Ground" and "Ignore Raycast" layers are switched off as a whole besides
    // losing their mask, while root, on neither layer, stays active.
    EXPECT_EQ(!c.isIgnore, ground->activeSelf());
    EXPECT_EQ(!c.isIgnore, rock->activeSelf());
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(c.isIgnore, crossCamera->isIgnore());
    // Where the object carries a CrossCameraIgnorable, the call passes the flag on to it and also
    // turns the renderer itself off or on.
    EXPECT_EQ(!c.isIgnore, crossMesh->enabled());
    EXPECT_TRUE(rootMesh->enabled());  // no ObjectCrossCamera: the renderer stays enabled
  }
  EngineHelper::IgnoreRenderer(nullptr, true);  // nothing
}

TEST_F(EngineHelperRenderTest, IgnoreRendererByObjectFollowsTheFirstObjectsMask) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  auto* bMesh = b->AddComponent<engine::MeshRenderer>();
  EngineHelper::IgnoreRendererByObject(a, b);  // a has no mesh renderer: nothing
  // 1 is the mask a new renderer starts with, so b was left alone.
  EXPECT_EQ(1u, bMesh->renderingLayerMask());
  auto* aMesh = a->AddComponent<engine::MeshRenderer>();
  for (std::uint32_t aMask : {0u, 4u}) {
    aMesh->SetRenderingLayerMask(aMask);
    EngineHelper::IgnoreRendererByObject(a, b);
    // The first object's mask counts just as zero or not zero. With 4 on a, b gets 2, the value
    // for shown, and not a copy of the 4.
    EXPECT_EQ(aMask == 0 ? 0u : 2u, bMesh->renderingLayerMask()) << aMask;
  }
  // A null on either side must simply return; there is nothing to check beyond the calls coming
  // back.
  EngineHelper::IgnoreRendererByObject(nullptr, b);
  EngineHelper::IgnoreRendererByObject(a, nullptr);
}

TEST_F(EngineHelperRenderTest, LoadSpriteByExternFileTakesThePicturesSize) {
  testsupport::TempDir data;
  // External file names are resolved against this path, so it must be set before the first load.
  // The directory object lives to the end of the test, which keeps the files in place for the
  // loads.
  engine_->application().persistentDataPath = data.path().string();
  {
    engine::Texture picture(6, 3);
    std::vector<std::uint8_t> png = picture.EncodeToPNG();
    // The stream is a temporary, destroyed at the end of the statement. That flushes and closes
    // the file, so the load below reads it complete.
    std::ofstream(data.File("shot.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(data.File("notes.png")) << "not a picture";
  }
  std::shared_ptr<engine::Sprite> sprite = EngineHelper::LoadSpriteByExternFile("shot.png", 100, 100);
  ASSERT_TRUE(sprite);
  // The call asks for 100 by 100, but the 6 by 3 pixels of the picture decide the rectangle.
  EXPECT_EQ((engine::Rect{0, 0, 6, 3}), sprite->rect());
  // Sprites from files have their pivot in the middle, unlike those of CreateSprite, whose pivot
  // is (0, 0).
  EXPECT_EQ((engine::Vector2{0.5f, 0.5f}), sprite->pivot());
  EXPECT_EQ(nullptr, EngineHelper::LoadSpriteByExternFile("missing.png", 4, 4));
  // A file that exists but cannot be decoded gives null like a missing one, and its name must
  // appear in the log.
  EXPECT_EQ(nullptr, EngineHelper::LoadSpriteByExternFile("notes.png", 4, 4));
  EXPECT_TRUE(log_->Contains("notes.png"));
}

class EngineHelperRenderScriptTest : public EngineHelperRenderTest {
 protected:
  // The cameras are made before the script runs because its Find calls look them up at once. lua_
  // is ready by then, as members are constructed before the constructor's body.
  EngineHelperRenderScriptTest() {
    Make("Base")->AddComponent<engine::Camera>();
    Make("Ui")->AddComponent<engine::Camera>();
    lua_.Run(R"(
      H = Common.Utils.EngineHelper
      base = engine.GameObject.Find("Base"):GetComponent("Camera")
      ui = engine.GameObject.Find("Ui"):GetComponent("Camera")
    )");
  }
  luaapitest::HostApiLua lua_;
};

TEST_F(EngineHelperRenderScriptTest, ScriptsStackCamerasAndSwitchQuality) {
  // ui becomes an overlay before it is stacked on base. The stack starts empty, so ui is its sole
  // entry afterwards.
  lua_.Run(R"(
    H.SetCameraRenderType(ui, engine.CameraRenderType.Overlay)
    H.AddCameraToCameraStack(base, ui, -1)
  )");
  auto* base = GameObject::Find("Base")->GetComponent<engine::Camera>();
  auto* ui = GameObject::Find("Ui")->GetComponent<engine::Camera>();
  EXPECT_EQ(engine::CameraRenderType::Overlay, ui->renderType());
  EXPECT_EQ((std::vector<engine::Camera*>{ui}), base->cameraStack());
  lua_.Run("H.RemoveCameraFromCameraStack(base, ui)");
  EXPECT_TRUE(base->cameraStack().empty());

  lua_.Run("H.SetQualityLevel(1)");
  EXPECT_EQ("1", lua_.Str("H.GetCurrentQualityLevel()"));
  // Reads the level past the helper as well, which shows that the helper changes the engine's own
  // setting and keeps no separate copy.
  EXPECT_EQ("1", lua_.Str("engine.QualitySettings.GetQualityLevel()"));
}

TEST_F(EngineHelperRenderScriptTest, ScriptsEncodeAndLoadTextures) {
  // RGB24 stores no alpha, so the 0 given to SetPixel is lost and the copy reads back 1. Pixel (2,
  // 1) is the corner farthest from (0, 0) in a 3 by 2 picture. The copy starts at 1 by 1 and must
  // take on the size of the loaded picture.
  lua_.Run(R"(
    t = engine.Texture2D.new(3, 2, engine.TextureFormat.RGB24)
    t:SetPixel(2, 1, engine.Color(1, 0, 0, 0))
    t:Apply()
    png = H.EncodeToPNG(t)
    copy = engine.Texture2D.new(1, 1)
    H.TexLoadImage(copy, png)
    sprite = H.CreateSprite(copy)
  )");
  // Bytes 2 to 4 of the PNG signature spell the format's name; the byte before them is not text.
  EXPECT_EQ("true", lua_.Str("png:sub(2, 4) == 'PNG'"));
  EXPECT_EQ("3 2", lua_.Str("copy.width .. ' ' .. copy.height"));
  EXPECT_EQ("1.0 1.0", lua_.Str("copy:GetPixel(2, 1).r .. ' ' .. copy:GetPixel(2, 1).a"));
  EXPECT_EQ("0.0 0.0 3.0", lua_.Str("sprite.pivot.x .. ' ' .. sprite.pivot.y .. ' ' .. sprite.rect.width"));
  EXPECT_EQ("true", lua_.Str("sprite.texture == copy"));
  EXPECT_EQ("false", lua_.Str("copy:LoadImage('garbage')"));
  // The failed load must leave the earlier picture in place, size included.
  EXPECT_EQ("3", lua_.Str("copy.width"));
}

TEST_F(EngineHelperRenderScriptTest, GuardedRowsIgnoreNilAndTheOthersRaise) {
  lua_.Run(R"(
    t = engine.Texture2D.new(2, 2)
    H.TexLoadImage(nil, "bytes")
    H.TexLoadImage(t, nil)
    H.SetMeshRendererMaterial(nil, nil, 0)
    H.IgnoreRenderer(nil, true)
    H.IgnoreRendererByObject(nil, nil)
  )");
  EXPECT_EQ("nil", lua_.Str("H.EncodeToPNG(nil)"));
  // A texture without pixels has nothing to encode and gives nil, the same as no texture.
  EXPECT_EQ("nil", lua_.Str("H.EncodeToPNG(engine.Texture2D.new(0, 0))"));
  EXPECT_EQ("nil", lua_.Str("H.LoadSpriteByExternFile('nowhere.png', 2, 2)"));
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"H.SetCameraRenderType(nil, 0)", "camera is nil or destroyed"},
      {"H.SetCameraRenderType(ui, 5)", "unknown render type 5"},
      {"H.AddCameraToCameraStack(nil, ui, -1)", "base is nil or destroyed"},
      {"H.AddCameraToCameraStack(base, nil, -1)", "overlay is nil or destroyed"},
      {"H.RemoveCameraFromCameraStack(base, nil)", "overlay is nil or destroyed"},
      {"H.CreateSprite(nil)", "CreateSprite: texture is nil"},
      // last: it destroys the overlay
      {"engine.Object.Destroy(ui.gameObject); H.AddCameraToCameraStack(base, ui, -1)", "overlay is nil or destroyed"},
  };
  for (const Case& c : cases) {
    // The streamed message is evaluated when the check fails, so a failing row runs its code a
    // second time.
    EXPECT_NE(std::string::npos, lua_.ErrorOf(c.code).find(c.message)) << c.code << ": " << lua_.ErrorOf(c.code);
  }
}

}  // namespace
