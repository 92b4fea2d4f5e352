// A grid navigation graph: width × depth square cells of nodeSize in the XZ plane around `center`,
// each walkable unless a collider on the obstacle layers overlaps its column.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vector.h"

namespace engine {

class FieldReader;

// A cell by its column (x, along world x) and row (z, along world z), both from 0.
struct GridCell {
  int x = 0;
  int z = 0;
  bool operator==(const GridCell&) const = default;
};

class GridGraph {
 public:
  Vector3 center;           // the middle of the grid; cells lie at center.y
  int width = 10;           // cells along x
  int depth = 10;           // cells along z
  float nodeSize = 1;       // a cell's side
  int mask = 0;             // obstacle layers (bit n for layer n); 0: nothing blocks
  float collisionHeight = 2;  // how far above center.y an obstacle blocks a cell

  // Reads "center", "width", "depth", "nodeSize", "mask" and "collisionHeight"; width and depth are
  // kept within 1..kMaxSide.
  static constexpr int kMaxSide = 2048;
  void ReadFields(const FieldReader& fields);

  // Tests every cell against the obstacles as they are now.
  void Scan();
  // Tests again only the cells whose column meets `area` (its y is ignored).
  void UpdateArea(const Bounds& area);
  // False before the first Scan and after the grid's size changed since.
  bool scanned() const { return !walkable_.empty() && walkable_.size() == static_cast<size_t>(width) * depth; }

  // The cell under a world point, or none off the grid (a point on the outer edge is on it).
  std::optional<GridCell> CellAt(Vector3 point) const;
  Vector3 CellCenter(GridCell cell) const;
  bool Contains(GridCell cell) const { return cell.x >= 0 && cell.z >= 0 && cell.x < width && cell.z < depth; }
  // False off the grid or while it is not scanned.
  bool Walkable(GridCell cell) const;

 private:
  // The cell's column, from center.y up collisionHeight.
  Bounds CellColumn(GridCell cell) const;
  // Columns x0..x1 and rows z0..z1, inclusive; empty when a low end passes its high end.
  struct CellRange {
    int x0, z0, x1, z1;
  };
  // The cells of the grid whose column meets area's footprint (its y ignored).
  CellRange CellsUnder(const Bounds& area) const;
  void ScanCells(CellRange range);
  // Cell coordinates of a world position, not clamped.
  float ColumnOf(float world_x) const;
  float RowOf(float world_z) const;

  std::vector<bool> walkable_;  // row-major: z * width + x
};

}  // namespace engine
