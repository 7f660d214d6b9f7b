/*
 * Supplies the pool light and pool accessory tools with their object type and default properties,
 * and sets up the light's preview. Each property list is filled from the object's template at
 * first use and then lives as long as the program, so edits to it outlast a single tool.
 */
#include "pools/poolaccessorytools.h"

#include "accessories/enginesnapper.h"
#include "objects/proptemplates.h"
#include "pools/poolaccessory.h"
#include "pools/poollight.h"
#include "scene/placement.h"
#include "scene/scene.h"
#include "view/view.h"

namespace caldrix {

int32_t AddPoolLightTool::GetObjectTypeId() { return PoolLight::TypeId; }

std::vector<Prop>& AddPoolLightTool::GetDefaultProps() {
  // Shared by every pool light tool of the session, so the page's settings carry over.
  static std::vector<Prop> defaults;
  if (defaults.empty()) {
    PoolLight::BuildPropTemplate();
    defaults = GetPropTemplate(PoolLight::TypeId);
  }
  return defaults;
}

void AddPoolLightTool::ApplySettings(const Point3& point) {
  // Anything but a pool light, including no preview at all, is left alone.
  auto* light = dynamic_cast<PoolLight*>(preview());
  if (!light) return;
  const std::vector<Prop>& props = GetDefaultProps();
  light->Setup(point, props);
  const AccessoryToolSettings settings = ReadAccessoryToolSettings(props);
  Point3 at = point;
  Point3 tilt{0.0f, 0.0f, 0.0f};
  View* v = view();
  Scene* s = scene();
  PlacementPoint hit;
  // The light is passed to the pick along with the cursor point. Without a view, a scene or a hit,
  // the given point and a zero tilt stay in force.
  if (v && s && PickUnderCursor(*v, *s, snap(), this->point(), light, hit)) {
    at = hit.position;
    tilt = {hit.angles[0], 0.0f, hit.angles[1]};
  }
  // The base class's Setup runs second, so that its position and tilt replace those the light took
  // from the plain point.
  light->Accessory::Setup(settings.modelPath, at, {0.0f, 0.0f, 0.0f}, tilt, settings.elevation,
                          false, true, true);
}

int32_t AddPoolAccessoryTool::GetObjectTypeId() { return PoolAccessory::TypeId; }

std::vector<Prop>& AddPoolAccessoryTool::GetDefaultProps() {
  static std::vector<Prop> defaults;
  if (defaults.empty()) {
    PoolAccessory::BuildPropTemplate();
    defaults = GetPropTemplate(PoolAccessory::TypeId);
  }
  return defaults;
}

}  // namespace caldrix
