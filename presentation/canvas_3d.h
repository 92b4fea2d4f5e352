// Canvas3D: a 3D interface canvas of the widget library, standing in the scene (for example over a
// character). Its panels are the direct children of its object, each a world-space interface canvas;
// since later siblings draw on top, the panels are kept ordered by distance to the main camera,
// farthest first, so nearer panels cover farther ones.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}

namespace Game::UI {

class Canvas3D : public engine::Component {
  ENGINE_COMPONENT("Game.UI.Canvas3D")

 public:
  // Reorders the panels, farthest from the main camera first. Nothing without a main camera.
  // Allocates nothing: it works on the panels RefreshPosition gathered.
  void UpdateSibling();
  // Gathers the panels and their positions relative to this canvas again; needed after panels are
  // added, removed or moved within the canvas (the canvas itself may move freely).
  void RefreshPosition();

 protected:
  void Start() override { RefreshPosition(); }

 private:
  struct Panel {
    engine::Ref<engine::Transform> transform;
    engine::Vector3 localPosition;  // relative to this canvas, so moving the canvas needs no refresh
    float squaredDistance = 0;      // to the main camera, at the last UpdateSibling
    int gathered = 0;               // order at RefreshPosition: breaks ties between equal distances
  };
  std::vector<Panel> panels_;
};

}  // namespace Game::UI
