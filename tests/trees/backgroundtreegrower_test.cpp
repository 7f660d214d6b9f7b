/*
 * Checks that trees grown on a worker thread match, byte for byte, the trees a plant's request
 * grows itself, and that they reach the cache. The tests queue trees by plant seed, and finished
 * ones are then collected on the test's own thread or claimed early by a request through
 * BuildPlantTreeModel. The seed, age and season stay fixed throughout, so the plant seed alone
 * tells one tree from another. Each test starts with empty caches, because a tree already cached
 * is refused by the queue.
 */
#include "trees/backgroundtreegrower.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "foundation/math/random.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "models/modeltest.h"
#include "persist/installation.h"
#include "render/textures/texture.h"
#include "trees/hdtreeseed.h"
#include "trees/planttreemodel.h"
#include "trees/treegenerator.h"
#include "trees/treemeshbytes.h"

namespace caldrix::test {
namespace {

constexpr char kAheadLeaf[] = "data\\hdplant\\foliage\\ahead_leaf.dds";

// A small seed of one style whose leaves have a picture of their own.
std::unique_ptr<HDTreeSeed> AheadSeed() {
  // The whole seed is built in memory, so loaded is set by hand at the end.
  auto seed = std::make_unique<HDTreeSeed>("data\\hdplant\\form\\ahead.hdt");
  auto style = std::make_unique<HDTreeStyle>();
  style->seed = 3;
  style->numTrunks = 2;
  style->levels[kTrunkLevel].len.SetValue(60.0f);
  style->levels[kTrunkLevel].children.startDist.SetValue(30.0f);
  style->levels[kTrunkLevel].children.spacing.SetValue(20.0f);
  style->levels[kTrunkLevel].children.pitch.SetValue(45.0f);
  style->levels[kBoughLevel].len.SetValue(24.0f);
  style->levels[kBoughLevel].children.add = true;
  style->levels[kBoughLevel].children.spacing.SetValue(8.0f);
  style->foliage[0].enabled = true;
  style->foliage[0].texturePath = kAheadLeaf;
  style->foliage[0].attach = kAttachStemAndEnd;
  style->foliage[0].placement.spacing.SetValue(4.0f);
  style->foliage[0].curl = 3;
  style->foliage[0].curlAngle.SetValue(25.0f);
  seed->styles.push_back(std::move(style));
  seed->loaded = true;
  return seed;
}

// A test's growers are locals of its body, so they are gone before TearDown releases the seed
// whose trees they were handed.
class BackgroundTrees : public ModelLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    // The leaf cards and the leaf picture, before the file stack is built over them.
    const std::filesystem::path cards =
        std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/hdplant/form/model";
    // This form of directory_iterator throws when the folder is missing, so a source tree without
    // the cards stops the test here.
    for (const auto& card : std::filesystem::directory_iterator(cards))
      Put("data/hdplant/form/model/" + card.path().filename().string(), ReadBytes(card.path()));
    PutPicture("data/hdplant/foliage/ahead_leaf.dds");
    std::filesystem::create_directories(programNative() / "data" / "accessory");
    Start();
    RegisterMaterials();
    // Both the cache folder and the memory cache must be emptied: a tree left by an earlier test
    // would make QueuePlantTree return false where the tests expect true.
    ResetDensivoCacheFolder();
    ClearTreeMemoryCache();
    seed = AheadSeed();
  }
  void TearDown() override {
    // The registered grower was a local of the test body and no longer exists here, so the global
    // pointer must not outlive it.
    SetBackgroundTreeGrower(nullptr);
    seed.reset();
    ClearTreeMemoryCache();
    ResetDensivoCacheFolder();
    ModelLibrary::TearDown();
  }

  // Derives the style just as GrownHere does, so the name and the comparison tree belong to the
  // same age, season and plant seed.
  std::string CacheName(uint32_t plantSeed) const {
    HDTreeStyle style;
    EXPECT_TRUE(GetPlantTreeStyle(*seed, kAge, kSummer, style));
    return TreeGenerator(seed.get(), style, plantSeed).CacheFileName(TreeAgeKey(kAge));
  }
  // The tree grown here and now, through no cache.
  std::string GrownHere(uint32_t plantSeed) const {
    HDTreeStyle style;
    EXPECT_TRUE(GetPlantTreeStyle(*seed, kAge, kSummer, style));
    Model model("here");
    TreeGenerator(seed.get(), style, plantSeed).GetModel(model, TreeAgeKey(kAge), false, true);
    return TreeMeshBytes(model, true);
  }
  // Takes finished trees until none waits (the worker needs no more than a few seconds).
  static void TakeAll(BackgroundTreeGrower& grower) {
    // Only rounds that find nothing finished sleep, so the limit is about 4000 x 5 ms = 20 seconds
    // of waiting. A failed assertion below returns from this helper alone; the calling test
    // carries on.
    for (int i = 0; i < 4000 && grower.Waiting() > 0; ++i) {
      if (!grower.TakeFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(grower.Waiting(), 0u) << "the worker never finished";
  }

  static constexpr float kAge = 48.0f;
  std::unique_ptr<HDTreeSeed> seed;
};

TEST_F(BackgroundTrees, FillTheCacheWithTheTreeARequestGrowsAndNeverGrowTwice) {
  BackgroundTreeGrower grower;
  SetBackgroundTreeGrower(&grower);
  // A known value set before queueing shows, after all trees are taken, whether growing them drew
  // from this thread's sequence.
  RandomState = 4321;
  for (uint32_t plantSeed : {0u, 7u})
    EXPECT_TRUE(grower.QueuePlantTree(*seed, kAge, kSummer, plantSeed));
  EXPECT_FALSE(grower.QueuePlantTree(*seed, kAge, kSummer, 7))
      << "a tree already queued is not queued again";
  TakeAll(grower);
  EXPECT_EQ(grower.Taken(), 2u);
  EXPECT_EQ(RandomState, 4321u) << "the interface thread's sequence is the worker's own";
  for (uint32_t plantSeed : {0u, 7u}) {
    EXPECT_TRUE(TreeCacheHolds(CacheName(plantSeed))) << plantSeed;
    // A plant's request reads the cache file: the very tree it would have grown.
    Model requested("requested");
    ASSERT_TRUE(BuildPlantTreeModel(*seed, kAge, kSummer, plantSeed, requested));
    const std::string bytes = TreeMeshBytes(requested, true);
    // Guards the comparison below, which two empty models would also pass.
    EXPECT_GT(bytes.size(), 1000u);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both long byte strings.
    EXPECT_TRUE(bytes == GrownHere(plantSeed)) << plantSeed;
  }
  // The next start finds the cache full: nothing is grown again.
  BackgroundTreeGrower next;
  EXPECT_FALSE(next.QueuePlantTree(*seed, kAge, kSummer, 0));
  EXPECT_EQ(next.Waiting(), 0u);
}

TEST_F(BackgroundTrees, ARequestOfAQueuedTreeTakesItInsteadOfGrowingItAgain) {
  BackgroundTreeGrower grower;
  SetBackgroundTreeGrower(&grower);
  const std::vector<uint32_t> plantSeeds = {1, 2, 3, 4, 5};
  for (uint32_t plantSeed : plantSeeds)
    ASSERT_TRUE(grower.QueuePlantTree(*seed, kAge, kSummer, plantSeed));
  // Asked for at once: queued, handed over, growing or finished, whichever it is by now.
  for (uint32_t plantSeed : {1u, 5u}) {
    const size_t before = grower.Waiting();
    Model requested("requested");
    ASSERT_TRUE(BuildPlantTreeModel(*seed, kAge, kSummer, plantSeed, requested));
    EXPECT_TRUE(TreeMeshBytes(requested, true) == GrownHere(plantSeed)) << plantSeed;
    // With five trees queued, the first request must leave at most four waiting.
    EXPECT_LE(grower.Waiting(), before - 1) << "the grower no longer holds tree " << plantSeed;
  }
  const size_t takenByRequests = grower.Taken();
  TakeAll(grower);
  // Five queued less the two requested leaves three. Subtracting the earlier count keeps the check
  // independent of whether requests count as taken.
  EXPECT_EQ(grower.Taken() - takenByRequests, 3u) << "only the trees nobody asked for are left";
  for (uint32_t plantSeed : plantSeeds) EXPECT_TRUE(TreeCacheHolds(CacheName(plantSeed)));
}

TEST_F(BackgroundTrees, ClosingWithTreesQueuedWaitsOnlyForTheOneGrowing) {
  {
    BackgroundTreeGrower grower;
    for (uint32_t plantSeed = 10; plantSeed < 16; ++plantSeed)
      grower.QueuePlantTree(*seed, kAge, kSummer, plantSeed);
  }
  // What was never taken left no cache file behind, and the next run queues it again.
  BackgroundTreeGrower next;
  EXPECT_FALSE(TreeCacheHolds(CacheName(15)));
  EXPECT_TRUE(next.QueuePlantTree(*seed, kAge, kSummer, 15));
}

}  // namespace
}  // namespace caldrix::test
