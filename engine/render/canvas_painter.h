// The interface's part of a picture: the root canvases of the scene, by render mode.
//
// Screen-space overlay canvases (and screen-space camera canvases without a live world camera) draw
// over every camera's picture, in sorting order (scene order among equal orders). A camera's own
// picture holds, after its world renderers, the screen-space camera canvases whose world camera it is
// (covering its part of the screen, if their plane distance lies between its near and far planes)
// and the world-space canvases whose layer its culling mask holds (their rectangles placed in the
// world, through its projection): in sorting order, the farther first among equal orders.
//
// Within a canvas an element draws its graphics in component order, then its children in order;
// inactive objects and disabled components draw nothing. A Mask (with a graphic) or RectMask2D clips
// its descendants to its rectangle.
#pragma once

namespace engine {

class Camera;
class Painter;

void PaintOverlayCanvases(Painter& painter);
void PaintCameraCanvases(Painter& painter, const Camera& camera);

}  // namespace engine
