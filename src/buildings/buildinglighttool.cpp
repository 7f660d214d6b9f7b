/*
 * Tells the wall object tool which kind to create and copies the model and light settings from
 * that kind's template into the lamp.
 */
#include "buildings/buildinglighttool.h"

#include "buildings/buildinglight.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"

namespace caldrix {

int32_t AddBuildingLightTool::GetObjectTypeId() { return BuildingLight::TypeId; }

std::vector<Prop>& AddBuildingLightTool::GetDefaultProps() { return KindTemplate<BuildingLight>(); }

void AddBuildingLightTool::ApplySettings(Object& object) {
  auto& lamp = static_cast<BuildingLight&>(object);
  const std::vector<Prop>& props = GetDefaultProps();
  const std::string model = GetPropValueText(props, BuildingLight::kModelRow);
  // An empty model row falls back to the default fixture, as in BuildingLight::SetProp.
  lamp.modelPath = model.empty() ? std::string(BuildingLight::kDefaultModel) : MakeRelativeDataPath(model);
  lamp.light.Setup(&lamp, props);
}

}  // namespace caldrix
