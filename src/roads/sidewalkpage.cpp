/*
 * Sets up the property pages for sidewalks and curbs by passing row ids to the shared shape page.
 * Each page can be built over selected objects or over a list of settings. After the shared page
 * has refreshed itself, the sidewalk page enables or greys its curb rows from the selection.
 */
#include "roads/sidewalkpage.h"

#include "panels/uicontrol.h"
#include "roads/sidewalk.h"

namespace caldrix {

SidewalkPropDlg::SidewalkPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, Sidewalk::kSlabMaterialRow, -1, Sidewalk::kEditPointsRow,
                   Sidewalk::kShapeOptionsRow, -1) {}

SidewalkPropDlg::SidewalkPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, Sidewalk::kSlabMaterialRow, -1, Sidewalk::kEditPointsRow,
                   Sidewalk::kShapeOptionsRow, -1) {}

void SidewalkPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  // A page without the curb type row keeps whatever state the base update left.
  if (!FindControl(Sidewalk::kCurbTypeRow)) return;
  bool curbs = true;
  // One sidewalk with curb type 0 greys the rows for the whole selection; an empty selection
  // leaves them enabled.
  for (Object* object : selection())
    if (auto* sidewalk = dynamic_cast<Sidewalk*>(object); sidewalk && sidewalk->curbType == 0)
      curbs = false;
  for (int32_t id = Sidewalk::kCurbMaterialRow; id <= Sidewalk::kCurbMaterialRow + 23; ++id)
    if (UIControl* control = FindControl(id)) control->Enable(curbs);
  if (UIControl* control = FindControl(Sidewalk::kCurbWidthRow)) control->Enable(curbs);
}

CurbPropDlg::CurbPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, Sidewalk::kCurbMaterialRow, -1, Sidewalk::kEditPointsRow,
                   Sidewalk::kShapeOptionsRow, -1) {}

CurbPropDlg::CurbPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, Sidewalk::kCurbMaterialRow, -1, Sidewalk::kEditPointsRow,
                   Sidewalk::kShapeOptionsRow, -1) {}

}  // namespace caldrix
