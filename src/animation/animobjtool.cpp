#include "animation/animobjtool.h"

#include "animation/animobj.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "platform/input.h"

namespace caldrix {

AddAnimObjTool::AddAnimObjTool(int toolIndex)
    : AddFootprintTool(toolIndex, kCommandText, kCursorEntry, kPickMask, AnimObj::TypeId) {}

std::vector<Prop>& AddAnimObjTool::GetDefaultProps() {
  return CreatorTemplate(GetCreatorAnimObj());
}

Object* AddAnimObjTool::MakeFromFootprint(const float rect[4], float y) {
  auto* animated = NewObjectOf<AnimObj>();
  if (!animated) return nullptr;
  // The box stands on the ground below its centre unless Shift keeps the first point's height.
  const float centreHeight = KeyHeld(platform::Vk::kShift) ? y : 0.0f;
  const Point3 centre{(rect[0] + rect[2]) / 2, centreHeight, (rect[1] + rect[3]) / 2};
  animated->InitFromRect(centre, {rect[2] - rect[0], 0.0f, rect[3] - rect[1]});
  return animated;
}

}  // namespace caldrix
