// A* over a grid graph's cells: eight neighbours, straight steps cost nodeSize and diagonal ones
// nodeSize × √2, and a diagonal step is taken only when both cells beside it are walkable, so a path
// never cuts the corner of a blocked cell.
#pragma once

#include "engine/math/vector.h"
#include "engine/nav/grid_graph.h"
#include "engine/nav/path.h"

namespace engine {

// The centres of the cells from the one under `from` to the one under `to`. An error when either end
// is off the graph or on a blocked cell, or when no walkable route joins them.
Path SearchGridPath(const GridGraph& graph, Vector3 from, Vector3 to);

}  // namespace engine
