/*
 * Sets up the preview waterfall from the creator's settings template, the same list
 * GetDefaultProps hands out, so page and preview read one source.
 */
#include "water/waterfalltool.h"

#include <cmath>

#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "water/waterfall.h"

namespace caldrix {

int32_t AddWaterfallTool::GetObjectTypeId() { return Waterfall::TypeId; }

std::vector<Prop>& AddWaterfallTool::GetDefaultProps() {
  return CreatorTemplate(GetCreatorWaterfall());
}

void AddWaterfallTool::ApplySettings(const Point3& point) {
  auto* waterfall = dynamic_cast<Waterfall*>(preview());
  if (!waterfall) return;
  const std::vector<Prop>& settings = GetDefaultProps();
  const float height = GetPropValueFloat(settings, Accessory::kElevationPropId, 0.0f);
  std::string path = GetPropValueText(settings, Accessory::kModelPropId);
  if (path.empty()) path = Waterfall::kModelPath;
  // An empty model path has become the stock one by now, and a NaN or infinite elevation falls
  // back to 0.
  waterfall->Setup(path, point, std::isfinite(height) ? height : 0.0f);
}

}  // namespace caldrix
