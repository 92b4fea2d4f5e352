// Maskable graphics: interface graphics that build a mesh of their own, drawn with their main
// texture and tinted by their colour, and cut by the masks above them like every interface graphic.
//
// The mesh is built on demand: asking for it rebuilds it through OnPopulateMesh when the graphic's
// geometry was marked dirty or its rectangle changed since the last build, and otherwise hands back
// the mesh built before. Subclasses mark what their setters change.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/vector.h"
#include "engine/ui/graphic.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

class RectTransform;
class Texture;

class MaskableGraphic : public Graphic {
 public:
  Color color() const { return color_; }
  void SetColor(Color color);

  // What the mesh's texture coordinates address: the engine's white texture unless a subclass
  // has a texture of its own.
  virtual std::shared_ptr<Texture> mainTexture() const;

  void SetVerticesDirty() { vertices_dirty_ = true; }
  // Moves materialVersion() on: whoever keeps something made from the material or texture rebuilds it.
  void SetMaterialDirty() { ++material_version_; }
  void SetAllDirty() {
    SetVerticesDirty();
    SetMaterialDirty();
  }
  std::uint64_t materialVersion() const { return material_version_; }

  // The mesh in local units relative to the pivot (see the header comment for when it is rebuilt).
  const UIMesh& mesh() const;
  // The object's rectangle transform (nullptr when it has a plain transform) and its rectangle in
  // local units (empty without one).
  const RectTransform* rectTransform() const;
  Rect rect() const;

  // Reads "color" besides Graphic's fields.
  void ReadFields(const FieldReader& fields) override;

 protected:
  MaskableGraphic() : Graphic(/*raycast_target=*/true) {}
  // Fills vh (cleared before the call) with the mesh; the default is one quad over the rectangle in
  // the graphic's colour, the whole texture stretched over it.
  virtual void OnPopulateMesh(VertexHelper& vh) const;

 private:
  Color color_;
  std::uint64_t material_version_ = 0;
  mutable bool vertices_dirty_ = true;
  mutable Rect built_for_;  // the rectangle the mesh was last built for
  mutable UIMesh mesh_;
};

}  // namespace engine
