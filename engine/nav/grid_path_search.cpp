// A* on grid cells with an octile-distance heuristic (exact for eight neighbours on an open grid,
// so the first time the goal leaves the open list its route is a shortest one).
#include "engine/nav/grid_path_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace engine {
namespace {

constexpr float kDiagonal = 1.41421356f;

// Diagonals cover the shorter offset and straight steps the rest. Offsets 5 and 2 give 5 + 0.414 ×
// 2 ≈ 5.83, the cost of two diagonals and three straight steps.
float Octile(GridCell a, GridCell b) {
  const float dx = static_cast<float>(std::abs(a.x - b.x)), dz = static_cast<float>(std::abs(a.z - b.z));
  return std::max(dx, dz) + (kDiagonal - 1) * std::min(dx, dz);
}

struct OpenEntry {
  float estimate;  // cost so far + heuristic
  int cell;
  // std::priority_queue keeps the largest entry on top; std::greater<> with this operator turns
  // that round, so the lowest estimate comes out first.
  bool operator>(const OpenEntry& other) const { return estimate > other.estimate; }
};

}  // namespace

Path SearchGridPath(const GridGraph& graph, Vector3 from, Vector3 to) {
  const std::optional<GridCell> start = graph.CellAt(from), goal = graph.CellAt(to);
  if (!start) return Path::Failed("the start point is off the graph");
  if (!goal) return Path::Failed("the end point is off the graph");
  // Walkable is also false on an unscanned graph, so a search before Scan fails here.
  if (!graph.Walkable(*start)) return Path::Failed("the start point is on a blocked cell");
  if (!graph.Walkable(*goal)) return Path::Failed("the end point is on a blocked cell");

  const int width = graph.width;
  // Row-major: with width 10, cell (3, 2) becomes 23, and cellOf gets back 23 % 10 = 3 and 23 / 10
  // = 2.
  auto indexOf = [width](GridCell c) { return c.z * width + c.x; };
  auto cellOf = [width](int index) { return GridCell{index % width, index / width}; };
  const size_t count = static_cast<size_t>(graph.width) * graph.depth;
  std::vector<float> cost(count, std::numeric_limits<float>::infinity());
  // The start keeps its -1, since no route back to it beats cost 0, and that ends the walk back
  // from the goal.
  std::vector<int> came_from(count, -1);
  std::vector<bool> closed(count, false);
  std::priority_queue<OpenEntry, std::vector<OpenEntry>, std::greater<>> open;

  const int start_index = indexOf(*start), goal_index = indexOf(*goal);
  cost[start_index] = 0;
  open.push({Octile(*start, *goal), start_index});
  while (!open.empty()) {
    const int current = open.top().cell;
    open.pop();
    // A cell is pushed again whenever its cost drops, so entries from dearer routes surface later
    // and are skipped.
    if (closed[current]) continue;
    if (current == goal_index) break;
    closed[current] = true;
    const GridCell here = cellOf(current);
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        const GridCell next{here.x + dx, here.z + dz};
        // Off-grid neighbours stop here too, before indexOf could turn x = -1 into a cell of the
        // previous row.
        if (!graph.Walkable(next)) continue;
        const bool diagonal = dx != 0 && dz != 0;
        if (diagonal && !(graph.Walkable({here.x + dx, here.z}) && graph.Walkable({here.x, here.z + dz}))) continue;
        const int next_index = indexOf(next);
        // Costs are in cells, not world units; nodeSize would scale every route alike.
        const float step = diagonal ? kDiagonal : 1.0f;
        if (cost[current] + step < cost[next_index]) {
          cost[next_index] = cost[current] + step;
          came_from[next_index] = current;
          open.push({cost[next_index] + Octile(next, *goal), next_index});
        }
      }
    }
  }
  if (!std::isfinite(cost[goal_index])) return Path::Failed("no walkable route joins the start and the end");

  Path path;
  for (int at = goal_index; at != -1; at = came_from[at]) path.vectorPath.push_back(graph.CellCenter(cellOf(at)));
  std::reverse(path.vectorPath.begin(), path.vectorPath.end());
  return path;
}

}  // namespace engine
