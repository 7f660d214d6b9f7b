#pragma once

#include <cstdint>
#include <vector>

#include "objects/cmd.h"

namespace caldrix {

class Object;
class Scene;

// Replaces the plant fills (or rows) of a selection by independent copies of their placed
// plants, which then are ordinary plants on the group's layer, selected, with the positions,
// headings, flips and elevations the group gave them. Undo puts the groups back (unchanged:
// they re-place the same plants) and the former selection; Redo brings the same copies again.
// Owns the groups while done, the copies while undone.
class ExplodePlantGroupCmd : public Cmd {
 public:
  // String 7205 "Explode".
  static constexpr int32_t kStringId = 7205;

  // `selection`: the objects the command is built over; the groups of kind `typeId` among
  // them are exploded, everything else stays.
  ExplodePlantGroupCmd(Scene& scene, const std::vector<Object*>& selection, int32_t typeId);
  ~ExplodePlantGroupCmd() override;

  void Do() override;
  void Undo() override;

  const std::vector<Object*>& sources() const { return sources_; }
  const std::vector<Object*>& plants() const { return plants_; }

 private:
  Scene& scene_;
  std::vector<Object*> selection_;
  std::vector<Object*> sources_;
  std::vector<Object*> plants_;
  bool done_ = false;
};

// The fill and row forms, named by the kind they explode.
class ExplodePlantFillCmd : public ExplodePlantGroupCmd {
 public:
  ExplodePlantFillCmd(Scene& scene, const std::vector<Object*>& selection);
};
class ExplodePlantRowCmd : public ExplodePlantGroupCmd {
 public:
  ExplodePlantRowCmd(Scene& scene, const std::vector<Object*>& selection);
};

}  // namespace caldrix
