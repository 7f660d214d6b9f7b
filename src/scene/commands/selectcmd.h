#pragma once

#include "objects/cmd.h"
#include "scene/scenehost.h"

namespace caldrix {

class Scene;

// One change of the object selection that the caller has already made (recorded by the
// scene): Do selects the new list, Undo the previous one. Never changes the modified flag.
class SelectCmd : public Cmd {
 public:
  // String 6052 "Vybrat".
  static constexpr int32_t kStringId = 6052;

  SelectCmd(Scene& scene, const SelectionStep& step);

  void Do() override;
  void Undo() override;
  bool MarksModified() const override { return false; }

 private:
  Scene& scene_;
  SelectionStep step_;
};

// The same for the selected outline points.
class SubSelectCmd : public Cmd {
 public:
  // String 6054 "Vybrat".
  static constexpr int32_t kStringId = 6054;

  SubSelectCmd(Scene& scene, const SubSelectionStep& step);

  void Do() override;
  void Undo() override;
  bool MarksModified() const override { return false; }

 private:
  Scene& scene_;
  SubSelectionStep step_;
};

}  // namespace caldrix
