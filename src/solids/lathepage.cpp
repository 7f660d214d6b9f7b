#include "solids/lathepage.h"

#include "solids/lathe.h"

namespace caldrix {

LathePropDlg::LathePropDlg(const std::vector<Object*>& selection)
    : SolidPropDlg(selection, kObjectHelpTopic, Lathe::kEditPointsRow, Lathe::kShapeOptionsRow) {}

LathePropDlg::LathePropDlg(std::vector<Prop>* props, int32_t typeId)
    : SolidPropDlg(props, typeId, kToolHelpTopic, Lathe::kEditPointsRow, Lathe::kShapeOptionsRow) {}

}  // namespace caldrix
