// A picture being drawn: a cairo image surface addressed in screen pixels (origin at the lower left,
// y up) and scaled to the picture's own size, with nested clip rectangles.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/media/png.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Painter {
 public:
  // A width × height picture showing a screen of screen_width × screen_height pixels. Opens the
  // renderer's libraries on first use (engine/render/graphics_library.h): std::runtime_error, with
  // the library and the loader's reason, when they cannot be opened.
  Painter(int width, int height, int screen_width, int screen_height);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // Screen pixels to picture pixels (origin at the top left, y down).
  Vector2 ToDevice(Vector2 screen) const;
  Rect ToDevice(const Rect& screen) const;
  // Picture pixels per screen pixel, vertically (text sizes follow it).
  float verticalScale() const { return scale_y_; }

  void Clear(Color color);
  void FillRect(const Rect& screen_rect, Color color);
  // The part `source` of the picture (pixels, origin at its lower left) stretched over dest, each
  // pixel multiplied by tint.
  void DrawImage(const RgbaImage& image, const Rect& source, const Rect& dest, Color tint);
  // The same over a parallelogram of screen points: lower left, lower right, upper left.
  void DrawImage(const RgbaImage& image, const Rect& source, const std::array<Vector2, 3>& corners, Color tint);
  void FillParallelogram(const std::array<Vector2, 3>& corners, Color color);

  // Drawing until the matching PopClip stays inside the rectangle (and every enclosing one).
  void PushClip(const Rect& screen_rect);
  void PopClip();

  cairo_t* context() const { return cr_; }
  // The picture as RGBA bytes, rows from the top, alpha not premultiplied. Converted in place, so
  // this ends the drawing: call it once, last.
  RgbaImage TakeImage();

 private:
  int width_, height_;
  float scale_x_, scale_y_;
  // Cairo draws straight into the bytes TakeImage hands out (premultiplied ARGB words until then).
  std::vector<std::uint8_t> pixels_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

}  // namespace engine
