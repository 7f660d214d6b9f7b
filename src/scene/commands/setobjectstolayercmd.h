#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/cmd.h"
#include "persist/objectref.h"

namespace caldrix {

class Object;
class Scene;

// Moves the selected layered objects to a layer (the layer menu's "move to layer"). A target
// layer that blocks selection (hidden, locked, or inactive while inactive layers are blocked)
// empties the selection; Undo restores it exactly (selected system objects included).
class SetObjectsToLayerCmd : public Cmd {
 public:
  // String 7054 "Nastavit vrstvu".
  static constexpr int32_t kStringId = 7054;

  struct Move {
    ObjectRef object;
    int32_t oldLayer = 0;
  };

  SetObjectsToLayerCmd(Scene& scene, int32_t targetLayer);

  // Null when no selected layered object lies on another layer.
  static std::unique_ptr<SetObjectsToLayerCmd> FromSelection(Scene& scene, int32_t targetLayer);

  void Do() override;
  void Undo() override;

  bool nothingToDo() const { return moves_.empty(); }

 private:
  bool TargetBlocksSelection() const;

  Scene& scene_;
  std::vector<Move> moves_;
  int32_t targetLayer_ = 0;
  std::vector<Object*> selection_;
  bool hiddenChanged_ = false;
};

}  // namespace caldrix
