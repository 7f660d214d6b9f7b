#include "objects/startupvalues.h"

#include "foundation/text/unitformat.h"

namespace caldrix {

std::string LineWidthLabel(const LineWidthPreset& preset, bool metric) {
  UnitSettings settings = GetUnitSettings();
  settings.metric = metric;
  return " " + FormatUnitValue(kUnitLength, metric ? preset.metric : preset.imperial, 1, settings);
}

}  // namespace caldrix
