/*
 * Keeps the railing's property rows consistent with one another and lets a single railing's look
 * be saved as a named style. A refresh runs the base page first and then switches rows on or off
 * by the check boxes and list choices they depend on. The save button is the one notification
 * handled here; it writes the file, puts its path into the style row and refreshes.
 */
#include "decks/railingpage.h"

#include "decks/railing.h"
#include "decks/railprofiles.h"
#include "decks/stylefiles.h"
#include "panels/uicontrol.h"
#include "panels/uilistbox.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filedialogs.h"
#include "platform/text.h"

namespace caldrix {

namespace {}  // namespace

RailingPropDlg::RailingPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, Railing::kEditPointsRow, Railing::kShapeOptionsRow, -1) {}

RailingPropDlg::RailingPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, Railing::kEditPointsRow, Railing::kShapeOptionsRow, -1) {}

void RailingPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  if (UIControl* save = FindControl(Railing::kSaveStyleRow))
    save->Enable(!isTemplate && selection().size() == 1);
  if (FindControl(40)) EnableControls(!IsTicked(40), 41, 44);
  // A chrome profile always wears chrome: its material row has nothing to choose.
  auto chrome = [this](RailProfileList& list, int32_t row) {
    const RailProfile* profile = list.Get(ListIndex(row));
    return profile && profile->chrome;
  };
  // The order matters: both rows follow the check box first, then the material row alone is
  // narrowed. With the box off the second call is skipped, since it could switch row 31 on again.
  if (FindControl(30)) {
    const bool top = IsTicked(30);
    EnableControls(top, 31, 32);
    if (top) EnableControls(!chrome(RailProfileList::GetTop(), 32), 31, 31);
  }
  if (FindControl(35)) {
    const bool bottom = IsTicked(35);
    EnableControls(bottom, 36, 37);
    if (bottom) EnableControls(!chrome(RailProfileList::GetBottom(), 37), 36, 36);
  }
  // RailingTrimBuilder ignores ConstantSlope on a stepped railing, so the choice is closed here
  // too.
  if (FindControl(Railing::kSteppedRow))
    EnableControls(!IsTicked(Railing::kSteppedRow), Railing::kConstantSlopeRow,
                   Railing::kConstantSlopeRow);
}

void RailingPropDlg::OnControlNotify(int32_t id) {
  if (id != Railing::kSaveStyleRow) {
    ShapePropDlg::OnControlNotify(id);
    return;
  }
  SaveStyleAs();
  UpdateControls();
}

// Each early return leaves the style row untouched, a cancelled dialog or failed write included.
void RailingPropDlg::SaveStyleAs() {
  if (isTemplate || selection().size() != 1) return;
  auto* railing = dynamic_cast<Railing*>(selection().front());
  if (!railing) return;
  std::string path;
  if (!AskCustomStylePath("deck_fence\\railing_style\\Custom\\", path)) return;
  // The style row shows the new style; the railing takes it as an undoable change.
  if (!railing->SaveStyleFile(path)) return;
  if (UIControl* style = FindControl(Railing::kStyleRow)) style->SetText(path, true, true);
}

}  // namespace caldrix
