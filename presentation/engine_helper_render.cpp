// EngineHelper: camera stacks, renderer materials and visibility, quality levels and images.
#include <stdexcept>

#include "engine/content/texture.h"
#include "engine/core/log.h"
#include "engine/core/whole_file.h"
#include "engine/render/cross_camera_ignorable.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"
#include "presentation/engine_helper.h"
#include "presentation/engine_helper_require.h"

namespace Common::Utils {

namespace {

// Rendering layer 1 alone: what a shown object is drawn on.
constexpr std::uint32_t kShownRenderingLayers = 2;

// The settings of one hide or show pass. IgnoreRenderer looks up both layer numbers once and hands
// them down by reference, so the names are not resolved again for each object in the tree.
struct HideRules {
  bool isIgnore;
  int ignoreRaycastLayer;
  int groundLayer;
};

void HideOrShow(engine::GameObject& obj, const HideRules& rules) {
  // A mask of 0 puts the renderer on no rendering layer, so it stays enabled but is not drawn.
  // Showing sets the fixed mask 2 and does not restore an earlier one.
  const std::uint32_t mask = rules.isIgnore ? 0 : kShownRenderingLayers;
  auto* mesh = obj.GetComponent<engine::MeshRenderer>();
  if (mesh) mesh->SetRenderingLayerMask(mask);
  if (auto* crossCamera = obj.GetComponent<engine::CrossCameraIgnorable>()) {
    crossCamera->SetIsIgnore(rules.isIgnore);
    // Only objects that also carry a CrossCameraIgnorable have their mesh renderer switched off
    // outright; the others are hidden by the mask alone.
    if (mesh) mesh->SetEnabled(!rules.isIgnore);
  }
  if (auto* skinned = obj.GetComponent<engine::SkinnedMeshRenderer>()) skinned->SetRenderingLayerMask(mask);
  if (auto* particles = obj.GetComponent<engine::ParticleSystemRenderer>()) particles->SetRenderingLayerMask(mask);
  const int layer = obj.layer();
  // The mask affects drawing only. Objects on these two layers are deactivated as a whole, which
  // also takes their colliders out of ray casts.
  if (layer == rules.ignoreRaycastLayer || layer == rules.groundLayer) obj.SetActive(!rules.isIgnore);
}

// Handles the object before its children and does not skip inactive ones. That matters when
// showing: objects which an earlier hide deactivated must still be reached to be activated again.
void HideOrShowTree(engine::Transform& at, const HideRules& rules) {
  HideOrShow(*at.gameObject(), rules);
  for (int i = 0; i < at.childCount(); ++i) {
    engine::Transform* child = at.GetChild(i);
    if (child && child->IsAlive()) HideOrShowTree(*child, rules);
  }
}

// A view without ownership: the vector must outlive its use, as it does in the LoadImage calls
// below.
std::span<const std::uint8_t> Bytes(const std::vector<std::uint8_t>& bytes) { return {bytes.data(), bytes.size()}; }

}  // namespace

void EngineHelper::SetCameraRenderType(engine::Camera* camera, engine::CameraRenderType renderType) {
  RequireArgument(camera, "SetCameraRenderType", "camera").SetRenderType(renderType);
}

void EngineHelper::AddCameraToCameraStack(engine::Camera* base, engine::Camera* overlay, int index) {
  engine::Camera& stackBase = RequireArgument(base, "AddCameraToCameraStack", "base");
  // Both cameras are checked before the stack is touched, so a bad overlay throws and leaves the
  // stack unchanged.
  stackBase.AddToStack(&RequireArgument(overlay, "AddCameraToCameraStack", "overlay"), index);
}

void EngineHelper::RemoveCameraFromCameraStack(engine::Camera* base, engine::Camera* overlay) {
  engine::Camera& stackBase = RequireArgument(base, "RemoveCameraFromCameraStack", "base");
  stackBase.RemoveFromStack(&RequireArgument(overlay, "RemoveCameraFromCameraStack", "overlay"));
}

void EngineHelper::SetMeshRendererMaterial(engine::MeshRenderer* mr, std::shared_ptr<engine::Material> m, int index) {
  if (!Live(mr) || !m) return;
  // Works on a copy of the list, changes one slot and hands the whole list back; changing the copy
  // alone would not reach the renderer.
  std::vector<std::shared_ptr<engine::Material>> list = mr->sharedMaterials();
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one. With three materials, 0 to 2 are accepted.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  list[static_cast<std::size_t>(index)] = std::move(m);
  mr->SetSharedMaterials(std::move(list));
}

void EngineHelper::IgnoreRenderer(engine::GameObject* obj, bool isIgnore) {
  if (!Live(obj)) return;
  const engine::Layers& layers = engine::Engine::Current().layers();
  HideOrShowTree(*obj->transform(), {isIgnore, layers.NameToLayer("Ignore Raycast"), layers.NameToLayer("Ground")});
}

void EngineHelper::IgnoreRendererByObject(engine::GameObject* a, engine::GameObject* b) {
  if (!Live(a)) return;
  // Reads the mask that HideOrShow writes, so b's whole tree follows the state a was left in by
  // IgnoreRenderer. Without a MeshRenderer on a, b is left as it is.
  if (auto* mesh = a->GetComponent<engine::MeshRenderer>()) IgnoreRenderer(b, mesh->renderingLayerMask() == 0);
}

int EngineHelper::GetCurrentQualityLevel() { return engine::QualitySettings::GetQualityLevel(); }

void EngineHelper::SetQualityLevel(int level) { engine::QualitySettings::SetQualityLevel(level, true); }

std::shared_ptr<engine::Sprite> EngineHelper::LoadSpriteByExternFile(const std::string& name, int width, int height) {
  const std::string path = engine::Engine::Current().application().persistentDataPath + "/" + name;
  // As the storage layer's SafeReadAllBytes reads (which this layer may not include): a missing file
  // is quietly none, one that is there but unreadable is logged.
  engine::Result<std::vector<std::uint8_t>> bytes = engine::ReadWholeFile(path);
  if (!bytes) {
    if (bytes.code() != engine::StatusCode::not_found) {
      engine::LogWarning("EngineHelper.LoadSpriteByExternFile: {0}: {1}", path, bytes.message());
    }
    return nullptr;
  }
  auto texture = std::make_shared<engine::Texture>(width, height);
  std::string error;
  // A file that is not a picture is logged with its path, and the new texture is released on
  // return.
  if (!texture->LoadImage(Bytes(*bytes), &error)) {
    engine::LogWarning("EngineHelper.LoadSpriteByExternFile: {0}: {1}", path, error);
    return nullptr;
  }
  // The pivot is the centre of the picture, unlike CreateSprite, which puts it at the lower-left
  // corner.
  return engine::Sprite::WholeTexture(texture, {0.5f, 0.5f});
}

std::shared_ptr<engine::Sprite> EngineHelper::CreateSprite(std::shared_ptr<engine::Texture> texture) {
  // The same exception type as RequireArgument throws, so a script sees a nil texture as it would
  // a nil camera.
  if (!texture) throw std::invalid_argument("Common.Utils.EngineHelper.CreateSprite: texture is nil");
  return engine::Sprite::WholeTexture(std::move(texture), {0, 0});
}

std::optional<std::vector<std::uint8_t>> EngineHelper::EncodeToPNG(const std::shared_ptr<engine::Texture>& texture) {
  if (!texture) return std::nullopt;
  std::vector<std::uint8_t> png = texture->EncodeToPNG();
  // An empty encoding becomes no value, so a caller that gets bytes never gets zero of them.
  if (png.empty()) return std::nullopt;
  return png;
}

void EngineHelper::TexLoadImage(const std::shared_ptr<engine::Texture>& texture,
                                const std::optional<std::vector<std::uint8_t>>& bytes) {
  if (!texture || !bytes) return;
  std::string error;
  // A failed decode is only logged; the caller gets no result to check.
  if (!texture->LoadImage(Bytes(*bytes), &error)) engine::LogWarning("EngineHelper.TexLoadImage: {0}", error);
}

}  // namespace Common::Utils
