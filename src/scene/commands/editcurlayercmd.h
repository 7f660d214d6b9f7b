#pragma once

#include <cstdint>
#include <vector>

#include "objects/cmd.h"
#include "objects/layertable.h"

namespace caldrix {

class Object;
class Scene;

// Hides, shows, locks or unlocks the current layer (the layer menu). Hiding or locking it
// deselects its selected objects; Undo selects them again.
class EditCurLayerCmd : public Cmd {
 public:
  // String 6554 "Editace vrstev".
  static constexpr int32_t kStringId = 6554;

  // `newLayer`: the record that replaces the current layer's.
  EditCurLayerCmd(Scene& scene, const Layer& newLayer);

  void Do() override;
  void Undo() override;

 private:
  void SetCurrent();
  void InvalidateMaps();

  Scene& scene_;
  Layer oldLayer_;
  Layer newLayer_;
  int32_t layerIndex_ = 0;
  // The whole selection when the layer is hidden or locked (system objects included).
  std::vector<Object*> selection_;
  bool hiddenChanged_ = false;
};

}  // namespace caldrix
