#include "annotation/cad3dlabelpage.h"

#include "annotation/cad3dlabel.h"

namespace caldrix {

Cad3DLabelPropDlg::Cad3DLabelPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, Cad3DLabel::kEditPointsProp, -1, -1),
      helpTopic_(kObjectHelpTopic) {}

Cad3DLabelPropDlg::Cad3DLabelPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, Cad3DLabel::kEditPointsProp, -1, -1),
      helpTopic_(kToolHelpTopic) {}

void Cad3DLabelPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  // The view toggle hands the camera to the view-editing tool, which this program does not
  // have yet: the toggle stays off.
  if (UIControl* view = FindControl(Cad3DLabel::kViewProp)) view->Enable(false);
  UIControl* arrow = FindControl(Cad3DLabel::kArrowStyleProp);
  EnableControls(!arrow || arrow->GetText() != "0", Cad3DLabel::kArrowSizeProp,
                 Cad3DLabel::kArrowSizeProp);
  UIControl* dof = FindControl(Cad3DLabel::kDofProp);
  EnableControls(dof && dof->GetText() == "1", Cad3DLabel::kDofStartProp, Cad3DLabel::kDofBlurProp);
}

}  // namespace caldrix
