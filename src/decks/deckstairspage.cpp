/*
 * Ties the page's tick boxes to the rows that depend on them. Create lets the base page come up
 * first, then starts the riser and stringer row helpers, and ends with UpdateControls so that the
 * rows open in a state that matches the ticks. UpdateControls works from the present ticks alone.
 */
#include "decks/deckstairspage.h"

#include "decks/deckstairs.h"
#include "panels/uicontrol.h"

namespace caldrix {

DeckStairsPropDlg::DeckStairsPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, DeckStairs::kTreadMaterialRow, -1, -1, -1) {}

DeckStairsPropDlg::DeckStairsPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, DeckStairs::kTreadMaterialRow, -1, -1, -1) {}

bool DeckStairsPropDlg::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!ShapePropDlg::Create(parent, rect)) return false;
  riserRows_.Init(DeckStairs::kRiserMaterialRow, this);
  stringerRows_.Init(DeckStairs::kStringerMaterialRow, this);
  UpdateControls();
  return true;
}

void DeckStairsPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  // Both rows must be on the page before the height row is switched.
  if (FindControl(DeckStairs::kAutoHeightRow) && FindControl(DeckStairs::kHeightRow))
    EnableControls(!IsTicked(DeckStairs::kAutoHeightRow), DeckStairs::kHeightRow,
                   DeckStairs::kHeightRow);
  EnableControls(!IsTicked(DeckStairs::kTreadUseDeckRow), DeckStairs::kTreadMaterialRow,
                 DeckStairs::kHideGapLinesRow);
  EnableControls(!IsTicked(DeckStairs::kRiserUseDeckRow), DeckStairs::kRiserMaterialRow,
                 DeckStairs::kRiserMaterialRow + 9);
  EnableControls(!IsTicked(DeckStairs::kStringerUseDeckRow), DeckStairs::kStringerMaterialRow,
                 DeckStairs::kStringerMaterialRow + 9);
  EnableControls(IsTicked(DeckStairs::kAddCurvedRow), DeckStairs::kReverseCurveRow,
                 DeckStairs::kWalkLineRow);
  // Both helpers must run: with its call on the left of ||, the stringer helper still updates when
  // the riser rows have already asked for a new layout.
  bool layout = riserRows_.UpdateRows();
  layout = stringerRows_.UpdateRows() || layout;
  if (layout) Layout();
}

}  // namespace caldrix
