// Cairo drawing in screen pixels.
#include "engine/render/painter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/render/graphics_library.h"

namespace engine {
namespace {

// Clamping comes before scaling, so out-of-range colours saturate instead of wrapping; 0.5 gives
// 127.5, which rounds to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Whole pixels of `source` inside the picture, as x, top row, width, height.
struct PixelBox {
  int x = 0, top = 0, width = 0, height = 0;
};
// Rounds the edges rather than the size, then flips y because image rows run from the top. In a
// picture 100 high, a source at y 10 with height 20 has edges 10 and 30, so top is 70. The far
// edges are clamped to no less than the near ones, so a source outside the picture gives a zero
// size, never a negative one.
PixelBox SourceBox(const RgbaImage& image, const Rect& source) {
  const int x0 = std::clamp(static_cast<int>(std::lround(source.x)), 0, image.width);
  const int y0 = std::clamp(static_cast<int>(std::lround(source.y)), 0, image.height);
  const int x1 = std::clamp(static_cast<int>(std::lround(source.xMax())), x0, image.width);
  const int y1 = std::clamp(static_cast<int>(std::lround(source.yMax())), y0, image.height);
  return {x0, image.height - y1, x1 - x0, y1 - y0};
}

// The box of the picture multiplied by tint, premultiplied as cairo keeps it.
cairo_surface_t* TintedSurface(const RgbaImage& image, const PixelBox& box, Color tint) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows are stepped by the stride cairo reports, since cairo chose the layout of this surface.
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned tr = ToByte(tint.r), tg = ToByte(tint.g), tb = ToByte(tint.b), ta = ToByte(tint.a);
  for (int row = 0; row < box.height; ++row) {
    const std::uint8_t* in = image.pixels.data() + (static_cast<size_t>(box.top + row) * image.width + box.x) * 4;
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(row) * stride);
    for (int col = 0; col < box.width; ++col, in += 4) {
      // Alpha is worked out first because the colours are multiplied by it. With a white tint, red
      // 200 at alpha 128 becomes 200 * 128 / 255 = 100. Integer division rounds down, so no
      // channel exceeds its alpha, as premultiplied pixels require.
      const unsigned a = in[3] * ta / 255;
      const unsigned r = in[0] * tr / 255 * a / 255, g = in[1] * tg / 255 * a / 255, b = in[2] * tb / 255 * a / 255;
      out[col] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Cairo must be told that the pixels were written behind its back, or it may go on using what it
  // knew before.
  cairo_surface_mark_dirty(surface);
  return surface;
}

void SetColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Every drawing call goes through a Painter, so this is where the libraries are opened.
void RequireGraphicsLibraries() {
  std::string why;
  if (!OpenGraphicsLibraries(&why)) throw std::runtime_error("the renderer cannot draw: " + why);
}

}  // namespace

// The scales and the buffer are computed from width_ and height_, so those two must stay declared
// first. A 960-wide picture of a 1920-wide screen gets a scale of 0.5; a screen size of zero or
// less gives 1. The buffer starts zeroed, which is fully transparent.
Painter::Painter(int width, int height, int screen_width, int screen_height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      scale_x_(screen_width > 0 ? static_cast<float>(width_) / screen_width : 1),
      scale_y_(screen_height > 0 ? static_cast<float>(height_) / screen_height : 1),
      pixels_(static_cast<size_t>(width_) * height_ * 4) {
  // This has to precede the first cairo call, since the libraries are opened at run time.
  RequireGraphicsLibraries();
  // The surface borrows the buffer without owning it, so pixels_ must not be resized or moved
  // while the surface lives.
  surface_ = cairo_image_surface_create_for_data(pixels_.data(), CAIRO_FORMAT_ARGB32, width_, height_, width_ * 4);
  cr_ = cairo_create(surface_);
  // Pinned so the same scene gives the same pixels whatever cairo's defaults are.
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

// Both pointers are null after TakeImage, which has already released them. Otherwise they go here,
// before pixels_ is freed as a member.
Painter::~Painter() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

Vector2 Painter::ToDevice(Vector2 screen) const { return {screen.x * scale_x_, height_ - screen.y * scale_y_}; }

// The device origin is the upper-left corner, so y comes from the top edge, yMax. At scale 1 and
// height 100, a rectangle at y 10 with height 20 starts at device y 70.
Rect Painter::ToDevice(const Rect& screen) const {
  return {screen.x * scale_x_, height_ - screen.yMax() * scale_y_, screen.width * scale_x_, screen.height * scale_y_};
}

void Painter::Clear(Color color) {
  cairo_save(cr_);
  // SOURCE replaces the pixels, alpha included, where OVER would blend a translucent colour with
  // what is there. The restore below brings OVER back.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  SetColor(cr_, color);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Painter::FillRect(const Rect& screen_rect, Color color) {
  if (screen_rect.width <= 0 || screen_rect.height <= 0 || color.a <= 0) return;
  const Rect d = ToDevice(screen_rect);
  cairo_rectangle(cr_, d.x, d.y, d.width, d.height);
  SetColor(cr_, color);
  cairo_fill(cr_);
}

void Painter::FillParallelogram(const std::array<Vector2, 3>& corners, Color color) {
  if (color.a <= 0) return;
  const Vector2 ll = ToDevice(corners[0]), lr = ToDevice(corners[1]), ul = ToDevice(corners[2]);
  cairo_move_to(cr_, ll.x, ll.y);
  cairo_line_to(cr_, lr.x, lr.y);
  // The fourth corner follows from the other three as lower right + upper left - lower left.
  cairo_line_to(cr_, lr.x + ul.x - ll.x, lr.y + ul.y - ll.y);
  cairo_line_to(cr_, ul.x, ul.y);
  cairo_close_path(cr_);
  SetColor(cr_, color);
  cairo_fill(cr_);
}

void Painter::DrawImage(const RgbaImage& image, const Rect& source, const Rect& dest, Color tint) {
  if (dest.width <= 0 || dest.height <= 0) return;
  DrawImage(image, source, {Vector2{dest.x, dest.y}, Vector2{dest.xMax(), dest.y}, Vector2{dest.x, dest.yMax()}},
            tint);
}

void Painter::DrawImage(const RgbaImage& image, const Rect& source, const std::array<Vector2, 3>& corners,
                        Color tint) {
  // Checked before a path is begun, so returning early leaves nothing behind in the context for
  // the next fill to pick up.
  const PixelBox box = SourceBox(image, source);
  if (box.width == 0 || box.height == 0 || tint.a <= 0) return;
  const Vector2 ll = ToDevice(corners[0]), lr = ToDevice(corners[1]), ul = ToDevice(corners[2]);
  // Picture pixel (u right, v down from its top left) to device: the top left is the upper-left corner.
  const double matrix[6] = {(lr.x - ll.x) / box.width, (lr.y - ll.y) / box.width, (ll.x - ul.x) / box.height,
                            (ll.y - ul.y) / box.height, ul.x, ul.y};
  cairo_move_to(cr_, ll.x, ll.y);
  cairo_line_to(cr_, lr.x, lr.y);
  cairo_line_to(cr_, lr.x + ul.x - ll.x, lr.y + ul.y - ll.y);
  cairo_line_to(cr_, ul.x, ul.y);
  cairo_close_path(cr_);
  // The surface holds just the source box, so pattern coordinates start at 0, 0 and edge padding
  // repeats the box's own border, not neighbouring parts of a shared texture.
  cairo_surface_t* tinted = TintedSurface(image, box, tint);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tinted);
  cairo_matrix_t to_device;
  cairo_matrix_init(&to_device, matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]);
  // Cairo wants the map from drawing space back to the pattern, hence the inverse. A box 10 wide
  // drawn 20 wide has a forward factor of 2 and an inverse of 0.5, so device offset 20 reads
  // column 10.
  if (cairo_matrix_invert(&to_device) == CAIRO_STATUS_SUCCESS) {
    cairo_pattern_set_matrix(pattern, &to_device);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);  // edges keep their colour instead of fading out
    cairo_set_source(cr_, pattern);
    cairo_fill(cr_);
  } else {
    cairo_new_path(cr_);  // a degenerate parallelogram covers nothing
  }
  // The pattern keeps its own reference to the surface; both references created here are dropped
  // on either branch.
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(tinted);
}

// Saves unconditionally, so each push needs one PopClip. A negative size is clamped to an empty
// clip that hides what follows, rather than a rectangle running the other way.
void Painter::PushClip(const Rect& screen_rect) {
  cairo_save(cr_);
  const Rect d = ToDevice(screen_rect);
  cairo_rectangle(cr_, d.x, d.y, std::max(d.width, 0.0f), std::max(d.height, 0.0f));
  cairo_clip(cr_);
}

// Restores the whole saved state, so a transform or source set since the push is undone along with
// the clip.
void Painter::PopClip() { cairo_restore(cr_); }

RgbaImage Painter::TakeImage() {
  // Pending drawing must reach pixels_ before the bytes are read, and cairo must let go of the
  // buffer before it is rewritten and moved out.
  cairo_surface_flush(surface_);
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
  cr_ = nullptr;
  surface_ = nullptr;
  std::uint8_t* at = pixels_.data();
  for (size_t i = 0, n = pixels_.size() / 4; i < n; ++i, at += 4) {
    std::uint32_t p;
    std::memcpy(&p, at, 4);
    const unsigned a = p >> 24;
    // The masks below rely on byte order, so big-endian machines take the general path. As a word,
    // 0xFF112233 becomes 0xFF332211, stored as 11, 22, 33, FF.
    if (a == 255 && std::endian::native == std::endian::little) {
      // Opaque, most of a picture: only R and B change places (the word's bytes are B, G, R, A).
      const std::uint32_t rgba = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
      std::memcpy(at, &rgba, 4);
      continue;
    }
    // Adding half of alpha rounds the division to nearest: a stored 100 at alpha 128 gives 25564 /
    // 128 = 199. Zero alpha has no colour to recover and would divide by zero, so it gives 0.
    auto unpremultiply = [a](unsigned c) { return static_cast<std::uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
    at[0] = unpremultiply((p >> 16) & 0xff);
    at[1] = unpremultiply((p >> 8) & 0xff);
    at[2] = unpremultiply(p & 0xff);
    at[3] = static_cast<std::uint8_t>(a);
  }
  return RgbaImage{width_, height_, std::move(pixels_)};
}

}  // namespace engine
