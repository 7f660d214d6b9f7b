#pragma once

#include <cstdint>

#include "objects/cmd.h"
#include "scene/commands/outlinesnapshot.h"

namespace caldrix {

class Object;

// Gives every point of an outline one value in a data slot (a Ctrl-click of the edge-toggle
// tools). The outline changes only in Do.
class SetShapeDataCmd : public Cmd {
 public:
  SetShapeDataCmd(Object* object, int32_t dataSlot, float value, int32_t stringId);

  // The value a Ctrl-click gives: the opposite of the clicked point's (0 when it is above 0,
  // else 1).
  static float OppositeOf(float clickedValue) { return clickedValue > 0.0f ? 0.0f : 1.0f; }

  void Do() override;
  void Undo() override;

 private:
  Object* object_;
  OutlineSnapshot before_;
  OutlineSnapshot after_;
};

}  // namespace caldrix
