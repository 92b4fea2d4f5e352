// Graphic fields.
#include "engine/ui/graphic.h"

#include "engine/core/field_reader.h"

namespace engine {

void Graphic::ReadFields(const FieldReader& f) { raycast_target_ = f.Bool("raycastTarget", raycast_target_); }

}  // namespace engine
