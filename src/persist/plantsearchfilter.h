#pragma once

#include <array>
#include <string>

// The plant search filter that the program settings own: the name parts searched for and the
// plant kinds and hardiness zones allowed. The plant search dialogs edit it.

namespace caldrix {

namespace platform {
class Profile;
}

struct PlantSearchFilter {
  static constexpr int kKindCount = 7;
  static constexpr int kZoneCount = 11;

  std::string name;
  std::string botanicalName;
  std::array<bool, kKindCount> kinds;
  std::array<bool, kZoneCount> zones;

  // Every kind and zone allowed, no names.
  PlantSearchFilter() { kinds.fill(true), zones.fill(true); }

  // Reads "PlantSearch_T0".."PlantSearch_T6" and "PlantSearch_Z0".."PlantSearch_Z10" of the
  // section "Settings" (1 when absent; true when not 0). A value that is not a number keeps
  // the flag allowed and logs one line. Without a profile nothing changes.
  void Load(const platform::Profile* profile);

  friend bool operator==(const PlantSearchFilter&, const PlantSearchFilter&) = default;
};

}  // namespace caldrix
