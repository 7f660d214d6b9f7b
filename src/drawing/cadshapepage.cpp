/*
 * Builds the property page for plan outlines, either over selected objects or over a creation
 * tool's template. Both constructors hand the outline page the same row ids, so the two uses
 * differ only in their source. Help topics follow the kind's type id, and option rows can be held
 * to a single choice in both the page's rows and the template behind them.
 */
#include "drawing/cadshapepage.h"

#include <algorithm>

#include "drawing/cadshape.h"
#include "objects/typeids.h"
#include "panels/uicontrol.h"

namespace caldrix {

CadShapePropDlg::CadShapePropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, CadShape::kMaterialProp, CadShape::kEditPointsProp,
                   CadShape::kCurveTypeProp, -1) {}

CadShapePropDlg::CadShapePropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, CadShape::kMaterialProp, CadShape::kEditPointsProp,
                   CadShape::kCurveTypeProp, -1) {}

int32_t CadShapePropDlg::TemplateHelpTopic(int32_t kindTypeId) {
  switch (kindTypeId) {
    case kCadLineTypeId: return 39;
    case kCadCurveTypeId: return 20;
    case kCadArcTypeId: return 48;
    case kCadEllipseTypeId: return 50;
    case kCadCircleTypeId: return 15;
    case kCadPieTypeId: return 61;
    case kCadRectTypeId: return 75;
    case kCadRoundRectTypeId: return 85;
    default: return kTemplateHelpTopic;
  }
}

void CadShapePropDlg::UpdateControls() {
  // A template page skips this block, so its fill rows keep the state the base page gives them.
  UIControl* closed = isTemplate ? nullptr : FindControl(CadShape::kClosedProp);
  if (closed) {
    // An open outline has no fill to dress; a mixed selection keeps the rows usable.
    const bool fillable = closed->GetText() != "0";
    for (int32_t id = CadShape::kMaterialProp; id <= CadShape::kTransparencyProp; ++id)
      if (UIControl* row = FindControl(id)) row->Enable(fillable);
  }
  ShapePropDlg::UpdateControls();
}

void ChooseOneOption(std::vector<Prop>& props, const std::vector<int32_t>& ids, int32_t chosen) {
  for (int32_t id : ids) {
    // Ids without a row are skipped; a `chosen` outside `ids` would leave the listed rows all "0".
    const int index = FindPropIndex(props, id);
    if (index >= 0) props[static_cast<size_t>(index)].value = id == chosen ? "1" : "0";
  }
}

void CadShapePropDlg::KeepOneOption(int32_t id, const std::vector<int32_t>& options) {
  if (!isTemplate || std::find(options.begin(), options.end(), id) == options.end()) return;
  ChooseOneOption(props_, options, id);
  // The template is written as well, so the choice does not stay on the page alone.
  if (template_) ChooseOneOption(*template_, options, id);
  RefreshControls();
}

}  // namespace caldrix
