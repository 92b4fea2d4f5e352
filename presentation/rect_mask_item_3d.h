// RectMaskItem3D: sits on 3D content inside a RectMask3D's area and sets the mask's id ("_ID") and
// a stencil comparison ("_MaskComp") on that content's materials: the interface image's material,
// if the object has an image, then the own material of every renderer in the object's tree,
// inactive ones included. Done when the component is created and when type changes; content made
// under it later needs an explicit Refresh.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"

namespace engine {
class Material;
}

namespace Common::Utils {

// Stencil comparison numbers.
enum class MaskType : std::uint8_t {
  Equal = 3,   // visible only where the stencil equals the id
  Always = 8,  // not masked
};

class RectMaskItem3D : public engine::Component {
  ENGINE_COMPONENT("Common.Utils.RectMaskItem3D")

 public:
  int m_ID = 1;

  MaskType type() const { return m_Type; }
  // A different value is stored and refreshes.
  void SetType(MaskType type);
  void Refresh();
  // Sets "_ID" and "_MaskComp" on m; without a material, the warning "<object name> not instantiated".
  void SetMeterailAttr(const std::shared_ptr<engine::Material>& m);
  bool isAwake() const { return isAwake_; }

  // Reads "id" and "type" (a comparison number).
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  void Awake() override;

 private:
  MaskType m_Type = MaskType::Always;
  bool isAwake_ = false;
};

}  // namespace Common::Utils
