/*
 * Supplies the outline tool with the string light's ids and property template, and turns the drawn
 * points into a finished light.
 */
#include "lights/stringlighttool.h"

#include "lights/stringlight.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddStringLightTool::AddStringLightTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, StringLight::TypeId,
                                 StringLight::kPointTypeRow, 2, 2}) {}

std::vector<Prop>& AddStringLightTool::GetDefaultProps() {
  return CreatorTemplate(GetCreatorStringLight());
}

bool AddStringLightTool::FillFromPoints(Object& made, bool closed) {
  auto* light = dynamic_cast<StringLight*>(&made);
  if (!light) return false;
  // A closed outline needs three points: with 2 points the request to close is dropped and the
  // string stays open.
  light->InitFromTool(points_, pointTypes_, closed && points_.size() >= 3,
                      static_cast<float>(SettingNumber(StringLight::kHeightRow, 0)));
  return true;
}

}  // namespace caldrix
