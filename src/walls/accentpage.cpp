/*
 * Keeps the rows of the accent pages in step with the selection: each UpdateControls runs its base
 * class first and then adjusts its own rows, so the strip page also gets the shape page's border
 * handling.
 */
#include "walls/accentpage.h"

#include "panels/uicontrol.h"
#include "scene/scene.h"
#include "walls/accent.h"
#include "walls/accentstrip.h"

namespace caldrix {

AccentShapePropDlg::AccentShapePropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, Accent::kMaterialRow, -1, Accent::kEditPointsRow,
                   Accent::kShapeOptionsRow, -1) {}

AccentShapePropDlg::AccentShapePropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, Accent::kMaterialRow, -1, Accent::kEditPointsRow,
                   Accent::kShapeOptionsRow, -1) {}

void AccentShapePropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  // The tick is read only if the row exists; without it the border settings are disabled.
  const bool border = FindControl(Accent::kAddBorderRow) && IsTicked(Accent::kAddBorderRow);
  EnableControls(border, Accent::kBorderWidthRow, Accent::kBorderColorRow);
}

void AccentStripPropDlg::UpdateControls() {
  AccentShapePropDlg::UpdateControls();
  const Scene* scene = DesignScene();
  const bool editing = scene && scene->SubObjectMode();
  bool anyPoint = false;
  // One strip with a selected point is enough; objects of other kinds are passed over.
  for (Object* object : selection())
    if (auto* strip = dynamic_cast<AccentStrip*>(object); strip && !strip->outline.selection.empty())
      anyPoint = true;
  ShowControls(editing, AccentStrip::kCornerStyleRow, AccentStrip::kCornerStyleRow);
  if (UIControl* control = FindControl(AccentStrip::kCornerStyleRow))
    control->Enable(editing && anyPoint);
}

}  // namespace caldrix
