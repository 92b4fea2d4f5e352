// Meshes of interface graphics: vertices in the element's local units (relative to its pivot, y up)
// with a colour and a texture coordinate each, and triangles as triples of vertex indices.
// A graphic fills a VertexHelper when its geometry is rebuilt and keeps the result as its mesh.
#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace engine {

struct UIVertex {
  Vector3 position;
  Color color;
  Vector2 uv0;
};

struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<int> indices;  // three a triangle
};

class VertexHelper {
 public:
  void Clear() { mesh_ = {}; }
  int currentVertCount() const { return static_cast<int>(mesh_.vertices.size()); }
  int currentIndexCount() const { return static_cast<int>(mesh_.indices.size()); }

  void AddVert(const UIVertex& vertex) { mesh_.vertices.push_back(vertex); }
  void AddVert(Vector3 position, Color color, Vector2 uv0) { mesh_.vertices.push_back({position, color, uv0}); }
  // Indices name vertices added so far; a triangle naming one that is not there is dropped, so a
  // mesh never points past its vertices.
  void AddTriangle(int a, int b, int c);

  const UIMesh& mesh() const { return mesh_; }
  // Moves the mesh out, leaving the helper empty.
  UIMesh TakeMesh() { return std::move(mesh_); }

 private:
  UIMesh mesh_;
};

}  // namespace engine
