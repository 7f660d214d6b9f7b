/*
 * Fits the solid's page to lathes, greying the caps row when a selected lathe cannot use caps; the
 * template's page skips that test.
 */
#include "solids/lathepage.h"

#include <cmath>

#include "solids/lathe.h"

namespace caldrix {

bool LatheCapsAllowed(const std::vector<Object*>& selection) {
  constexpr float kFullTurnSlack = 1e-5f;
  for (Object* object : selection) {
    auto* lathe = dynamic_cast<Lathe*>(object);
    if (!lathe) continue;
    const bool fullTurn = lathe->SweepAngle >= 360.0f - kFullTurnSlack;
    const bool partTurn = std::fabs(lathe->SweepAngle - 360.0f) > kFullTurnSlack;
    // A closed outline passes at 180 degrees and fails at 360; an open one does the opposite. A
    // selection without lathes never gets here and returns true.
    if (lathe->IsOutlineClosed() ? !partTurn : !fullTurn) return false;
  }
  return true;
}

LathePropDlg::LathePropDlg(const std::vector<Object*>& selection)
    : SolidPropDlg(selection, kObjectHelpTopic, Lathe::kEditPointsRow, Lathe::kShapeOptionsRow) {}

LathePropDlg::LathePropDlg(std::vector<Prop>* props, int32_t typeId)
    : SolidPropDlg(props, typeId, kToolHelpTopic, Lathe::kEditPointsRow, Lathe::kShapeOptionsRow) {}

void LathePropDlg::UpdateControls() {
  SolidPropDlg::UpdateControls();
  if (!isTemplate) EnableControls(LatheCapsAllowed(selection()), Lathe::kCapsRow, Lathe::kCapsRow);
}

}  // namespace caldrix
