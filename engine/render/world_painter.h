// The world's part of a camera's picture: the sprite renderers, mesh-renderer quads and live
// particles (squares facing the camera, one per particle of a particle renderer's system) it sees.
//
// A renderer is drawn when it is enabled on an active object, its object's layer is in the camera's
// cullingMask and its renderingLayerMask shares a bit with the camera's. Corners are projected
// through Camera::WorldToScreenPoint (perspective or orthographic); a renderer with a corner nearer
// than the near clip plane, or wholly beyond the far one, is not drawn. Renderers are drawn from the
// farthest to the nearest (the distance of their centres), equal distances by sorting order.
#pragma once

namespace engine {

class Camera;
class Painter;

void PaintWorld(Painter& painter, const Camera& camera);

}  // namespace engine
