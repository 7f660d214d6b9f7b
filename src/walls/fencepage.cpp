/*
 * Adds the fence's own rules to the shape page: which rows are enabled given the values of others,
 * and saving the current style to a file. UpdateControls reads the rows' shown values rather than
 * the fences, so it works for tool settings too.
 */
#include "walls/fencepage.h"

#include <string>

#include "decks/stylefiles.h"
#include "panels/uicontrol.h"
#include "walls/fence.h"

namespace caldrix {

FencePropDlg::FencePropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, Fence::kEditPointsRow, -1, Fence::kCurveCommandsRow) {}

FencePropDlg::FencePropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, Fence::kEditPointsRow, -1, Fence::kCurveCommandsRow) {}

void FencePropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  // Boards on both sides leave no side to switch; a mixed selection keeps the choice.
  if (UIControl* sides = FindControl(Fence::kSwitchSidesRow)) {
    UIControl* box = FindControl(Fence::kShadowBoxRow);
    sides->Enable(!box || box->GetText() != "1");
  }
  // Rail style 1 turns off the board style and board offset rows.
  if (FindControl(Fence::kRailStyleRow))
    EnableControls(ListIndex(Fence::kRailStyleRow) != 1, Fence::kBoardStyleRow,
                   Fence::kBoardOffsetRow);
  if (UIControl* save = FindControl(Fence::kSaveStyleRow))
    save->Enable(!isTemplate && selection().size() == 1);
}

void FencePropDlg::OnControlNotify(int32_t id) {
  if (id != Fence::kSaveStyleRow || isTemplate) {
    ShapePropDlg::OnControlNotify(id);
    return;
  }
  SaveStyleAs();
  UpdateControls();
}

void FencePropDlg::SaveStyleAs() {
  if (selection().empty()) return;
  auto* fence = dynamic_cast<Fence*>(selection().front());
  if (!fence) return;
  std::string path;
  // Without a path, or when the save fails, the style row keeps its text. Otherwise it is set to
  // the new file.
  if (!AskCustomStylePath(Fence::kCustomStyleFolder, path)) return;
  if (!fence->SaveStyle(path)) return;
  if (UIControl* style = FindControl(Fence::kStyleRow)) style->SetText(path, true, true);
}

}  // namespace caldrix
