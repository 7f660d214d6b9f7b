/*
 * Ties the shared shape page to the label's two point rows, for selected labels or for a tool's
 * rows, and greys the arrow size while the arrow style reads "0".
 */
#include "annotation/cadlabelpage.h"

#include "annotation/cadlabel.h"

namespace caldrix {

CadLabelPropDlg::CadLabelPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, CadLabel::kEditPointsProp, CadLabel::kPointTypeProp, -1),
      helpTopic_(kObjectHelpTopic) {}

CadLabelPropDlg::CadLabelPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, CadLabel::kEditPointsProp, CadLabel::kPointTypeProp, -1),
      helpTopic_(kToolHelpTopic) {}

void CadLabelPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  // Either control may be absent, so both are looked up before use.
  UIControl* arrow = FindControl(CadLabel::kArrowStyleProp);
  if (arrow && FindControl(CadLabel::kArrowSizeProp))
    EnableControls(arrow->GetText() != "0", CadLabel::kArrowSizeProp, CadLabel::kArrowSizeProp);
}

}  // namespace caldrix
