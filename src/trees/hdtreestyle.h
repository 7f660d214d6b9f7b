#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/curves/range.h"
#include "trees/hdtreefoliage.h"
#include "trees/hdtreelevel.h"
#include "trees/seasonbits.h"

namespace caldrix {

class PersistStream;

inline constexpr std::string_view kDefaultBarkPath = "data\\hdplant\\bark\\default_bark.dds";
inline constexpr int kFoliageSlotCount = 16;
// Season bits of styles and plants.
inline constexpr uint32_t kWinter = 1;
inline constexpr uint32_t kSpring = 2;
inline constexpr uint32_t kSummer = 4;
inline constexpr uint32_t kAutumn = 8;
// The most trunks a style grows.
inline constexpr int32_t kMaxTrunks = 20;

// One complete parameter set of the tree generator: one age stage and set of seasons of a tree
// seed. A plain value: copies are deep.
struct HDTreeStyle {
  static constexpr uint32_t kFileVersion = 104;

  HDTreeStyle();

  float age = 60.0f;  // months
  uint32_t seasons = kAllSeasons;
  uint32_t seed = 0;
  int32_t numTrunks = 1;
  Range trunkSpacing = MakeTreeRange(0.0f, 120.0f, 6.0f);
  Range trunkYaw = MakeTreeRange(-360.0f, 360.0f, 0.0f);
  Range trunkPitch = MakeTreeRange(-89.0f, 89.0f, 0.0f);
  Range trunkRoll = MakeTreeRange(-180.0f, 180.0f, 0.0f);
  std::array<HDTreeLevel, kTreeLevelCount> levels;
  std::array<HDTreeFoliage, kFoliageSlotCount> foliage;
  std::string barkPath{kDefaultBarkPath};
  int32_t barkShininess = 0;
  float barkSize = 36.0f;  // inches of one bark repeat, as the panel edits it
  float barkAngle = 0.0f;
  float barkOffset[2] = {0.0f, 0.0f};
  // Leave the twig tubes out (a run-time switch of the plant designer); never read back.
  bool excludeTwigs = false;

  void Save(PersistStream& stream) const;
  // Reads one style written by Save into this (default) style. Absent keys take the defaults
  // of a file (0 for numbers and flags); values outside their limits are clamped. False when
  // the style's first key is missing: the text ended or holds no style here.
  bool Load(PersistStream& stream);

  // The one-leaf model of every enabled slot whose leaves fall in the wind, in slot order
  // (each made once and kept by its slot).
  std::vector<std::shared_ptr<Model>> GetFallingLeafModels();

  // dst must be a copy of a: it becomes the blend of a and b at `factor` (0..1). Trunk count
  // and every shaping Range blend; foliage slots take b's settings above 0.5; age, seasons,
  // seed, bark and the level flags stay a's.
  static void Blend(HDTreeStyle& dst, const HDTreeStyle& a, const HDTreeStyle& b, float factor);
};

}  // namespace caldrix
