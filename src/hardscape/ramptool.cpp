/*
 * Turns a drawn rectangle into a ramp: the footprint comes from the drawing, the heights and other
 * settings from the tool's template.
 */
#include "hardscape/ramptool.h"

#include <algorithm>

#include "hardscape/ramp.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddRampTool::AddRampTool(int toolIndex)
    : AddFootprintTool(toolIndex, kCommandText, kCursorEntry, kPickMask, Ramp::TypeId) {}

std::vector<Prop>& AddRampTool::GetDefaultProps() { return GetPropTemplate(Ramp::TypeId); }

// The rectangle holds the low x and z, then the high x and z. {0, 0, 40, 100} gives a width of 40
// and a length of 100, centred at (20, 50).
Object* AddRampTool::MakeFromFootprint(const float rect[4], float y) {
  auto* ramp = NewObjectOf<Ramp>();
  if (!ramp) return nullptr;
  const std::vector<Prop>& values = GetDefaultProps();
  // A footprint one or less across in either direction still gives the least ramp.
  ramp->width = std::max(rect[2] - rect[0], Ramp::kMinSide);
  ramp->length = std::max(rect[3] - rect[1], Ramp::kMinSide);
  ramp->height1 = TemplateNumber(values, Ramp::kHeight1Row);
  ramp->height2 = TemplateNumber(values, Ramp::kHeight2Row);
  ramp->Place({(rect[0] + rect[2]) / 2, y, (rect[1] + rect[3]) / 2}, values);
  return ramp;
}

}  // namespace caldrix
