/*
 * Fits the rows of the animated objects' page to the current selection. UpdateControls lets the
 * base page refresh first, then asks PathState whether all the selected animated objects follow
 * their paths, and shows or enables ranges of rows by the answer. GetEditPointsState uses the same
 * test to decide whether point editing may be offered, so the button and the rows agree.
 */
#include "animation/animobjpage.h"

#include <vector>

#include "animation/animobj.h"
#include "scene/scene.h"

namespace caldrix {

AnimObjPropDlg::AnimObjPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, AnimObj::kEditPointsRow, AnimObj::kPointTypeRow, -1) {}

AnimObjPropDlg::AnimObjPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, AnimObj::kEditPointsRow, AnimObj::kPointTypeRow, -1) {}

std::vector<AnimObj*> AnimObjPropDlg::AnimObjs() const {
  std::vector<AnimObj*> objects;
  for (Object* object : selection())
    if (auto* animated = dynamic_cast<AnimObj*>(object)) objects.push_back(animated);
  return objects;
}

bool AnimObjPropDlg::PathState(bool& pointEditing) {
  const std::vector<AnimObj*> objects = AnimObjs();
  bool all = !objects.empty();
  for (const AnimObj* object : objects) all = all && object->usePath;
  Scene* scene = DesignScene();
  pointEditing = all && scene && scene->GetSubObjectMode();
  return all;
}

bool AnimObjPropDlg::GetEditPointsState(bool& allowed) {
  const bool editing = ShapePropDlg::GetEditPointsState(allowed);
  bool pointEditing = false;
  // A template page keeps the base answer, because PathState judges selected objects.
  if (!isTemplate) allowed = PathState(pointEditing);
  return editing;
}

void AnimObjPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  const std::vector<AnimObj*> objects = AnimObjs();
  if (objects.empty()) return;
  Scene* scene = DesignScene();
  bool pointEditing = false;
  const bool pathState = PathState(pointEditing);
  // Point editing needs a path in every object, so a mixed selection ends it.
  if (scene && scene->GetSubObjectMode() && !pathState) scene->SetSubObjectMode(false);
  bool heightsEditable = true;
  for (AnimObj* object : objects) heightsEditable = heightsEditable && object->HasPointHeights();
  bool pointsSelected = false;
  if (pathState && scene && scene->GetSubObjectMode()) {
    std::vector<SubObjectEntry> entries;
    scene->GetSelectedSubObjects(entries);
    pointsSelected = !entries.empty();
  }
  // In point editing with nothing selected, elevation has no point to act on and is disabled;
  // otherwise every object must have editable heights.
  const bool elevation =
      pathState && scene && scene->GetSubObjectMode() && !pointsSelected ? false : heightsEditable;
  EnableControls(elevation, AnimObj::kElevationRow, AnimObj::kElevationRow);
  ShowControls(pathState, AnimObj::kClosedRow, AnimObj::kShapeOptionsRow);
  ShowControls(pathState, AnimObj::kHoldRow, AnimObj::kAccelerateRow);
  if (pathState) EnableControls(pointsSelected, AnimObj::kHoldRow, AnimObj::kAccelerateRow);
  if (layoutRequested) Layout();
}

}  // namespace caldrix
