#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/cmd.h"
#include "trees/hdtreestyle.h"

namespace caldrix {

class Object;
class Scene;
class SeedEditor;

// The undoable edits of the seed designer's style list, its pasted styles and foliage slots,
// and the designers replaced by loaded copies. Each is named by its button's text, never
// merges and marks the design modified.

// Inserts a default style after the current one, which becomes current.
class AddHDTreeStyleCmd : public Cmd {
 public:
  static constexpr int32_t kStringId = 9417;
  explicit AddHDTreeStyleCmd(SeedEditor& editor);
  void Do() override;
  void Undo() override;

 private:
  SeedEditor& editor_;
  bool done_ = false;
};

// Deletes the current style; undo puts the kept copy back at its index.
class DeleteHDTreeStyleCmd : public Cmd {
 public:
  static constexpr int32_t kStringId = 9418;
  DeleteHDTreeStyleCmd(SeedEditor& editor, const HDTreeStyle& style, int32_t index);
  void Do() override;
  void Undo() override;

 private:
  SeedEditor& editor_;
  HDTreeStyle style_;
  int32_t index_;
  bool done_ = false;
};

// Swaps the current style with the one before (up) or after it (down), following it.
class MoveHDTreeStyleCmd : public Cmd {
 public:
  MoveHDTreeStyleCmd(int32_t stringId, SeedEditor& editor, bool up);
  void Do() override;
  void Undo() override;

 private:
  void Step(bool up);
  SeedEditor& editor_;
  bool up_;
  bool done_ = false;
};
class MoveHDTreeStyleUpCmd : public MoveHDTreeStyleCmd {
 public:
  static constexpr int32_t kStringId = 9419;
  explicit MoveHDTreeStyleUpCmd(SeedEditor& editor);
};
class MoveHDTreeStyleDownCmd : public MoveHDTreeStyleCmd {
 public:
  static constexpr int32_t kStringId = 9420;
  explicit MoveHDTreeStyleDownCmd(SeedEditor& editor);
};

// Replaces the current style of every selected designer by the pasted one.
class PasteHDTreeStyleCmd : public Cmd {
 public:
  static constexpr int32_t kStringId = 9416;
  PasteHDTreeStyleCmd(const std::vector<Object*>& selection, const HDTreeStyle& pasted);
  void Do() override;
  void Undo() override;

 private:
  std::vector<SeedEditor*> editors_;
  std::vector<HDTreeStyle> kept_;
  HDTreeStyle pasted_;
  bool done_ = false;
};

// Replaces the current foliage slot of every selected designer by the pasted one.
class PasteHDTreeFoliageCmd : public Cmd {
 public:
  static constexpr int32_t kStringId = 9430;
  PasteHDTreeFoliageCmd(const std::vector<Object*>& selection, const HDTreeFoliage& pasted);
  void Do() override;
  void Undo() override;

 private:
  std::vector<SeedEditor*> editors_;
  std::vector<int32_t> slots_;
  std::vector<HDTreeFoliage> kept_;
  HDTreeFoliage pasted_;
  bool done_ = false;
};

// Replaces designers by their loaded copies (in selection order), which become the selection.
// Owns the designers that are out of the scene.
class LoadHDTreeCmd : public Cmd {
 public:
  static constexpr int32_t kStringId = 9429;
  LoadHDTreeCmd(Scene& scene, std::vector<Object*> replaced, std::vector<Object*> clones);
  ~LoadHDTreeCmd() override;
  void Do() override;
  void Undo() override;

 private:
  Scene& scene_;
  std::vector<Object*> replaced_;
  std::vector<Object*> clones_;
  bool done_ = false;
};

}  // namespace caldrix
