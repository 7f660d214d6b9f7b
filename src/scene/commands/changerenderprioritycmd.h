#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/cmd.h"
#include "scene/commands/priorityrecord.h"

namespace caldrix {

class Object;
class Scene;

// Renumbers the objects of one render class (the top byte of the render priority) so that the
// selected ones draw in front of the others, behind them, or one step further forward or back
// (past the nearest unselected object they overlap in the ground plane). Building applies the
// new priorities; a command with no records changes nothing and is discarded by its builder.
class ChangeRenderPriorityCmd : public Cmd {
 public:
  // The arrange commands; the string id also chooses the move. Any other id moves to the front.
  static constexpr int32_t kToFront = 1003;
  static constexpr int32_t kToBack = 1008;
  static constexpr int32_t kStepForward = 1060;
  static constexpr int32_t kStepBackward = 1061;
  // The classes the arrange commands reorder, in the order they are tried.
  static constexpr uint32_t kRegionClass = 0x02000000;
  static constexpr uint32_t kPlanClass = 0x15000000;
  static constexpr uint32_t kAccentClass = 0x03000000;
  static constexpr uint32_t kPhotoClass = 0x14000000;

  ChangeRenderPriorityCmd(Scene& scene, uint32_t renderClass, int32_t stringId);

  // The arrange command `commandId`: the first of the classes above whose selected objects
  // move; null when none does.
  static std::unique_ptr<ChangeRenderPriorityCmd> ForArrange(Scene& scene, int32_t commandId);

  void Do() override;
  void Undo() override;

  const std::vector<PriorityRecord>& records() const { return records_; }

 private:
  void Apply(bool forward);

  Scene& scene_;
  std::vector<PriorityRecord> records_;
};

}  // namespace caldrix
