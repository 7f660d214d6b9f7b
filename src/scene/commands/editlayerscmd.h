#pragma once

#include <cstdint>
#include <vector>

#include "objects/cmd.h"
#include "objects/layertable.h"
#include "persist/objectref.h"

namespace caldrix {

class Object;
class Scene;

// The layer dialog's result: a new layer table and current layer. Objects follow their layer
// by the dialog's layer ids; objects whose layer was deleted leave the design, together with
// the objects attached to them (doors, gates, accents), which would otherwise lose their host.
// Owns the removed objects while done.
class EditLayersCmd : public Cmd {
 public:
  // String 6554 "Editace vrstev".
  static constexpr int32_t kStringId = 6554;

  struct Change {
    ObjectRef object;
    int32_t oldLayer = 0;
    // -1: the object leaves the design.
    int32_t newLayer = 0;
  };

  // `idList`: for each layer of the scene's table when the dialog opened, the id the dialog
  // gave it; `newLayers` carries the ids of the layers it kept. An object whose layer index
  // has no id is left as it is.
  EditLayersCmd(Scene& scene, const std::vector<Layer>& newLayers, int32_t newCurrent,
                const std::vector<int32_t>& idList);
  ~EditLayersCmd() override;

  void Do() override;
  void Undo() override;

  // The table and current layer are those of the scene (names compared without case): the
  // builder deletes the command unexecuted.
  bool unchanged() const { return unchanged_; }
  const std::vector<Change>& changes() const { return changes_; }

 private:
  void Refresh();

  Scene& scene_;
  std::vector<Layer> oldLayers_;
  std::vector<Layer> newLayers_;
  std::vector<Change> changes_;
  bool undone_ = true;
  int32_t oldCurrent_ = 0;
  int32_t newCurrent_ = 0;
  bool unchanged_ = false;
  // The whole selection (system objects included), so that Undo restores it exactly.
  std::vector<Object*> previousSelection_;
};

}  // namespace caldrix
