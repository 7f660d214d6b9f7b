#include "solids/loftpage.h"

#include "solids/loft.h"

namespace caldrix {

bool LoftCapsAllowed(const std::vector<Object*>& selection) {
  for (Object* object : selection) {
    auto* loft = dynamic_cast<Loft*>(object);
    if (loft && (loft->IsPathClosed() || !loft->IsOutlineClosed())) return false;
  }
  return true;
}

LoftPropDlg::LoftPropDlg(const std::vector<Object*>& selection)
    : SolidPropDlg(selection, kObjectHelpTopic, Loft::kEditPointsRow, Loft::kShapeOptionsRow) {}

LoftPropDlg::LoftPropDlg(std::vector<Prop>* props, int32_t typeId)
    : SolidPropDlg(props, typeId, kToolHelpTopic, Loft::kEditPointsRow, Loft::kShapeOptionsRow) {}

void LoftPropDlg::UpdateControls() {
  SolidPropDlg::UpdateControls();
  if (!isTemplate) EnableControls(LoftCapsAllowed(selection()), Loft::kCapsRow, Loft::kCapsRow);
}

}  // namespace caldrix
