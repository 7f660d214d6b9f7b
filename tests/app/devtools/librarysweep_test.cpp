#include "app/devtools/librarysweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "accessories/registertypes.h"
#include "app/commandtable.h"
#include "library/modelpreview.h"
#include "library/previewmgr.h"
#include "lights/registertypes.h"
#include "materials/objectpictures.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/objecttable.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filekinds.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "plants/plant.h"
#include "plants/plantdefaults.h"
#include "plants/plantinfo.h"
#include "plants/plantmodelref.h"
#include "plants/plantsymbols.h"
#include "plants/plantvariants.h"
#include "plants/registertypes.h"
#include "platform/folders.h"
#include "support/tempdir.h"
#include "trees/hdtreeseed.h"
#include "trees/leafformlibrary.h"
#include "trees/planttreemodel.h"
#include "trees/registertypes.h"
#include "trees/treegenerator.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// ---- Layouts --------------------------------------------------------------------------------

// How many objects a grid row holds: the row ends once x passes the row length.
TEST(LibrarySweepLayoutTest, GridRowsHoldTheItemsUpToTheRowLength) {
  struct Case {
    float step;
    float rowLength;
    int perRow;
  };
  for (const Case& c : {Case{48, 3000, 63}, Case{96, 3000, 32}, Case{120, 3000, 26},
                        Case{60, 3000, 51}, Case{96, 2400, 26}}) {
    SweepGrid grid(c.step, c.rowLength);
    std::vector<Point3> row;
    for (int i = 0; i < c.perRow; ++i) row.push_back(grid.Next());
    EXPECT_EQ(row.front().x, 0.0f);
    EXPECT_EQ(row.back().z, 0.0f) << c.step;
    EXPECT_LE(row.back().x, c.rowLength) << c.step;
    const Point3 next = grid.Next();
    EXPECT_EQ(next.x, 0.0f) << c.step;
    EXPECT_EQ(next.z, c.step) << c.step;
  }
  // The 52nd light stands at the start of the second row.
  SweepGrid lights(60, 3000);
  Point3 p;
  for (int i = 0; i < 52; ++i) p = lights.Next();
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.z, 60.0f);
}

TEST(LibrarySweepLayoutTest, WidthPackedRowsKeepHalfAWidthApartAndBreakBeforeTheLotEdge) {
  WidthPackedRows rows(1000);
  // The first stands half its width from the edge; the next moves on by a width and a half
  // after each item and by its own width before it.
  EXPECT_EQ(rows.Next(100, 40).x, 50.0f);
  EXPECT_EQ(rows.Next(100, 80).x, 300.0f);
  EXPECT_EQ(rows.Next(100, 20).x, 550.0f);
  EXPECT_EQ(rows.Next(100, 20).x, 800.0f);
  // 1050 + 150 would pass 1000: a new row, twice the row's deepest item further.
  const Point3 wrapped = rows.Next(100, 30);
  EXPECT_EQ(wrapped.x, 50.0f);
  EXPECT_EQ(wrapped.z, 160.0f);
  // The depth was reset with the row: the next row is twice 30 further.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows.Next(100, 10).z, 160.0f);
  EXPECT_EQ(rows.Next(100, 10).z, 160.0f + 60.0f);
}

TEST(LibrarySweepLayoutTest, EverySweepHasAKindFoldersAndAStep) {
  std::set<int> commands;
  for (const LibrarySweep& sweep : LibrarySweeps()) {
    EXPECT_TRUE(commands.insert(sweep.command).second) << sweep.command;
    EXPECT_NE(std::string(sweep.typeName), "") << sweep.command;
    EXPECT_TRUE(std::string(sweep.folders).starts_with("data\\")) << sweep.command;
    if (sweep.layout == SweepLayout::kGrid) {
      EXPECT_GT(sweep.step, 0.0f) << sweep.command;
    }
    EXPECT_EQ(FindLibrarySweep(sweep.command), &sweep);
  }
  EXPECT_EQ(FindLibrarySweep(1), nullptr);
}

// ---- The starter library ----------------------------------------------------------------

void RegisterSweptFamilies(CreatorRegistry& registry) {
  RegisterAccessories(registry);
  RegisterLights(registry);
  RegisterTrees(registry);
  RegisterPlants(registry);
}

// The folders the sweeps change (their thumbnails are written beside the items): copied into
// a scratch program folder; the rest of the library is linked.
constexpr const char* kCopiedFolders[] = {
    "accessory", "part",          "light",          "road",           "plant",  "plant2",
    "plant3",    "plant_picture", "plant_picture2", "plant_picture3", "hdplant"};

// The sweeps over a copy of the program's own library, drawn on the software renderer: every
// item must load, have a thumbnail and show in a small plan picture.
class StarterLibrarySweepTest : public test::ObjectPictureTest<RegisterSweptFamilies> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new test::TempDir();
    const fs::path source = fs::path(CALDRIX_SOURCE_DIR) / "data";
    const fs::path target = folder_->path() / "data";
    fs::create_directories(target);
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
      const std::string name = entry.path().filename().string();
      const bool copied = std::find(std::begin(kCopiedFolders), std::end(kCopiedFolders), name) !=
                          std::end(kCopiedFolders);
      if (copied)
        fs::copy(entry.path(), target / name, fs::copy_options::recursive);
      else
        fs::create_symlink(entry.path(), target / name);
    }
    fs::copy_file(fs::path(CALDRIX_SOURCE_DIR) / "default.ini", folder_->path() / "default.ini");
    previousFolder_ = platform::ProgramFolder().value_or(fs::path());
    platform::SetProgramFolder(folder_->path());
    // Trees grown here are cached in the scratch folder, never read from the user's.
    SetDefaultFolder(kFolderCustomData, PortableFromNative(folder_->path() / "custom"));
    ResetDensivoCacheFolder();
    ObjectPictureTest::SetUpTestSuite();
    // One pass per thumbnail: the accumulated smoothing only makes them finer.
    device().noAccumulation = true;
  }
  static void TearDownTestSuite() {
    // The plan symbols' renderer holds pictures of this suite's device, which goes now.
    plantsymbols::ReleaseSymbolRenderer();
    ObjectPictureTest::TearDownTestSuite();
    ClearTreeMemoryCache();
    ResetDensivoCacheFolder();
    SetDefaultFolder(kFolderCustomData, "");
    platform::SetProgramFolder(previousFolder_);
    delete folder_;
    folder_ = nullptr;
  }

  void SetUp() override {
    ObjectPictureTest::SetUp();
    // Only the object, as the views queue it (sorted parts too): what it draws stands out
    // against the clear black.
    items_.meshes.clear();
    SetFrameQueue([this] {
      for (Object* object : objects) {
        object->Draw();
        object->DrawSorted();
      }
    });
    ModelCacheHooks hooks;
    hooks.getModel = &Source;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      instances_.push_back(std::make_unique<Model>(MakeRelativeDataPath(path) + "|" +
                                                   std::to_string(instances_.size())));
      instances_.back()->CopyFrom(*Source(path));
      return instances_.back().get();
    };
    SetModelCacheHooks(hooks);
  }
  void TearDown() override {
    for (Object* object : objects) table.QueueDelete(object);
    objects.clear();
    table.FlushDeletes();
    GetPlantModelCache().Clear();
    GetPlantDefaults().Clear();
    SetModelCacheHooks({});
    SetPlantModelHooks({});
    SetLeafFormLibrary(nullptr);
    leafForms_.reset();
    trees_.clear();
    instances_.clear();
    sources_.clear();
    ObjectPictureTest::TearDown();
  }
  // Grows the tree of a seed as the program does (the generator and its cache).
  static Model* GrowTree(std::string_view seedPath, float ageMonths, uint32_t seasons,
                         uint32_t variation) {
    HDTreeSeed seed(seedPath);
    seed.LoadFile();
    trees_.push_back(std::make_unique<Model>(std::string(seedPath) + "|tree"));
    BuildPlantTreeModel(seed, ageMonths, seasons, variation, *trees_.back());
    return trees_.back().get();
  }
  void GrowTrees() {
    leafForms_ = std::make_unique<LeafFormLibrary>();
    SetLeafFormLibrary(leafForms_.get());
    PlantModelHooks hooks;
    hooks.getTreeModel = &GrowTree;
    SetPlantModelHooks(hooks);
  }

  static Model* Source(std::string_view path) {
    auto& slot = sources_[MakeRelativeDataPath(path)];
    if (!slot) {
      slot = std::make_unique<Model>(MakeRelativeDataPath(path));
      slot->Load();
    }
    return slot.get();
  }

  // The pixels of a small plan picture of `object` alone (the one object drawn) that are not
  // the clear black.
  int DrawnPixels(Object* object) {
    const Box3 box = object->GetBox3();
    const Point3 centre{(box.minX + box.maxX) / 2, 0, (box.minZ + box.maxZ) / 2};
    const float halfWidth = std::max({box.maxX - box.minX, box.maxZ - box.minZ, 2.0f}) * 0.6f;
    SetPlanCamera(centre, halfWidth);
    RenderFrame();
    const platform::Image picture = Picture();
    int drawn = 0;
    for (int y = 0; y < picture.height(); y += 2) {
      for (int x = 0; x < picture.width(); x += 2) {
        const platform::Color c = picture.Pixel(x, y);
        if (c.r + c.g + c.b > 3) ++drawn;
      }
    }
    return drawn;
  }

  static inline test::TempDir* folder_ = nullptr;
  static inline fs::path previousFolder_;
  static inline std::map<std::string, std::unique_ptr<Model>> sources_;
  static inline std::vector<std::unique_ptr<Model>> instances_;
  static inline std::vector<std::unique_ptr<Model>> trees_;
  std::unique_ptr<LeafFormLibrary> leafForms_;
};

// The tree seeds: each reads whole; the plant grown from the first by number at its first
// growth stage (what the seed sweep grows) has a box, a thumbnail and shows in plan. Growing a
// seed's plant takes some 15 s of processor here (its plan symbol is drawn from the mature
// tree), so the others are left to the sweep itself.
TEST_F(StarterLibrarySweepTest, EveryTreeSeedReadsAndTheFirstGrowsWithAThumbnail) {
  const LibrarySweep* sweep = FindLibrarySweep(1199);
  ASSERT_NE(sweep, nullptr);
  const std::vector<NumberedSeed> seeds = NumberTreeSeeds(ListSweepItems(*sweep));
  ASSERT_GE(seeds.size(), 20u);
  for (const NumberedSeed& each : seeds) {
    SCOPED_TRACE(each.path);
    HDTreeSeed seed(each.path);
    EXPECT_EQ(seed.LoadFile(), SeedReadStatus::kOk);
    EXPECT_TRUE(seed.loaded) << "not found";
    EXPECT_FALSE(seed.styles.empty());
  }
  GrowTrees();
  // The cache's own load-or-render step with a small picture of the young summer tree (the
  // program's strip of four mature trees takes far longer and says no more).
  PreviewMgr previews;
  previews.SetRenderer(PreviewKind::kModel, [](const PreviewRequest& request) {
    return MakeModelPreviewWith(request, [&request] {
      PlantModelRef young(request.item, 36.0f, kSeasonSummer, 0);
      ModelPictureOptions options;
      options.renderSize = 96;
      options.outputSize = 48;
      return young.model() ? RenderModelPicture(request.item, young.model(), options)
                           : ScratchImage();
    });
  });
  const std::string& item = seeds.front().path;
  SCOPED_TRACE(item);
  HDTreeSeed seed(item);
  ASSERT_EQ(seed.LoadFile(), SeedReadStatus::kOk);
  ASSERT_FALSE(seed.styles.empty());
  GetPlantDefaults().Get(item)->StartAge = std::max(seed.styles.front()->age, 3.0f);
  Object* object = MakeSweepObject(*sweep, item, {0, 0, 0});
  ASSERT_NE(object, nullptr);
  objects = {object};
  const Box3 box = object->GetBox3();
  EXPECT_FALSE(box.IsEmpty()) << "grows nothing";
  std::unique_ptr<PreviewBitmap> thumbnail = previews.GetBitmap(PreviewKind::kModel, item);
  EXPECT_NE(thumbnail->GetBitmap(), nullptr) << "has no thumbnail";
  if (!box.IsEmpty()) {
    EXPECT_GE(DrawnPixels(object), 20) << "draws nothing";
  }
  objects.clear();
  table.QueueDelete(object);
  table.FlushDeletes();
  GetPlantModelCache().Clear();
}

class StarterLibraryFolderTest : public StarterLibrarySweepTest,
                                 public ::testing::WithParamInterface<int> {};

// One sweep's folders: each item makes its object with a box, its thumbnail comes out of the
// preview cache, and the object shows in a small plan picture of it alone.
TEST_P(StarterLibraryFolderTest, EveryItemLoadsHasAThumbnailAndDraws) {
  const LibrarySweep* sweep = FindLibrarySweep(GetParam());
  ASSERT_NE(sweep, nullptr);
  ASSERT_TRUE(registry.HasAttachedFactory(TypeIdByName(sweep->typeName))) << sweep->typeName;
  const std::vector<std::string> items = ListSweepItems(*sweep);
  ASSERT_FALSE(items.empty()) << sweep->folders;
  // The cache's own load-or-render step for models, rendering small: the check is that a
  // picture comes out, not how fine it is.
  PreviewMgr previews;
  previews.SetRenderer(PreviewKind::kModel, [](const PreviewRequest& request) {
    return MakeModelPreviewWith(request, [&request] {
      ModelPictureOptions options;
      options.renderSize = 96;
      options.outputSize = 48;
      return RenderModelPicture(request.item, request.model, options);
    });
  });
  for (const std::string& item : items) {
    SCOPED_TRACE(item);
    Object* object = MakeSweepObject(*sweep, item, {0, 0, 0});
    ASSERT_NE(object, nullptr);
    objects = {object};
    const Box3 box = object->GetBox3();
    EXPECT_FALSE(box.IsEmpty()) << "does not load";
    const PreviewKind kind =
        GetFileKind(item) == kFileKindPicture ? PreviewKind::kPicture : PreviewKind::kModel;
    std::unique_ptr<PreviewBitmap> thumbnail = previews.GetBitmap(kind, item);
    EXPECT_NE(thumbnail->GetBitmap(), nullptr) << "has no thumbnail";
    if (!box.IsEmpty()) {
      EXPECT_GE(DrawnPixels(object), 20) << "draws nothing";
    }
    objects.clear();
    table.QueueDelete(object);
    table.FlushDeletes();
  }
}

// The sweeps of built kinds whose folders the starter library fills: parts, plant models, the
// three photo-plant folders, garden and street lights, the accessories.
INSTANTIATE_TEST_SUITE_P(Sweeps, StarterLibraryFolderTest,
                         ::testing::Values(1250, 10528, 1248, 1249, 1251, 1209, 8452, 1211, 1200));

}  // namespace
}  // namespace caldrix
