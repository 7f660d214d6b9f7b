/*
 * Turns a drawn footprint into a placed BoxObj, with the box's registered property template as the
 * tool's defaults.
 */
#include "solids/boxtool.h"

#include <algorithm>

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "solids/boxobj.h"

namespace caldrix {

AddBoxTool::AddBoxTool(int toolIndex)
    : AddFootprintTool(toolIndex, kCommandText, kCursorEntry, kPickMask, BoxObj::TypeId) {}

std::vector<Prop>& AddBoxTool::GetDefaultProps() { return GetPropTemplate(BoxObj::TypeId); }

Object* AddBoxTool::MakeFromFootprint(const float rect[4], float y) {
  auto* box = NewObjectOf<BoxObj>();
  if (!box) return nullptr;
  const float width = rect[2] - rect[0];
  const float depth = rect[3] - rect[1];
  // `rect` holds x, z, x, z of the two corners, so a footprint 30 wide and 50 deep gives {30, 50,
  // 50}.
  box->Size = {width, std::max(width, depth), depth};
  box->Place({(rect[0] + rect[2]) / 2, y, (rect[1] + rect[3]) / 2}, GetDefaultProps());
  return box;
}

}  // namespace caldrix
