#pragma once

#include <cstdint>

#include "objects/transformobj.h"
#include "outline/shape.h"

namespace caldrix {

// One object's outline offset in progress: the outline as it was when the record was made and
// the distance to offset it by. Applying always starts again from that outline, so repeated
// drag steps and undo/redo cycles never add up, and reverting gives back corners an offset
// removed.
class OffsetObj : public TransformObj {
 public:
  static constexpr int32_t kTextId = 1714;

  // Copies the object's outline; an object without one keeps an empty outline and is never
  // changed.
  explicit OffsetObj(Object& object);

  void Apply() override;
  void Revert() override;
  int32_t GetTextId() const override { return kTextId; }

  // Inches; positive grows the outline.
  float distance = 0.0f;
  Shape startShape;
};

}  // namespace caldrix
