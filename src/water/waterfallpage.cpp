#include "water/waterfallpage.h"

#include "water/waterfall.h"

namespace caldrix {

void WaterfallPropDlg::UpdateControls() {
  AccessoryPropDlg::UpdateControls();
  bool flowing = false;
  bool lightOff = false;
  for (Object* object : selection()) {
    const auto* waterfall = dynamic_cast<const Waterfall*>(object);
    if (!waterfall) continue;
    flowing = flowing || waterfall->hasWaterParts;
    lightOff = lightOff || waterfall->onTime == 0;
  }
  // A tool's page has no objects: the box stays hidden and the light rows stay open.
  ShowControls(flowing, Waterfall::kFlowingWaterRow, Waterfall::kFlowingWaterRow);
  EnableControls(isTemplate || !lightOff, Waterfall::kColorRow, Waterfall::kEffectOffsetRow);
}

}  // namespace caldrix
