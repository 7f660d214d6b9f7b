#include "animation/tourtransition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "animation/tervalocam.h"
#include "objects/resourceregistries.h"
#include "persist/superfilemgr.h"
#include "render/device/renderpass.h"
#include "render/rendertest.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// The share of a w x h picture that a mask's items cover (overlaps counted once).
double CoveredShare(const MaskList& list, int w, int h) {
  std::vector<uint8_t> covered(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (const MaskItem& item : list.items) {
    for (int y = std::max(item.top, 0); y < std::min(item.bottom, h); ++y)
      for (int x = std::max(item.left, 0); x < std::min(item.right, w); ++x)
        covered[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = 1;
  }
  size_t n = 0;
  for (uint8_t c : covered) n += c;
  return static_cast<double>(n) / static_cast<double>(covered.size());
}

// The wipes, blinds and squares: nothing at progress 0, the whole picture at 1 (the squares up
// to the last whole row of cells), about half at 0.5.
TEST(TransitionMaskTest, CoverageGrowsWithTheProgress) {
  struct Case {
    int type;
    double full;
  };
  // 1000 x 800: twenty cells of 50 across, sixteen whole rows.
  for (const Case c : {Case{4, 1.0}, Case{5, 1.0}, Case{6, 1.0}, Case{7, 1.0}, Case{11, 1.0}}) {
    EXPECT_EQ(CoveredShare(TransitionMask(c.type, 0.0f, 1000, 800), 1000, 800), 0.0) << c.type;
    EXPECT_EQ(CoveredShare(TransitionMask(c.type, 1.0f, 1000, 800), 1000, 800), c.full)
        << c.type;
    const double half = CoveredShare(TransitionMask(c.type, 0.5f, 1000, 800), 1000, 800);
    EXPECT_GT(half, 0.2) << c.type;
    EXPECT_LT(half, 0.6) << c.type;
  }
}

TEST(TransitionMaskTest, WipeHasASoftEdgeAheadOfItsCoveredPart) {
  // e = 50, b = 525, c = 475.
  const MaskList wipe = TransitionMask(4, 0.5f, 1000, 800);
  ASSERT_EQ(wipe.items.size(), 2u);
  EXPECT_FALSE(wipe.dissolve);
  EXPECT_EQ(wipe.items[0].right, 475);
  EXPECT_EQ(wipe.items[0].texture, MaskTexture::kWhite);
  EXPECT_EQ(wipe.items[1].left, 475);
  EXPECT_EQ(wipe.items[1].right, 525);
  EXPECT_EQ(wipe.items[1].texture, MaskTexture::kHorizontalWipe);
  // At the start only the edge remains, wholly left of the picture.
  const MaskList start = TransitionMask(5, 0.0f, 1000, 800);
  ASSERT_EQ(start.items.size(), 1u);
  EXPECT_EQ(start.items[0].top, -40);
  EXPECT_EQ(start.items[0].bottom, 0);
  EXPECT_EQ(start.items[0].texture, MaskTexture::kVerticalWipe);
}

TEST(TransitionMaskTest, DissolvesAndShapesUseTheirPrograms) {
  const MaskList plain = TransitionMask(2, 0.25f, 1000, 800);
  ASSERT_EQ(plain.items.size(), 1u);
  EXPECT_FALSE(plain.dissolve);
  EXPECT_FLOAT_EQ(plain.value, 0.25f);
  // Unknown types are the plain dissolve too.
  EXPECT_EQ(TransitionMask(13, 0.25f, 1000, 800).items.size(), 1u);
  const MaskList tiles = TransitionMask(3, 0.75f, 1000, 800);
  EXPECT_TRUE(tiles.dissolve);
  EXPECT_FLOAT_EQ(tiles.value, 0.5f);
  EXPECT_EQ(tiles.items.size(), 9u * 11u);  // rows 0..8 of 100-pixel tiles, columns 0..10
  const MaskList stars = TransitionMask(12, 1.0f, 1000, 800);
  EXPECT_EQ(stars.items.size(), 17u * 21u);
  EXPECT_EQ(stars.items[0].texture, MaskTexture::kStar);
  // Grown to twice the cell: the first square runs from -25 to 75.
  EXPECT_EQ(stars.items[0].left, -25);
  EXPECT_EQ(stars.items[0].right, 75);
  EXPECT_EQ(TransitionMask(8, 1.0f, 1000, 800).items[0].texture, MaskTexture::kCircle);
  EXPECT_EQ(TransitionMask(9, 1.0f, 1000, 800).items[0].texture, MaskTexture::kDiamond);
  EXPECT_EQ(TransitionMask(10, 1.0f, 1000, 800).items[0].texture, MaskTexture::kFlower);
}

TEST(TransitionMaskTest, CoordinatesRoundHalfAwayFromZero) {
  // 30 wide: blinds of 1.5 pixels; at p = 1 strip 1 runs from 1.5 to 3.0 -> 2 to 3.
  const MaskList blinds = TransitionMask(7, 1.0f, 30, 10);
  ASSERT_EQ(blinds.items.size(), 20u);
  EXPECT_EQ(blinds.items[1].left, 2);
  EXPECT_EQ(blinds.items[1].right, 3);
  // The wipe's edge at p = 0 starts at -1.5 -> -2.
  EXPECT_EQ(TransitionMask(4, 0.0f, 30, 10).items[0].left, -2);
}

// Placement in a 1000 x 800 view, text 2 x 0.5 units: margin 1 is 20 pixels, size 50 is
// 100 pixels per unit.
TEST(CaptionPlacementTest, PositionsFollowTheGrid) {
  struct Case {
    int position;
    float x;
    float y;
  };
  for (const Case c : {Case{0, 20, 20}, Case{1, 400, 20}, Case{2, 780, 20}, Case{3, 20, 375},
                       Case{4, 400, 375}, Case{5, 780, 375}, Case{6, 20, 730}, Case{7, 400, 730},
                       Case{8, 780, 730}, Case{9, 0, 0}, Case{-1, 0, 0}}) {
    TourCaption caption;
    caption.position = c.position;
    caption.margin = 1;
    caption.fontSize = 50;
    const CaptionPlacement place = PlaceCaption(caption, 1000, 800, 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(place.x, c.x) << c.position;
    EXPECT_FLOAT_EQ(place.y, c.y) << c.position;
    EXPECT_FLOAT_EQ(place.scale, 100.0f);
    EXPECT_FLOAT_EQ(place.margin, 20.0f);
  }
  // Bottom right: the text's right edge 20 pixels from the right, its bottom 20 from the bottom.
  TourCaption caption;
  caption.position = 8;
  caption.margin = 1;
  caption.fontSize = 50;
  const CaptionPlacement place = PlaceCaption(caption, 1000, 800, 3.1f, 0.7f);
  EXPECT_FLOAT_EQ(1000.0f - (place.x + place.scale * 3.1f), 20.0f);
  EXPECT_NEAR(800.0f - (place.y + place.scale * 0.7f), 20.0f, 1e-3f);
}

TEST(CaptionPlacementTest, TransparencyFadesAndIsClamped) {
  TourCaption caption;
  for (auto [transparency, opacity] :
       std::array<std::array<float, 2>, 4>{{{0, 1}, {25, 0.75f}, {100, 0}, {250, 0}}}) {
    caption.transparency = static_cast<int32_t>(transparency);
    EXPECT_FLOAT_EQ(PlaceCaption(caption, 100, 100, 1, 1).opacity, opacity) << transparency;
  }
  caption.transparency = -40;
  EXPECT_FLOAT_EQ(PlaceCaption(caption, 100, 100, 1, 1).opacity, 1.0f);
}

// The masks drawn on the device into the one-channel mask, with the program's white texture.
class TransitionTargetsTest : public test::ShaderDeviceTest {
 protected:
  static constexpr int kSide = 40;
  static void SetUpTestSuite() {
    files_ = new SuperFileMgr();
    SetSuperFileMgr(files_);
    registries_ = new ResourceRegistries();
    SetResourceRegistries(registries_);
    test::ShaderDeviceTest::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    test::ShaderDeviceTest::TearDownTestSuite();
    ReleaseDefaultTextures();
    SetResourceRegistries(nullptr);
    delete registries_;
    SetSuperFileMgr(nullptr);
    delete files_;
  }
  void SetUp() override {
    RenderPass::InitDefault(pass_, kPassPerspective, kSide, kSide);
    RenderPass::Apply(&pass_);
  }
  void TearDown() override { RenderPass::Apply(&device().DefaultPass()); }
  static int MaskAt(const TransitionTargets& targets, uint32_t x, uint32_t y) {
    std::array<uint8_t, 1> r{};
    EXPECT_TRUE(gpu::ReadPixels(targets.mask.renderTargetView, x, y, 1, 1,
                                std::as_writable_bytes(std::span(r))));
    return r[0];
  }
  RenderPass pass_;
  static inline SuperFileMgr* files_ = nullptr;
  static inline ResourceRegistries* registries_ = nullptr;
};

TEST_F(TransitionTargetsTest, MasksCoverWhatTheirItemsCover) {
  TransitionTargets targets(kSide, kSide, nullptr);
  ASSERT_TRUE(targets.IsReady());
  EXPECT_TRUE(targets.ownsSet);
  // Vertical blinds at 0.5: strips of 2 pixels, the left pixel of each covered.
  targets.DrawMask(7, 0.5f);
  EXPECT_EQ(MaskAt(targets, 0, 20), 255);
  EXPECT_EQ(MaskAt(targets, 1, 20), 0);
  EXPECT_EQ(MaskAt(targets, 38, 5), 255);
  // The plain dissolve is the progress everywhere.
  targets.DrawMask(2, 0.5f);
  EXPECT_NEAR(MaskAt(targets, 10, 30), 128, 1);
  // Progress 0 clears it.
  targets.DrawMask(11, 0.0f);
  EXPECT_EQ(MaskAt(targets, 21, 21), 0);
  targets.DrawMask(11, 1.0f);
  EXPECT_EQ(MaskAt(targets, 21, 21), 255);
}

TEST_F(TransitionTargetsTest, ALentSetIsNotOwned) {
  RenderTargetSet set(kSide, kSide, nullptr, false);
  {
    TransitionTargets targets(kSide, kSide, &set);
    EXPECT_FALSE(targets.ownsSet);
    EXPECT_EQ(targets.set, &set);
  }
  EXPECT_EQ(set.width, kSide);
}

}  // namespace
}  // namespace caldrix
