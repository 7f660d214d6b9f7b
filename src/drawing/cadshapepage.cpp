#include "drawing/cadshapepage.h"

#include "drawing/cadshape.h"
#include "panels/uicontrol.h"

namespace caldrix {

CadShapePropDlg::CadShapePropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, CadShape::kMaterialProp, CadShape::kEditPointsProp,
                   CadShape::kCurveTypeProp, -1) {}

CadShapePropDlg::CadShapePropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, CadShape::kMaterialProp, CadShape::kEditPointsProp,
                   CadShape::kCurveTypeProp, -1) {}

void CadShapePropDlg::UpdateControls() {
  UIControl* closed = isTemplate ? nullptr : FindControl(CadShape::kClosedProp);
  if (closed) {
    // An open outline has no fill to dress; a mixed selection keeps the rows usable.
    const bool fillable = closed->GetText() != "0";
    for (int32_t id = CadShape::kMaterialProp; id <= CadShape::kTransparencyProp; ++id)
      if (UIControl* row = FindControl(id)) row->Enable(fillable);
  }
  ShapePropDlg::UpdateControls();
}

}  // namespace caldrix
