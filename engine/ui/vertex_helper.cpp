// Building interface meshes.
#include "engine/ui/vertex_helper.h"

namespace engine {

// Checks all three indices before inserting, so a bad triangle leaves no partial triple behind.
void VertexHelper::AddTriangle(int a, int b, int c) {
  const int count = currentVertCount();
  for (int index : {a, b, c}) {
    if (index < 0 || index >= count) return;
  }
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

}  // namespace engine
