// ColorEraser: a scratch card on an interface image. The component keeps a mask texture (alpha 255
// covered, 0 erased, colours kept) the size of the image's main texture and hands it to the
// image's material as "_RendTex", whose shader (content) shows the picture through it. While the
// primary mouse button is held it stamps square brush marks along the pointer's path, bending fast
// strokes toward the point before; once finishPercent of the pixels are erased it clears the rest
// and calls the finish callback, once, until the mask is reset or replaced.
//
// Pointer handling, in Update: pressed this frame keeps the position as penultPos; held runs the
// move step; released ends the stroke. The move step (interactable only): past 0.5 pixel from
// lastPos within a stroke, stamps along StrokeCurve(penultPos, lastPos, p, ⌊2d / brushScale⌋ + 1)
// and keeps the curve's second-to-last point as penultPos; otherwise starts the stroke at p and
// stamps there. A stamp converts its screen point into the own rectangle's local units (one unit
// a mask pixel, pivot at the centre; (0,0) when the element is not on a canvas) and erases the
// brush square centred there.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class Texture;
}  // namespace engine

namespace Common::Utils {

class ColorEraser : public engine::Component {
  ENGINE_COMPONENT("Common.Utils.ColorEraser")

 public:
  static constexpr const char* TAG_CANVAS_UI = "TAG_CANVAS_UI";
  static constexpr const char* kMaskProperty = "_RendTex";
  static constexpr float kMinMove = 0.5f;  // pixels; shorter moves stamp only at the new point

  // The image whose material gets the mask; the own object's image unless set before start.
  engine::Ref<engine::Image> image;
  int brushScale = 40;       // side of the brush square in mask pixels
  float finishPercent = 0.8f;

  void SetInteractable(bool on) { interactable = on; }
  bool GetInteractable() const { return interactable; }
  void SetFinishEvent(std::function<void()> callback) { finishEvent = std::move(callback); }
  const std::shared_ptr<engine::Texture>& GetEraseTexture() const { return texRender; }
  // Takes tex as the mask (saved progress, say): unfinished, its alpha-0 pixels counted as erased
  // out of its own pixel count, then the completion check.
  void SetEraseTexture(std::shared_ptr<engine::Texture> tex);
  // Every pixel erased; the mask is handed over again.
  void Clear();
  // Every pixel covered again: the total is the mask's pixel count, nothing counts as erased and
  // the card is unfinished, so it can be scratched again.
  void Reset();

  // The pointer steps Update takes for the primary button, positions in screen pixels: pressed at
  // p, the move step while held, released.
  void BeginStroke(engine::Vector2 p) { penultPos = p; }
  void MoveTo(engine::Vector2 p);
  void EndStroke() { twoPoints = false; }

  bool isFinish() const { return isFinish_; }
  float textureLength() const { return textureLength_; }
  float eraseLength() const { return eraseLength_; }
  engine::Canvas* canvas() const { return canvas_.get(); }

  // Reads "brushScale", "finishPercent" and "interactable".
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Stamp(engine::Vector2 screen_point);
  void HandOverMask();
  void CheckCompletion();

  bool interactable = true;
  std::shared_ptr<engine::Texture> texRender;
  engine::Ref<engine::RectTransform> mRectTransform;
  engine::Ref<engine::Canvas> canvas_;
  engine::Vector2 lastPos;
  engine::Vector2 penultPos;
  bool twoPoints = false;
  bool isFinish_ = false;
  float textureLength_ = 0;
  float eraseLength_ = 0;
  std::function<void()> finishEvent;
};

}  // namespace Common::Utils
