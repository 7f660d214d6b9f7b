#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace caldrix {

class HDTreeSeed;
class Model;
struct HDTreeStyle;

// The age key of a plant's tree model: the age in months rounded to a whole multiple of 24
// (2 years), and 3 below 4 months, so that plants of nearly the same age share a cache file.
int32_t TreeAgeKey(float ageMonths);

// The style that grows the tree of a plant: the seed's styles around `ageMonths` among those
// of `seasons`, blended, its seasons those sharing the tree (SeasonsSharingTree); a season no
// style serves takes the seed's first style. False when the seed has no style at all.
bool GetPlantTreeStyle(const HDTreeSeed& seed, float ageMonths, uint32_t seasons,
                       HDTreeStyle& style);

// Fills `model` with the tree of a plant: the seed's styles around `ageMonths` among those of
// `seasons`, blended, grown with the plant's own seed in three levels of detail through the
// tree cache, its file named by the seasons sharing that tree (SeasonsSharingTree). A season no
// style serves grows the seed's first style. False (the model left empty) when the seed has no
// style at all.
bool BuildPlantTreeModel(const HDTreeSeed& seed, float ageMonths, uint32_t seasons,
                         uint32_t plantSeed, Model& model);

// The seasons whose tree at `ageMonths` is the one grown for `seasons`: `seasons` and every
// other season bit for which the seed brackets the age with the same two styles, so one grown
// tree serves them all (an evergreen's one style serves the whole year); the seasons no style
// serves share the first style's tree. 0 when the seed has no style.
uint32_t SeasonsSharingTree(const HDTreeSeed& seed, float ageMonths, uint32_t seasons);

// The leaves an autumn tree of the seed drops at `ageMonths`: the one-leaf model of every slot
// of the blended autumn style that grows leaves falling in the wind. Empty when no style of
// the seed has no style or no slot's leaves fall (a seed without an autumn style drops the
// leaves of its first style).
std::vector<std::shared_ptr<Model>> GetFallLeafModels(const HDTreeSeed& seed, float ageMonths);

}  // namespace caldrix
