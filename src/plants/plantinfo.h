#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "trees/seasonbits.h"

namespace caldrix {

// Season bits shared by everything that shows plants; kAllSeasons means any season.
inline constexpr uint32_t kSeasonWinter = 1;
inline constexpr uint32_t kSeasonSpring = 2;
inline constexpr uint32_t kSeasonSummer = 4;
inline constexpr uint32_t kSeasonFall = 8;

// The three kinds of plant file; every other file kind counts as a model.
inline constexpr int32_t kPlantPicture = 0;
inline constexpr int32_t kPlantModel = 2;
inline constexpr int32_t kPlantSeed = 14;

// What the library says about one plant file: names, hardiness zones, mature age and height,
// category, and whether it is a high-detail plant. A file the library does not describe gets
// usable defaults (its file title, 240 months, 240 inches); a description with fewer than
// four value columns leaves age and height 0, so callers that divide by them must guard.
// Lengths are inches, ages months. UI thread only.
struct PlantInfo {
  PlantInfo() = default;
  explicit PlantInfo(std::string_view path) { Read(path); }

  // Fills the record from the library's description of `path`; also refreshes a record.
  void Read(std::string_view path);

  std::string path;
  int32_t kind = kPlantModel;
  float matureAge = 0;
  float matureHeight = 0;
  std::string commonName;
  std::string botanicalName;
  // The hardiness zones as the library writes them: "5,6,7".
  std::string zones;
  std::string category;
  bool densivo = false;
};

// The plant file kind of `path`: picture, seed, or model for everything else.
int32_t GetPlantFileKind(std::string_view path);
// Seeds are high-detail plants; a model is one when its description says so in a column
// named "_DensivoCxm" (the seventh of its folder) with a positive number.
bool IsDensivoPlant(std::string_view path);
// The short code of a plant type number of the seed editor ("T" for unknown numbers), and
// the number of a code read back (3 for unknown codes, compared without case).
std::string GetPlantTypeCode(int32_t number);
int32_t GetPlantTypeNumber(std::string_view code);

}  // namespace caldrix
