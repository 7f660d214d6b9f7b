/*
 * Runs the property page for building details, either for selected objects or for the placing
 * tool's settings, which arrive as a list of props with no selection. Edits pass through PropDlg
 * first. On the tool's page a new model then sends its own attach mode and elevation to their
 * rows. A change of model or attach mode, like each refresh, ends in ApplyRules, which decides
 * from the attach modes which rows are shown or enabled.
 */
#include "buildings/buildingdetailpage.h"

#include <cstdio>
#include <cstdlib>

#include "buildings/buildingdetail.h"
#include "library/uimodel.h"
#include "materials/custommaterialdlg.h"
#include "objects/prop.h"
#include "platform/text.h"

namespace caldrix {

BuildingDetailPropDlg::BuildingDetailPropDlg(const std::vector<Object*>& selection) {
  ConstructForObjects(selection);
}

// The attach mode and elevation that come in with the props give way to those of the model named
// there.
BuildingDetailPropDlg::BuildingDetailPropDlg(std::vector<Prop>* props, int32_t typeId) {
  ConstructForProps(props, typeId);
  const int at = FindPropIndex(*props, BuildingDetail::kModelRow);
  if (at >= 0) TakeModelDefaults((*props)[static_cast<size_t>(at)].value);
}

// Calls the base handler directly, so these two writes do not re-enter this class's OnControl.
void BuildingDetailPropDlg::TakeModelDefaults(const std::string& path) {
  int32_t attach = 0;
  float elevation = 0.0f;
  GetDetailKind(path, &attach, &elevation);
  char text[64];
  std::snprintf(text, sizeof text, "%d", attach);
  PropDlg::OnControl(BuildingDetail::kAttachRow, text, true);
  std::snprintf(text, sizeof text, "%f", static_cast<double>(elevation));
  PropDlg::OnControl(BuildingDetail::kElevationRow, text, true);
}

void BuildingDetailPropDlg::RefreshControls() {
  PropDlg::RefreshControls();
  ApplyRules();
}

void BuildingDetailPropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  PropDlg::OnControl(id, text, final);
  // The tool's settings take the new model's attach mode and elevation with it.
  if (id == BuildingDetail::kModelRow && selection().empty()) TakeModelDefaults(text);
  // Must follow TakeModelDefaults, because without a selection ApplyRules reads the attach mode
  // from the props.
  if (id == BuildingDetail::kModelRow || id == BuildingDetail::kAttachRow) ApplyRules();
}

void BuildingDetailPropDlg::OnButton(int32_t id) {
  if (id == BuildingDetail::kMaterialsButton && !selection().empty())
    EditCustomMaterials(kCustomMaterialDialog, selection());
}

// Each rule compares counts with the total. Two wall details and one corner give total 3, wall 2,
// corner 1: elevation is hidden, as no single mode reaches 3, while height stays enabled, as 2 + 1
// + 0 = 3.
void BuildingDetailPropDlg::ApplyRules() {
  int total = 0, wall = 0, corner = 0, gable = 0, roof = 0, upright = 0;
  std::string firstPath;
  bool sameModel = true;
  for (Object* object : selection()) {
    auto* detail = dynamic_cast<BuildingDetail*>(object);
    if (!detail) continue;
    if (total == 0) firstPath = detail->GetModelPath();
    else sameModel = sameModel && platform::EqualsNoCase(firstPath, detail->GetModelPath());
    ++total;
    wall += detail->attach == kAttachWall;
    corner += detail->attach == kAttachCorner;
    gable += detail->attach == kAttachGable;
    roof += detail->IsRoofDetail();
    upright += detail->attach == kAttachRoofUpright;
  }
  if (selection().empty()) {
    // The tool's page: its one attach mode.
    const int row = FindPropIndex(props(), BuildingDetail::kAttachRow);
    const int attach = row >= 0 ? std::atoi(props()[static_cast<size_t>(row)].value.c_str()) : 0;
    // Counting the tool's mode as one detail lets the comparisons below serve both cases.
    total = 1;
    wall = attach == kAttachWall, corner = attach == kAttachCorner, gable = attach == kAttachGable;
    roof = attach >= kAttachRoofSlope, upright = attach == kAttachRoofUpright;
    ShowControls(attach < kAttachGable, BuildingDetail::kElevationRow, BuildingDetail::kElevationRow);
  } else {
    ShowControls(wall == total || corner == total || roof == total, BuildingDetail::kElevationRow,
                 BuildingDetail::kElevationRow);
  }
  if (auto* model = dynamic_cast<UIModel*>(FindControl(BuildingDetail::kModelRow)); model && !selection().empty())
    model->options().EnableEditMaterials(sameModel);
  // Without the total > 0 test, a selection holding no details would pass as all wall, since 0 ==
  // 0.
  const bool allWall = total > 0 && wall == total;
  const bool allRoof = total > 0 && roof == total;
  ShowControls(allWall, BuildingDetail::kRotateXRow, BuildingDetail::kRotateZRow);
  ShowControls(allWall, BuildingDetail::kMirrorRow, BuildingDetail::kMirrorRow);
  ShowControls(corner == 0 && !allRoof, BuildingDetail::kOffsetRow, BuildingDetail::kOffsetRow);
  ShowControls(allRoof, BuildingDetail::kAngleRow, BuildingDetail::kAngleRow);
  ShowControls(total > 0 && upright == total, BuildingDetail::kClipRow, BuildingDetail::kClipRow);
  ShowControls(allWall || allRoof, BuildingDetail::kScaleEvenlyRow, BuildingDetail::kScaleEvenlyRow);
  // One corner detail is enough to disable width and depth, and one gable detail to disable
  // height.
  EnableControls(roof + wall + gable == total, BuildingDetail::kWidthRow, BuildingDetail::kWidthRow);
  EnableControls(wall + corner + roof == total, BuildingDetail::kHeightRow, BuildingDetail::kHeightRow);
  EnableControls(wall + roof + gable == total, BuildingDetail::kDepthRow, BuildingDetail::kDepthRow);
}

}  // namespace caldrix
