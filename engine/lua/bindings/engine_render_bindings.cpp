// Script surface of pictures and drawing: engine.Texture2D, engine.Sprite, engine.Material,
// engine.MaterialPropertyBlock, the renderers, engine.Camera and engine.QualitySettings, with the
// engine.TextureFormat and engine.CameraRenderType values.
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/camera/camera.h"
#include "engine/content/material.h"
#include "engine/content/texture.h"
#include "engine/core/log.h"
#include "engine/lua/bindings/engine_bindings.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/lua/shared_object.h"
#include "engine/render/material_property_block.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"

namespace engine::lua::bindings {

namespace {
// The script types of the value tables and of the static-only class.
struct TextureFormatValues {};
// Empty like the one above it: the numbers scripts see come from the Constant calls, and no object
// of this type is created here.
struct CameraRenderTypeValues {};
// Stands in for QualitySettings as the registered type, as everything bound under that name is a
// static function and needs no object.
struct QualitySettingsClass {};

// Views the string's bytes without copying them, so the span is valid only while the string lives
// unchanged. The length comes from size() and not from a terminator, because picture data contains
// zero bytes.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Turns a script's number into a format, and is the only place where Texture2D.new checks it.
TextureFormat FormatFromScript(std::optional<int> value) {
  // A left-out format means RGBA32, the one the script documentation calls the default.
  const int format = value.value_or(static_cast<int>(TextureFormat::RGBA32));
  // The test comes before the cast, since casting an unknown number would give an enum value that
  // no code expects. It accepts everything from RGB24 to RGBA32, so it relies on the formats being
  // numbered in one run between these two; a format added outside that run needs new bounds here.
  if (format < static_cast<int>(TextureFormat::RGB24) || format > static_cast<int>(TextureFormat::RGBA32)) {
    // The message names the script function and the rejected number, because the script author
    // sees this text and not the C++ call.
    throw std::invalid_argument("engine.Texture2D.new: unknown texture format " + std::to_string(format));
  }
  return static_cast<TextureFormat>(format);
}

// Bytes in, success out; a picture that does not decode is a warning with the decoder's reason.
bool LoadImageFromScript(Texture& texture, const std::string& bytes) {
  // Filled by the decoder on failure and used only for the warning.
  std::string error;
  // The bytes are viewed in place for the length of this call; the string parameter outlives it.
  if (texture.LoadImage(Bytes(bytes), &error)) return true;
  LogWarning("Texture2D.LoadImage: {0}", error);
  // Bad picture data is reported by the return value and not by an exception, so the calling
  // script goes on running and can choose a replacement.
  return false;
}

// The counterpart of LoadImageFromScript: what it returns can be given back to LoadImage, as both
// sides treat a string as raw bytes.
std::string EncodeToPngForScript(const Texture& texture) {
  std::vector<std::uint8_t> png = texture.EncodeToPNG();
  // Two iterators select the string's range constructor, which copies every byte, zeros included.
  // An empty vector gives an empty string.
  return {png.begin(), png.end()};
}

// Textures and sprites made by scripts are held by shared pointers, so a texture lives on as long
// as a sprite, a material or a script still holds it.
void RegisterTextures(Registry& registry) {
  // These are the numbers FormatFromScript accepts, cast from the same enum, so the table and the
  // check agree on them.
  registry.Class<TextureFormatValues>("engine.TextureFormat")
      .Constant("RGB24", static_cast<int>(TextureFormat::RGB24))
      .Doc("three bytes a pixel, no alpha: pixels read back opaque")
      .Constant("ARGB32", static_cast<int>(TextureFormat::ARGB32))
      .Doc("four bytes a pixel with alpha")
      .Constant("RGBA32", static_cast<int>(TextureFormat::RGBA32))
      .Doc("four bytes a pixel with alpha (the default)");

  // LoadImage and EncodeToPNG are bound to the free functions above, which take the texture as
  // their first parameter and convert between Lua strings and byte arrays.
  registry.Class<Texture>("engine.Texture2D")
      .Static("new", [](int width, int height, std::optional<int> format) {
        // The format is checked while the arguments are evaluated, so an unknown one throws before
        // a texture is created.
        return std::make_shared<Texture>(width, height, FormatFromScript(format));
      })
      .Doc("a width × height texture of black pixels (clear black with alpha); format an engine.TextureFormat")
      .Getter("name", [](const Texture& t) { return t.name(); })
      .Doc("the content key it was loaded from (empty for made textures)")
      .Getter("width", &Texture::width)
      .Doc("pixels across")
      .Getter("height", &Texture::height)
      .Doc("pixels up")
      .Getter("format", &Texture::format)
      .Doc("its engine.TextureFormat")
      .Method("GetPixel", &Texture::GetPixel)
      .Doc("the engine.Color at (x, y) from the lower-left corner; clear black outside the texture")
      .Method("SetPixel", &Texture::SetPixel)
      .Doc("sets the pixel at (x, y) (an RGB24 texture keeps it opaque); outside the texture: nothing")
      .Method("Apply", &Texture::Apply)
      .Doc("marks the pixels as final for drawing")
      .Method("LoadImage", &LoadImageFromScript)
      .Doc("replaces size and pixels with a PNG or JPEG file's (a string of bytes); false, with a warning "
           "naming the decoder's reason, when it does not decode")
      .Method("EncodeToPNG", &EncodeToPngForScript)
      .Doc("the PNG file of the pixels as a string of bytes (empty for a texture of no pixels)");

  // The texture getter casts const away without copying: the script receives the very texture the
  // sprite shows, and SetPixel on it changes the picture for every other holder too.
  registry.Class<Sprite>("engine.Sprite")
      .Static("Create",
              [](std::shared_ptr<Texture> texture, Rect rect, std::optional<Vector2> pivot) {
                // A sprite has to have a texture, so nil is refused here with a message instead of
                // being stored in the new sprite.
                if (!texture) throw std::invalid_argument("engine.Sprite.Create: no texture");
                // The pivot is a fraction of rect and not of the whole texture. For a rect of 64 ×
                // 32 pixels the default (0.5, 0.5) is the point (32, 16) inside it.
                return std::make_shared<Sprite>(std::move(texture), rect, pivot.value_or(Vector2{0.5f, 0.5f}));
              })
      .Doc("a sprite over rect (pixels from the lower-left corner) of texture, pivot in 0..1 (default centre)")
      .Getter("name", [](const Sprite& s) { return s.name(); })
      .Doc("the content key it was loaded from (empty for made sprites)")
      .Getter("rect", &Sprite::rect)
      .Doc("its rectangle of the texture in pixels (engine.Rect)")
      .Getter("pivot", &Sprite::pivot)
      .Doc("its pivot in 0..1 of the rectangle (engine.Vector2)")
      .Getter("border", &Sprite::border)
      .Doc("its slicing border in pixels (engine.Vector4: left, bottom, right, top)")
      .Getter("texture", [](const Sprite& s) { return std::const_pointer_cast<Texture>(s.texture()); })
      .Doc("the engine.Texture2D it shows part of");
}

// Covers the two ways to change how something looks: a Material holds the values themselves, while
// a MaterialPropertyBlock holds overrides that a renderer lays over a material slot.
void RegisterMaterials(Registry& registry) {
  // Whole numbers are kept as float properties, so GetInt and SetInt work on the same values as
  // GetFloat and SetFloat. After SetFloat with 2.9, GetInt gives 2; after -2.9 it gives -2.
  registry.Class<Material>("engine.Material")
      .Static("new",
              [](std::shared_ptr<Material> source) {
                // Has to come before the copy below, which dereferences the pointer.
                if (!source) throw std::invalid_argument("engine.Material.new: no material to copy");
                // Uses the copy constructor, so setting a property on the new material leaves the
                // source as it was. The textures are the same objects in both, however, and
                // painting into one shows in the two materials.
                return std::make_shared<Material>(*source);
              })
      .Doc("a copy of a material: properties and keywords copied, texture objects shared")
      .Getter("name", [](const Material& m) { return m.name(); })
      .Doc("the content key it was loaded from (empty for copies)")
      .Property("shader", &Material::shader, &Material::SetShader)
      .Doc("the shader's name")
      .Method("HasProperty", &Material::HasProperty)
      .Doc("true when the material has a property of that name, of any kind")
      .Method("GetFloat", &Material::GetFloat)
      .Doc("a float property (0 when absent or of another kind)")
      .Method("SetFloat", &Material::SetFloat)
      .Doc("sets a float property")
      .Method("GetInt", &Material::GetInt)
      .Doc("a float property as a whole number, rounded toward zero")
      .Method("SetInt", &Material::SetInt)
      .Doc("sets a float property to a whole number")
      .Method("GetColor", &Material::GetColor)
      .Doc("a colour property (engine.Color; clear black when absent)")
      .Method("SetColor", &Material::SetColor)
      .Doc("sets a colour property")
      .Method("GetTexture", &Material::GetTextureObject)
      .Doc("the engine.Texture2D a texture property holds; nil when it holds none (or only a content key)")
      .Method("SetTexture",
              [](Material& m, const std::string& name, std::shared_ptr<Texture> texture) {
                // Nil arrives as an empty pointer and is passed on as it is, which clears the
                // texture but leaves the property in place; HasProperty still finds it afterwards.
                m.SetTexture(name, std::move(texture));
              })
      .Doc("sets a texture property to an engine.Texture2D (nil: an empty texture property)")
      .Method("EnableKeyword", &Material::EnableKeyword)
      .Doc("turns a shader keyword on")
      .Method("DisableKeyword", &Material::DisableKeyword)
      .Doc("turns a shader keyword off")
      .Method("IsKeywordEnabled", &Material::IsKeywordEnabled)
      .Doc("true when the keyword is on");

  // Setting values here changes nothing on screen by itself. A renderer takes a copy in
  // SetPropertyBlock, so after a later change the block has to be handed over again. One block can
  // therefore be cleared and reused for many renderers.
  registry.Class<MaterialPropertyBlock>("engine.MaterialPropertyBlock")
      .Static("new", [] { return std::make_shared<MaterialPropertyBlock>(); })
      .Doc("an empty block of material property overrides")
      .Method("SetColor", &MaterialPropertyBlock::SetColor)
      .Doc("overrides a colour property")
      .Method("SetFloat", &MaterialPropertyBlock::SetFloat)
      .Doc("overrides a float property")
      .Method("SetTexture", &MaterialPropertyBlock::SetTexture)
      .Doc("overrides a texture property with an engine.Texture2D")
      .Method("GetColor", &MaterialPropertyBlock::GetColor)
      .Doc("an overriding colour (clear black when the block has none of that name)")
      .Method("GetFloat", &MaterialPropertyBlock::GetFloat)
      .Doc("an overriding float (0 when none)")
      .Method("GetTexture", &MaterialPropertyBlock::GetTexture)
      .Doc("an overriding texture (nil when none)")
      .Method("HasProperty", &MaterialPropertyBlock::HasProperty)
      .Doc("true when the block overrides that property")
      .Method("Clear", &MaterialPropertyBlock::Clear)
      .Doc("removes every override")
      .Getter("isEmpty", &MaterialPropertyBlock::isEmpty)
      .Doc("true when the block overrides nothing");
}

// Registers the common Renderer first and then the kinds derived from it, which inherit all its
// script members.
void RegisterRenderers(Registry& registry) {
  // Reading material or materials has a side effect: the first read makes the renderer's own
  // copies. A script that only wants to look at a value, or to change it for all users of the
  // material, should go through sharedMaterial or sharedMaterials.
  registry.Class<Renderer>("engine.Renderer")
      .Base<Component>()
      .Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial)
      .Doc("the first material as assigned (engine.Material, shared with other renderers)")
      .Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials)
      .Doc("the materials as assigned, a list; setting drops the renderer's own copies")
      .Property("material", &Renderer::material, &Renderer::SetMaterial)
      .Doc("the first of the renderer's own material copies (made on first use)")
      .Property("materials", &Renderer::materials, &Renderer::SetMaterials)
      .Doc("the renderer's own material copies, a list (made on first use)")
      .Property("renderingLayerMask", &Renderer::renderingLayerMask, &Renderer::SetRenderingLayerMask)
      .Doc("the rendering layers it is on, one bit each (1 unless set)")
      .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder)
      .Doc("drawing order among renderers; higher draws on top")
      .Method("SetPropertyBlock",
              [](Renderer& r, std::shared_ptr<MaterialPropertyBlock> block, std::optional<int> index) {
                // Nil is turned into an empty block, so removing overrides takes the same path as
                // setting them. A left-out index means slot 0; other slots keep their overrides.
                r.SetPropertyBlock(block ? *block : MaterialPropertyBlock{}, index.value_or(0));
              })
      .Doc("overrides material slot index (default 0) with a copy of the block; nil or empty removes them")
      .Method("GetPropertyBlock",
              [](const Renderer& r, std::shared_ptr<MaterialPropertyBlock> block, std::optional<int> index) {
                // Nil cannot mean "empty" here as it does in SetPropertyBlock, because the block
                // is where the answer goes.
                if (!block) throw std::invalid_argument("engine.Renderer.GetPropertyBlock: no block to fill");
                // Writes into the script's own block, replacing what it held. To change one
                // override and keep the rest, a script gets the block, sets the value and passes
                // it back with SetPropertyBlock for the same index.
                r.GetPropertyBlock(*block, index.value_or(0));
              })
      .Doc("fills the block with the overrides of material slot index (default 0); empty when there are none")
      .Getter("bounds", &Renderer::bounds)
      .Doc("the world box it covers (engine.Bounds)");
  // This kind and the next two add no members. They are registered so that such a component has a
  // script class of its own name instead of appearing as a plain engine.Renderer.
  registry.Class<MeshRenderer>("engine.MeshRenderer").Base<Renderer>();
  registry.Class<SkinnedMeshRenderer>("engine.SkinnedMeshRenderer").Base<Renderer>();
  registry.Class<ParticleSystemRenderer>("engine.ParticleSystemRenderer").Base<Renderer>();
  // The only renderer kind here with members of its own. They come on top of the inherited ones,
  // so a sprite's tint is separate from the colour properties of its material.
  registry.Class<SpriteRenderer>("engine.SpriteRenderer")
      .Base<Renderer>()
      .Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::SetSprite)
      .Doc("the engine.Sprite drawn (nil: nothing)")
      .Property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor)
      .Doc("the tint (engine.Color)")
      .Property("flipX", &SpriteRenderer::flipX, &SpriteRenderer::SetFlipX)
      .Doc("mirrors the sprite left to right")
      .Property("flipY", &SpriteRenderer::flipY, &SpriteRenderer::SetFlipY)
      .Doc("mirrors the sprite top to bottom");
}

// The render type constants come first, then the camera that uses them.
void RegisterCamera(Registry& registry) {
  registry.Class<CameraRenderTypeValues>("engine.CameraRenderType")
      .Constant("Base", static_cast<int>(CameraRenderType::Base))
      .Doc("draws itself, then its overlay stack")
      .Constant("Overlay", static_cast<int>(CameraRenderType::Overlay))
      .Doc("draws only as part of a base camera's stack");
  // Masks hold one bit per layer: to draw only layers 0 and 3, cullingMask is 1 + 8 = 9. It
  // selects by the layer of the object, while renderingLayerMask is matched with the mask of the
  // same name on renderers, so the two are set independently.
  registry.Class<Camera>("engine.Camera")
      .Base<Component>()
      .StaticGetter("main", &Camera::main)
      .Doc("the first enabled camera tagged MainCamera, or nil")
      .Property("renderType", &Camera::renderType,
                [](Camera& c, int type) {
                  // Compares with each known value instead of a range, so it does not depend on
                  // how the two are numbered. A render type added to the enum must be added here
                  // as well, or scripts cannot set it.
                  if (type != static_cast<int>(CameraRenderType::Base) &&
                      type != static_cast<int>(CameraRenderType::Overlay)) {
                    // Thrown before SetRenderType is called, so the camera keeps the type it had.
                    throw std::invalid_argument("engine.Camera.renderType: unknown render type " +
                                                std::to_string(type));
                  }
                  // After the test above the cast can only give Base or Overlay.
                  c.SetRenderType(static_cast<CameraRenderType>(type));
                })
      .Doc("engine.CameraRenderType.Base or Overlay (the stack is set through Common.Utils.EngineHelper)")
      .Property("cullingMask", &Camera::cullingMask, &Camera::SetCullingMask)
      .Doc("the object layers drawn, bit n for layer n (all unless set)")
      .Property("renderingLayerMask", &Camera::renderingLayerMask, &Camera::SetRenderingLayerMask)
      .Doc("the renderer layers drawn (all unless set)")
      .Property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor)
      .Doc("what a base camera clears its picture to (engine.Color)")
      .Property("targetTexture", &Camera::targetTexture, &Camera::SetTargetTexture)
      .Doc("the engine.Texture2D drawn into instead of the screen; nil: the screen")
      .Property("depth", &Camera::depth, &Camera::SetDepth)
      .Doc("drawing order among base cameras");
}

// Quality levels are global: everything here is static, and a change made by one script holds for
// the whole engine.
void RegisterQuality(Registry& registry) {
  registry.Class<QualitySettingsClass>("engine.QualitySettings")
      .StaticGetter("names", &QualitySettings::names)
      .Doc("the quality levels' names, lowest first (a list)")
      .Static("GetQualityLevel", &QualitySettings::GetQualityLevel)
      .Doc("the current level's index from 0")
      .Static("SetQualityLevel",
              [](int level, std::optional<bool> applyExpensiveChanges) {
                // Only the left-out second argument is handled here; the level goes through
                // unchanged, as the range is dealt with by SetQualityLevel itself. With three
                // levels, 0 to 2, a request for 7 ends at 2 with a warning.
                QualitySettings::SetQualityLevel(level, applyExpensiveChanges.value_or(true));
              })
      .Doc("switches level; one out of range is clamped into range with a warning");
}

}  // namespace

// The entry point for all the drawing classes. The groups run from the data to its users:
// textures, then the materials that hold them, then renderers and cameras that draw with them.
void RegisterEngineRenderApi(Registry& registry) {
  RegisterTextures(registry);
  RegisterMaterials(registry);
  RegisterRenderers(registry);
  RegisterCamera(registry);
  RegisterQuality(registry);
}

}  // namespace engine::lua::bindings
