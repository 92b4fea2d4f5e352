// AstarPath: the path-finding system of a scene, holding its navigation graphs. The one enabled
// last is the engine's active system, which seekers search on. A graph is scanned the first time it
// is needed (a search, Scan or UpdateGraphs), so obstacles placed in the same frame as the system
// are seen.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/nav/grid_graph.h"
#include "engine/nav/path.h"

namespace engine {

class AstarPath : public Component {
  ENGINE_COMPONENT("AstarPath")

 public:
  // The current engine's active system, or nullptr (none enabled, or no engine).
  static AstarPath* active();

  GridGraph& AddGridGraph();
  const std::vector<std::unique_ptr<GridGraph>>& graphs() const { return graphs_; }

  // Rescans every graph.
  void Scan();
  // Rescans only the cells of each graph whose column meets bounds.
  void UpdateGraphs(const Bounds& bounds);

  // A* on the first graph under `from` (see SearchGridPath); an error when no graph is under it.
  Path FindPath(Vector3 from, Vector3 to);

  // Reads "graphs": a list of grid graphs, each with GridGraph's fields.
  void ReadFields(const FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::unique_ptr<GridGraph>> graphs_;
};

}  // namespace engine
