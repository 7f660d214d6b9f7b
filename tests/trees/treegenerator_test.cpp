#include "trees/treegenerator.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/random.h"
#include "materials/material.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "models/modeltest.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "trees/hdtreeseed.h"
#include "trees/leafformlibrary.h"
#include "trees/planttreemodel.h"
#include "trees/treemeshbucket.h"
#include "trees/treemeshbytes.h"

namespace caldrix::test {
namespace {

// A library with the built-in leaf cards.
std::unique_ptr<LeafFormLibrary> CardLibrary() {
  auto library = std::make_unique<LeafFormLibrary>();
  for (const std::string& name : BuiltInLeafFormNames())
    library->AddForm(MakeBuiltInLeafForm(name));
  return library;
}

// A small tree with every level and one leafy slot.
HDTreeStyle SmallTree() {
  HDTreeStyle style;
  style.seed = 5;
  style.numTrunks = 2;
  style.levels[kTrunkLevel].len.SetValue(60.0f);
  style.levels[kTrunkLevel].crookedness.SetValue(20.0f);
  style.levels[kTrunkLevel].children.startDist.SetValue(40.0f);
  style.levels[kTrunkLevel].children.spacing.SetValue(30.0f);
  style.levels[kTrunkLevel].children.pitch.SetValue(40.0f);
  style.levels[kTrunkLevel].children.yaw.SetValue(137.0f);
  style.levels[kBoughLevel].len.SetValue(30.0f);
  style.levels[kBoughLevel].gravity.SetValue(20.0f);
  style.levels[kBoughLevel].children.add = true;
  style.levels[kBoughLevel].children.spacing.SetValue(15.0f);
  style.levels[kBoughLevel].children.pitch.SetValue(50.0f);
  style.levels[kBranchLevel].len.SetValue(12.0f);
  style.levels[kBranchLevel].children.add = true;
  style.levels[kBranchLevel].children.spacing.SetValue(6.0f);
  style.levels[kTwigLevel].len.SetValue(6.0f);
  style.foliage[0].enabled = true;
  style.foliage[0].texturePath.clear();
  style.foliage[0].attach = kAttachStemAndEnd;
  style.foliage[0].placement.useEnd = true;
  style.foliage[0].placement.startDist.SetValue(0.0f);
  style.foliage[0].placement.endDist.SetValue(0.0f);
  style.foliage[0].placement.spacing.SetValue(3.0f);
  style.foliage[0].placement.pitch.SetValue(45.0f);
  style.foliage[0].placement.yaw.SetValue(90.0f);
  style.foliage[0].sunAngleStrength.SetValue(50.0f);
  style.foliage[0].curl = 3;
  style.foliage[0].curlAngle.SetValue(20.0f);
  return style;
}

class TreeGeneration : public ModelLibrary {
 protected:
  void SetUp() override {
    ModelLibrary::SetUp();
    ResetDensivoCacheFolder();
    ClearTreeMemoryCache();
    forms = CardLibrary();
  }
  void TearDown() override {
    ClearTreeMemoryCache();
    ResetDensivoCacheFolder();
    forms.reset();
    ModelLibrary::TearDown();
  }
  std::string Generate(const HDTreeStyle& style, uint32_t plantSeed, Model& model,
                       bool writeCache = false, const HDTreeSeed* seed = nullptr) {
    TreeGenerator generator(seed, style, plantSeed, forms.get());
    generator.GetModel(model, 240, writeCache, true);
    return TreeMeshBytes(model);
  }
  std::unique_ptr<LeafFormLibrary> forms;
};

TEST_F(TreeGeneration, SameSeedGivesTheSameTreeOnEveryRunAndThreadCount) {
  const HDTreeStyle style = SmallTree();
  RandomState = 1234;
  Model first("a");
  const std::string bytes = Generate(style, 9, first);
  EXPECT_EQ(RandomState, 1234u) << "the program-wide sequence is restored";
  ASSERT_GT(bytes.size(), 1000u);
  for (int threads : {1, 4}) {
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    RandomState = 99;
    Model again("b");
    EXPECT_TRUE(Generate(style, 9, again) == bytes) << threads << " threads";
  }
  Model other("c");
  EXPECT_FALSE(Generate(style, 10, other) == bytes) << "another plant seed, another tree";
}

TEST_F(TreeGeneration, ModelHasOnePartPerLevelOfDetail) {
  const HDTreeStyle style = SmallTree();
  for (bool allLods : {false, true}) {
    TreeGenerator generator(nullptr, style, 0, forms.get());
    Model model("m");
    generator.GetModel(model, 60, false, allLods);
    const auto& parts = model.Root()->Children();
    ASSERT_EQ(parts.size(), allLods ? 3u : 1u);
    const uint32_t flags[] = {kPartLod0, kPartLod1, kPartLod2};
    int previous = 1 << 30;
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(parts[i]->name, "lod" + std::to_string(i));
      EXPECT_TRUE(parts[i]->flags & flags[i]);
      // Bark and leaves; coarser levels hold fewer triangles.
      EXPECT_EQ(parts[i]->Meshes().size(), 2u) << i;
      EXPECT_LT(parts[i]->CountTriangles(), previous);
      previous = parts[i]->CountTriangles();
    }
    const TreeTriangleCounts counts = generator.CountTriangles();
    EXPECT_GT(counts.bark, 0);
    EXPECT_GT(counts.foliage, 0);
    EXPECT_EQ(counts.bark + counts.foliage, parts[0]->CountTriangles());
    EXPECT_EQ(allLods, model.LodSet() != nullptr);
  }
}

TEST_F(TreeGeneration, TrunksStandWhereTheirArrangementSays) {
  struct Case {
    int trunks;
    float spacing;
    float pitch;
    float secondDistance;  // of the second trunk's root from the centre; -1: no second
  };
  const Case cases[] = {{1, 50.0f, 0.0f, -1.0f},
                        {2, 0.0f, 0.0f, 3.0f},
                        {2, 0.0f, 30.0f, 0.0f},
                        {2, 10.0f, 0.0f, 10.0f}};
  for (const Case& c : cases) {
    HDTreeStyle style;
    style.numTrunks = c.trunks;
    style.trunkSpacing.SetValue(c.spacing);
    style.trunkPitch.SetValue(c.pitch);
    style.levels[kTrunkLevel].children.add = false;
    style.foliage[0].enabled = false;
    TreeGenerator generator(nullptr, style, 0, forms.get());
    generator.GrowTree();
    ASSERT_EQ(generator.rootFrames().size(), static_cast<size_t>(c.trunks));
    const Matrix& first = generator.rootFrames()[0];
    EXPECT_NEAR(std::hypot(first.m[3][0], first.m[3][2]), c.trunks == 1 ? 0.0f : c.spacing, 1e-4f);
    if (c.trunks > 1) {
      const Matrix& second = generator.rootFrames()[1];
      EXPECT_NEAR(std::hypot(second.m[3][0], second.m[3][2]), c.secondDistance, 1e-4f)
          << c.spacing << " " << c.pitch;
    }
  }
}

TEST_F(TreeGeneration, StemsAndLeavesThinOutAtCoarserLevels) {
  // A straight trunk of 8 sides, nothing else: rings of 8, 4 and 3 sides, two rings each.
  HDTreeStyle trunk;
  trunk.levels[kTrunkLevel].len.SetValue(7.0f);
  trunk.levels[kTrunkLevel].diam.SetValue(6.0f);
  trunk.levels[kTrunkLevel].children.add = false;
  trunk.foliage[0].enabled = false;
  TreeGenerator generator(nullptr, trunk, 0, forms.get());
  generator.GrowTree();
  ASSERT_EQ(generator.buckets().size(), 1u);
  const TreeMeshBucket& bark = *generator.buckets()[0];
  const size_t ringVertices[] = {9, 5, 4};
  for (int lod = 0; lod < kTreeLodCount; ++lod) {
    EXPECT_EQ(bark.lod(lod).vertices.size(), 2 * ringVertices[lod]) << lod;
    EXPECT_EQ(bark.lod(lod).indices.size(), 6 * (ringVertices[lod] - 1)) << lod;
  }

  // Tubes by their count in the bucket: the 1st keeps all levels, the 2nd stops at 1, the 4th
  // at 0; a branch of 0.3 inches stops at 1 and is thickened by 1.25 there.
  struct Case {
    int count;
    float maxDiam;
    int lodLimit;
  };
  const Case cases[] = {{1, 2.0f, 3}, {2, 2.0f, 1}, {4, 2.0f, 0}, {1, 0.3f, 1}, {1, 0.1f, 0}};
  for (const Case& c : cases) {
    TreeMeshBucket bucket(nullptr);
    TreeTube tube;
    tube.frames = {Matrix::Identity, Matrix::Identity};
    tube.frames[1].m[3][2] = 10.0f;
    tube.sides = 3;
    tube.level = kBranchLevel;
    tube.maxDiam = c.maxDiam;
    int limit = 3;
    for (int i = 0; i < c.count; ++i) limit = bucket.AddTube(tube, *forms);
    EXPECT_EQ(std::min(limit, 3), c.lodLimit) << c.count << " " << c.maxDiam;
    if (c.lodLimit >= 1 && c.count == 1) {
      // Thickened about the centre line at level 1.
      EXPECT_NEAR(
          std::hypot(bucket.lod(1).vertices[0].position.x, bucket.lod(1).vertices[0].position.y),
          0.5f * 1.25f, 1e-5f);
    }
  }

  // The 1st and 2nd leaf stay to level 1, the 3rd is only at 0, the 4th everywhere.
  HDTreeStyle leafy;
  TreeMeshBucket leaves(&leafy.foliage[0]);
  leafy.foliage[0].enabled = false;  // the white texture
  const size_t perLeaf = MakeBuiltInLeafForm("default_quada").vertices.size();
  const size_t expected[5][3] = {{1, 1, 0}, {2, 2, 0}, {3, 2, 0}, {4, 3, 1}, {5, 4, 1}};
  for (int i = 0; i < 5; ++i) {
    leaves.AddLeafInstance(Matrix::Identity, 0.0f, 1, {}, *forms);
    for (int lod = 0; lod < 3; ++lod)
      EXPECT_EQ(leaves.lod(lod).vertices.size(), expected[i][lod] * perLeaf) << i << " " << lod;
  }
}

TEST_F(TreeGeneration, HighlightedStemsHaveNoShadingOrTextureCoordinates) {
  HDTreeStyle style;
  style.levels[kTrunkLevel].highlight = true;
  style.levels[kTrunkLevel].children.add = false;
  style.foliage[0].enabled = false;
  TreeGenerator generator(nullptr, style, 0, forms.get());
  generator.GrowTree();
  for (int lod = 0; lod < kTreeLodCount; ++lod) {
    for (const MeshVertex& v : generator.buckets()[0]->lod(lod).vertices) {
      EXPECT_EQ(v.normal, Point3{});
      EXPECT_EQ(v.u, 0.0f);
      EXPECT_EQ(v.v, 0.0f);
    }
  }
}

TEST_F(TreeGeneration, CacheFileIsReadInsteadOfGrowing) {
  HDTreeSeed seed("data\\hdplant\\form\\oak.hdt");
  HDTreeStyle style = SmallTree();
  style.seasons = 15;
  {
    TreeGenerator named(&seed, style, 7, forms.get());
    EXPECT_TRUE(named.CacheFileName(360).ends_with("\\oak_360_15_8_7.tmp"));
    TreeGenerator unseeded(&seed, style, 0, forms.get());
    EXPECT_TRUE(unseeded.CacheFileName(360).ends_with("\\oak_360_15_8.tmp"));
  }
  Model grown("grown");
  const std::string bytes = Generate(style, 7, grown, true, &seed);
  TreeGenerator generator(&seed, style, 7, forms.get());
  const std::string cacheName = generator.CacheFileName(240);
  const std::optional<std::filesystem::path> file = NativeFromPortable(cacheName);
  ASSERT_TRUE(file && std::filesystem::exists(*file));

  // A marker model in the file shows that the second request reads it.
  Model marker("marker");
  marker.SetRootPart(Part("marker", &marker));
  ASSERT_TRUE(marker.SaveToFile(cacheName, nullptr));
  Model read("read");
  generator.GetModel(read, 240, true, true);
  EXPECT_TRUE(read.Root()->Children().empty());

  // A damaged file is grown again and written whole.
  std::filesystem::resize_file(*file, 20);
  Model regrown("regrown");
  EXPECT_TRUE(Generate(style, 7, regrown, true, &seed) == bytes);
  Model again("again");
  TreeGenerator(&seed, style, 7, forms.get()).GetModel(again, 240, true, true);
  EXPECT_TRUE(TreeMeshBytes(again) == bytes);
}

// A plant's tree counts as a loaded model whether it was grown or read back from the cache:
// otherwise the plant chooser draws every tree-seed plant as an empty picture.
TEST_F(TreeGeneration, PlantTreeCountsAsLoadedWhenGrownOrReadFromTheCache) {
  SetLeafFormLibrary(forms.get());
  HDTreeSeed seed("data\\hdplant\\form\\ash.hdt");
  seed.styles.push_back(std::make_unique<HDTreeStyle>(SmallTree()));
  for (const char* pass : {"grown", "from the cache"}) {
    Model model(pass);
    ASSERT_TRUE(BuildPlantTreeModel(seed, 240.0f, kSummer, 4, model)) << pass;
    ASSERT_NE(model.Root(), nullptr) << pass;
    EXPECT_TRUE(IsModelFileLoaded(model)) << pass;
  }
  SetLeafFormLibrary(nullptr);
}

// A season no style of the seed serves grows the seed's first style: a seed of one summer style
// grows its summer tree in winter, not an empty model.
TEST_F(TreeGeneration, ASeasonWithoutAStyleGrowsTheFirstStyle) {
  SetLeafFormLibrary(forms.get());
  HDTreeSeed seed("data\\hdplant\\form\\elm.hdt");
  seed.styles.push_back(std::make_unique<HDTreeStyle>(SmallTree()));
  seed.styles.back()->seasons = kSummer;
  Model summer("summer");
  ASSERT_TRUE(BuildPlantTreeModel(seed, 240.0f, kSummer, 4, summer));
  Model winter("winter");
  ASSERT_TRUE(BuildPlantTreeModel(seed, 240.0f, kWinter, 4, winter));
  EXPECT_FALSE(TreeMeshBytes(winter).empty());
  EXPECT_TRUE(TreeMeshBytes(winter) == TreeMeshBytes(summer));
  HDTreeSeed empty("data\\hdplant\\form\\none.hdt");
  Model nothing("nothing");
  EXPECT_FALSE(BuildPlantTreeModel(empty, 240.0f, kWinter, 4, nothing));
  SetLeafFormLibrary(nullptr);
}

// A broadleaf whose young style serves spring, summer and fall and whose mature styles part
// (leafy spring and summer, a bare fall with more trunks): between the two ages summer and
// fall blend the same young style towards different mature ones, so they are two trees and
// must not find each other's cache file; spring grows summer's tree and shares its file.
TEST_F(TreeGeneration, SeasonsBlendingTowardsDifferentStylesKeepTheirOwnCacheFiles) {
  SetLeafFormLibrary(forms.get());
  auto styleOf = [](float age, uint32_t seasons) {
    auto style = std::make_unique<HDTreeStyle>(SmallTree());
    style->age = age;
    style->seasons = seasons;
    return style;
  };
  HDTreeSeed seed("data\\hdplant\\form\\maple.hdt");
  seed.styles.push_back(styleOf(36, kSpring | kSummer | kAutumn));
  seed.styles.push_back(styleOf(240, kSpring | kSummer));
  seed.styles.push_back(styleOf(240, kAutumn));
  seed.styles.back()->numTrunks = 4;
  seed.styles.back()->foliage[0].enabled = false;
  const std::filesystem::path folder = *NativeFromPortable(GetDensivoCacheFolder());
  auto cacheFiles = [&] {
    std::error_code error;
    return std::distance(std::filesystem::directory_iterator(folder, error),
                         std::filesystem::directory_iterator());
  };
  auto build = [&](uint32_t season) {
    Model model("tree");
    EXPECT_TRUE(BuildPlantTreeModel(seed, 200.0f, season, 4, model));
    return TreeMeshBytes(model);
  };

  const std::string summer = build(kSummer);
  EXPECT_EQ(cacheFiles(), 1);
  const std::string fall = build(kAutumn);
  EXPECT_EQ(cacheFiles(), 2) << "the fall tree has a cache file of its own";
  EXPECT_FALSE(fall == summer) << "the fall tree is not the summer one";
  EXPECT_TRUE(build(kSpring) == summer);
  EXPECT_EQ(cacheFiles(), 2) << "spring reads summer's file";

  // Both read back from their files, each season still gets its own tree.
  ClearTreeMemoryCache();
  EXPECT_TRUE(build(kAutumn) == fall);
  EXPECT_TRUE(build(kSummer) == summer);
  SetLeafFormLibrary(nullptr);
}

// Once a seed file is written, the cache files and kept trees of its title go; those of other
// titles, even ones beginning with it, stay.
TEST_F(TreeGeneration, ForgettingASeedDropsOnlyItsCachedTrees) {
  const std::string folder = GetDensivoCacheFolder();
  const std::filesystem::path native = *NativeFromPortable(folder);
  std::filesystem::create_directories(native);
  struct Case {
    const char* file;
    bool dropped;
  };
  const std::vector<Case> cases = {
      {"oak_240_15_8.tmp", true},      {"OAK_360_4_8_7.tmp", true}, {"oak_red_240_15_8.tmp", false},
      {"oaktree_240_15_8.tmp", false}, {"oak_240_15.tmp", false},   {"oak_240_15_8.dat", false},
      {"elm_240_15_8_3.tmp", false},
  };
  for (const Case& c : cases) WriteBytes(native / c.file, "tree");
  // A tree of the seed kept in memory because its file could not be written.
  HDTreeSeed seed("data\\hdplant\\form\\oak.hdt");
  HDTreeStyle style = SmallTree();
  TreeGenerator generator(&seed, style, 9, forms.get());
  const std::string blockedName = generator.CacheFileName(240);
  const std::filesystem::path blocked = *NativeFromPortable(blockedName);
  std::filesystem::create_directories(blocked);
  std::filesystem::create_directories(blocked / "inside");
  Model kept("kept");
  generator.GetModel(kept, 240, true, true);
  std::filesystem::remove_all(blocked);

  ForgetTreeCache("data\\hdplant\\custom\\Oak.hdt");
  for (const Case& c : cases)
    EXPECT_EQ(std::filesystem::exists(native / c.file), !c.dropped) << c.file;
  // The kept tree is gone: the next request grows the tree and writes its file.
  Model again("again");
  TreeGenerator(&seed, style, 9, forms.get()).GetModel(again, 240, true, true);
  EXPECT_TRUE(std::filesystem::exists(blocked));
}

TEST_F(TreeGeneration, UnwritableCacheKeepsTheTreeInMemory) {
  HDTreeSeed seed("data\\hdplant\\form\\elm.hdt");
  const HDTreeStyle style = SmallTree();
  TreeGenerator generator(&seed, style, 3, forms.get());
  const std::string cacheName = generator.CacheFileName(240);
  const std::string folder = cacheName.substr(0, cacheName.find_last_of('\\'));
  const std::filesystem::path blocker = *NativeFromPortable(folder);
  // A file where the cache folder should be: nothing can be written there.
  std::filesystem::create_directories(blocker.parent_path());
  std::filesystem::remove_all(blocker);
  WriteBytes(blocker, "not a folder");
  Model first("first");
  const std::string bytes = Generate(style, 3, first, true, &seed);
  ASSERT_FALSE(bytes.empty());

  // Once the folder could be written, a request that grew the tree would write the file.
  std::filesystem::remove(blocker);
  Model second("second");
  EXPECT_TRUE(Generate(style, 3, second, true, &seed) == bytes);
  EXPECT_FALSE(std::filesystem::exists(*NativeFromPortable(cacheName)));
}

TEST_F(TreeGeneration, MeshesTakeTheirPicturesAndAMissingLeafPictureTurnsWhite) {
  PutPicture("data/hdplant/bark/oak.dds");
  PutPicture("data/hdplant/foliage/oak.dds");
  HDTreeStyle style = SmallTree();
  style.barkPath = "data\\hdplant\\bark\\oak.dds";
  style.foliage[0].texturePath = "data\\hdplant\\foliage\\oak.dds";
  style.foliage[1] = style.foliage[0];
  style.foliage[1].texturePath = "data\\hdplant\\foliage\\missing.dds";
  style.foliage[1].placement.pitch.SetValue(-45.0f);
  LogCapture log;
  Model model("m");
  TreeGenerator generator(nullptr, style, 0, forms.get());
  generator.GetModel(model, 60, false, false);
  std::vector<std::string> textures;
  for (const auto& mesh : model.Root()->Children()[0]->Meshes()) {
    const Material& material = *mesh->GetMaterial();
    EXPECT_EQ(material.shader, kHDPlantShader);
    textures.push_back(material.colorTex ? material.colorTex->name() : "");
  }
  const std::vector<std::string> expected = {"data\\hdplant\\bark\\oak.dds",
                                             "data\\hdplant\\foliage\\oak.dds",
                                             std::string(kDefaultWhitePath)};
  EXPECT_EQ(textures, expected);
  const std::vector<std::string> lines = log.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("missing.dds not found") != std::string::npos;
                          }),
            1)
      << "the missing picture is said once";
}

TEST(LeafForms, FindsTheCardForCurlAndPictureShape) {
  auto library = CardLibrary();
  struct Case {
    int curlType;
    float angle;
    float aspect;
    const char* form;
  };
  const Case cases[] = {{3, 0.0f, 1.0f, "default_quada"},
                        {3, 0.0f, 2.0f, "default_quadb"},
                        {0, 0.5f, 1.0f, "default_quada"},
                        {1, 0.5f, 1.0f, "default_curlxa"},
                        {2, -0.5f, 1.6f, "default_curlyb"},
                        {3, 0.5f, 1.5f, "default_curlxya"},
                        {7, 0.5f, 1.0f, nullptr}};
  for (const Case& c : cases) {
    const LeafTexture texture{"", c.aspect};
    const LeafFormModel* form = library->FindForm(0, c.curlType, c.angle, &texture);
    if (!c.form) {
      EXPECT_EQ(form, nullptr);
      continue;
    }
    ASSERT_NE(form, nullptr) << c.form;
    EXPECT_EQ(form->name, c.form);
  }
  // Curled geometry is made once: the second request comes from the cache.
  std::vector<MeshVertex> first, second;
  std::vector<uint32_t> indices;
  library->GetLeafGeometry(0, 3, 0.4f, nullptr, first, indices);
  library->GetLeafGeometry(0, 3, 0.4f, nullptr, second, indices);
  EXPECT_EQ(first, second);
  EXPECT_EQ(library->VariantCount(), 1u);
  EXPECT_NE(first, MakeBuiltInLeafForm("default_curlxya").vertices);
  // The leaf stays attached at its base: the base row does not move.
  EXPECT_NEAR(first[0].position.z, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace caldrix::test
