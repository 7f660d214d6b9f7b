/*
 * Keeps three things in step while a grader is edited: the scene's sub-object mode, the editMode
 * of the selected graders and the two toggles for outline and height points. A click first changes
 * the scene and the graders, and UpdateControls then sets the page from what they hold. The first
 * grader speaks for the selection when the mode is read; writing it reaches them all.
 */
#include "terrain/pathgraderpage.h"

#include "panels/panelhost.h"
#include "panels/uitoggle.h"
#include "scene/scene.h"
#include "terrain/pathgrader.h"

namespace caldrix {

namespace {

Scene* GraderDesign(const PanelHost* host) { return host ? host->GetScene() : nullptr; }

}  // namespace

PathGraderPropDlg::PathGraderPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, PathGrader::kEditPointsRow, PathGrader::kPointTypeRow, -1) {}

PathGraderPropDlg::PathGraderPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, PathGrader::kEditPointsRow, PathGrader::kPointTypeRow,
                   -1) {}

// The mode counts only while it agrees with the scene: editMode 2 reads as 0 once sub-object mode
// is off.
int32_t PathGraderPropDlg::GetEditMode() {
  if (isTemplate) return 0;
  const Scene* scene = GraderDesign(GetPanelHost());
  const bool editing = scene && scene->SubObjectMode();
  for (Object* object : selection()) {
    if (auto* grader = dynamic_cast<PathGrader*>(object)) {
      const int32_t mode = grader->editMode;
      const bool pointMode = mode == PathGrader::kEditOutline || mode == PathGrader::kEditHeights;
      if (editing) return pointMode ? mode : 0;
      return pointMode ? 0 : mode;
    }
  }
  return 0;
}

void PathGraderPropDlg::SetEditMode(int32_t mode) {
  for (Object* object : selection())
    if (auto* grader = dynamic_cast<PathGrader*>(object)) grader->editMode = mode;
}

void PathGraderPropDlg::ToggleEditHeights() {
  if (isTemplate) return;
  Scene* scene = GraderDesign(GetPanelHost());
  // Outline and height editing exclude each other, so the other toggle goes off first.
  if (auto* points = dynamic_cast<UIToggle*>(FindControl(PathGrader::kEditPointsRow)))
    if (points->state() == 1) points->SetState(0);
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(PathGrader::kEditHeightsRow));
  if (toggle && toggle->state() >= 0 && scene) {
    const bool on = toggle->state() == 0;
    toggle->SetState(on ? 1 : 0);
    // The mode goes first, so that the point tools the scene brings along see the height line.
    SetEditMode(on ? PathGrader::kEditHeights : 0);
    scene->SetSubObjectMode(on);
  }
  // The scene has the last word: if it is not in sub-object mode, the graders go back to 0.
  SetEditMode(scene && scene->SubObjectMode() ? PathGrader::kEditHeights : 0);
}

void PathGraderPropDlg::UpdateControls() {
  const int32_t mode = GetEditMode();
  Scene* scene = GraderDesign(GetPanelHost());
  // With no point mode on the first grader the scene must not stay in point editing, so it is
  // switched off to match.
  if (!isTemplate && scene && scene->SubObjectMode() && mode != PathGrader::kEditOutline &&
      mode != PathGrader::kEditHeights)
    scene->SetSubObjectMode(false);
  if (!isTemplate) SetEditMode(mode);
  ShapePropDlg::UpdateControls();
  const bool heights = mode == PathGrader::kEditHeights;
  if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(PathGrader::kEditHeightsRow))) {
    toggle->Enable(!isTemplate);
    toggle->SetState(heights ? 1 : 0);
  }
  if (heights)
    if (auto* points = dynamic_cast<UIToggle*>(FindControl(PathGrader::kEditPointsRow)))
      points->SetState(0);
  bool pointsPicked = false;
  if (heights)
    for (Object* object : selection())
      if (auto* grader = dynamic_cast<PathGrader*>(object))
        pointsPicked = pointsPicked || !grader->heightLine.selection.empty();
  ShowControls(heights, PathGrader::kHeightPointTypeRow, PathGrader::kHeightRow);
  // The rows show for height editing but take input only once a selected grader has a height point
  // picked.
  EnableControls(heights && pointsPicked, PathGrader::kHeightPointTypeRow, PathGrader::kHeightRow);
}

void PathGraderPropDlg::OnControlNotify(int32_t id) {
  if (id == PathGrader::kEditHeightsRow) {
    ToggleEditHeights();
  } else {
    ShapePropDlg::OnControlNotify(id);
    if (!isTemplate && id == PathGrader::kEditPointsRow) {
      if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(PathGrader::kEditHeightsRow)))
        toggle->SetState(0);
      const Scene* scene = GraderDesign(GetPanelHost());
      // Read after the base class has handled the click, so a scene mode it changed already counts
      // here.
      SetEditMode(scene && scene->SubObjectMode() ? PathGrader::kEditOutline : 0);
    }
  }
  UpdateControls();
}

}  // namespace caldrix
