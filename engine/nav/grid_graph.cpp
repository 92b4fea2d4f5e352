// Grid graph cells: placement, lookup and the obstacle scan.
#include "engine/nav/grid_graph.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/nav/nav_obstacles.h"

namespace engine {

// Lays a flat grid over world x and z and records which cells obstacles leave free. ColumnOf and
// RowOf give fractional cell coordinates, which CellAt and CellsUnder turn into indices. Scan and
// UpdateArea both end in ScanCells, which fills walkable_ row by row. Reading fields empties that
// array, because flags from the old size or placement would no longer match.
void GridGraph::ReadFields(const FieldReader& fields) {
  center = fields.Vec3("center", center);
  width = std::clamp(fields.Int("width", width), 1, kMaxSide);
  depth = std::clamp(fields.Int("depth", depth), 1, kMaxSide);
  nodeSize = fields.Float("nodeSize", nodeSize);
  if (!(nodeSize > 0)) nodeSize = 1;
  mask = fields.Int("mask", mask);
  collisionHeight = fields.Float("collisionHeight", collisionHeight);
  walkable_.clear();
}

// The center is the middle of the grid, hence the half width: with 10 cells of size 1 around 0,
// world -5 maps to 0 and 5 maps to 10.
float GridGraph::ColumnOf(float world_x) const { return (world_x - center.x) / nodeSize + width * 0.5f; }
float GridGraph::RowOf(float world_z) const { return (world_z - center.z) / nodeSize + depth * 0.5f; }

std::optional<GridCell> GridGraph::CellAt(Vector3 point) const {
  const float fx = ColumnOf(point.x), fz = RowOf(point.z);
  if (!(fx >= 0 && fz >= 0 && fx <= width && fz <= depth)) return std::nullopt;  // NaN is off too
  // A point exactly on the far edge belongs to the last cell: 10 of 10 gives 9.
  return GridCell{std::min(static_cast<int>(fx), width - 1), std::min(static_cast<int>(fz), depth - 1)};
}

Vector3 GridGraph::CellCenter(GridCell cell) const {
  return {center.x + (cell.x + 0.5f - width * 0.5f) * nodeSize, center.y,
          center.z + (cell.z + 0.5f - depth * 0.5f) * nodeSize};
}

bool GridGraph::Walkable(GridCell cell) const {
  return Contains(cell) && scanned() && walkable_[static_cast<size_t>(cell.z) * width + cell.x];
}

Bounds GridGraph::CellColumn(GridCell cell) const {
  Vector3 c = CellCenter(cell);
  // Raises the box by half its height so that it stands on the plane of the cell centers.
  c.y += collisionHeight * 0.5f;
  return Bounds(c, {nodeSize, collisionHeight, nodeSize});
}

void GridGraph::Scan() {
  // A size set out of range in code leaves the grid unscanned: nothing on it is walkable.
  if (width < 1 || depth < 1 || width > kMaxSide || depth > kMaxSide) return walkable_.clear();
  walkable_.assign(static_cast<size_t>(width) * depth, true);
  ScanCells({0, 0, width - 1, depth - 1});
}

GridGraph::CellRange GridGraph::CellsUnder(const Bounds& area) const {
  const Vector3 lo = area.min(), hi = area.max();
  // Clamped in floating point first: an unbounded area has infinite corners.
  auto index = [](float cell_coordinate, int count) {
    // The limits -1 and count mean off the grid on either side. An area wholly to the left gets x0
    // = 0 and x1 = -1, which ScanCells takes as empty. NaN passes through the clamp, so it is
    // caught before the cast.
    const float clamped = std::clamp(std::floor(cell_coordinate), -1.0f, static_cast<float>(count));
    return std::isnan(clamped) ? -1 : static_cast<int>(clamped);
  };
  return {std::max(0, index(ColumnOf(lo.x), width)), std::max(0, index(RowOf(lo.z), depth)),
          std::min(width - 1, index(ColumnOf(hi.x), width)), std::min(depth - 1, index(RowOf(hi.z), depth))};
}

void GridGraph::UpdateArea(const Bounds& area) {
  if (!scanned()) return Scan();  // includes a grid resized since its last scan
  ScanCells(CellsUnder(area));
}

void GridGraph::ScanCells(CellRange range) {
  if (range.x0 > range.x1 || range.z0 > range.z1) return;
  for (int z = range.z0; z <= range.z1; ++z) {
    // Every cell in the range is freed first, so that one whose obstacle has moved away opens up
    // again; the obstacles present now are then marked afresh.
    for (int x = range.x0; x <= range.x1; ++x) walkable_[static_cast<size_t>(z) * width + x] = true;
  }
  // Each obstacle is tested only against the cells under its box.
  for (const Bounds& obstacle : ObstacleBounds(mask)) {
    const CellRange under = CellsUnder(obstacle);
    // Visits only the overlap of the two ranges: rows 2 to 6 against an obstacle on 5 to 9 leaves
    // 5 and 6.
    for (int z = std::max(range.z0, under.z0); z <= std::min(range.z1, under.z1); ++z) {
      for (int x = std::max(range.x0, under.x0); x <= std::min(range.x1, under.x1); ++x) {
        // CellsUnder ignores height, so this box test is where an obstacle's y extent counts.
        if (BoxesOverlap(CellColumn({x, z}), obstacle)) walkable_[static_cast<size_t>(z) * width + x] = false;
      }
    }
  }
}

}  // namespace engine
