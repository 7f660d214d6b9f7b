// The picture of a sheet of water falling into a pool, with its splash: the frame as a view
// draws it on the software renderer, against the golden picture of this folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "environment/particleemitter.h"
#include "objects/objectsfixture.h"
#include "platform/testing/testkit.h"
#include "render/lightscene.h"
#include "watersurfaces/waterlist.h"
#include "watersurfaces/waterpool.h"
#include "watersurfaces/watersheet.h"
#include "watersurfaces/watersplash.h"

namespace caldrix {
namespace {

// The owner a waterfall or a pool edge would be: the pool's water, the sheet falling into it and
// the splash where it lands.
class SheetOwner : public test::TestObject {
 public:
  using TestObject::TestObject;
  WaterList* GetWaterList() override { return &water; }
  WaterList water;
  WaterSplashList splashes;
};

class SheetOwnerCreator : public test::TestCreator {
 public:
  using TestCreator::TestCreator;
  Control* Create(const ObjectRef& handle) override { return new SheetOwner(handle, kPoolTypeId); }
};

class SheetPictureTest : public test::LightSceneTest {
 protected:
  void SetUp() override {
    test::LightSceneTest::SetUp();
    ASSERT_TRUE(RegisterObjectTypes(registry_));
    ASSERT_TRUE(registry_.AttachFactory(ParticleEmitter::TypeId, &GetCreatorParticleEmitter()));
    ASSERT_TRUE(registry_.AttachFactory(kPoolTypeId, &ownerCreator_));
    SetObjectTable(&table_);
    SetSceneServices(&services_);
    items_.meshes = {ground_.get()};
    owner_ = static_cast<SheetOwner*>(table_.CreateObject(kPoolTypeId));
    BuildWater();
    SetFrameQueue([this] {
      items_.Queue();
      owner_->water.DrawAll();
      for (const auto& [effect, unused] : services_.effects)
        if (auto* emitter = dynamic_cast<ParticleEmitter*>(table_.Resolve(effect, kEffectTypeId)))
          emitter->Draw();
    });
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    owner_->splashes.clear();
    owner_->water.Clear();
    table_.QueueDelete(owner_);
    table_.FlushDeletes();
    SetObjectTable(nullptr);
    SetSceneServices(nullptr);
    test::LightSceneTest::TearDown();
  }

  // Pool water 2 inches above the ground, 400 inches square; a sheet 120 wide falling from 90
  // inches onto it, leaning out a little as it falls.
  void BuildWater() {
    const std::vector<WaterPoolVertex> quad = {
        {-200, 2, -200, 0, 0}, {200, 2, -200, 400 / 36.0f, 0},
        {200, 2, 200, 400 / 36.0f, 400 / 36.0f}, {-200, 2, 200, 0, 400 / 36.0f}};
    const std::vector<uint32_t> indices = {0, 2, 1, 0, 3, 2};
    Box3 box;
    for (const WaterPoolVertex& v : quad) box.AddPoint({v.x, v.y, v.z});
    pool_ = static_cast<WaterPool*>(owner_->water.Add(std::make_unique<WaterPool>(
        quad.data(), 4, indices.data(), 6, box, 2, 0x90C0B090u, false)));
    constexpr int kColumns = 5;
    constexpr int kRows = 8;
    std::vector<WaterVertex> grid(kColumns * kRows);
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) {
        const float t = static_cast<float>(y) / (kRows - 1);
        WaterVertex& v = grid[x + y * kColumns];
        v.x = -60.0f + 30.0f * x;
        v.y = 90.0f - 88.0f * t;
        v.z = 30.0f * t * t;
        v.colour = y == 0 ? 0x60FFFFFFu : 0xE0FFFFFFu;
        v.u = static_cast<float>(x) / (kColumns - 1);
        v.v = t * 3.0f;
      }
    }
    SmoothSheetColors(grid, {kColumns, kRows});
    owner_->water.Add(
        BuildWaterSheetGrid(grid, {kColumns, kRows}, 2, 0xFFFFFFFFu, false, true));
    SplashPointList points;
    for (int x = 0; x < kColumns; ++x)
      AddSplashPoint(points, {-60.0f + 30.0f * x, 2.0f, 30.0f}, owner_, pool_);
    CreateSplashes(points, owner_->splashes, owner_, true);
  }

  // Runs the splash a few seconds (its rings grow, its ripples spread) and draws the frame.
  void RenderAfter(float seconds) {
    constexpr float kStep = 0.05f;
    for (float now = kStep; now <= seconds; now += kStep) {
      GetRenderInputs().animationClock = now;
      for (const auto& [effect, unused] : services_.effects)
        if (auto* emitter = dynamic_cast<ParticleEmitter*>(table_.Resolve(effect, kEffectTypeId)))
          emitter->Step(now, kStep);
      if (static_cast<int>(now / kStep) % 10 == 0) RenderFrame();
    }
    RenderFrame();
  }

  CreatorRegistry registry_;
  ObjectTable table_{registry_};
  BasicSceneServices services_;
  SheetOwnerCreator ownerCreator_{kPoolTypeId};
  SheetOwner* owner_ = nullptr;
  WaterPool* pool_ = nullptr;
};

TEST_F(SheetPictureTest, ASheetFallsIntoPoolWaterWithItsSplash) {
  ASSERT_EQ(owner_->splashes.size(), 5u);
  for (const auto& splash : owner_->splashes) {
    EXPECT_FALSE(splash->emitter().IsNone());
    EXPECT_NE(splash->rippleId(), 0u);
  }
  SetCamera({0, 140, -260}, {0, 30, 20}, test::SunOptions(10.0f));
  RenderAfter(2.0f);
  // The sheet stands out from the water it falls into.
  EXPECT_NE(Brightness({0, 50, 12}), Brightness({0, 2, -120}));
  platform::testkit::ExpectGolden(Picture(),
                                  std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "sheetsplash.png",
                                  12, 0.02);
}

}  // namespace
}  // namespace caldrix
