// Writes the starter tree seeds into the data library: the leaf form cards the foliage slots
// draw with ("data\hdplant\form\model\default_*.cxm"), the fallback seed
// ("data\default\default.hdt") and a seed per tree or shrub of the starter plant library
// ("data\hdplant\form\<name>.hdt"): deciduous and flowering trees, conifers, palms, columnar
// and weeping trees and flowering shrubs, each with a young and a mature stage, deciduous ones
// with their autumn colour and bare winter shape; and the plant designer's seeds of some of
// them, a young and a mature stage each ("data\plantdesigner\<name>.hdt"). Their bark and leaf
// pictures come from makematerials. Run it again to remake them all. Usage: makeseeds [program
// folder]   (the source tree's by default)
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "materials/material.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/resourceregistries.h"
#include "persist/filestream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/textures/texture.h"
#include "trees/hdtreeseed.h"
#include "trees/leafformlibrary.h"

namespace caldrix {
namespace {

// One level of stems: its length and diameter (inches), and how its children sit on it.
struct LevelDef {
  float len = 0, diam = 0;
  float gravity = 0, curl = 0, crooked = 0;
  // The placement of this level's stems on their parents.
  float start = 0, end = 0, spacing = 24, pitch = 45, yaw = 137.5f, clusters = 0;
  bool symmetric = false;
  float probability = 100;
};

// A leaf slot: picture, size (inches), spacing along the twigs, how it sits.
struct LeafDef {
  const char* picture = nullptr;
  float size = 4, spacing = 2, pitch = 40, gravity = 0, sun = 0;
  int attach = 1;
  int curl = 0;
  float curlAngle = 0;
  const char* form = "Default";
};

LevelDef L(float len, float diam, float gravity = 0, float curl = 0, float crooked = 0,
           float start = 0, float end = 0, float spacing = 24, float pitch = 45, float yaw = 137.5f,
           float clusters = 0) {
  LevelDef d;
  d.len = len;
  d.diam = diam;
  d.gravity = gravity;
  d.curl = curl;
  d.crooked = crooked;
  d.start = start;
  d.end = end;
  d.spacing = spacing;
  d.pitch = pitch;
  d.yaw = yaw;
  d.clusters = clusters;
  return d;
}

LeafDef Foliage(const char* picture, float size, float spacing, float pitch, float gravity,
                float sun, int attach = 1) {
  LeafDef d;
  d.picture = picture;
  d.size = size;
  d.spacing = spacing;
  d.pitch = pitch;
  d.gravity = gravity;
  d.sun = sun;
  d.attach = attach;
  return d;
}

struct TreeDef {
  const char* file = nullptr;
  int trunks = 1;
  float trunkSpacing = 0, trunkPitch = 0;
  const char* bark = "default_bark";
  LevelDef trunk, bough, branch, twig;
  bool branches = true, twigs = true;
  LeafDef leaf;
  // Seasons: deciduous trees drop their leaves in winter and colour them in autumn.
  bool deciduous = true;
  const char* autumn = "leaf_autumn";
  // A flowering tree or shrub: spring blossoms in a second slot.
  const char* blossom = nullptr;
};

std::string PicturePath(const char* folder, const char* title) {
  return std::string("data\\hdplant\\") + folder + "\\" + title + ".dds";
}

void SetPlacement(HDTreePlacement& p, const LevelDef& d) {
  p.startDist.SetValue(d.start);
  p.endDist.SetValue(d.end);
  p.spacing.SetValue(d.spacing);
  p.pitch.SetValue(d.pitch);
  p.yaw.SetValue(d.yaw);
  p.clusters.SetValue(d.clusters);
  p.yawSymmetry = d.symmetric;
  p.probability.SetValue(d.probability);
}

void SetShape(HDTreeLevel& level, const LevelDef& d, float scale) {
  level.len.SetValue(d.len * scale);
  level.diam.SetValue(d.diam * (0.3f + 0.7f * scale));
  level.gravity.SetValue(d.gravity);
  level.curl.SetValue(d.curl);
  level.crookedness.SetValue(d.crooked);
  // Stems taper towards their ends.
  level.diam.SetEndValue(d.diam * (0.3f + 0.7f * scale) * 0.35f);
}

void SetLeaf(HDTreeFoliage& slot, const LeafDef& d, const char* picture, float scale) {
  slot.enabled = true;
  slot.texturePath = PicturePath("foliage", picture);
  slot.size.SetValue(d.size * (0.7f + 0.3f * scale));
  slot.attach = d.attach;
  slot.placement.useEnd = d.attach > 0;
  slot.placement.startDist.SetValue(0.0f);
  slot.placement.endDist.SetValue(0.0f);
  slot.placement.spacing.SetValue(d.spacing);
  slot.placement.pitch.SetValue(d.pitch);
  slot.placement.yaw.SetValue(120.0f);
  slot.gravity.SetValue(d.gravity);
  slot.sunAngle.SetValue(30.0f);
  slot.sunAngleStrength.SetValue(d.sun);
  slot.curl = d.curl;
  slot.curlAngle.SetValue(d.curlAngle);
  slot.SetFoliageType(FindLeafFormIndex(d.form));
}

// One style: `age` months, `scale` of the mature size, with leaves, autumn leaves or bare.
enum class Dress { kLeaves, kAutumn, kBare, kBlossom };

std::unique_ptr<HDTreeStyle> MakeStyle(const TreeDef& def, float age, uint32_t seasons, float scale,
                                       Dress dress, uint32_t seed) {
  auto style = std::make_unique<HDTreeStyle>();
  style->age = age;
  style->seasons = seasons;
  style->seed = seed;
  style->numTrunks = def.trunks;
  style->trunkSpacing.SetValue(def.trunkSpacing * scale);
  style->trunkPitch.SetValue(def.trunkPitch);
  style->trunkYaw.SetValue(def.trunks > 1 ? 360.0f / def.trunks : 0.0f);
  style->barkPath = PicturePath("bark", def.bark);
  HDTreeLevel* levels = style->levels.data();
  SetShape(levels[kTrunkLevel], def.trunk, scale);
  SetShape(levels[kBoughLevel], def.bough, scale);
  SetShape(levels[kBranchLevel], def.branch, scale);
  SetShape(levels[kTwigLevel], def.twig, scale);
  SetPlacement(levels[kTrunkLevel].children, def.bough);
  levels[kTrunkLevel].children.startDist.SetValue(def.bough.start * scale);
  SetPlacement(levels[kBoughLevel].children, def.branch);
  SetPlacement(levels[kBranchLevel].children, def.twig);
  levels[kTrunkLevel].children.add = true;
  levels[kBoughLevel].children.add = def.branches;
  levels[kBranchLevel].children.add = def.twigs;
  for (HDTreeFoliage& slot : style->foliage) {
    slot.enabled = false;
    slot.texturePath.clear();
  }
  switch (dress) {
    case Dress::kBare:
      break;
    case Dress::kAutumn:
      SetLeaf(style->foliage[0], def.leaf, def.autumn, scale);
      style->foliage[0].fallInWind = true;
      break;
    case Dress::kBlossom:
      SetLeaf(style->foliage[0], def.leaf, def.leaf.picture, scale);
      if (def.blossom) {
        LeafDef flower = def.leaf;
        flower.size *= 1.3f;
        flower.spacing *= 2.5f;
        flower.attach = 2;
        SetLeaf(style->foliage[1], flower, def.blossom, scale);
      }
      break;
    case Dress::kLeaves:
      SetLeaf(style->foliage[0], def.leaf, def.leaf.picture, scale);
      break;
  }
  return style;
}

constexpr uint32_t kGrowing = kSpring | kSummer;

std::unique_ptr<HDTreeSeed> MakeSeed(const TreeDef& def, uint32_t seed) {
  auto result = std::make_unique<HDTreeSeed>("");
  auto& styles = result->styles;
  const Dress spring = def.blossom ? Dress::kBlossom : Dress::kLeaves;
  if (!def.deciduous) {
    styles.push_back(MakeStyle(def, 36.0f, kAllSeasons, 0.4f, Dress::kLeaves, seed));
    styles.push_back(MakeStyle(def, 240.0f, kAllSeasons, 1.0f, Dress::kLeaves, seed));
    return result;
  }
  styles.push_back(MakeStyle(def, 36.0f, kGrowing | kAutumn, 0.4f, Dress::kLeaves, seed));
  styles.push_back(MakeStyle(def, 36.0f, kWinter, 0.4f, Dress::kBare, seed));
  styles.push_back(MakeStyle(def, 240.0f, kGrowing, 1.0f, spring, seed));
  styles.push_back(MakeStyle(def, 240.0f, kAutumn, 1.0f, Dress::kAutumn, seed));
  styles.push_back(MakeStyle(def, 240.0f, kWinter, 1.0f, Dress::kBare, seed));
  return result;
}

// The plant designer's seed of a tree or shrub: exactly its young and its mature stage in leaf
// (in flower, for the flowering ones), as the designer takes them; it makes the seasons
// itself.
std::unique_ptr<HDTreeSeed> MakeDesignerSeed(const TreeDef& def, uint32_t seed) {
  auto result = std::make_unique<HDTreeSeed>("");
  const Dress mature = def.blossom ? Dress::kBlossom : Dress::kLeaves;
  result->styles.push_back(MakeStyle(def, 36.0f, kAllSeasons, 0.4f, Dress::kLeaves, seed));
  result->styles.push_back(MakeStyle(def, 240.0f, kAllSeasons, 1.0f, mature, seed));
  return result;
}

// The plants of the catalogue that the plant designer's folder offers.
constexpr const char* kDesignerPlants[] = {"maple",    "birch",     "cherry_flowering", "apple",
                                           "magnolia", "lilac",     "forsythia",        "hydrangea",
                                           "hazel",    "rose_shrub"};

// ---- The catalogue -----------------------------------------------------------------------

TreeDef Broadleaf(const char* file, float height, float spread, const char* leaf, float leafSize,
                  const char* bark) {
  TreeDef d;
  d.file = file;
  d.bark = bark;
  d.trunk = L(height, height / 30.0f, 0, 0, 8);
  d.bough = L(spread, height / 90.0f, 5, 0, 15, height * 0.35f, 0, height / 10.0f, 50, 137.5f);
  d.branch = L(spread * 0.4f, 1.0f, 5, 0, 20, 6, 0, spread / 8.0f, 45, 90);
  d.twig = L(14, 0.3f, 0, 0, 20, 2, 0, 6, 50, 120);
  d.leaf = Foliage(leaf, leafSize, 2.5f, 40, 20, 40);
  return d;
}

// Deciduous, weeping, columnar and flowering trees.
void AddBroadleafTrees(std::vector<TreeDef>& list) {
  // Deciduous shade trees.
  list.push_back(Broadleaf("oak", 360, 180, "leaf_oak", 5, "bark_oak"));
  list.push_back(Broadleaf("maple", 330, 150, "leaf_maple", 6, "default_bark"));
  list.push_back(Broadleaf("linden", 380, 140, "default_foliage", 4, "bark_smooth"));
  list.push_back(Broadleaf("beech", 340, 150, "default_foliage", 4, "bark_smooth"));
  list.push_back(Broadleaf("ash", 400, 150, "leaf_birch", 6, "default_bark"));
  {
    TreeDef d = Broadleaf("birch", 380, 90, "leaf_birch", 5, "bark_birch");
    d.bough.pitch = 35;
    d.branch.gravity = 30;
    list.push_back(d);
  }
  {
    TreeDef d = Broadleaf("walnut", 300, 190, "leaf_birch", 7, "bark_oak");
    d.autumn = "leaf_yellow";
    list.push_back(d);
  }
  // Weeping trees: branches hang down.
  {
    TreeDef d = Broadleaf("willow_weeping", 300, 160, "leaf_willow", 8, "bark_oak");
    d.bough.gravity = -10;
    d.branch = L(160, 0.6f, 80, 0, 5, 6, 0, 10, 30, 90);
    d.twig.gravity = 60;
    d.autumn = "leaf_yellow";
    list.push_back(d);
  }
  {
    TreeDef d = Broadleaf("birch_weeping", 320, 100, "leaf_birch", 5, "bark_birch");
    d.branch = L(110, 0.5f, 70, 0, 5, 6, 0, 10, 30, 90);
    d.autumn = "leaf_yellow";
    list.push_back(d);
  }
  // Columnar trees: steep boughs close to the trunk.
  {
    TreeDef d = Broadleaf("poplar_columnar", 520, 80, "default_foliage", 4, "bark_smooth");
    d.bough.pitch = 12;
    d.bough.start = 40;
    d.bough.spacing = 14;
    d.autumn = "leaf_yellow";
    list.push_back(d);
  }
  {
    TreeDef d = Broadleaf("hornbeam_columnar", 380, 70, "leaf_oak", 4, "bark_smooth");
    d.bough.pitch = 15;
    d.bough.start = 30;
    d.bough.spacing = 12;
    list.push_back(d);
  }
  // Flowering trees.
  {
    TreeDef d = Broadleaf("cherry_flowering", 220, 150, "default_foliage", 4, "bark_smooth");
    d.blossom = "blossom_pink";
    d.bough.pitch = 60;
    list.push_back(d);
  }
  {
    TreeDef d = Broadleaf("apple", 200, 150, "default_foliage", 4, "default_bark");
    d.blossom = "blossom_white";
    d.trunk.crooked = 20;
    list.push_back(d);
  }
  {
    TreeDef d = Broadleaf("magnolia", 200, 140, "leaf_maple", 6, "bark_smooth");
    d.blossom = "blossom_purple";
    d.trunks = 3;
    d.trunkSpacing = 6;
    d.trunkPitch = 15;
    list.push_back(d);
  }
}

// Conifers, palms and shrubs.
void AddOtherTrees(std::vector<TreeDef>& list) {
  // Conifers: many short, level boughs and needles; evergreen.
  auto conifer = [](const char* file, float height, float spread, const char* needles,
                    const char* bark) {
    TreeDef d;
    d.file = file;
    d.bark = bark;
    d.deciduous = false;
    d.trunk = L(height, height / 40.0f, 0, 0, 3);
    d.bough = L(spread, 1.2f, 10, 0, 5, 24, 0, 10, 80, 137.5f);
    d.branch = L(spread * 0.3f, 0.4f, 0, 0, 10, 2, 0, 8, 50, 90);
    d.twig = L(6, 0.15f, 0, 0, 10, 1, 0, 3, 50, 120);
    d.twigs = true;
    d.leaf = Foliage(needles, 5, 2.0f, 30, 0, 0);
    return d;
  };
  {
    TreeDef d = conifer("spruce", 480, 90, "needles_spruce", "default_bark");
    d.bough.gravity = 20;
    list.push_back(d);
  }
  {
    TreeDef d = conifer("fir", 420, 80, "needles_spruce", "bark_smooth");
    list.push_back(d);
  }
  {
    TreeDef d = conifer("pine", 420, 110, "needles_pine", "bark_pine");
    d.bough.start = 200;
    d.bough.pitch = 60;
    d.trunk.crooked = 15;
    list.push_back(d);
  }
  {
    TreeDef d = conifer("thuja_columnar", 240, 30, "leaf_evergreen", "default_bark");
    d.bough.pitch = 20;
    d.bough.spacing = 6;
    d.bough.start = 6;
    list.push_back(d);
  }
  {
    TreeDef d = conifer("juniper", 120, 30, "needles_spruce", "bark_pine");
    d.trunks = 3;
    d.trunkSpacing = 4;
    d.trunkPitch = 10;
    d.bough.start = 6;
    d.bough.spacing = 5;
    d.bough.pitch = 25;
    list.push_back(d);
  }
  // Palms: a bare trunk with a crown of fronds at the top.
  auto palm = [](const char* file, float height, float frond) {
    TreeDef d;
    d.file = file;
    d.bark = "bark_palm";
    d.deciduous = false;
    d.trunk = L(height, 10, 0, 0, 10);
    d.bough = L(frond, 1.0f, 45, 0, 0, height - 1, 0, 24, 50, 0, 12);
    d.branch = L(1, 0.2f, 0, 0, 0, 4, 0, 7, 80, 180);
    d.twig = L(1, 0.2f, 0, 0, 0, 0, 0, 30, 0, 0);
    d.leaf = Foliage("frond_palm", 22, 30, 0, 0, 0, 2);
    d.leaf.form = "Default";
    return d;
  };
  list.push_back(palm("palm_date", 360, 100));
  list.push_back(palm("palm_fan", 240, 70));
  // Flowering shrubs: several stems from the ground, no single trunk.
  auto shrub = [](const char* file, float height, const char* leaf, const char* blossom) {
    TreeDef d;
    d.file = file;
    d.trunks = 6;
    d.trunkSpacing = 4;
    d.trunkPitch = 25;
    d.bark = "bark_smooth";
    d.trunk = L(height, 1.0f, 15, 0, 20);
    d.bough = L(height * 0.5f, 0.4f, 10, 0, 20, 8, 0, 10, 45, 137.5f);
    d.branch = L(12, 0.2f, 0, 0, 20, 2, 0, 5, 45, 90);
    d.twigs = false;
    d.twig = L(4, 0.1f);
    d.branches = true;
    d.leaf = Foliage(leaf, 3, 1.5f, 40, 10, 30);
    d.blossom = blossom;
    return d;
  };
  {
    // Shrubs carry their leaves on the branches' twigs: give them twigs after all.
    TreeDef d = shrub("lilac", 110, "leaf_shrub", "blossom_purple");
    d.twigs = true;
    list.push_back(d);
  }
  {
    TreeDef d = shrub("forsythia", 90, "leaf_shrub", "blossom_white");
    d.twigs = true;
    d.bough.gravity = 25;
    list.push_back(d);
  }
  {
    TreeDef d = shrub("hydrangea", 60, "leaf_maple", "blossom_pink");
    d.twigs = true;
    list.push_back(d);
  }
  {
    TreeDef d = shrub("rose_shrub", 50, "leaf_shrub", "blossom_red");
    d.twigs = true;
    list.push_back(d);
  }
  {
    TreeDef d = shrub("boxwood", 40, "leaf_evergreen", nullptr);
    d.twigs = true;
    d.deciduous = false;
    list.push_back(d);
  }
  {
    TreeDef d = shrub("hazel", 140, "leaf_oak", nullptr);
    d.twigs = true;
    d.autumn = "leaf_yellow";
    list.push_back(d);
  }
}

std::vector<TreeDef> Catalogue() {
  std::vector<TreeDef> list;
  AddBroadleafTrees(list);
  AddOtherTrees(list);
  return list;
}

// ---- Files -------------------------------------------------------------------------------

bool WriteSeed(const HDTreeSeed& seed, const std::string& path) {
  FileStream file;
  // 8-bit text: the reader takes both, and the library stays small.
  if (!file.OpenReplacement(path, TextMode::kAnsi).ok()) return false;
  {
    PersistStream stream(&file, PersistStream::kWrite);
    seed.Save(stream);
  }
  return file.Commit().ok();
}

bool WriteLeafForms() {
  auto material = std::make_shared<Material>();
  material->name = "leaf";
  for (const std::string& name : BuiltInLeafFormNames()) {
    const LeafFormModel form = MakeBuiltInLeafForm(name);
    const std::string path = std::string(kLeafFormFolder) + name + ".cxm";
    Model model(path);
    auto root = std::make_unique<ModelPart>("", &model);
    std::vector<int32_t> indices(form.indices.begin(), form.indices.end());
    MeshList meshes;
    meshes.push_back(Mesh::Create(material, indices, form.vertices));
    root->AppendMeshes(std::move(meshes));
    model.SetRootPart(std::move(root));
    if (!model.SaveToFile(path, nullptr)) {
      std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  const std::filesystem::path folder = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  platform::SetProgramFolder(folder);
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  ResourceRegistries registries;
  SetResourceRegistries(&registries);
  RegisterMaterials();
  std::filesystem::create_directories(folder / "data" / "hdplant" / "form" / "model");
  int failures = WriteLeafForms() ? 0 : 1;
  // The forms just written name the slots' leaf form.
  LeafFormLibrary forms;
  SetLeafFormLibrary(&forms);
  const std::vector<TreeDef> catalogue = Catalogue();
  uint32_t seed = 1;
  for (const TreeDef& def : catalogue) {
    const std::string path = std::string("data\\hdplant\\form\\") + def.file + ".hdt";
    if (!WriteSeed(*MakeSeed(def, seed++ * 7919u), path)) {
      std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
      ++failures;
    }
  }
  // The plant designer's own seeds, in the folder its seed choice opens in.
  std::filesystem::create_directories(folder / "data" / "plantdesigner");
  size_t designerSeeds = 0;
  seed = 1;
  for (const TreeDef& def : catalogue) {
    ++seed;
    bool offered = false;
    for (const char* name : kDesignerPlants) offered = offered || def.file == std::string(name);
    if (!offered) continue;
    const std::string path = std::string("data\\plantdesigner\\") + def.file + ".hdt";
    if (!WriteSeed(*MakeDesignerSeed(def, (seed - 1) * 7919u), path)) {
      std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
      ++failures;
    }
    ++designerSeeds;
  }
  // The fallback seed: a plain broadleaf tree.
  if (!WriteSeed(*MakeSeed(catalogue.front(), 1), std::string(kDefaultSeedPath))) {
    std::fprintf(stderr, "error: the fallback seed could not be written\n");
    ++failures;
  }
  std::printf(
      "%zu seeds, %zu seeds of the plant designer, the fallback seed and %zu leaf forms "
      "written\n",
      catalogue.size(), designerSeeds, BuiltInLeafFormNames().size());
  SetLeafFormLibrary(nullptr);
  UnregisterMaterials();
  SetResourceRegistries(nullptr);
  SetSuperFileMgr(nullptr);
  return failures == 0 ? 0 : 1;
}
