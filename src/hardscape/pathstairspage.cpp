#include "hardscape/pathstairspage.h"

#include <memory>

#include "hardscape/pathstairs.h"
#include "hardscape/resetprofilecmd.h"
#include "panels/uicontrol.h"
#include "panels/uitoggle.h"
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
  const int treadDefault = CheckState(PathStairs::kTreadDefaultRow);
  EnableControls(treadDefault != 1, PathStairs::kTreadMaterialRow,
                 PathStairs::kTreadMaterialRow + 9);
  // Risers and borders: the rows below a switch follow it, their material rows also the
  // "use the main material" box.
  struct Section {
    int32_t add, useDefault, material, last;
  };
  for (const Section& s :
       {Section{PathStairs::kAddRisersRow, PathStairs::kRiserDefaultRow,
                PathStairs::kRiserMaterialRow, PathStairs::kRiserMaterialRow + 9},
        Section{PathStairs::kAddBorderRow, PathStairs::kBorderDefaultRow,
                PathStairs::kBorderMaterialRow, PathStairs::kBorderWidthRow}}) {
    const bool on = CheckState(s.add) == 1;
    EnableControls(on, s.useDefault, s.last);
    if (on) EnableControls(CheckState(s.useDefault) != 1, s.material, s.material + 9);
  }
  const bool profile = CheckState(PathStairs::kUseProfileRow) == 1;
  const int32_t mode = GetEditMode();
  SetEditMode(mode);
  EnableControls(profile && !isTemplate, PathStairs::kEditOutlineRow,
                 PathStairs::kOutlinePointTypeRow);
  if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(PathStairs::kEditOutlineRow)))
    toggle->SetState(mode == PathStairs::kEditOutline ? 1 : 0);
  if (UIControl* types = FindControl(PathStairs::kOutlinePointTypeRow)) {
    Scene* scene = DesignScene();
    std::vector<SubObjectEntry> selected;
    if (scene && mode == PathStairs::kEditOutline) scene->GetSelectedSubObjects(selected);
    types->Enable(!selected.empty());
  }
  if (selection().size() != 1)
    EnableControls(false, PathStairs::kResetOutlineRow, PathStairs::kResetOutlineRow);
}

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
    case PathStairs::kEditPointsRow: {
      // Editing the path's points ends outline editing.
      if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(PathStairs::kEditOutlineRow)))
        toggle->SetState(0);
      SetEditMode(PathStairs::kEditPath);
      ShapePropDlg::OnControlNotify(id);
      const Scene* scene = DesignScene();
      SetEditMode(scene && scene->SubObjectMode() ? PathStairs::kEditPath : PathStairs::kEditNone);
      break;
    }
    default:
      ShapePropDlg::OnControlNotify(id);
      return;
  }
  UpdateControls();
}

}  // namespace caldrix
