#pragma once

#include <cstdint>
#include <string>

#include "foundation/curves/range.h"

namespace caldrix {

class PersistStream;
class PlantEditor;
struct HDTreeFoliage;

// The texture of a foliage entry that names none.
inline constexpr const char* kFoliageInfoTexture = "data\\default\\default_white.dds";
// The picture a newly added foliage entry starts with.
inline constexpr const char* kNewFoliageTexture = "data\\hdplant\\form\\texture\\sample_leaf1a.tga";

// One foliage entry of the plant designer: which ages and seasons grow it, and the leaf form,
// picture and placement it gives to the foliage slots of those styles. A plain value; lengths
// inches, angles degrees.
struct FoliageInfo {
  static constexpr int32_t kVersion = 102;

  int32_t Ages = 0;  // 0 the young styles, 1 the mature ones
  uint32_t Seasons = 0;
  std::string Type;
  int32_t TypeIndex = 0;  // never stored
  std::string Texture = kFoliageInfoTexture;
  Range Size;
  Range StartDist;
  Range EndDist;
  Range Spacing;
  Range Yaw;
  Range Pitch;
  Range Roll;
  Range SunAngle;
  Range SunAngleStrength;
  Range Gravity;
  int32_t Attach = 0;  // 0..3
  bool YawSymmetry = false;
  bool FallInWind = false;
  Range Probability;
  int32_t Curl = 0;  // 0..3
  Range CurlAngle;

  FoliageInfo();

  void Save(PersistStream& stream) const;
  // Reads the keys Save writes as file version `version` (-1 the current one) wrote them.
  // Values are brought inside their limits; an unknown leaf form becomes "Default".
  void Load(PersistStream& stream, int32_t version = -1);
  // Fills a new entry from foliage slot 0 of the style the designer shows now (the young one
  // for a young age and season, else the mature one): all seasons, young age, the default
  // leaf form and the sample leaf picture.
  void InitFromStyle(const PlantEditor& editor);
  // Writes what this entry decides into a slot that already holds the style's own values.
  void ApplyTo(HDTreeFoliage& slot) const;
};

}  // namespace caldrix
