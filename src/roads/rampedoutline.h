#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/object.h"
#include "roads/curbrampmgr.h"

namespace caldrix {

// A curb-ramp host whose outline points the user edits (roads on their ground area, sidewalks
// on their own line): every point edit and its undo puts the ramps back on their edges and
// rebuilds the host.
template <class Base>
class RampedOutline : public Base, public CurbRampHost {
 public:
  using Base::Base;

  int32_t InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) override {
    const int32_t made = Base::InsertShapePoint(position, id, undo);
    AfterPointEdit();
    return made;
  }
  void UndoInsertShapePoint(const PropExtra& undo) override {
    Base::UndoInsertShapePoint(undo);
    AfterPointEdit();
  }
  void DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                         std::vector<PropExtra>& undo) override {
    Base::DeleteShapePoints(entries, undo);
    AfterPointEdit();
  }
  void UndoDeleteShapePoints(const std::vector<PropExtra>& undo) override {
    Base::UndoDeleteShapePoints(undo);
    AfterPointEdit();
  }

 protected:
  void AfterPointEdit() {
    this->RampManager().ResetRampEdges();
    this->MarkDirty(Object::kDirtyFull);
  }
};

}  // namespace caldrix
