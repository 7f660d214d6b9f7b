#include "water/jumpingjetpage.h"

#include "water/jumpingjet.h"

namespace caldrix {

void JumpingJetPropDlg::UpdateControls() {
  AccessoryPropDlg::UpdateControls();
  bool lightOff = false;
  for (Object* object : selection())
    if (const auto* jet = dynamic_cast<const JumpingJet*>(object))
      lightOff = lightOff || jet->lightOnTime == 0;
  // A tool's page has no objects: the light rows stay open.
  EnableControls(isTemplate || !lightOff, JumpingJet::kColorRow, JumpingJet::kEffectOffsetRow);
}

}  // namespace caldrix
