/*
 * Turns zone lists into flags and back, keeps a search filter's flags in a profile, and tests a
 * plant against the filter. The same zone parser serves the text a plant carries and any caller
 * that needs flags. Matching relies on the two summary flags as well as the single ones, so code
 * that changes a kind or zone flag has to call UpdateAllFlags, or go through Load or Save, before
 * the next match.
 */
#include "persist/plantsearchfilter.h"

#include <algorithm>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "persist/settingsvalues.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// The whole number of a zone part's leading digits; 0 without one. Long digit runs stop
// counting once they are past any zone.
int LeadingNumber(std::string_view part) {
  int value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') break;
    // The cap also prevents overflow: from 1000 the next step yields at most 10009 before it is
    // cut back. "12345" runs 1, 12, 123, 1000, 1000.
    value = std::min(value * 10 + (c - '0'), 1000);
  }
  return value;
}

}  // namespace

PlantZoneFlags ParsePlantZones(std::string_view list) {
  PlantZoneFlags zones{};
  std::vector<std::string> parts;
  SplitString(list, parts, ',');
  for (const std::string& part : parts) {
    const int zone = LeadingNumber(part);
    // A part without leading digits arrives as 0 and fails the lower bound, so the index never
    // drops below zero.
    if (zone >= 1 && zone <= kPlantZoneCount) zones[static_cast<size_t>(zone - 1)] = true;
  }
  return zones;
}

std::string FormatPlantZones(const PlantZoneFlags& zones) {
  std::string text;
  for (int k = 0; k < kPlantZoneCount; ++k) {
    if (!zones[static_cast<size_t>(k)]) continue;
    if (!text.empty()) text += ',';
    text += std::to_string(k + 1);
  }
  return text;
}

void PlantSearchFilter::Load(const platform::Profile* profile) {
  if (profile) {
    for (int i = 0; i < kKindCount; ++i)
      kinds[i] = detail::ReadProfileInt(profile, StringPrintf("PlantSearch_T%d", i), 1) != 0;
    for (int i = 0; i < kZoneCount; ++i)
      zones[i] = detail::ReadProfileInt(profile, StringPrintf("PlantSearch_Z%d", i), 1) != 0;
  }
  UpdateAllFlags();
}

bool PlantSearchFilter::Save(platform::Profile* profile) {
  UpdateAllFlags();
  if (!profile) return false;
  bool ok = true;
  for (int i = 0; i < kKindCount; ++i) {
    // The write stands before `&& ok` so that it still runs after an earlier one failed; the other
    // way round, the first failure would skip the remaining flags.
    ok = profile->WriteInt(detail::kSettingsSection, StringPrintf("PlantSearch_T%d", i),
                           kinds[i] ? 1 : 0) &&
         ok;
  }
  for (int i = 0; i < kZoneCount; ++i) {
    ok = profile->WriteInt(detail::kSettingsSection, StringPrintf("PlantSearch_Z%d", i),
                           zones[i] ? 1 : 0) &&
         ok;
  }
  if (!ok) LogWarning("Plant search: the profile refused the filter's flags");
  return ok;
}

void PlantSearchFilter::UpdateAllFlags() {
  allKinds = std::all_of(kinds.begin(), kinds.end(), [](bool k) { return k; });
  allZones = std::all_of(zones.begin(), zones.end(), [](bool z) { return z; });
}

bool PlantSearchFilter::Matches(std::string_view common, std::string_view botanical,
                                std::string_view zoneList, std::string_view kind) const {
  if (!name.empty() && FindSubstringNoCase(common, name) == std::string::npos) return false;
  if (!botanicalName.empty() && FindSubstringNoCase(botanical, botanicalName) == std::string::npos)
    return false;
  // With all zones accepted the list isn't parsed, so a plant with an empty list passes here; once
  // one zone is cleared it fails.
  if (!allZones) {
    const PlantZoneFlags named = ParsePlantZones(zoneList);
    bool any = false;
    for (size_t k = 0; k < named.size(); ++k) any = any || (named[k] && zones[k]);
    if (!any) return false;
  }
  // Returning before the comparison lets through a kind that equals none of the seven texts.
  if (allKinds) return true;
  for (int i = 0; i < kKindCount; ++i) {
    if (kinds[static_cast<size_t>(i)] && platform::EqualsNoCase(kind, GetResString(kKindTexts[i])))
      return true;
  }
  return false;
}

}  // namespace caldrix
