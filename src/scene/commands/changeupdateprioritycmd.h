#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/cmd.h"
#include "scene/commands/priorityrecord.h"

namespace caldrix {

class Object;
class Scene;

// Renumbers the terrain-sculpting objects (update class 0x04000000) so that the selected ones
// come last (rebuilt after, so on top) or first. Building applies the new priorities; a
// command with no records changes nothing and is discarded by its builder.
class ChangeUpdatePriorityCmd : public Cmd {
 public:
  static constexpr uint32_t kSculptClass = 0x04000000;

  ChangeUpdatePriorityCmd(Scene& scene, int32_t stringId, bool sendToBack);

  void Do() override;
  void Undo() override;

  const std::vector<PriorityRecord>& records() const { return records_; }

 protected:
  void Apply(bool forward);

  Scene& scene_;
  std::vector<PriorityRecord> records_;
};

// The terrain-sculpting order commands: the terrain is rebuilt from its sculpting objects in
// update order, so a change marks it dirty.
class ChangeTopologyPriorityCmd : public ChangeUpdatePriorityCmd {
 public:
  // 1010 "Bring to Front" and 1011 "Send to Back".
  static constexpr int32_t kToFrontStringId = 1010;
  static constexpr int32_t kToBackStringId = 1011;

  ChangeTopologyPriorityCmd(Scene& scene, int32_t stringId, bool sendToBack)
      : ChangeUpdatePriorityCmd(scene, stringId, sendToBack) {}

  // The menu command: null when the selection changes nothing.
  static std::unique_ptr<ChangeTopologyPriorityCmd> FromCommand(Scene& scene, bool sendToBack);

  void Do() override;
  void Undo() override;
};

}  // namespace caldrix
