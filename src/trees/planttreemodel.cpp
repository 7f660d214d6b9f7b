#include "trees/planttreemodel.h"

#include <cmath>

#include "models/model.h"
#include "trees/backgroundtreegrower.h"
#include "trees/hdtreeseed.h"
#include "trees/hdtreestyle.h"
#include "trees/treegenerator.h"

namespace caldrix {

namespace {

constexpr float kAgeStep = 24.0f;
constexpr float kYoungest = 4.0f;
constexpr int32_t kYoungestKey = 3;

// The styles a tree of `seasons` at `age` blends: those bracketing the age among the styles of
// the seasons, else (no style serves them) the first style alone. False when there are none.
bool FindTreeStyles(const HDTreeSeed& seed, float age, uint32_t seasons, int32_t& lo, int32_t& hi,
                    float& factor) {
  if (seed.FindStylePair(age, seasons, lo, hi, factor)) return true;
  lo = hi = 0;
  factor = 0.0f;
  return !seed.styles.empty();
}

}  // namespace

int32_t TreeAgeKey(float ageMonths) {
  if (!(ageMonths >= kYoungest)) return kYoungestKey;
  return static_cast<int32_t>(std::round(ageMonths / kAgeStep) * kAgeStep);
}

bool GetPlantTreeStyle(const HDTreeSeed& seed, float ageMonths, uint32_t seasons,
                       HDTreeStyle& style) {
  int32_t lo = 0;
  int32_t hi = 0;
  float factor = 0.0f;
  if (!FindTreeStyles(seed, ageMonths, seasons, lo, hi, factor)) return false;
  seed.GetBlendedStyle(style, lo, hi, factor);
  // The cache file is named by the style's seasons, and a blend keeps its first style's: summer
  // and fall blending one young style towards different mature ones would share a file, and
  // a fall plant show the summer tree. Named by the seasons this very tree serves, they part,
  // while seasons growing the same tree still share one file. Growth never reads the seasons.
  style.seasons = SeasonsSharingTree(seed, ageMonths, seasons);
  return true;
}

bool BuildPlantTreeModel(const HDTreeSeed& seed, float ageMonths, uint32_t seasons,
                         uint32_t plantSeed, Model& model) {
  HDTreeStyle style;
  if (!GetPlantTreeStyle(seed, ageMonths, seasons, style)) {
    model.Clear();
    return false;
  }
  TreeGenerator generator(&seed, style, plantSeed);
  const int32_t ageKey = TreeAgeKey(ageMonths);
  // A tree the background grower has queued or is growing is not grown a second time.
  if (BackgroundTreeGrower* grower = GetBackgroundTreeGrower())
    grower->Claim(generator.CacheFileName(ageKey));
  generator.GetModel(model, ageKey, true, true);
  // The grown tree is the seed's own model, not the default one standing in for a missing
  // file: pictures and everything else that asks treat it as loaded.
  model.flags |= kModelFileRead;
  return true;
}

uint32_t SeasonsSharingTree(const HDTreeSeed& seed, float ageMonths, uint32_t seasons) {
  int32_t lo = 0;
  int32_t hi = 0;
  float factor = 0.0f;
  if (!FindTreeStyles(seed, ageMonths, seasons, lo, hi, factor)) return 0;
  uint32_t shared = seasons;
  for (uint32_t bit : {kWinter, kSpring, kSummer, kAutumn}) {
    int32_t bitLo = 0;
    int32_t bitHi = 0;
    float bitFactor = 0.0f;
    if (FindTreeStyles(seed, ageMonths, bit, bitLo, bitHi, bitFactor) && bitLo == lo &&
        bitHi == hi && bitFactor == factor)
      shared |= bit;
  }
  return shared;
}

std::vector<std::shared_ptr<Model>> GetFallLeafModels(const HDTreeSeed& seed, float ageMonths) {
  int32_t lo = 0;
  int32_t hi = 0;
  float factor = 0.0f;
  if (!FindTreeStyles(seed, ageMonths, kAutumn, lo, hi, factor)) return {};
  HDTreeStyle style;
  seed.GetBlendedStyle(style, lo, hi, factor);
  return style.GetFallingLeafModels();
}

}  // namespace caldrix
