// Script members of EngineHelper's cameras, rendering, quality and images rows.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/material.h"
#include "engine/content/texture.h"
#include "engine/lua/shared_object.h"
#include "engine/render/renderer.h"
#include "presentation/engine_helper_bindings.h"

namespace Common::Utils {

namespace {
// Scripts pass the render type as a plain number, and a cast alone would accept any int. Only the
// values of Base and Overlay get through; others throw with the number in the message.
engine::CameraRenderType RenderTypeFromScript(int type) {
  if (type != static_cast<int>(engine::CameraRenderType::Base) &&
      type != static_cast<int>(engine::CameraRenderType::Overlay)) {
    throw std::invalid_argument("EngineHelper.SetCameraRenderType: unknown render type " + std::to_string(type));
  }
  return static_cast<engine::CameraRenderType>(type);
}

// Scripts carry bytes as strings.
std::optional<std::vector<std::uint8_t>> BytesOf(const std::optional<std::string>& text) {
  // nil and the empty string stay distinct: nil becomes no value, which TexLoadImage ignores,
  // while an empty string becomes an empty vector that goes on to the decoder.
  if (!text) return std::nullopt;
  // Copies by length, so zero bytes inside a picture survive, and a char of -1 becomes the byte
  // 255.
  return std::vector<std::uint8_t>(text->begin(), text->end());
}
}  // namespace

// Most members are bound directly. Wrappers appear where a script's types differ from the C++
// ones: a number for the render type, and strings for picture bytes in both directions. Whether
// nil is ignored or raises an error is decided in the operations, not here.
void AddEngineHelperRenderMembers(EngineHelperClass& helper) {
  helper
      .Static("SetCameraRenderType",
              [](engine::Camera* camera, int renderType) {
                // The number is converted before the operation runs, so an unknown render type is
                // reported first even when the camera is nil as well.
                EngineHelper::SetCameraRenderType(camera, RenderTypeFromScript(renderType));
              })
      .Doc("(camera, renderType): engine.CameraRenderType.Base or Overlay; the camera is required")
      .Static("AddCameraToCameraStack", &EngineHelper::AddCameraToCameraStack)
      .Doc("(base, overlay, index): appends overlay to base's stack when index < 0, else inserts it there")
      .Static("RemoveCameraFromCameraStack", &EngineHelper::RemoveCameraFromCameraStack)
      .Doc("(base, overlay): takes overlay out of base's stack if it is there")
      .Static("SetMeshRendererMaterial", &EngineHelper::SetMeshRendererMaterial)
      .Doc("(meshRenderer, material, index): replaces material slot index; nil arguments or an index outside "
           "the list: nothing")
      .Static("IgnoreRenderer", &EngineHelper::IgnoreRenderer)
      .Doc("(obj, isIgnore): hides or shows obj's tree for the cameras of rendering layer 1; nil: nothing")
      .Static("IgnoreRendererByObject", &EngineHelper::IgnoreRendererByObject)
      .Doc("(a, b): when a has a MeshRenderer, b is hidden exactly when its renderingLayerMask is 0")
      .Static("GetCurrentQualityLevel", &EngineHelper::GetCurrentQualityLevel)
      .Doc("the current quality level's index")
      .Static("SetQualityLevel", &EngineHelper::SetQualityLevel)
      .Doc("switches the quality level (clamped into range with a warning)")
      .Static("LoadSpriteByExternFile", &EngineHelper::LoadSpriteByExternFile)
      .Doc("(name, width, height): the PNG or JPEG file persistentDataPath/name as a centred engine.Sprite; nil "
           "when unreadable or (with a warning) not a picture")
      .Static("CreateSprite", &EngineHelper::CreateSprite)
      .Doc("(texture): an engine.Sprite over the whole texture, pivot at the lower left; the texture is required")
      .Static("EncodeToPNG",
              [](const std::shared_ptr<engine::Texture>& texture) -> std::optional<std::string> {
                std::optional<std::vector<std::uint8_t>> png = EngineHelper::EncodeToPNG(texture);
                // No value covers both a nil texture and an empty encoding; the script sees nil
                // for each.
                if (!png) return std::nullopt;
                // Built from the byte range and not from a C string, because PNG data contains
                // zero bytes that would cut it short.
                return std::string(png->begin(), png->end());
              })
      .Doc("(texture): its PNG file as a string of bytes; nil for nil or a texture of no pixels")
      .Static("TexLoadImage",
              [](const std::shared_ptr<engine::Texture>& texture, const std::optional<std::string>& bytes) {
                // The bytes are copied into a vector that lives until the call ends, which is as
                // long as the decoder's view of them is needed.
                EngineHelper::TexLoadImage(texture, BytesOf(bytes));
              })
      .Doc("(texture, bytes): decodes a PNG or JPEG file's bytes into the texture; nil for either: nothing");
}

}  // namespace Common::Utils
