/*
 * Sets up the preview sprinkler head from one settings list that outlives single tools and starts
 * as a copy of the kind's template.
 */
#include "accessories/sprinklerheadtool.h"

#include "accessories/sprinklerhead.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "render/textures/texture.h"

namespace caldrix {

std::vector<Prop>& SprinklerHeadToolDefaults() {
  static std::vector<Prop> defaults;
  if (defaults.empty()) {
    // Has to run first, since the copy below takes whatever the template then holds.
    GetCreatorSprinklerHead().BuildPropTemplate();
    defaults = GetPropTemplate(SprinklerHead::TypeId);
  }
  return defaults;
}

int32_t AddSprinklerHeadTool::GetObjectTypeId() { return SprinklerHead::TypeId; }

std::vector<Prop>& AddSprinklerHeadTool::GetDefaultProps() { return SprinklerHeadToolDefaults(); }

void AddSprinklerHeadTool::ApplySettings(const Point3& point) {
  // The cast gives null for no preview or another type, and nothing is set.
  if (auto* head = dynamic_cast<SprinklerHead*>(preview())) {
    head->InitFromTool(point, GetDefaultProps());
  }
}

}  // namespace caldrix
