/*
 * Checks water sheets from construction to drawing and picking. A grid of vertices is turned into
 * triangles, optionally given normals and cut by ground outlines, and becomes a sheet, or null
 * when no surface is left. The sheet then queues itself in the shared frame queue with its light
 * colour and wave settings. Picking tests apply a render pass first, because hits on sheets and
 * jets are tested against the current view. Separate cases cover the smoothing of vertex colours,
 * which works on the grid before any sheet exists.
 */
#include "watersurfaces/watersheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/math/pickrecord.h"
#include "outline/bsp2d.h"
#include "render/device/renderpass.h"
#include "watersurfaces/waterjet.h"
#include "watersurfaces/waterframequeue.h"

namespace caldrix {
namespace {

// A flat grid in the x-z plane, one inch between vertices, every vertex opaque white.
std::vector<WaterVertex> Grid(WaterGridSize size) {
  // Vertices are stored row by row, so column x of row y is at x + y * columns. The tests rely on
  // this when they pick out single vertices.
  std::vector<WaterVertex> vertices;
  for (int32_t y = 0; y < size.rows; ++y) {
    for (int32_t x = 0; x < size.columns; ++x) {
      WaterVertex v;
      v.x = static_cast<float>(x);
      v.z = static_cast<float>(y);
      // Zero is no valid unit normal here, so a test can tell whether the builder computed normals
      // or left the given ones alone.
      v.ny = 0.0f;
      vertices.push_back(v);
    }
  }
  return vertices;
}

TEST(WaterSheetTest, GridTrianglesWalkTheCellsColumnByColumn) {
  // In the 3 x 2 grid the rows are 0 1 2 and 3 4 5, so the first cell gives (0, 1, 3) and (1, 4,
  // 3). Flipping reverses the order within each triangle, for example 0 1 2 to 2 1 0, which turns
  // its face round. A grid one vertex wide or high has no cells and gives no indices.
  struct {
    WaterGridSize size;
    bool flip;
    std::vector<uint32_t> indices;
  } cases[] = {
      {{2, 2}, false, {0, 1, 2, 1, 3, 2}},
      {{2, 2}, true, {2, 1, 0, 2, 3, 1}},
      {{3, 2}, false, {0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4}},
      {{2, 3}, false, {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}},
      {{1, 5}, false, {}},
      {{5, 1}, false, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WaterSheetGridIndices(c.size, c.flip), c.indices)
        << c.size.columns << " x " << c.size.rows << (c.flip ? " flipped" : "");
  }
}

TEST(WaterSheetTest, AGridUnderTwoByTwoMakesNoSheet) {
  for (WaterGridSize size : {WaterGridSize{1, 4}, WaterGridSize{4, 1}, WaterGridSize{0, 0}}) {
    auto vertices = Grid(size);
    EXPECT_EQ(BuildWaterSheetGrid(vertices, size, 2, 0xFFFFFFFFu, false, true), nullptr);
  }
  // Fewer vertices than the grid names.
  auto few = Grid({2, 2});
  // Four vertices against the nine that a 3 x 3 grid needs: the builder must refuse and not read
  // past the end.
  EXPECT_EQ(BuildWaterSheetGrid(few, {3, 3}, 2, 0xFFFFFFFFu, false, true), nullptr);
}

TEST(WaterSheetTest, GridSheetHasTheBoxAndComputedNormals) {
  auto vertices = Grid({3, 4});
  // Vertex 5 is column 2 of row 1. Vertex 0 belongs only to triangle (0, 1, 3), so the raised
  // point leaves its normal straight.
  vertices[5].y = 2.0f;
  auto sheet = BuildWaterSheetGrid(vertices, {3, 4}, 2, 0xFFFFFFFFu, false, true);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetKind(), kWaterSheet);
  EXPECT_EQ(sheet->vertexCount(), 12);
  // Three by four vertices make 2 x 3 cells, each with two triangles, or 36 indices in total.
  EXPECT_EQ(sheet->indices().size(), 2u * 3u * 6u);
  EXPECT_FLOAT_EQ(sheet->box().maxX, 2.0f);
  EXPECT_FLOAT_EQ(sheet->box().maxY, 2.0f);
  EXPECT_FLOAT_EQ(sheet->box().maxZ, 3.0f);
  // The grid's triangles (n, r, b) face -y with x across and z down the rows; the corner
  // vertex far from the raised one lies in a flat part.
  EXPECT_NEAR(vertices[0].ny, -1.0f, 1e-5f);
  EXPECT_FALSE(sheet->HasReflection());

  // The normals are written into the caller's array, which is why they are read from there.
  // Flipping the triangles turns them from -y to +y.
  auto flipped = Grid({3, 4});
  ASSERT_NE(BuildWaterSheetGrid(flipped, {3, 4}, 2, 0xFFFFFFFFu, true, true), nullptr);
  EXPECT_NEAR(flipped[0].ny, 1.0f, 1e-5f);

  auto given = Grid({2, 2});
  // With the last argument false the given normals stay, here still 0.
  ASSERT_NE(BuildWaterSheetGrid(given, {2, 2}, 2, 0xFFFFFFFFu, false, false), nullptr);
  EXPECT_EQ(given[0].ny, 0.0f);
}

TEST(WaterSheetTest, EffectsWithoutWaterMakeTheSheetTransparent) {
  for (int32_t effect : {0, 5}) {
    auto vertices = Grid({2, 2});
    auto sheet = BuildWaterSheetGrid(vertices, {2, 2}, effect, 0xFF8040FFu, false, false);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->colour().a, 0.0f) << effect;
    EXPECT_EQ(sheet->waveFactor(), 0.0f) << effect;
    EXPECT_EQ(sheet->waveHeight(), 0.0f) << effect;
  }
  auto vertices = Grid({2, 2});
  // The packed colour holds alpha, blue, green and red from the top byte down: 0xFF gives blue 1,
  // 0x40 gives green 64/255 and 0x00 gives red 0.
  auto sheet = BuildWaterSheetGrid(vertices, {2, 2}, 2, 0x80FF4000u, false, false);
  EXPECT_GT(sheet->colour().a, 0.0f);
  EXPECT_FLOAT_EQ(sheet->colour().r, 0.0f);
  EXPECT_FLOAT_EQ(sheet->colour().g, 64.0f / 255.0f);
  EXPECT_FLOAT_EQ(sheet->colour().b, 1.0f);
}

TEST(WaterSheetTest, DrawQueuesTheSheetWithTheOwnersLight) {
  auto vertices = Grid({2, 2});
  auto sheet = BuildWaterSheetGrid(vertices, {2, 2}, 2, 0xFFFFFFFFu, false, false);
  WaterFrameQueue& queue = GetWaterFrameQueue();
  queue.Clear();
  // The light colour is copied into the queue entry by Draw, so it has to be set before.
  sheet->SetLightColor(0.5f, 0.25f, 1.0f);
  sheet->Draw();
  sheet->DrawSnowDepth();
  ASSERT_EQ(queue.sheets.size(), 1u);
  EXPECT_EQ(queue.sheets[0].geometry.indexCount, 6);
  EXPECT_EQ(queue.sheets[0].geometry.stride, 36);
  EXPECT_FLOAT_EQ(queue.sheets[0].lightColour[1], 0.25f);
  EXPECT_FLOAT_EQ(queue.sheets[0].waveFactor, sheet->waveFactor());
  EXPECT_EQ(queue.snowDepth.size(), 1u);
  EXPECT_TRUE(queue.pools.empty());
  queue.Clear();
}

TEST(WaterSheetTest, SmoothingPassesFollowTheShorterSide) {
  // Swapping 10 x 100 for 100 x 10 changes nothing, since only the shorter side counts. Even a 2 x
  // 2 grid gets one pass.
  struct {
    WaterGridSize size;
    int32_t passes;
  } cases[] = {{{10, 100}, 1}, {{100, 100}, 8}, {{100, 10}, 1}, {{2, 2}, 1}, {{40, 17}, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(SheetSmoothingPasses(c.size), c.passes) << c.size.columns << " x " << c.size.rows;
  }
}

TEST(WaterSheetTest, SmoothingSoftensAlphaEdgesInsideTheGrid) {
  // The left half opaque, the right half nearly transparent: inner vertices at the edge blend,
  // the border keeps its colours.
  WaterGridSize size{6, 6};
  auto vertices = Grid(size);
  for (int32_t y = 0; y < 6; ++y) {
    // Columns 3 to 5 become almost transparent, so the edge runs between columns 2 and 3. The
    // vertex checked below, column 2 of row 2, is on the opaque side and away from the border, so
    // its alpha must end between the two values.
    for (int32_t x = 3; x < 6; ++x) vertices[x + y * 6].colour = 0x01FFFFFFu;
  }
  SmoothSheetColors(vertices, size);
  const uint32_t edgeAlpha = vertices[2 + 2 * 6].colour >> 24;
  EXPECT_LT(edgeAlpha, 0xFFu);
  EXPECT_GT(edgeAlpha, 0x01u);
  EXPECT_EQ(vertices[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(vertices[5].colour, 0x01FFFFFFu);
}

// Ground outlines as clip trees, each keeping its inside or its outside.
class SheetClipTest : public ::testing::Test {
 protected:
  // The fixture owns the trees and hands out plain pointers. Each tree is held by its own
  // unique_ptr, so those pointers stay valid when the vector grows.
  const Bsp2D* Tree(std::vector<Point3> outline, bool keepOutside) {
    trees_.push_back(std::make_unique<Bsp2D>());
    trees_.back()->BuildFromPoints(outline, -100.0, 100.0, keepOutside, 0.0f);
    return trees_.back().get();
  }
  // Sums the triangle areas as seen in the x-z plane. The absolute value makes winding irrelevant,
  // and overlapping triangles would count twice, so a match with the expected area also speaks
  // against doubled pieces.
  static float Area(const WaterSheet& sheet) {
    const auto& v = sheet.vertices();
    const auto& i = sheet.indices();
    float area = 0.0f;
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
      const WaterVertex& a = v[i[t]];
      const WaterVertex& b = v[i[t + 1]];
      const WaterVertex& c = v[i[t + 2]];
      area += 0.5f * std::fabs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z));
    }
    return area;
  }
  std::vector<std::unique_ptr<Bsp2D>> trees_;
};

TEST_F(SheetClipTest, OutlinesCutTheSheetToTheSideTheyKeep) {
  // A 4 x 4 grid over 0..3; the outline keeps x below 1.5.
  auto vertices = Grid({4, 4});
  for (WaterVertex& v : vertices) v.colour = 0x80FF4020u;
  // The null entry must be passed over as if it were not there. The outline reaches beyond the
  // grid on its other three sides, so only the line x = 1.5 cuts: 1.5 of the 3 units remain, over
  // a depth of 3.
  const std::vector<const Bsp2D*> clips = {
      nullptr, Tree({{-1, 0, -1}, {1.5f, 0, -1}, {1.5f, 0, 4}, {-1, 0, 4}}, false)};
  auto sheet = BuildWaterSheetGrid(vertices, {4, 4}, 2, 0xFFFFFFFFu, false, &clips, false);
  ASSERT_NE(sheet, nullptr);
  EXPECT_NEAR(Area(*sheet), 1.5f * 3.0f, 1e-4f);
  for (const WaterVertex& v : sheet->vertices()) {
    EXPECT_LE(v.x, 1.5f + 1e-5f);
    EXPECT_EQ(v.colour, 0x80FF4020u);  // packed back to the same bytes
  }
  // Welded: the cut grid shares its vertices (4 columns of 4 would be 16 before the cut).
  EXPECT_LT(sheet->vertices().size(), sheet->indices().size());
  // The box stays the grid's.
  EXPECT_FLOAT_EQ(sheet->box().maxX, 3.0f);

  // Keeping the outside of the same outline leaves the other part.
  const std::vector<const Bsp2D*> outside = {
      Tree({{-1, 0, -1}, {1.5f, 0, -1}, {1.5f, 0, 4}, {-1, 0, 4}}, true)};
  // Built from the same vertices as before, so the first cut must not have altered the caller's
  // array. The part from x = 1.5 to 3 has the same area of 4.5.
  auto rest = BuildWaterSheetGrid(vertices, {4, 4}, 2, 0xFFFFFFFFu, false, &outside, false);
  ASSERT_NE(rest, nullptr);
  EXPECT_NEAR(Area(*rest), 1.5f * 3.0f, 1e-4f);
}

TEST_F(SheetClipTest, ClippingAwayEverythingGivesNoSheetAndNoOutlinesClipNothing) {
  auto vertices = Grid({3, 3});
  // The outline lies wholly beside the grid and keeps its inside, so no triangle survives and the
  // result is null.
  const std::vector<const Bsp2D*> away = {
      Tree({{10, 0, 10}, {20, 0, 10}, {20, 0, 20}, {10, 0, 20}}, false)};
  EXPECT_EQ(BuildWaterSheetGrid(vertices, {3, 3}, 2, 0xFFFFFFFFu, false, &away, false), nullptr);
  // An empty list of outlines differs from one that removes everything: the grid keeps its
  // original indices and its 9 vertices.
  const std::vector<const Bsp2D*> none;
  auto whole = BuildWaterSheetGrid(vertices, {3, 3}, 2, 0xFFFFFFFFu, false, &none, false);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->indices(), WaterSheetGridIndices({3, 3}, false));
  EXPECT_EQ(whole->vertexCount(), 9);
}

// A 100 x 100 pass looking along +z at a sheet standing across the view, 200 units away.
class SheetPickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Matrix view;
    view.SetLookAt({0, 20, -200}, {0, 20, 0}, {0, 1, 0});
    Matrix projection;
    projection.SetPerspective(1.0f, 1.0f, 1.0f, 10000.0f);
    pass_.viewProjection = view;
    pass_.viewProjection.Multiply(projection);
    pass_.viewport.width = 100;
    pass_.viewport.height = 100;
    // The current pass is held by pointer, so TearDown clears it before the fixture and its pass_
    // are destroyed.
    RenderPass::Apply(&pass_);
  }
  void TearDown() override { RenderPass::Apply(nullptr); }
  // The ray starts at the eye and follows the view axis, so it goes through the centre of the
  // viewport.
  static PickRecord Ray(int32_t flags, int32_t mode) {
    return PickRecord({0, 20, -200}, {0, 20, 200}, flags, nullptr, nullptr, nullptr, mode);
  }
  RenderPass pass_;
};

TEST_F(SheetPickTest, OnlyCursorPicksWithTheWaterBitHitASheet) {
  Box3 box;
  box.AddPoint({-10, 0, -1});
  box.AddPoint({10, 40, 1});
  // The sheet has no vertices or indices, so a hit can come only from its box. The ray starts at z
  // = -200 and meets the front face at z = -1, hence the distance of 199.
  WaterSheet sheet(nullptr, 0, nullptr, 0, box, 2, 0xFFFFFFFFu);
  PickRecord pick = Ray(kPickWater, 1);
  sheet.HitTest(pick, nullptr);
  ASSERT_TRUE(pick.hit);
  EXPECT_EQ(pick.hitExtra, &sheet);
  EXPECT_EQ(pick.hitValue, kWaterHitValue);
  EXPECT_NEAR(pick.bestDistance, 199.0f, 1e-3f);
  // The water probes (kinds 2 and 5) and picks without the water bit pass through.
  for (const auto& [flags, mode] : {std::pair{kPickWater, 2}, std::pair{kPickWater, 5},
                                    std::pair{0x10000, 1}}) {
    PickRecord other = Ray(flags, mode);
    sheet.HitTest(other, nullptr);
    EXPECT_FALSE(other.hit) << flags << " " << mode;
  }
  // A nearer hit already found is kept.
  PickRecord nearer = Ray(kPickWater, 1);
  // 50 is nearer than the sheet at 199, so the pick must stay as it was.
  nearer.bestDistance = 50.0f;
  sheet.HitTest(nearer, nullptr);
  EXPECT_FALSE(nearer.hit);
}

TEST_F(SheetPickTest, AJetReportsItsOwnerWithoutASurface) {
  std::vector<WaterVertex> arc(3);
  arc[0] = {-10, 0, 0};
  arc[1] = {0, 40, 0};
  arc[2] = {10, 0, 0};
  WaterJet jet(arc.data(), 3, nullptr, 0);
  auto* owner = reinterpret_cast<Object*>(0x40);
  // No flags are set, yet the jet is hit: unlike a sheet it does not ask for the water bit. It
  // fills in the owner and leaves hitExtra null, so the pick selects the object and not a water
  // surface.
  PickRecord pick = Ray(0, 1);
  jet.HitTest(pick, owner);
  ASSERT_TRUE(pick.hit);
  EXPECT_EQ(pick.hitObject, owner);
  EXPECT_EQ(pick.hitExtra, nullptr);
  PickRecord probe = Ray(kPickWater, 5);
  jet.HitTest(probe, owner);
  EXPECT_FALSE(probe.hit);
  // Without an active viewport nothing is hit.
  RenderPass::Apply(nullptr);
  PickRecord none = Ray(0, 1);
  jet.HitTest(none, owner);
  EXPECT_FALSE(none.hit);
}

}  // namespace
}  // namespace caldrix
