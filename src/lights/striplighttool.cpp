/*
 * Supplies the outline tool with the strip light's ids and property template, and fills the new
 * strip from the drawn points.
 */
#include "lights/striplighttool.h"

#include "lights/striplight.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddStripLightTool::AddStripLightTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, StripLight::TypeId,
                                 StripLight::kPointTypeRow, 2, 2}) {}

std::vector<Prop>& AddStripLightTool::GetDefaultProps() {
  return CreatorTemplate(GetCreatorStripLight());
}

bool AddStripLightTool::FillFromPoints(Object& made, bool closed) {
  auto* light = dynamic_cast<StripLight*>(&made);
  if (!light) return false;
  // Closing takes at least three points, so a strip of 2 points stays open even when `closed` is
  // set.
  light->InitFromTool(points_, pointTypes_, closed && points_.size() >= 3,
                      static_cast<float>(SettingNumber(StripLight::kHeightRow, 0)));
  return true;
}

}  // namespace caldrix
