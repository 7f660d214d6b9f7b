/*
 * Builds the comma-separated list text from two string resources, a title and the effect names,
 * and converts between effects and list positions. Both conversions clamp, so a value out of range
 * lands on the nearest end.
 */
#include "watersurfaces/watereffectlist.h"

#include <algorithm>
#include <vector>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "watersurfaces/watereffects.h"

namespace caldrix {

namespace {

constexpr uint32_t kWaterEffectTitle = 9750;
constexpr uint32_t kWaterEffectNames = 9751;

}  // namespace

std::string WaterEffectList() {
  std::string list = GetResString(kWaterEffectTitle);
  std::vector<std::string> names;
  SplitString(GetResString(kWaterEffectNames), names, ',');
  // Starting at 1 leaves out the first name, which is what makes list positions run one behind
  // effects.
  for (size_t i = 1; i < names.size(); ++i) {
    list += ',';
    list += TrimWhiteSpace(names[i]);
  }
  return list;
}

int32_t WaterEffectListIndex(int32_t effect) {
  // Effect 3 gives index 2; effects 0 and 9 clamp to 1 and 5 and give 0 and 4.
  return std::clamp(effect, 1, kWaterEffectCount - 1) - 1;
}

int32_t WaterEffectFromListIndex(int32_t index) {
  return std::clamp(index, 0, kWaterEffectCount - 2) + 1;
}

}  // namespace caldrix
