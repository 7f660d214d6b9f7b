#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/cmd.h"

namespace caldrix {

class Object;
class Scene;

// Takes objects out of the scene (Delete, Cut, the picture import's replace step). Undo puts
// them back with the selected state they had; the selection is not otherwise restored. Owns
// the objects while they are out.
class DeleteObjectsCmd : public Cmd {
 public:
  // String 6046 "Vymazat"; Cut passes 57635.
  static constexpr int32_t kDeleteStringId = 6046;
  static constexpr int32_t kCutStringId = 57635;

  // `objects`: each at most once (later repeats are dropped).
  DeleteObjectsCmd(Scene& scene, int32_t stringId, const std::vector<Object*>& objects);
  ~DeleteObjectsCmd() override;

  // The selected objects that are not system objects, in update order, followed by the
  // objects attached to them; null when nothing is selected (nothing to build).
  static std::unique_ptr<DeleteObjectsCmd> FromSelection(Scene& scene, int32_t stringId);

  void Do() override;
  void Undo() override;

  const std::vector<Object*>& objects() const { return objects_; }
  bool inScene() const { return inScene_; }

 protected:
  // For the point deletion, which fills the list itself.
  DeleteObjectsCmd(Scene& scene, int32_t stringId);
  void RemoveAll();
  void AddAll();

  Scene& scene_;
  std::vector<Object*> objects_;
  bool inScene_ = true;
};

}  // namespace caldrix
