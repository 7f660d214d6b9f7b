/*
 * Builds the property page for plant labels from either a selection or a tool's property list. The
 * two constructors differ in their help topic, and each control update greys or frees the arrow
 * size by the arrow style.
 */
#include "annotation/cadplantlabelpage.h"

#include "annotation/cadplantlabel.h"

namespace caldrix {

CadPlantLabelPropDlg::CadPlantLabelPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, CadPlantLabel::kEditPointsProp,
                   CadPlantLabel::kPointTypeProp, -1),
      helpTopic_(kObjectHelpTopic) {}

CadPlantLabelPropDlg::CadPlantLabelPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, CadPlantLabel::kEditPointsProp,
                   CadPlantLabel::kPointTypeProp, -1),
      helpTopic_(kToolHelpTopic) {}

void CadPlantLabelPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  UIControl* arrow = FindControl(CadPlantLabel::kArrowStyleProp);
  // A page lacking either control is left alone; the style text "0" turns the size off.
  if (arrow && FindControl(CadPlantLabel::kArrowSizeProp))
    EnableControls(arrow->GetText() != "0", CadPlantLabel::kArrowSizeProp,
                   CadPlantLabel::kArrowSizeProp);
}

}  // namespace caldrix
