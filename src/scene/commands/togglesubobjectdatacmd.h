#pragma once

#include <cstdint>

#include "objects/cmd.h"
#include "objects/object.h"
#include "scene/commands/outlinesnapshot.h"

namespace caldrix {

// Steps one point's value in a data slot between 0 and 1 (a click of the edge-toggle tools:
// coping, railings, gutters, trims, borders ...). The change is made when the command is
// built; Do and Undo switch between the two states.
class ToggleSubObjectDataCmd : public Cmd {
 public:
  ToggleSubObjectDataCmd(const SubObjectEntry& target, int32_t dataSlot, int32_t stringId);

  void Do() override;
  void Undo() override;

 private:
  SubObjectEntry target_;
  OutlineSnapshot before_;
  OutlineSnapshot after_;
};

}  // namespace caldrix
