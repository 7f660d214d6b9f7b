#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The plant search filter that the program settings own: the name parts searched for and the
// plant kinds and hardiness zones allowed. The plant search dialogs edit it.

namespace caldrix {

namespace platform {
class Profile;
}

// The hardiness zones 1 to 11 a plant grows in: flag k is zone k + 1.
inline constexpr int kPlantZoneCount = 11;
using PlantZoneFlags = std::array<bool, kPlantZoneCount>;

// The zones a zone list names: the text is split at commas and each trimmed part read as a
// whole number by its leading digits ("5x" is 5, a word 0); numbers outside 1..11 are ignored.
PlantZoneFlags ParsePlantZones(std::string_view list);
// The set zones in ascending order, comma-separated without blanks ("2,5,11"); empty for none.
std::string FormatPlantZones(const PlantZoneFlags& zones);

struct PlantSearchFilter {
  static constexpr int kKindCount = 7;
  static constexpr int kZoneCount = kPlantZoneCount;
  // The string-table texts a plant's kind is compared with, one per kind flag.
  static constexpr uint32_t kKindTexts[kKindCount] = {7037, 7038, 7042, 7039, 7040, 7041, 8610};

  std::string name;
  std::string botanicalName;
  std::array<bool, kKindCount> kinds;
  PlantZoneFlags zones;
  // Whether the test accepts every kind or zone. Computed from the flags by UpdateAllFlags
  // (on Load and Save); "none" in the dialogs clears the flags but sets these, so a cancelled
  // dialog leaves a filter that still accepts everything until the next OK.
  bool allKinds = true;
  bool allZones = true;

  // Every kind and zone allowed, no names.
  PlantSearchFilter() { kinds.fill(true), zones.fill(true); }

  // Reads "PlantSearch_T0".."PlantSearch_T6" and "PlantSearch_Z0".."PlantSearch_Z10" of the
  // section "Settings" (1 when absent; true when not 0). A value that is not a number keeps
  // the flag allowed and logs one line. Without a profile nothing changes but the all-flags.
  void Load(const platform::Profile* profile);
  // Recomputes the all-flags, then writes the 18 flags as 0 or 1 under the keys Load reads.
  // The names are never written: they last for the run. False when a write failed.
  bool Save(platform::Profile* profile);
  void UpdateAllFlags();

  // The search test: each name part, when given, occurs in its name ignoring case; unless
  // every zone is accepted, some part of the zone list names an accepted zone (an empty list
  // fails); unless every kind is accepted, `kind` equals the text of an accepted kind.
  bool Matches(std::string_view common, std::string_view botanical, std::string_view zoneList,
               std::string_view kind) const;

  friend bool operator==(const PlantSearchFilter&, const PlantSearchFilter&) = default;
};

}  // namespace caldrix
