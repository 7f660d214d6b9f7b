#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/math/matrix.h"
#include "objects/object.h"
#include "objects/prop.h"
#include "scene/commands/deleteobjectscmd.h"

namespace caldrix {

class Scene;

// Deletes selected outline points (Delete in sub-object mode). An object that would be left
// with too few points is deleted whole instead, with the objects attached to it; objects
// attached at a deleted point go with the point. The outlines keep one undo list per deleted
// point; Undo takes them back and restores the point selection and the placement of the
// attached objects. Owns the objects deleted whole while they are out.
class DeleteSubObjectsCmd : public DeleteObjectsCmd {
 public:
  // String 6047 "Vymazat".
  static constexpr int32_t kStringId = 6047;
  // The message shown instead of deleting when a locked point is among the points.
  static constexpr int32_t kLockedPointsStringId = 7067;

  // Whether one of the points is locked (a value above 1e-5 in its outline's locked slot):
  // such a deletion is refused, never turned into the deletion of the whole object.
  static bool HasLockedPoint(const std::vector<SubObjectEntry>& points);

  DeleteSubObjectsCmd(Scene& scene, const std::vector<SubObjectEntry>& points);

  void Do() override;
  void Undo() override;

  // The points deleted from outlines (sorted: by object, then ascending id).
  const std::vector<SubObjectEntry>& points() const { return points_; }

 private:
  void Apply(bool undo);

  // One undo list per entry of points_, at the same position.
  std::vector<PropExtra> undoRecords_;
  std::vector<SubObjectEntry> points_;
  std::vector<std::pair<Object*, Matrix>> attachedPlacements_;
};

}  // namespace caldrix
