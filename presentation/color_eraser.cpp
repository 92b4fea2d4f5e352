// The scratch card's strokes, stamps and completion.
#include "presentation/color_eraser.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/content/material.h"
#include "engine/content/texture.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/input/input.h"
#include "engine/render/canvas_painter_sprites.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/white_texture.h"
#include "engine/ui/widgets.h"
#include "presentation/scratch_mask.h"

namespace Common::Utils {
namespace {

// What the image shows: its sprite's texture, else the white texture.
std::shared_ptr<const engine::Texture> MainTextureOf(const engine::Image& image) {
  if (!image.sprite().empty()) {
    // The lookup can yield nothing, or a sprite without a texture; both fall through to the white
    // texture, as does an image with no sprite name.
    const std::shared_ptr<const engine::Sprite> sprite = engine::InterfaceSprites::Current().Find(image.sprite());
    if (sprite && sprite->texture()) return sprite->texture();
  }
  return engine::WhiteTexture();
}

// The screen point in the element's local units, as the interface places it on the screen.
std::optional<engine::Vector2> ScreenToLocal(const engine::GameObject& element, engine::Vector2 screen) {
  const std::optional<engine::ScreenSpace> space = engine::ScreenSpaceOf(element);
  // A zero scale on either axis would divide by zero below, so it counts as having no position,
  // like an element without a screen space.
  if (!space || space->scale.x == 0 || space->scale.y == 0) return std::nullopt;
  // With origin (100, 50) and scale (2, 2), the screen point (140, 90) becomes (20, 20).
  return (screen - space->origin) / space->scale;
}

}  // namespace

void ColorEraser::Awake() {
  // Null when the object has a plain transform; Stamp then uses the local point (0, 0).
  mRectTransform = dynamic_cast<engine::RectTransform*>(transform());
  if (engine::GameObject* tagged = engine::GameObject::FindWithTag(TAG_CANVAS_UI)) {
    canvas_ = tagged->GetComponent<engine::Canvas>();
  }
  // Only fills a missing image, so one assigned beforehand wins.
  if (!image) image = gameObject()->GetComponent<engine::Image>();
}

// Makes the mask once Awake has settled which image is used. With an image present this replaces
// any mask set earlier, so saved progress has to be given to SetEraseTexture after Start.
void ColorEraser::Start() {
  const auto main_texture = image ? MainTextureOf(*image) : nullptr;
  if (main_texture) {
    texRender = std::make_shared<engine::Texture>(main_texture->width(), main_texture->height(),
                                                  engine::TextureFormat::ARGB32);
  }
  Reset();
}

// The branches exclude each other, so the frame of the press only records the point and the first
// stamp comes with the next held frame. A press already released by then leaves no mark.
void ColorEraser::Update() {
  const engine::Vector3 mouse = engine::Input::mousePosition();
  const engine::Vector2 p{mouse.x, mouse.y};
  if (engine::Input::GetMouseButtonDown(0)) {
    BeginStroke(p);
  } else if (engine::Input::GetMouseButton(0)) {
    MoveTo(p);
  } else if (engine::Input::GetMouseButtonUp(0)) {
    EndStroke();
  }
}

void ColorEraser::MoveTo(engine::Vector2 p) {
  if (!interactable) return;
  const float d = engine::Vector2::Distance(p, lastPos);
  // twoPoints is false until the stroke's first stamp, so the distance from the previous stroke's
  // lastPos is never bridged. Moves of 0.5 pixel or less take the other branch even within a
  // stroke and leave penultPos as it was.
  if (d > kMinMove && twoPoints) {
    // A brush below one pixel would divide by zero: such a stroke is one segment.
    const int segments = brushScale > 0 ? std::max(static_cast<int>(std::floor(2 * d / brushScale)) + 1, 1) : 1;
    // Steps are about half a brush side, so neighbouring squares overlap: with brushScale 40 and a
    // move of 100 pixels, 2 * 100 / 40 = 5, plus 1 gives 6 segments.
    const std::vector<engine::Vector2> curve = StrokeCurve(penultPos, lastPos, p, segments);
    for (const engine::Vector2& point : curve) Stamp(point);
    lastPos = p;
    // Reading the second-to-last point needs a curve of at least two points. It gives the next
    // curve the direction in which this one arrived.
    penultPos = curve[curve.size() - 2];
  } else {
    twoPoints = true;
    lastPos = p;
    Stamp(p);
  }
}

void ColorEraser::Stamp(engine::Vector2 screen_point) {
  if (!texRender) return;
  engine::Vector2 local;
  if (mRectTransform) local = ScreenToLocal(*gameObject(), screen_point).value_or(engine::Vector2{});
  const int half_brush = brushScale / 2;
  // Moves the origin from the mask's centre to its corner, then back by half a brush. For a 256 by
  // 256 mask, brush 40 and local (0, 0), the corner is 128 - 20 = 108 on both axes.
  const engine::Vector2 lower_left{local.x + static_cast<float>(texRender->width() / 2 - half_brush),
                                   local.y + static_cast<float>(texRender->height() / 2 - half_brush)};
  // Adding each stamp's count keeps a running total, which saves recounting the whole mask for
  // every stamp.
  eraseLength_ += static_cast<float>(EraseSquare(*texRender, lower_left, brushScale));
  texRender->Apply();
  HandOverMask();
  // Comes last because it may clear the mask and run the finish callback, which may in turn reset
  // the card.
  CheckCompletion();
}

void ColorEraser::SetEraseTexture(std::shared_ptr<engine::Texture> tex) {
  texRender = std::move(tex);
  // State from the previous mask goes first, even for a null texture. Without a mask, Stamp, Clear
  // and Reset return at once.
  isFinish_ = false;
  eraseLength_ = 0;
  if (!texRender) return;
  // The share is of this mask's own pixels: a saved mask of another size than the one made at
  // start would otherwise finish early or never.
  textureLength_ = static_cast<float>(texRender->width()) * static_cast<float>(texRender->height());
  eraseLength_ = static_cast<float>(CountErased(*texRender));
  HandOverMask();
  // A mask that is already past finishPercent finishes right here, so the callback can run inside
  // this call.
  CheckCompletion();
}

// Changes only the pixels; eraseLength_ and isFinish_ stay as they are, so calling this directly
// neither finishes the card nor runs the callback.
void ColorEraser::Clear() {
  if (!texRender) return;
  SetMaskAlpha(*texRender, 0);
  texRender->Apply();
  HandOverMask();
}

void ColorEraser::Reset() {
  if (!texRender) return;
  SetMaskAlpha(*texRender, 255);
  textureLength_ = static_cast<float>(texRender->width()) * static_cast<float>(texRender->height());
  eraseLength_ = 0;
  isFinish_ = false;
  texRender->Apply();
  HandOverMask();
}

void ColorEraser::HandOverMask() {
  if (image) image->material()->SetTexture(kMaskProperty, texRender);
}

void ColorEraser::CheckCompletion() {
  // A 256 by 256 mask has 65536 pixels, so at 0.8 the card finishes once 52429 are erased. The
  // test for a total of zero comes before the division.
  if (isFinish_ || textureLength_ <= 0 || eraseLength_ / textureLength_ < finishPercent) return;
  // Set before the callback runs, so a callback that calls Reset leaves the card unfinished and
  // ready to scratch; setting it afterwards would undo that.
  isFinish_ = true;
  Clear();
  if (finishEvent) finishEvent();
}

void ColorEraser::ReadFields(const engine::FieldReader& f) {
  brushScale = f.Int("brushScale", brushScale);
  finishPercent = f.Float("finishPercent", finishPercent);
  interactable = f.Bool("interactable", interactable);
}

}  // namespace Common::Utils
