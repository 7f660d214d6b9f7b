/*
 * Turns a plant file, an age and seasons into a model instance ready to place. The cache keeps one
 * entry per data path, and an entry gathers its variants on first use: cut out of a model file's
 * style parts, fetched through the hooks for a seed, or a bare placeholder for a picture. Model
 * and seed plants copy the model of the variant that fits, while a picture gets a new quad each
 * time. The instance also carries the measured size and the height the plant should have. Hooks
 * must be set before the models they are meant to supply are asked for.
 */
#include "plants/plantvariants.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "foundation/text/stringtable.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/modelcache.h"
#include "persist/datapaths.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "plants/plantsymbolquad.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// In months, so a style without a year number counts as 30 years old.
constexpr int32_t kDefaultVariantAge = 360;
constexpr float kMinExtent = 0.01f;
constexpr int32_t kSeasonNamesString = 9440;
constexpr int32_t kSeasonNamesMetricString = 9441;

// Each hook may be left unset, so it is tested before every call.
PlantModelHooks gHooks;

// Models made without the application's registry (tools, tests): kept for the run. Copies
// hold their sources, which were made before them: the newest go first.
struct ModelKeep {
  // The standard does not promise in which order a deque destroys its elements, so the
  // newest-first order is made by hand.
  ~ModelKeep() {
    while (!models.empty()) models.pop_back();
  }
  std::deque<std::unique_ptr<Model>> models;
};

std::deque<std::unique_ptr<Model>>& UnregisteredModels() {
  static ModelKeep keep;
  return keep.models;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         platform::EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool StartsWithNoCaseText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         platform::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Every side is at least kMinExtent, so a flat or empty model never yields a size of zero.
Point3 ExtentsOf(const Box3& box) {
  if (box.IsEmpty()) return {kMinExtent, kMinExtent, kMinExtent};
  return {std::max(box.maxX - box.minX, kMinExtent), std::max(box.maxY - box.minY, kMinExtent),
          std::max(box.maxZ - box.minZ, kMinExtent)};
}

float HeightOf(Model& model) {
  const Box3& box = model.GetBounds();
  return box.IsEmpty() ? 0.0f : box.maxY - box.minY;
}

// Opaque meshes of a plant draw with the plant program and its PBR values.
void MakePlantMaterials(Model& model) {
  if (!model.Root()) return;
  std::vector<Mesh*> meshes;
  model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (Mesh* mesh : meshes) {
    const MaterialRef& current = mesh->GetMaterial();
    if (!current || current->shader != kMeshShader) continue;
    // Materials are shared between meshes, so the change goes into a copy; editing the current one
    // would alter whatever else draws with it.
    auto changed = std::make_shared<Material>(*current);
    changed->shader = kHDPlantShader;
    changed->pbr[0] = 0.0f;
    changed->pbr[1] = 0.2f;
    changed->pbr[2] = 0.0f;
    // The copy must not go on carrying the key of the material it was made from, as its shader and
    // values now differ.
    changed->key = 0;
    mesh->SetMaterial(std::move(changed));
  }
}

// The instance gets its own copy of the model, so changes to it do not reach the variant. Its age
// and seasons are those of the variant, which can differ from what was asked for.
std::unique_ptr<PlantModelInstance> NewInstance(PlantVariants& entry, const PlantVariant& variant) {
  auto instance = std::make_unique<PlantModelInstance>();
  instance->entry = &entry;
  instance->age = variant.age;
  instance->seasons = variant.seasons;
  instance->variation = variant.variation;
  Model* copy = CreatePlantModel("plant");
  if (variant.model) copy->CopyFrom(*variant.model);
  instance->model.Set(copy);
  return instance;
}

}  // namespace

void SetPlantModelHooks(const PlantModelHooks& hooks) { gHooks = hooks; }

// The caller gets a plain pointer and does not own the model: without a hook, or when the hook
// answers null, the model goes into the unregistered list under a numbered name such as "plant1".
Model* CreatePlantModel(std::string_view prefix) {
  if (gHooks.createModel) {
    if (Model* made = gHooks.createModel(prefix)) return made;
  }
  static uint32_t counter = 0;
  auto model = std::make_unique<Model>(std::string(prefix) + std::to_string(++counter));
  model->Clear();
  UnregisteredModels().push_back(std::move(model));
  return UnregisteredModels().back().get();
}

// Reads "plantstyle", an optional year number and season letters, ignoring case:
// "plantstyle_10_spsu" gives 120 months with spring and summer, "plantstyle_w" gives 360 months
// with winter. The outputs are left alone when the name is refused early.
bool ParsePlantStyleName(std::string_view name, int32_t& ageMonths, uint32_t& seasons) {
  // Lower detail levels belong to a style that its base part already announces, so they must not
  // count as styles of their own.
  if (name.size() > 4 && (EndsWithNoCase(name, "_lod1") || EndsWithNoCase(name, "_lod2"))) {
    return false;
  }
  constexpr std::string_view kPrefix = "plantstyle";
  if (!StartsWithNoCaseText(name, kPrefix)) return false;
  size_t at = kPrefix.size();
  if (at < name.size() && name[at] == '_') ++at;
  size_t digitsEnd = at;
  int64_t years = 0;
  while (digitsEnd < name.size() && std::isdigit(static_cast<unsigned char>(name[digitsEnd]))) {
    // The cap is applied at every digit, so a long number cannot overflow here, and the largest
    // age, 12,000,000 months, fits 32 bits.
    years = std::min<int64_t>(years * 10 + (name[digitsEnd] - '0'), 1000000);
    ++digitsEnd;
  }
  if (years == 0) {
    ageMonths = kDefaultVariantAge;
  } else {
    ageMonths = static_cast<int32_t>(years * 12);
    at = digitsEnd;
  }
  seasons = 0;
  // Codes may follow each other directly or after an underscore. The first text that is no code
  // ends the loop, so a "_lod0" ending does no harm.
  while (at < name.size()) {
    if (name[at] == '_') ++at;
    const std::string_view rest = name.substr(at);
    if (StartsWithNoCaseText(rest, "sp")) {
      seasons |= kSeasonSpring;
      at += 2;
    } else if (StartsWithNoCaseText(rest, "su")) {
      seasons |= kSeasonSummer;
      at += 2;
    } else if (StartsWithNoCaseText(rest, "w")) {
      seasons |= kSeasonWinter;
      at += 1;
    } else if (StartsWithNoCaseText(rest, "f")) {
      seasons |= kSeasonFall;
      at += 1;
    } else {
      break;
    }
  }
  if (seasons == 0) seasons = kAllSeasons;
  return true;
}

// The clamp keeps the rounded value inside 32 bits, which is all that lround's long holds on some
// platforms.
int32_t RoundMonths(double months) {
  if (!std::isfinite(months)) return 0;
  months = std::clamp(months, -1e9, 1e9);
  return static_cast<int32_t>(std::lround(months));
}

// Seed plants round to steps of two years so that near ages share one tree: 100 months becomes 96
// and 12 becomes 24. An age of 11 rounds to 0 and is then raised to the minimum of 3.
int32_t PlantVariantAge(float ageMonths, int32_t kind) {
  int32_t age = RoundMonths(ageMonths);
  if (kind == kPlantSeed) age = 24 * RoundMonths(age / 24.0);
  return std::max(age, 3);
}

// Splits a loaded model into one variant for each pair of age and seasons among the root's
// children. The flag is set before loading, so a file that fails to load is not tried again until
// the entry is refreshed.
void PlantVariants::ReadModel() {
  variantsRead = true;
  Model* loaded = GetModelInstance(info.path);
  if (!loaded) return;
  const size_t firstNew = variants.size();
  if (ModelPart* root = loaded->Root()) {
    for (const auto& child : root->Children()) {
      int32_t age = 0;
      uint32_t seasons = 0;
      if (!ParsePlantStyleName(child->name, age, seasons)) continue;
      const bool known = std::any_of(variants.begin(), variants.end(), [&](const auto& v) {
        return v->age == age && v->seasons == seasons;
      });
      if (known) continue;
      Model* copy = CreatePlantModel("plant");
      copy->CopyFrom(loaded->Source() ? *loaded->Source() : *loaded);
      std::string base = child->name;
      // Without the "_lod0" ending the name also matches the "_lod1" and "_lod2" parts of the same
      // style, which have to stay for the LOD set built below.
      if (EndsWithNoCase(base, "_lod0")) base.resize(base.size() - 5);
      if (ModelPart* copyRoot = copy->Root()) {
        // The parts are collected first, because removing children while walking the list would
        // upset the loop.
        std::vector<const ModelPart*> doomed;
        for (const auto& part : copyRoot->Children()) {
          if (!StartsWithNoCaseText(part->name, base)) doomed.push_back(part.get());
        }
        for (const ModelPart* part : doomed) copyRoot->RemoveChild(part);
      }
      MakePlantMaterials(*copy);
      copy->BuildLodSet();
      copy->MarkDirty();
      auto variant = std::make_unique<PlantVariant>();
      variant->age = age;
      variant->seasons = seasons;
      variant->model.Set(copy);
      variants.push_back(std::move(variant));
    }
  }
  // Each variant's height against the tallest of its age.
  for (size_t i = firstNew; i < variants.size(); ++i) {
    float tallest = 0;
    for (size_t j = firstNew; j < variants.size(); ++j) {
      if (variants[j]->age == variants[i]->age) {
        tallest = std::max(tallest, HeightOf(*variants[j]->model));
      }
    }
    const float own = HeightOf(*variants[i]->model);
    // With a summer style 4 units high and a winter style of the same age 3 units high, winter
    // gets 0.75 and later stands at three quarters of the mature height. If nothing at that age
    // has a height, the ratio is 1.
    variants[i]->heightRatio = tallest > 0 ? own / tallest : 1.0f;
  }
  // A model without style parts serves whole, as the one variant for every age and season.
  if (variants.empty()) {
    auto variant = std::make_unique<PlantVariant>();
    variant->model.Set(loaded);
    variants.push_back(std::move(variant));
  }
}

// A matching season outweighs a matching age: with summer at 120 months and winter at 360, a
// request for winter at 120 gets the one at 360. Only if no variant shares a season does the
// nearest age alone decide. The earlier variant wins a tie, and -1 means there are none.
int32_t PlantVariants::ChooseModelVariant(int32_t age, uint32_t seasons) const {
  int32_t nearest = -1;
  int32_t nearestSeason = -1;
  int64_t best = 0;
  int64_t bestSeason = 0;
  for (size_t i = 0; i < variants.size(); ++i) {
    const int64_t d = std::llabs(static_cast<int64_t>(variants[i]->age) - age);
    if (nearest < 0 || d < best) {
      nearest = static_cast<int32_t>(i);
      best = d;
    }
    if ((variants[i]->seasons & seasons) != 0 && (nearestSeason < 0 || d < bestSeason)) {
      nearestSeason = static_cast<int32_t>(i);
      bestSeason = d;
    }
  }
  return nearestSeason >= 0 ? nearestSeason : nearest;
}

std::unique_ptr<PlantModelInstance> PlantVariants::InstantiateModel(int32_t age, uint32_t seasons) {
  if (!variantsRead) ReadModel();
  const int32_t chosen = ChooseModelVariant(age, seasons);
  // Reached when the file gave no model; the caller still gets an instance with an empty model
  // rather than null.
  if (chosen < 0) {
    auto empty = std::make_unique<PlantModelInstance>();
    empty->entry = this;
    empty->model.Set(CreatePlantModel("plant"));
    empty->height = info.matureHeight;
    return empty;
  }
  const PlantVariant& variant = *variants[static_cast<size_t>(chosen)];
  auto instance = NewInstance(*this, variant);
  instance->model->MarkDirty();
  instance->size = ExtentsOf(instance->model->GetBounds());
  instance->height = variant.heightRatio * info.matureHeight;
  return instance;
}

// Unlike model files, seeds need an exact age and variation and at least one shared season;
// otherwise a new variant is made and kept for later calls.
std::unique_ptr<PlantModelInstance> PlantVariants::InstantiateSeed(int32_t age, uint32_t seasons,
                                                                   int32_t variation) {
  variantsRead = true;
  PlantVariant* found = nullptr;
  for (const auto& v : variants) {
    if (v->age == age && (v->seasons & seasons) != 0 && v->variation == variation) {
      found = v.get();
      break;
    }
  }
  if (!found) {
    auto variant = std::make_unique<PlantVariant>();
    variant->age = age;
    // The tree serves every season the seed grows from the same styles: seasons that look alike
    // (all four of an evergreen) share one tree instead of growing one each.
    const uint32_t served = gHooks.getTreeSeasons
                                ? gHooks.getTreeSeasons(info.path, static_cast<float>(age), seasons)
                                : 0;
    variant->seasons = served != 0 ? served : seasons;
    variant->variation = variation;
    Model* tree = gHooks.getTreeModel
                      ? gHooks.getTreeModel(info.path, static_cast<float>(age), seasons,
                                            static_cast<uint32_t>(variation))
                      : nullptr;
    // A missing tree is kept as an empty model, so the same request finds this variant and does
    // not ask the hook again.
    if (!tree) tree = CreatePlantModel("plant");
    variant->model.Set(tree);
    variant->heightRatio = HeightOf(*tree);
    if (seasons == kSeasonFall && gHooks.getFallLeafModels) {
      variant->fallLeaves = gHooks.getFallLeafModels(info.path, static_cast<float>(age));
      // Falling leaves belong to the fall alone.
      if (!variant->fallLeaves.empty()) variant->seasons = kSeasonFall;
    }
    variants.push_back(std::move(variant));
    found = variants.back().get();
  }
  auto instance = NewInstance(*this, *found);
  instance->fallLeaves = found->fallLeaves;
  Model& model = *instance->model;
  model.BuildLodSet();
  model.RefreshTransforms();
  Box3 box = model.GetBounds();
  if (model.Root() && model.LodSet() && !model.Root()->Children().empty()) {
    ModelPart& first = *model.Root()->Children().front();
    const bool wasVisible = first.IsVisible();
    // The size is measured with the first child shown, whatever its visibility was. The model is
    // marked dirty after both switches so that bounds from one state are not used for the other.
    first.SetVisible(true);
    model.MarkDirty();
    box = model.GetBounds();
    first.SetVisible(wasVisible);
    model.MarkDirty();
  }
  instance->size = ExtentsOf(box);
  instance->height = info.matureHeight;
  return instance;
}

std::unique_ptr<PlantModelInstance> PlantVariants::InstantiatePicture() {
  // The placeholder variant has no model; it only supplies the age and seasons copied to the
  // instance below.
  if (!variantsRead) {
    variantsRead = true;
    variants.push_back(std::make_unique<PlantVariant>());
  }
  // An upright billboard one unit tall standing on the origin, as wide as the picture is
  // against its height (the picture keeps its proportions whether it was padded or not),
  // showing from both sides; the caller scales it to the plant's height.
  Texture* texture = GetTexture(info.path, kTexFitPow2);
  // An aspect of 0.5 gives a half width of 0.25, so a quad 0.5 wide and 1 high.
  const float halfWidth = GetPictureArea(texture).aspect / 2.0f;
  Model* model = CreatePlantModel("plantpicture");
  if (!model->Root()) model->Clear();
  if (std::unique_ptr<Mesh> quad =
          MakePictureQuad(texture, halfWidth, 0.0f, 1.0f, {0, 0, -1}, true, false)) {
    MeshList meshes;
    meshes.push_back(std::move(quad));
    model->Root()->AppendMeshes(std::move(meshes));
  }
  model->MarkDirty();
  const PlantVariant& variant = *variants.front();
  auto instance = std::make_unique<PlantModelInstance>();
  instance->entry = this;
  instance->model.Set(model);
  instance->age = variant.age;
  instance->seasons = variant.seasons;
  // The depth repeats the width although the quad is flat.
  instance->size = {std::max(2 * halfWidth, kMinExtent), 1.0f, std::max(2 * halfWidth, kMinExtent)};
  instance->height = info.matureHeight;
  return instance;
}

// Age, seasons and variation matter only as far as the kind uses them: a picture ignores all three
// and a model file ignores the variation.
std::unique_ptr<PlantModelInstance> PlantVariants::Instantiate(float ageMonths, uint32_t seasons,
                                                               int32_t variation) {
  const int32_t age = PlantVariantAge(ageMonths, info.kind);
  switch (info.kind) {
    case kPlantPicture:
      return InstantiatePicture();
    case kPlantSeed:
      return InstantiateSeed(age, seasons, variation);
    default:
      return InstantiateModel(age, seasons);
  }
}

void PlantVariants::FreeVariants() { variants.clear(); }

// Remembers the time of the last file asked for, including a 0, until another file is named or the
// time is forgotten.
uint64_t PlantVariants::FileTimeOf(const std::string& file) {
  if (!fileTimeRead_ || timedFile_ != file) {
    SuperFileMgr* files = GetSuperFileMgr();
    fileTime_ = files ? files->GetFileTime(file) : 0;
    timedFile_ = file;
    fileTimeRead_ = true;
  }
  return fileTime_;
}

// Paths that differ only in case, or in being relative or absolute to the same data file, are
// meant to share an entry. Each entry has its own allocation, so the returned reference stays
// valid as more are added, until Clear.
PlantVariants& PlantModelCache::GetVariants(std::string_view path) {
  const std::string relative = MakeRelativeDataPath(path);
  const std::string key = platform::NoCaseKey(relative);
  auto found = index_.find(key);
  if (found != index_.end()) return *entries_[found->second];
  entries_.push_back(std::make_unique<PlantVariants>(relative));
  // The index stores positions, so single entries must not be removed from the list.
  index_.emplace(key, entries_.size() - 1);
  return *entries_.back();
}

// The entry object itself stays, so references and the entry pointers in instances remain good;
// only its contents are read anew.
void PlantModelCache::Refresh(std::string_view path) {
  const auto found = index_.find(platform::NoCaseKey(MakeRelativeDataPath(path)));
  if (found == index_.end()) return;
  PlantVariants& entry = *entries_[found->second];
  entry.FreeVariants();
  entry.info.Read(entry.info.path);
  // Must go with freeing the variants: otherwise the model would not be read again, and a picture
  // would find no placeholder.
  entry.variantsRead = false;
  entry.ForgetFileTime();
}

size_t PlantModelCache::PurgeSeedVariants() {
  // The model registry's reference and the variant's own.
  constexpr int32_t kCacheReferences = 2;
  size_t dropped = 0;
  for (const std::unique_ptr<PlantVariants>& entry : entries_) {
    if (entry->info.kind != kPlantSeed) continue;
    dropped += std::erase_if(entry->variants, [](const std::unique_ptr<PlantVariant>& variant) {
      // A copy in use holds its source and lifts the count above two, which keeps that variant.
      return !variant->model || variant->model->refCount() <= kCacheReferences;
    });
  }
  return dropped;
}

void PlantModelCache::Clear() {
  index_.clear();
  // The entries go before the models are checked, since their references would keep the counts
  // above zero.
  entries_.clear();
  // Unregistered models nothing holds any more go now, before the sources they copy.
  std::deque<std::unique_ptr<Model>>& models = UnregisteredModels();
  // A freed copy lets its source go too: repeat until nothing more is free.
  while (std::erase_if(models, [](const std::unique_ptr<Model>& model) {
           return model->refCount() <= 0;
         }) > 0) {
  }
}

PlantModelCache& GetPlantModelCache() {
  // The entries hold references on unregistered models: those must outlive the cache.
  UnregisteredModels();
  // Function statics are destroyed in the reverse order of their construction, so this one, made
  // second, goes first.
  static PlantModelCache cache;
  return cache;
}

// Takes one name from a comma-separated list ordered winter, spring, summer, fall: summer skips
// two commas and reads up to the third. Several bits at once, or a list that is too short, give an
// empty name.
std::string GetSeasonName(uint32_t seasonBit) {
  int index = -1;
  switch (seasonBit) {
    case kSeasonWinter:
      index = 0;
      break;
    case kSeasonSpring:
      index = 1;
      break;
    case kSeasonSummer:
      index = 2;
      break;
    case kSeasonFall:
      index = 3;
      break;
    default:
      return {};
  }
  const std::string names = GetSeasonNamesText();
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = names.find(',', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  const size_t end = names.find(',', start);
  return names.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string GetSeasonNamesText() {
  const Settings* settings = Settings::Global();
  // Without settings the non-metric list is used.
  const bool metric = settings && settings->Metric;
  return GetResString(metric ? kSeasonNamesMetricString : kSeasonNamesString);
}

}  // namespace caldrix
