/*
 * Fits water curtains into the shared outline tool: the base gets its fixed parameters at
 * construction, and the gathered points fill the new curtain.
 */
#include "water/watercurtaintool.h"

#include "objects/proptemplates.h"
#include "water/watercurtain.h"
#include "water/watercurtainpage.h"

namespace caldrix {

AddWaterCurtainTool::AddWaterCurtainTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, WaterCurtain::TypeId,
                                 WaterCurtain::kPointTypeRow, 2, 0, false, 0}) {}

std::vector<Prop>& AddWaterCurtainTool::GetDefaultProps() { return KindTemplate<WaterCurtain>(); }

int AddWaterCurtainTool::GetHelpTopic() { return WaterCurtainPropDlg::kTemplateHelpTopic; }

bool AddWaterCurtainTool::FillFromPoints(Object& made, bool closed) {
  auto* curtain = dynamic_cast<WaterCurtain*>(&made);
  if (!curtain) return false;
  // A request to close with only two points still gives an open curtain. The single height setting
  // applies to every point.
  curtain->InitFromTemplate(points_, pointTypes_, closed && points_.size() >= 3,
                            static_cast<float>(SettingNumber(WaterCurtain::kHeightRow, 0)));
  return true;
}

}  // namespace caldrix
