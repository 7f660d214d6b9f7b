#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/matrix.h"
#include "objects/object.h"
#include "scene/commands/deleteobjectscmd.h"
#include "scene/commands/outlinesnapshot.h"

namespace caldrix {

class Scene;

// Deletes selected outline points (Delete in sub-object mode). An object that would be left
// with an invalid outline is deleted whole instead, with the objects attached to it; objects
// attached at a deleted point go with the point. Undo restores the outlines, the point
// selection and the placement of the attached objects. Owns the objects deleted whole while
// they are out.
class DeleteSubObjectsCmd : public DeleteObjectsCmd {
 public:
  // String 6047 "Vymazat".
  static constexpr int32_t kStringId = 6047;

  DeleteSubObjectsCmd(Scene& scene, const std::vector<SubObjectEntry>& points);

  void Do() override;
  void Undo() override;

  // The points deleted from outlines (sorted: by object, then ascending id).
  const std::vector<SubObjectEntry>& points() const { return points_; }

 private:
  struct Edited {
    Object* object = nullptr;
    OutlineSnapshot before;
    OutlineSnapshot after;
  };
  void Apply(bool undo);

  std::vector<SubObjectEntry> points_;
  std::vector<std::pair<Object*, Matrix>> attachedPlacements_;
  std::vector<Edited> edited_;
  bool performed_ = false;
};

}  // namespace caldrix
