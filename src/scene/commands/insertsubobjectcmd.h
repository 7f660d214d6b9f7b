#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "objects/cmd.h"
#include "objects/object.h"
#include "objects/prop.h"

namespace caldrix {

class Scene;

// Inserts a point into an object's outline (the point-insert mode of the sub-object select
// tool). The outline keeps the insert record that Undo takes back; Do inserts again from the
// outline as rebuilt after the undo. The objects attached to the object may move when its
// outline changes; Undo puts them back where they were.
class InsertSubObjectCmd : public Cmd {
 public:
  // String 6050 "Vložit bod".
  static constexpr int32_t kStringId = 6050;

  // `subObject`: the tool's pick on the outline (its shape slot chooses the outline);
  // `position`: where the point goes, world coordinates.
  InsertSubObjectCmd(Scene& scene, Object* object, int32_t subObject, const Point3& position);

  void Do() override;
  void Undo() override;

 private:
  PropExtra undoRecord_;
  Scene& scene_;
  Object* object_;
  Point3 position_;
  int32_t subObject_;
  std::vector<SubObjectEntry> previousSubSelection_;
  std::vector<std::pair<Object*, Matrix>> attachedPlacements_;
};

}  // namespace caldrix
