#pragma once

#include <cstdint>
#include <vector>

#include "objects/cmd.h"
#include "panels/propdlg.h"

namespace caldrix {

class CadPlantLegend;

// The page of plant legends: over the selected legends, or over the creation tool's defaults
// (where only the template's rows show and nothing below acts). With exactly one legend its
// buttons move the current column up or down (undoable) and export the legend as a
// workbook; the column rows follow the current column and its check boxes, the title rows
// the title check box. UI thread only.
class CadPlantLegendPropDlg : public PropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 245;
  static constexpr int32_t kToolHelpTopic = 65;

  explicit CadPlantLegendPropDlg(const std::vector<Object*>& selection);
  CadPlantLegendPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void RefreshControls() override;
  void OnButton(int32_t id) override;

  // The one legend the page edits, or null.
  CadPlantLegend* Legend() const;
};

// Moves the legend's current column one slot up (toward the left) or down, the moved column
// staying current. Both act on the current column when they run.
class MovePLColumnCmd : public Cmd {
 public:
  MovePLColumnCmd(CadPlantLegend& legend, bool up);

  void Do() override;
  void Undo() override;
  bool done() const { return done_; }

 private:
  void MoveUp();
  void MoveDown();

  CadPlantLegend& legend_;
  bool up_;
  bool done_ = false;
};

class MovePLColumnUpCmd : public MovePLColumnCmd {
 public:
  explicit MovePLColumnUpCmd(CadPlantLegend& legend) : MovePLColumnCmd(legend, true) {}
};

class MovePLColumnDownCmd : public MovePLColumnCmd {
 public:
  explicit MovePLColumnDownCmd(CadPlantLegend& legend) : MovePLColumnCmd(legend, false) {}
};

}  // namespace caldrix
