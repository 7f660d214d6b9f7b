#pragma once

#include <cstdint>
#include <vector>

#include "objects/cmd.h"
#include "trees/foliageinfo.h"

namespace caldrix {

class Object;
class PlantEditor;

// The undoable edits of the plant designer's foliage list. Each is named by its button's
// text, never merges and marks the design modified.

// Inserts a new entry, filled from the shown style, after the current one; it becomes current.
class AddFoliageInfoCmd : public Cmd {
 public:
  static constexpr int32_t kStringId = 9570;
  explicit AddFoliageInfoCmd(PlantEditor& editor);
  void Do() override;
  void Undo() override;

 private:
  PlantEditor& editor_;
  bool done_ = false;
};

// Deletes the current entry; undo puts the kept copy back at its index.
class DeleteFoliageCmd : public Cmd {
 public:
  static constexpr int32_t kStringId = 9571;
  explicit DeleteFoliageCmd(PlantEditor& editor);
  void Do() override;
  void Undo() override;

 private:
  PlantEditor& editor_;
  FoliageInfo kept_;
  int32_t index_;
  bool done_ = false;
};

// Replaces the current entry of every selected designer by a pasted one.
class PasteFoliageCmd : public Cmd {
 public:
  static constexpr int32_t kStringId = 9501;
  PasteFoliageCmd(const std::vector<Object*>& selection, const FoliageInfo& pasted);
  void Do() override;
  void Undo() override;

 private:
  std::vector<PlantEditor*> editors_;
  std::vector<FoliageInfo> kept_;
  FoliageInfo pasted_;
  bool done_ = false;
};

// Swaps the current entry with the one before (up) or after it (down), following it. Only the
// order changes: the plant is grown in the new order with the next change that rebuilds it.
class MoveFoliageCmd : public Cmd {
 public:
  MoveFoliageCmd(int32_t stringId, PlantEditor& editor, bool up);
  void Do() override;
  void Undo() override;

 private:
  // False, and nothing changed, when the current entry has no neighbour that way.
  bool Step(bool up);
  PlantEditor& editor_;
  bool up_;
  bool moved_ = false;
  bool done_ = false;
};

class MoveFoliageUpCmd : public MoveFoliageCmd {
 public:
  static constexpr int32_t kStringId = 9574;
  explicit MoveFoliageUpCmd(PlantEditor& editor);
};

class MoveFoliageDownCmd : public MoveFoliageCmd {
 public:
  static constexpr int32_t kStringId = 9575;
  explicit MoveFoliageDownCmd(PlantEditor& editor);
};

}  // namespace caldrix
