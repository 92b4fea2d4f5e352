// Interface graphics that build their own mesh (MaskableGraphic): their triangles, carried from
// local units to the screen through the element's space.
//
// A triangle takes the colour of its first vertex. With the white texture (or none) triangles are
// filled plainly, runs of one colour as one shape so that shared edges leave no seams; with another
// texture each triangle shows the part its texture coordinates address, tinted by that colour.
#pragma once

namespace engine {

class Component;
class Painter;
struct ScreenSpace;

// Draws component's mesh when it is a MaskableGraphic (nothing when it is disabled) and returns
// true; returns false for every other component.
bool PaintGraphicMesh(Painter& painter, const Component& component, const ScreenSpace& space);

}  // namespace engine
