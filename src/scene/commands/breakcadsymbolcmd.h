#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/cmd.h"
#include "scene/commands/priorityrecord.h"

namespace caldrix {

class Object;
class Scene;

// Replaces plan symbols by copies of the objects they are made of (Edit command 1052); the
// copies take the symbol's layer, become the selection and come to the front of the plan
// objects. Undo puts the symbols back, restores the drawing order of the other plan objects
// and the former selection. Owns the symbols while done, the copies while not.
class BreakCadSymbolCmd : public Cmd {
 public:
  // String 6595 "Break Symbol".
  static constexpr int32_t kStringId = 6595;

  // `selection`: the selected objects; the symbols among them are broken.
  BreakCadSymbolCmd(Scene& scene, const std::vector<Object*>& selection);
  ~BreakCadSymbolCmd() override;

  // The menu command over the selected objects (system objects left out); null when no
  // symbol is selected, so that nothing is filed and the design stays unmodified.
  static std::unique_ptr<BreakCadSymbolCmd> FromSelection(Scene& scene);

  void Do() override;
  void Undo() override;

  const std::vector<Object*>& parts() const { return parts_; }

 private:
  Scene& scene_;
  std::vector<Object*> selection_;
  std::vector<Object*> symbols_;
  std::vector<Object*> parts_;
  bool done_ = false;
  // The plan objects renumbered when the parts came to the front, to be put back by Undo.
  std::vector<PriorityRecord> arranged_;
};

}  // namespace caldrix
