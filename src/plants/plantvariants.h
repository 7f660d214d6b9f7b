#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point3.h"
#include "models/model.h"
#include "objects/resref.h"
#include "plants/plantinfo.h"
#include "platform/text.h"

namespace caldrix {

class Model;

// How the plants reach the application's model registry and tree generator. The application
// installs the hooks at start-up; without them (tools, tests) models are made unregistered
// and kept for the run, and seeds give no tree.
struct PlantModelHooks {
  // A new empty registered model named from `prefix`.
  Model* (*createModel)(std::string_view prefix) = nullptr;
  // A new registered model holding the tree of a seed file for an age, seasons and variation;
  // empty when the seed has no style for those seasons.
  Model* (*getTreeModel)(std::string_view seedPath, float ageMonths, uint32_t seasons,
                         uint32_t variation) = nullptr;
  // The one-leaf models of the leaves that the autumn tree of a seed file drops at an age.
  std::vector<std::shared_ptr<Model>> (*getFallLeafModels)(std::string_view seedPath,
                                                           float ageMonths) = nullptr;
  // The seasons the tree grown for `seasons` at an age serves (the seed grows them from the
  // same styles); 0 when the seed has no style for `seasons`.
  uint32_t (*getTreeSeasons)(std::string_view seedPath, float ageMonths,
                             uint32_t seasons) = nullptr;
};
void SetPlantModelHooks(const PlantModelHooks& hooks);
Model* CreatePlantModel(std::string_view prefix);

// A variant part's age and seasons, read from its name: "plantstyle" and an optional "_",
// the years (none or 0: 360 months), then "_sp", "_su", "_w", "_f" seasons (none: all).
// False for a name that does not start a variant (another name, or a "_lod1"/"_lod2" part).
bool ParsePlantStyleName(std::string_view name, int32_t& ageMonths, uint32_t& seasons);

// Rounds half away from zero, as every age rule of the plants does.
int32_t RoundMonths(double months);
// The age a variant is chosen for: rounded, for seeds a multiple of 24, never below 3.
int32_t PlantVariantAge(float ageMonths, int32_t kind);

// One age and season of a plant file, the source that each use copies.
struct PlantVariant {
  int32_t age = 360;
  uint32_t seasons = kAllSeasons;
  ResRef<Model> model;
  // Model files: height / tallest of the same age; seeds: the generated height.
  float heightRatio = 1.0f;
  int32_t variation = 0;
  // Seeds shown in autumn: the leaves the tree drops.
  std::vector<std::shared_ptr<Model>> fallLeaves;
};

class PlantVariants;

// One placed plant's copy of a chosen variant.
struct PlantModelInstance {
  PlantVariants* entry = nullptr;
  ResRef<Model> model;
  // Extents of the model's box, each at least 0.01.
  Point3 size{1, 1, 1};
  int32_t age = 360;
  uint32_t seasons = kAllSeasons;
  // The height of a mature plant of this variant, inches.
  float height = 0;
  int32_t variation = 0;
  std::vector<std::shared_ptr<Model>> fallLeaves;
};

// The variants of one plant file: a model file's "plantstyle" parts, the generated trees of a
// seed (one per age, season and variation asked for), or a picture's single billboard.
class PlantVariants {
 public:
  explicit PlantVariants(std::string_view relativePath) : info(relativePath) {}

  // Reads the model file's variants (the whole model when it has none).
  void ReadModel();
  std::unique_ptr<PlantModelInstance> InstantiateModel(int32_t age, uint32_t seasons);
  std::unique_ptr<PlantModelInstance> InstantiateSeed(int32_t age, uint32_t seasons,
                                                      int32_t variation);
  std::unique_ptr<PlantModelInstance> InstantiatePicture();
  // Any kind: the rule of PlantVariantAge, then the instance of the entry's kind.
  std::unique_ptr<PlantModelInstance> Instantiate(float ageMonths, uint32_t seasons,
                                                  int32_t variation);
  // The index of the variant a model file uses for `age` and `seasons`: the season match
  // nearest in age, else the nearest in age (the first of equally near ones); -1 when none.
  int32_t ChooseModelVariant(int32_t age, uint32_t seasons) const;
  void FreeVariants();
  // The time the file managers give `file` (the entry's plant file), read once until the file
  // is written again (PlantModelCache::Refresh): every placed plant of the file names its
  // symbol by it, and a design of many plants would otherwise ask the disk once for each.
  uint64_t FileTimeOf(const std::string& file);
  void ForgetFileTime() { fileTimeRead_ = false; }

  PlantInfo info;
  std::vector<std::unique_ptr<PlantVariant>> variants;
  bool variantsRead = false;

 private:
  std::string timedFile_;
  uint64_t fileTime_ = 0;
  bool fileTimeRead_ = false;
};

// The application's one table of plant files, keyed by relative data path without case.
class PlantModelCache {
 public:
  PlantVariants& GetVariants(std::string_view path);
  // The file at `path` was written again: an entry of it frees its variants and reads its
  // description again, so its next use loads the new file. Nothing when it has no entry.
  void Refresh(std::string_view path);
  // Forgets every entry; the unregistered models nothing holds any more are freed with them.
  void Clear();
  // Drops the grown trees of seed entries that no placed plant uses any more: the variants
  // whose model only the caches hold (at most two references, the model registry's and the
  // variant's). Their models go at the registry's next purge. Answers how many were dropped.
  size_t PurgeSeedVariants();
  size_t size() const { return entries_.size(); }

 private:
  std::vector<std::unique_ptr<PlantVariants>> entries_;
  std::map<std::string, size_t> index_;
};
PlantModelCache& GetPlantModelCache();

// "Winter", "Spring", "Summer", "Fall" ("Autumn" with metric units) for one season bit;
// empty for anything else.
std::string GetSeasonName(uint32_t seasonBit);
// The four season names joined by commas, as GetSeasonName takes them apart.
std::string GetSeasonNamesText();

}  // namespace caldrix
