// The interface's part of a picture: every root canvas of the scene, drawn as a screen-space overlay.
//
// Root canvases draw in sorting order (scene order among equal orders). Within a canvas an element
// draws its graphics in component order, then its children in order; inactive objects and disabled
// components draw nothing. A Mask (with a graphic) or RectMask2D clips its descendants to its
// rectangle.
#pragma once

namespace engine {

class Painter;

void PaintCanvases(Painter& painter);

}  // namespace engine
