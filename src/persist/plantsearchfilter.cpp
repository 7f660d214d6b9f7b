#include "persist/plantsearchfilter.h"

#include "foundation/log.h"
#include "persist/settingsvalues.h"

namespace caldrix {

void PlantSearchFilter::Load(const platform::Profile* profile) {
  if (!profile) return;
  for (int i = 0; i < kKindCount; ++i)
    kinds[i] = detail::ReadProfileInt(profile, StringPrintf("PlantSearch_T%d", i), 1) != 0;
  for (int i = 0; i < kZoneCount; ++i)
    zones[i] = detail::ReadProfileInt(profile, StringPrintf("PlantSearch_Z%d", i), 1) != 0;
}

}  // namespace caldrix
