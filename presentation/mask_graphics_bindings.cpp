// Script surface of the scratch-off eraser, the 3D rect masks and the circle graphic:
// Common.Utils.ColorEraser, RectMask3D, RectMaskItem3D (with Common.Utils.MaskType) and
// LineRendererCircle.
#include "presentation/mask_graphics_bindings.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/content/material.h"
#include "engine/content/texture.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/lua/script_callback.h"
#include "engine/lua/shared_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "presentation/color_eraser.h"
#include "presentation/line_renderer_circle.h"
#include "presentation/rect_mask_3d.h"
#include "presentation/rect_mask_item_3d.h"

namespace Common::Utils {
namespace {

// Methods and read-only getters of ColorEraser are mostly bound by member pointer, while its
// public fields get a pair of small lambdas. Writing brushScale, finishPercent or image from a
// script is therefore a plain store that runs no eraser code at that moment. The progress values
// isFinish, textureLength and eraseLength have getters only, so a script changes them through the
// eraser's methods, such as Clear, Reset or SetEraseTexture.
void RegisterColorEraser(engine::lua::Registry& registry) {
  registry.Class<ColorEraser>("Common.Utils.ColorEraser")
      .Base<engine::Component>()
      .Method("SetInteractable", &ColorEraser::SetInteractable)
      .Doc("whether pointer input erases (pressing and releasing still track the stroke)")
      .Method("GetInteractable", &ColorEraser::GetInteractable)
      .Doc("whether pointer input erases")
      .Method("SetFinishEvent",
              [](ColorEraser& eraser, engine::lua::LuaFunction fn) {
                // The empty template argument list matches a callback called without arguments.
                // The script function is moved into the wrapper, which the eraser then receives as
                // its finish event.
                eraser.SetFinishEvent(engine::lua::ScriptCallbackOf<>("Common.Utils.ColorEraser.finishEvent", std::move(fn)));
              })
      .Doc("fn() is called once when the erased share reaches finishPercent (nil: none)")
      .Method("GetEraseTexture", [](const ColorEraser& eraser) { return eraser.GetEraseTexture(); })
      .Doc("the mask (engine.Texture2D): alpha 1 covered, 0 erased; nil before start")
      .Method("SetEraseTexture", &ColorEraser::SetEraseTexture)
      .Doc("takes the texture as the mask (saved progress): unfinished, its alpha-0 pixels counted as erased, "
           "then finishes at once when they reach finishPercent")
      .Method("Clear", &ColorEraser::Clear)
      .Doc("erases every pixel")
      .Method("Reset", &ColorEraser::Reset)
      .Doc("covers every pixel again: nothing erased, unfinished, so the card can be scratched again")
      .Property("brushScale", [](const ColorEraser& e) { return e.brushScale; },
                [](ColorEraser& e, int side) { e.brushScale = side; })
      .Doc("side of the square brush in mask pixels (default 40)")
      .Property("finishPercent", [](const ColorEraser& e) { return e.finishPercent; },
                [](ColorEraser& e, float share) { e.finishPercent = share; })
      .Doc("the erased share, 0 to 1, that completes the card (default 0.8)")
      .Property("image", [](const ColorEraser& e) { return e.image.get(); },
                [](ColorEraser& e, engine::Image* image) { e.image = image; })
      .Doc("the engine.Image whose material gets the mask as \"_RendTex\"; its main texture sets the mask size at start")
      .Getter("canvas", &ColorEraser::canvas)
      .Doc("the engine.Canvas of the object tagged TAG_CANVAS_UI, found when the eraser was created")
      .Getter("isFinish", &ColorEraser::isFinish)
      .Doc("true once the card is completed")
      .Getter("textureLength", &ColorEraser::textureLength)
      .Doc("the mask's pixel count")
      .Getter("eraseLength", &ColorEraser::eraseLength)
      .Doc("how many of them are erased")
      .Constant("TAG_CANVAS_UI", std::string(ColorEraser::TAG_CANVAS_UI))
      .Doc("the tag of the interface canvas object");
}

// Binds the two halves of stencil masking: RectMask3D, whose quad writes an id, and
// RectMaskItem3D, which compares against its own m_ID. Both ids default to 1, so a mask and an
// item match until one is changed. On the mask, id and EnableTexture go through setters that
// refresh, whereas m_Material and m_MaskTexture are plain stores: a script that assigns them calls
// Refresh afterwards. Their getter lambdas return the shared pointer by value, so the script holds
// its own share.
void RegisterRectMasks(engine::lua::Registry& registry) {
  registry.Class<RectMask3D>("Common.Utils.RectMask3D")
      .Base<engine::Component>()
      .Property("id", &RectMask3D::id, &RectMask3D::SetId)
      .Doc("the stencil id (default 1); a different value refreshes")
      .Property("EnableTexture", &RectMask3D::EnableTexture, &RectMask3D::SetEnableTexture)
      .Doc("mask by the mask texture as well; a different value refreshes")
      .Method("Refresh", &RectMask3D::Refresh)
      .Doc("sets the keyword, makes the quad when there is none, fits it over the rectangle and sets its material")
      .Property("m_Material", [](const RectMask3D& m) { return m.m_Material; },
                [](RectMask3D& m, std::shared_ptr<engine::Material> material) { m.m_Material = std::move(material); })
      .Doc("the stencil-writing engine.Material the quad is made with")
      .Property("m_MaskTexture", [](const RectMask3D& m) { return m.m_MaskTexture; },
                [](RectMask3D& m, std::shared_ptr<engine::Texture> texture) { m.m_MaskTexture = std::move(texture); })
      .Doc("the mask texture (the white texture once refreshed without one)")
      .Getter("m_Mask3D", [](const RectMask3D& m) { return m.m_Mask3D.get(); })
      .Doc("the quad's engine.GameObject, \"Mask3D\" (nil before the first refresh)");

  // An empty type that only gives the registry a C++ class to attach the constants to; no object
  // of it is made here.
  struct MaskTypeValues {};
  // The enumerators are exposed as plain integers, the same ones RectMaskItem3D.type returns and
  // accepts, so a script can compare and assign them directly.
  registry.Class<MaskTypeValues>("Common.Utils.MaskType")
      .Constant("Always", static_cast<int>(MaskType::Always))
      .Doc("not masked (8)")
      .Constant("Equal", static_cast<int>(MaskType::Equal))
      .Doc("visible only where the stencil equals the id (3)");

  // Order matters to a script changing both properties: m_ID is a plain store, while a different
  // type refreshes. Setting m_ID to 2 and then type from Always to Equal applies both in one
  // refresh; the other way round, the id waits for a further Refresh.
  registry.Class<RectMaskItem3D>("Common.Utils.RectMaskItem3D")
      .Base<engine::Component>()
      .Property("type", [](const RectMaskItem3D& item) { return static_cast<int>(item.type()); },
                [](RectMaskItem3D& item, int type) {
                  // A script can pass any integer, and the cast below would accept it without
                  // complaint, so the value is tested first. Passing 5 throws with a message
                  // ending in "got 5" and leaves the item as it was.
                  if (type != static_cast<int>(MaskType::Always) && type != static_cast<int>(MaskType::Equal)) {
                    throw std::invalid_argument("Common.Utils.RectMaskItem3D.type: a Common.Utils.MaskType expected, got " +
                                                std::to_string(type));
                  }
                  // Only 8 or 3 gets this far, so the cast yields a named MaskType.
                  item.SetType(static_cast<MaskType>(type));
                })
      .Doc("the stencil comparison (Common.Utils.MaskType); a different value refreshes")
      .Property("m_ID", [](const RectMaskItem3D& item) { return item.m_ID; },
                [](RectMaskItem3D& item, int id) { item.m_ID = id; })
      .Doc("the stencil id to match (default 1); takes effect at the next refresh")
      .Method("Refresh", &RectMaskItem3D::Refresh)
      .Doc("sets \"_ID\" and \"_MaskComp\" on the image's material and every renderer's own material in the tree")
      .Method("SetMeterailAttr", &RectMaskItem3D::SetMeterailAttr)
      .Doc("sets \"_ID\" and \"_MaskComp\" on the material; nil warns \"<name> not instantiated\"");
}

// Scripts use the same setters as C++ code, so limits hold here too: FillAmount 1.5 reads back as
// 1 and segments 500 as 360. The texture getter returns the stored texture, which is nil when none
// was set even though the white texture is then drawn.
void RegisterLineRendererCircle(engine::lua::Registry& registry) {
  // The script base is engine::Component although the C++ class derives from
  // engine::MaskableGraphic; color is bound explicitly below.
  registry.Class<LineRendererCircle>("Common.Utils.LineRendererCircle")
      .Base<engine::Component>()
      .Property("FillAmount", &LineRendererCircle::FillAmount, &LineRendererCircle::SetFillAmount)
      .Doc("the share of the circle drawn, 0 to 1 (clamped)")
      .Property("texture", [](const LineRendererCircle& c) { return c.texture(); }, &LineRendererCircle::SetTexture)
      .Doc("the engine.Texture2D each segment shows whole (nil: the white texture)")
      .Property("fill", &LineRendererCircle::Fill, &LineRendererCircle::SetFill)
      .Doc("a pie (true, the default) or a ring (false)")
      .Property("thickness", &LineRendererCircle::Thickness, &LineRendererCircle::SetThickness)
      .Doc("the ring's thickness in local units (default 5)")
      .Property("segments", &LineRendererCircle::Segments, &LineRendererCircle::SetSegments)
      .Doc("segments of a full circle, 0 to 360 (default 360)")
      .Property("color", &LineRendererCircle::color, &LineRendererCircle::SetColor)
      .Doc("the circle's engine.Color");
}

}  // namespace

// Covers the script classes only. Creating these components from object templates depends on
// RegisterMaskGraphicsComponents, which is a separate call.
void RegisterMaskGraphicsApi(engine::lua::Registry& registry) {
  RegisterColorEraser(registry);
  RegisterRectMasks(registry);
  RegisterLineRendererCircle(registry);
}

// Lists the same four components that the script registration binds, so a new one needs an entry
// in both places to be usable from templates and scripts. MaskType is absent because it is a set
// of constants, not a component.
void RegisterMaskGraphicsComponents() {
  engine::ComponentRegistry::Register<ColorEraser>();
  engine::ComponentRegistry::Register<RectMask3D>();
  engine::ComponentRegistry::Register<RectMaskItem3D>();
  engine::ComponentRegistry::Register<LineRendererCircle>();
}

}  // namespace Common::Utils
