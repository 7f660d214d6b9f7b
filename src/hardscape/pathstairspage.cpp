/*
 * Keeps the path stairs' property page in step with its check boxes and with point editing in the
 * scene. OnControlNotify sends a press to its handler and then runs UpdateControls, which works
 * out afresh from the controls' current texts which rows are enabled. The edit mode is stored on
 * the selected flights but counts only while the scene is in sub-object mode, so GetEditMode
 * combines the two and SetEditMode writes the answer back. The template page has no flights to
 * edit, so its edit mode stays none and the commands that need a flight return early.
 */
#include "hardscape/pathstairspage.h"

#include <memory>

#include "decks/railprofiles.h"
#include "decks/stylefiles.h"
#include "hardscape/pathstairs.h"
#include "hardscape/resetprofilecmd.h"
#include "library/uimodel.h"
#include "materials/custommaterialdlg.h"
#include "models/model.h"
#include "panels/uicontrol.h"
#include "panels/uilistbox.h"
#include "panels/uitoggle.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filedialogs.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "ui/uihost.h"

namespace caldrix {

PathStairsPropDlg::PathStairsPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, PathStairs::kMaterialRow, -1, PathStairs::kEditPointsRow,
                   PathStairs::kShapeOptionsRow, PathStairs::kPointTypeRow) {}

PathStairsPropDlg::PathStairsPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, PathStairs::kMaterialRow, -1, PathStairs::kEditPointsRow,
                   PathStairs::kShapeOptionsRow, PathStairs::kPointTypeRow) {}

int PathStairsPropDlg::CheckState(int32_t id) {
  UIControl* control = FindControl(id);
  if (!control) return -1;
  return control->GetText() == "1" ? 1 : 0;
}

void PathStairsPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  // Compared with 1 rather than 0, so a mixed selection or a missing box leaves the tread's
  // material rows enabled.
  const int treadDefault = CheckState(PathStairs::kTreadDefaultRow);
  EnableControls(treadDefault != 1, PathStairs::kTreadMaterialRow,
                 PathStairs::kTreadMaterialRow + 9);
  // Risers and borders: the rows below a switch follow it, their material rows also the
  // "use the main material" box.
  struct Section {
    // "last" ends the range that the add switch governs: the last material row for risers, but the
    // width row for borders, which therefore stays usable when the border wears the main material.
    int32_t add, useDefault, material, last;
  };
  for (const Section& s :
       {Section{PathStairs::kAddRisersRow, PathStairs::kRiserDefaultRow,
                PathStairs::kRiserMaterialRow, PathStairs::kRiserMaterialRow + 9},
        Section{PathStairs::kAddBorderRow, PathStairs::kBorderDefaultRow,
                PathStairs::kBorderMaterialRow, PathStairs::kBorderWidthRow}}) {
    const bool on = CheckState(s.add) == 1;
    EnableControls(on, s.useDefault, s.last);
    // Narrows the range just enabled, so it has to come second. With the section off it must not
    // run: an unticked default box would enable the material rows again under an unticked switch.
    if (on) EnableControls(CheckState(s.useDefault) != 1, s.material, s.material + 9);
  }
  const bool profile = CheckState(PathStairs::kUseProfileRow) == 1;
  // Reading the mode and writing it straight back gives all selected flights the first one's mode.
  // It also drops an outline mode left over after the outline box was unticked or point editing
  // ended.
  const int32_t mode = GetEditMode();
  SetEditMode(mode);
  EnableControls(profile && !isTemplate, PathStairs::kEditOutlineRow,
                 PathStairs::kOutlinePointTypeRow);
  if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(PathStairs::kEditOutlineRow)))
    toggle->SetState(mode == PathStairs::kEditOutline ? 1 : 0);
  // Overrides the range enabled above: a point type can be chosen only while outline points are
  // selected, and outside outline editing the list stays empty.
  if (UIControl* types = FindControl(PathStairs::kOutlinePointTypeRow)) {
    Scene* scene = DesignScene();
    std::vector<SubObjectEntry> selected;
    if (scene && mode == PathStairs::kEditOutline) scene->GetSelectedSubObjects(selected);
    types->Enable(!selected.empty());
  }
  if (selection().size() != 1)
    EnableControls(false, PathStairs::kResetOutlineRow, PathStairs::kResetOutlineRow);
  if (UIControl* save = FindControl(PathStairs::kSaveStyleRow))
    save->Enable(!isTemplate && !selection().empty());
  // A rail whose profile always wears its own finish has no material to choose.
  auto ownFinish = [this](RailProfileList& list, int32_t row) {
    auto* box = dynamic_cast<UIListBox*>(FindControl(row));
    const RailProfile* profile = box ? list.Get(box->selectedIndex()) : nullptr;
    return profile && profile->chrome;
  };
  struct Rail {
    int32_t add, texture, type;
    RailProfileList& list;
  };
  for (const Rail& r : {Rail{112, 113, 114, RailProfileList::GetTop()},
                        Rail{117, 118, 119, RailProfileList::GetBottom()}}) {
    const int state = CheckState(r.add);
    // The row is not on this page, so there is nothing to enable or disable.
    if (state < 0) continue;
    EnableControls(state == 1, r.texture, r.type);
    // Follows the range call because it takes back one row of it. With the top rail ticked and
    // such a profile chosen, 113 and 114 are enabled and then 113 is disabled, so another profile
    // can still be picked in 114.
    if (state == 1 && ownFinish(r.list, r.type)) EnableControls(false, r.texture, r.texture);
  }
  const bool modelBalusters = CheckState(PathStairs::kDefaultBalustersRow) != 1;
  EnableControls(modelBalusters, PathStairs::kBalusterModelRow,
                 PathStairs::kBalusterMaterialsCommand);
  auto* model = dynamic_cast<UIModel*>(FindControl(PathStairs::kBalusterModelRow));
  if (model && modelBalusters && !selection().empty())
    model->options().EnableEditMaterials(CanEditBalusterMaterials());
}

// Objects that are not path stairs are skipped, but one flight without a baluster model settles
// the answer as false. Source paths are compared without regard to case. With no flight at all
// "first" is still true and the result is false.
bool PathStairsPropDlg::CanEditBalusterMaterials() {
  // One materials list serves every shown flight only when they share one baluster model.
  std::string source;
  bool first = true;
  for (Object* object : selection()) {
    auto* stairs = dynamic_cast<PathStairs*>(object);
    if (!stairs) continue;
    const Model* model = stairs->GetBalusterInstance();
    if (!model) return false;
    if (first) {
      source = model->GetSourcePath();
      first = false;
    } else if (!platform::EqualsNoCase(source, model->GetSourcePath())) {
      return false;
    }
  }
  return !first;
}

// Saves the first selected flight's railing. A cancelled dialog or a failed write returns before
// the style row is touched, so the row never names a style that was not saved.
void PathStairsPropDlg::SaveRailingStyleAs() {
  if (isTemplate || selection().empty()) return;
  auto* stairs = dynamic_cast<PathStairs*>(selection().front());
  if (!stairs) return;
  std::string path;
  if (!AskCustomStylePath("deck_fence\\railing_style\\Custom\\", path)) return;
  if (!stairs->SaveRailingStyleFile(path)) return;
  // The style row shows the new style.
  if (UIControl* style = FindControl(PathStairs::kRailingStyleRow))
    style->SetText(path, true, true);
}

// The first flight speaks for the selection, and the scene has the last word. A flight in outline
// mode yields 2 while the outline box is ticked, 1 once it is unticked, and 0 as soon as the scene
// leaves sub-object mode.
int32_t PathStairsPropDlg::GetEditMode() {
  if (isTemplate) return PathStairs::kEditNone;
  int32_t mode = PathStairs::kEditNone;
  for (Object* object : selection())
    if (auto* stairs = dynamic_cast<PathStairs*>(object)) {
      mode = stairs->EditMode;
      break;
    }
  if (mode == PathStairs::kEditOutline && CheckState(PathStairs::kUseProfileRow) != 1)
    mode = PathStairs::kEditNone;
  const Scene* scene = DesignScene();
  if (!scene || !scene->SubObjectMode()) return PathStairs::kEditNone;
  // Point editing started elsewhere (a tool, a double click) edits the path.
  return mode == PathStairs::kEditOutline ? mode : PathStairs::kEditPath;
}

void PathStairsPropDlg::SetEditMode(int32_t mode) {
  for (Object* object : selection())
    if (auto* stairs = dynamic_cast<PathStairs*>(object)) stairs->EditMode = mode;
}

bool PathStairsPropDlg::GetEditPointsState(bool& allowed) {
  allowed = true;
  return GetEditMode() == PathStairs::kEditPath;
}

void PathStairsPropDlg::ToggleOutlineEdit() {
  if (isTemplate) return;
  Scene* scene = DesignScene();
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(PathStairs::kEditOutlineRow));
  if (toggle && scene) {
    const bool on = toggle->state() == 0;
    toggle->SetState(on ? 1 : 0);
    // The outline's mode is set first, so that the point tools pick up the outline.
    SetEditMode(on ? PathStairs::kEditOutline : PathStairs::kEditNone);
    scene->SetSubObjectMode(on);
  }
  // The scene is asked again instead of relying on the requested state, so the flights' mode
  // matches what the scene really did.
  SetEditMode(scene && scene->SubObjectMode() ? PathStairs::kEditOutline : PathStairs::kEditNone);
}

void PathStairsPropDlg::ResetOutline() {
  if (isTemplate || selection().size() != 1) return;
  auto* stairs = dynamic_cast<PathStairs*>(selection().front());
  if (!stairs) return;
  ExecuteCommand(std::make_unique<ResetProfileCmd>(*stairs));
}

void PathStairsPropDlg::OnControlNotify(int32_t id) {
  switch (id) {
    case PathStairs::kEditOutlineRow:
      ToggleOutlineEdit();
      break;
    case PathStairs::kResetOutlineRow:
      ResetOutline();
      break;
    case PathStairs::kSaveStyleRow:
      SaveRailingStyleAs();
      break;
    case PathStairs::kBalusterMaterialsCommand:
      if (!isTemplate && !selection().empty())
        EditCustomMaterials(kCustomMaterialDialog, selection());
      break;
    case PathStairs::kEditPointsRow: {
      // Editing the path's points ends outline editing.
      if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(PathStairs::kEditOutlineRow)))
        toggle->SetState(0);
      // Set before the base class handles the press, so that point editing begun there finds the
      // path and not the outline.
      SetEditMode(PathStairs::kEditPath);
      ShapePropDlg::OnControlNotify(id);
      const Scene* scene = DesignScene();
      // The same press can also end point editing, in which case the flights go back to no mode.
      SetEditMode(scene && scene->SubObjectMode() ? PathStairs::kEditPath : PathStairs::kEditNone);
      break;
    }
    // Other rows belong wholly to the base page; returning here skips the UpdateControls call
    // below.
    default:
      ShapePropDlg::OnControlNotify(id);
      return;
  }
  UpdateControls();
}

}  // namespace caldrix
