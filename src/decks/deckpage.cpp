/*
 * Runs the deck page on top of the general shape page: it greys out rows that the ticked boxes
 * make pointless and drives the railing mode and style saving. The mode lives in two places, the
 * DeckEditMode of the selected decks and the current tool. UpdateControls brings the two together
 * at each refresh, so the handlers of the page's own buttons change state first and call it
 * afterwards.
 */
#include "decks/deckpage.h"

#include "decks/deck.h"
#include "decks/deckrailingtool.h"
#include "decks/railprofiles.h"
#include "decks/stylefiles.h"
#include "foundation/text/stringtable.h"
#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "panels/uilistbox.h"
#include "panels/uitoggle.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filedialogs.h"
#include "platform/text.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"

namespace caldrix {

namespace {

// The tool made current when the railing mode is switched off.
constexpr int32_t kSelectTool = 5;

}  // namespace

DeckPropDlg::DeckPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, Deck::kDeckingLookRow, -1, Deck::kEditPointsRow,
                   Deck::kShapeOptionsRow, -1) {}

DeckPropDlg::DeckPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, Deck::kEditPointsRow, Deck::kShapeOptionsRow, -1) {}

void DeckPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  Deck* first = selection().empty() ? nullptr : dynamic_cast<Deck*>(selection().front());
  PanelHost* host = GetPanelHost();
  // Point editing comes first, so modes 1 and 2 exclude each other. Mode 2 lasts only while the
  // railing tool is still current: after a switch to another tool the next refresh writes 0 into
  // the selected decks.
  int32_t mode = 0;
  if (host && host->IsPointEditing()) {
    mode = 1;
  } else if (first && first->DeckEditMode == 2 && host &&
             host->CurrentToolIndex() == DeckRailingTool::kToolIndex) {
    mode = 2;
  }
  for (Object* object : selection())
    if (auto* deck = dynamic_cast<Deck*>(object)) deck->DeckEditMode = mode;
  if (auto* railing = dynamic_cast<UIToggle*>(FindControl(Deck::kToggleRailingRow))) {
    railing->Enable(!isTemplate);
    railing->SetState(mode == 2 ? 1 : 0);
  }
  if (UIControl* save = FindControl(Deck::kSaveStyleRow)) save->Enable(selection().size() == 1);
  EnableControls(!IsTicked(47), 48, 48);
  EnableControls(!IsTicked(111), 112, 122);
  const bool skirting = IsTicked(124);
  EnableControls(skirting, 125, 139);
  // Refines two rows inside the range set just above, so it has to come after it, and only with
  // 124 ticked; otherwise it could enable rows that were just switched off.
  if (skirting) {
    EnableControls(!IsTicked(136), 137, 137);
    EnableControls(IsTicked(138), 139, 139);
  }
  const bool ownPosts = !IsTicked(54);
  EnableControls(ownPosts, 55, 70);
  if (ownPosts) {
    EnableControls(ListIndex(70) == 0, 69, 69);
  }
  EnableControls(!IsTicked(105), 106, 109);
  // A chrome profile always wears chrome: its material rows have nothing to choose.
  auto chrome = [this](RailProfileList& list, int32_t row) {
    const RailProfile* profile = list.Get(ListIndex(row));
    return profile && profile->chrome;
  };
  const bool top = IsTicked(72);
  EnableControls(top, 73, 73);
  // With 72 ticked, 73 clear and a chrome profile chosen in 85, rows 74 to 83 are off while 84 to
  // 86 stay on, so another profile can still be picked.
  EnableControls(top && !IsTicked(73) && !chrome(RailProfileList::GetTop(), 85), 74, 83);
  EnableControls(top, 84, 86);
  const bool bottom = IsTicked(88);
  EnableControls(bottom, 89, 89);
  EnableControls(bottom && !IsTicked(89) && !chrome(RailProfileList::GetBottom(), 101), 90, 99);
  EnableControls(bottom, 100, 102);
}

void DeckPropDlg::OnControlNotify(int32_t id) {
  if (id == Deck::kToggleRailingRow) {
    ToggleRailingMode();
  } else if (id == Deck::kSaveStyleRow) {
    SaveStyleAs();
  } else {
    ShapePropDlg::OnControlNotify(id);
    return;
  }
  UpdateControls();
}

void DeckPropDlg::ToggleRailingMode() {
  if (isTemplate) return;
  PanelHost* host = GetPanelHost();
  // Point editing must end first, or UpdateControls would find it active and set the mode to 1
  // again.
  if (host && host->IsPointEditing()) ToggleEditPoints();
  Deck* first = selection().empty() ? nullptr : dynamic_cast<Deck*>(selection().front());
  // The first selected deck decides the direction for the whole selection, so decks in different
  // modes end up alike.
  const bool on = !(first && first->DeckEditMode == 2);
  for (Object* object : selection())
    if (auto* deck = dynamic_cast<Deck*>(object)) deck->DeckEditMode = on ? 2 : 0;
  if (ToolMgr* tools = FindViewToolMgr())
    tools->SetTool(on ? DeckRailingTool::kToolIndex : kSelectTool, 0);
}

void DeckPropDlg::SaveStyleAs() {
  if (isTemplate || selection().size() != 1) return;
  auto* deck = dynamic_cast<Deck*>(selection().front());
  if (!deck) return;
  std::string path;
  if (!AskCustomStylePath("deck_fence\\deck_style\\Custom\\", path)) return;
  // The style row shows the new style; the deck takes it as an undoable change.
  if (!deck->SaveStyleFile(path)) return;
  if (UIControl* style = FindControl(Deck::kStyleRow)) style->SetText(path, true, true);
}

}  // namespace caldrix
