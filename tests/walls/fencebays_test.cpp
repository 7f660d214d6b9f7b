#include "walls/fencebays.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"

namespace caldrix::test {
namespace {

FenceBuildContext FlatGround(float level = 0.0f) {
  FenceBuildContext context;
  context.ground = [level](float, float) { return level; };
  return context;
}

std::vector<float> PlanLengths(const std::vector<FenceBay>& bays) {
  std::vector<float> lengths;
  for (const FenceBay& bay : bays)
    lengths.push_back(std::hypot(bay.end.x - bay.start.x, bay.end.z - bay.start.z));
  return lengths;
}

void ExpectLengths(const std::vector<FenceBay>& bays, const std::vector<float>& expected,
                   const char* what) {
  const std::vector<float> lengths = PlanLengths(bays);
  ASSERT_EQ(lengths.size(), expected.size()) << what;
  for (size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], expected[i], 1e-3f) << what;
}

TEST(FenceBaysTest, BaysNeverExceedThePostSpacing) {
  const FenceBuildContext flat = FlatGround();
  std::vector<FenceBay> bays;
  // Two points 20 ft apart, spacing 96: 96, 96 and 48, four posts.
  SplitFenceBays(flat, {{0, 0, 0}, {240, 0, 0}}, bays, 96, false, false, {});
  ExpectLengths(bays, {96, 96, 48}, "straight");
  EXPECT_EQ(CountFencePosts(bays, false), 4);
  EXPECT_NEAR(MeasureFenceLength(bays), 240.0f, 1e-3f);

  // A spacing below 12 counts as 12.
  SplitFenceBays(flat, {{0, 0, 0}, {36, 0, 0}}, bays, 0.001f, false, false, {});
  ExpectLengths(bays, {12, 12, 12}, "spacing 0.001");

  // A closed square ends on its first post.
  const std::vector<Point3> square{{0, 0, 0}, {120, 0, 0}, {120, 0, 120}, {0, 0, 120}, {0, 0, 0}};
  SplitFenceBays(flat, square, bays, 96, false, true, {});
  ExpectLengths(bays, {96, 24, 96, 24, 96, 24, 96, 24}, "closed square");
  EXPECT_EQ(CountFencePosts(bays, true), 8);
  EXPECT_NEAR(MeasureFenceLength(bays), 480.0f, 1e-3f);
}

TEST(FenceBaysTest, CornerCloseToThePreviousPostIsCutAcross) {
  std::vector<FenceBay> bays;
  // The corner at x = 101 lies 5 past the first post at 96: no post there, the next bay runs
  // from that post straight towards the following point.
  SplitFenceBays(FlatGround(), {{0, 0, 0}, {101, 0, 0}, {101, 0, 100}}, bays, 96, false, false, {});
  ASSERT_EQ(bays.size(), 2u);
  EXPECT_NEAR(bays[1].start.x, 96.0f, 1e-4f);
  EXPECT_NEAR(bays[1].start.z, 0.0f, 1e-4f);
  for (const FenceBay& bay : bays) EXPECT_GT(std::fabs(bay.end.x - 101.0f) + bay.end.z, 1.0f);
}

TEST(FenceBaysTest, GateLeavesAnOpeningCentredOnItsPlace) {
  std::vector<Point3> points{{0, 0, 0}, {240, 0, 0}};
  std::vector<uint8_t> flags;
  InsertGateOpenings({{0, 0.5f, 36}}, points, flags);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 1, 0, 0}));
  // The gate's width and one post: 39.5 around the middle.
  EXPECT_NEAR(points[1].x, 120.0f - 19.75f, 1e-3f);
  EXPECT_NEAR(points[2].x, 120.0f + 19.75f, 1e-3f);

  std::vector<FenceBay> bays;
  SplitFenceBays(FlatGround(), points, bays, 96, false, false, flags);
  float opening = 0.0f;
  float all = 0.0f;
  for (const FenceBay& bay : bays) {
    const float length = std::hypot(bay.end.x - bay.start.x, bay.end.z - bay.start.z);
    all += length;
    if (bay.gateOpening) opening += length;
  }
  EXPECT_NEAR(opening, 39.5f, 1e-3f);
  EXPECT_NEAR(MeasureFenceLength(bays), all - 39.5f, 1e-3f) << "the opening is no fence";
  // Posts stand on both edges of the opening.
  bool startEdge = false;
  bool endEdge = false;
  for (const FenceBay& bay : bays) {
    startEdge = startEdge || std::fabs(bay.start.x - points[1].x) < 1e-3f;
    endEdge = endEdge || std::fabs(bay.start.x - points[2].x) < 1e-3f;
  }
  EXPECT_TRUE(startEdge && endEdge);

  // Gates on a point that is not there or on a segment too short to hold them are left out.
  std::vector<Point3> tiny{{0, 0, 0}, {0.005f, 0, 0}};
  InsertGateOpenings({{0, 0.5f, 36}, {7, 0.5f, 36}, {-1, 0.5f, 36}}, tiny, flags);
  EXPECT_EQ(tiny.size(), 2u);
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0}));
}

TEST(FenceBaysTest, OpeningsSortBySegmentThenAlongIt) {
  std::vector<GateOpeningEdge> edges{{2, 0.1f}, {0, 0.9f}, {2, 0.05f}, {0, 0.2f}, {1, 0.5f}};
  SortGateOpenings(edges);
  const std::vector<std::pair<int32_t, float>> expected{
      {0, 0.2f}, {0, 0.9f}, {1, 0.5f}, {2, 0.05f}, {2, 0.1f}};
  ASSERT_EQ(edges.size(), expected.size());
  for (size_t i = 0; i < edges.size(); ++i) {
    EXPECT_EQ(edges[i].segment, expected[i].first);
    EXPECT_FLOAT_EQ(edges[i].fraction, expected[i].second);
  }
}

TEST(FenceBaysTest, SteppedBayStandsOnItsHighestGround) {
  FenceBuildContext hump;
  hump.ground = [](float x, float) { return x >= 20 && x <= 30 ? 10.0f : 0.0f; };
  EXPECT_FLOAT_EQ(GetBayStepHeight(hump, {0, 0, 0}, {50, 0, 0}), 10.0f);
  EXPECT_FLOAT_EQ(GetBayStepHeight(hump, {0, 0, 0}, {0, 3, 0}), 3.0f) << "no plan length";
  std::vector<FenceBay> bays;
  SplitFenceBays(hump, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, bays, 96, true, false, {});
  ASSERT_EQ(bays.size(), 2u);
  EXPECT_FLOAT_EQ(bays[0].stepHeight, 10.0f);
  EXPECT_FLOAT_EQ(bays[1].stepHeight, 0.0f);

  // The base height is a floor; absolute heights keep the points' own.
  FenceBuildContext raised = FlatGround(-5.0f);
  raised.baseHeight = 2.0f;
  EXPECT_FLOAT_EQ(raised.HeightAt(0, 40, 0), 2.0f);
  raised.absolute = true;
  EXPECT_FLOAT_EQ(raised.HeightAt(0, 40, 0), 40.0f);
}

TEST(FenceBaysTest, BoardsFillTheBayBetweenThePosts) {
  // Width 6 and spacing 1 in a 96 bay: 13 boards.
  const FenceBoardLayout layout = LayFenceBoards(96, 6, 1);
  EXPECT_EQ(layout.count, 13);
  const float last = layout.first + layout.step * 12.0f;
  EXPECT_GT(layout.first * 96.0f, kFencePostHalfWidth);
  EXPECT_LT(last * 96.0f + 6.0f, 96.0f) << "the last board ends before the next post";
  EXPECT_NEAR(layout.gap, (96.0f - 3.5f - 13 * 6.0f) / 14.0f, 1e-5f);
  struct Case {
    float length, width, spacing;
    int32_t count;
  } cases[] = {{3, 6, 1, 0}, {10, 6, 1, 0}, {14, 6, 1, 1}, {96, 0, 0, 0}, {96, 6, 0, 15}};
  for (const Case& c : cases)
    EXPECT_EQ(LayFenceBoards(c.length, c.width, c.spacing).count, c.count)
        << c.length << " " << c.width << " " << c.spacing;
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// A part as the library has it: one box.
std::vector<const Mesh*> Pointers(const MeshList& meshes) {
  std::vector<const Mesh*> out;
  for (const auto& mesh : meshes) out.push_back(mesh.get());
  return out;
}

MeshList BoxPart(float x0, float y0, float z0, float x1, float y1, float z1) {
  MeshBuilder builder(false);
  Box3 box;
  box.AddPoint({x0, y0, z0});
  box.AddPoint({x1, y1, z1});
  builder.AddBox(box, Matrix::Identity, 1.0f, true, 0.0f, false);
  MeshList meshes;
  builder.EmitMesh(meshes, MaterialRef{}, true);
  return meshes;
}

class FenceLayTest : public ::testing::Test {
 protected:
  struct Laid {
    size_t triangles = 0;
    Box3 box;
    float length = 0.0f;
    size_t quads = 0;
    std::vector<float> boardZ;  // the middle z of every board-sized piece
  };
  Laid Lay(const std::vector<Point3>& points, const FenceLayout& layout, bool closed = false) {
    FenceBuildContext context;
    context.ground = [](float, float) { return 0.0f; };
    std::vector<FenceBay> bays;
    SplitFenceBays(context, points, bays, 96, layout.stepped, closed, {});
    MeshBuilder builder(false);
    std::vector<std::array<Point3, 4>> quads;
    Laid laid;
    laid.length = AddFenceBays(context, builder, parts, bays, layout, closed, quads);
    laid.quads = quads.size();
    MeshList meshes;
    builder.EmitMesh(meshes, MaterialRef{}, true);
    for (const auto& mesh : meshes) {
      const MeshGeometry& g = mesh->Geometry();
      laid.triangles += g.indices.size() / 3;
      for (const MeshVertex& v : g.vertices) laid.box.AddPoint(v.position);
    }
    return laid;
  }

  MeshList post = BoxPart(-1.75f, 0, -1.75f, 1.75f, 72, 1.75f);
  MeshList rail = BoxPart(0, -1.75f, -0.75f, 72, 1.75f, 0.75f);
  MeshList board = BoxPart(-3, 0, -0.375f, 3, 72, 0.375f);
  FenceParts parts{Pointers(post), Pointers(rail), Pointers(board), {}, nullptr, nullptr};
};

TEST_F(FenceLayTest, PostsRailsAndBoardsFillTheBays) {
  // 240 along x: bays 96, 96, 48; four posts, two rails a bay, 13 + 13 + 6 boards.
  const FenceLayout layout;
  const Laid laid = Lay({{0, 0, 0}, {240, 0, 0}}, layout);
  EXPECT_EQ(laid.triangles, (4u + 6u + 32u) * 12u);
  EXPECT_EQ(laid.quads, 3u);
  EXPECT_NEAR(laid.length, 240.0f, 1e-3f);
  EXPECT_NEAR(laid.box.minX, -1.75f, 1e-3f);
  EXPECT_NEAR(laid.box.maxX, 241.75f, 1e-3f);
  EXPECT_NEAR(laid.box.minY, 0.0f, 1e-3f);
  EXPECT_NEAR(laid.box.maxY, 72.0f, 1e-3f);
  // The boards stand off the centre line on one side; switching sides puts them on the other.
  FenceLayout switched = layout;
  switched.switchSides = true;
  const Laid other = Lay({{0, 0, 0}, {240, 0, 0}}, switched);
  const bool frontOnOneSide = std::fabs(laid.box.maxZ - 1.75f) < 1e-3f;
  EXPECT_TRUE(std::fabs(laid.box.minZ + 1.75f) < 1e-3f) << "posts are the widest part";
  EXPECT_TRUE(frontOnOneSide);
  EXPECT_EQ(other.triangles, laid.triangles);

  // Posts and rails only.
  FenceLayout empty = layout;
  empty.emptyBays = true;
  EXPECT_EQ(Lay({{0, 0, 0}, {240, 0, 0}}, empty).triangles, (4u + 6u) * 12u);
  // A closed square ends on its first post: 8 bays, 8 posts.
  FenceLayout bare = empty;
  bare.numRails = 0;
  const std::vector<Point3> square{{0, 0, 0}, {120, 0, 0}, {120, 0, 120}, {0, 0, 120}, {0, 0, 0}};
  EXPECT_EQ(Lay(square, bare, true).triangles, 8u * 12u);
}

TEST_F(FenceLayTest, RailsRunAlongTheBayAndBoardsStandOffTheirSide) {
  const FenceLayout layout;
  // Rails alone: from the first post to the last, along the line, centred on it.
  parts = {{}, Pointers(rail), {}, {}, nullptr, nullptr};
  Laid laid = Lay({{0, 0, 0}, {240, 0, 0}}, layout);
  EXPECT_NEAR(laid.box.minX, 0.0f, 1e-3f);
  EXPECT_NEAR(laid.box.maxX, 240.0f, 1e-3f);
  EXPECT_NEAR(laid.box.minZ, -0.75f, 1e-3f);
  EXPECT_NEAR(laid.box.maxZ, 0.75f, 1e-3f);
  EXPECT_NEAR(laid.box.minY, 8.0f + 1.75f - 1.75f, 1e-3f);
  // Boards alone: 1.25 off the line on one side, on the other with switched sides, and on
  // both with a shadow box.
  parts = {{}, {}, Pointers(board), {}, nullptr, nullptr};
  laid = Lay({{0, 0, 0}, {240, 0, 0}}, layout);
  FenceLayout switched = layout;
  switched.switchSides = true;
  const Laid other = Lay({{0, 0, 0}, {240, 0, 0}}, switched);
  EXPECT_NEAR(std::fabs(laid.box.minZ + laid.box.maxZ) * 0.5f, 1.25f, 1e-3f);
  EXPECT_NEAR(laid.box.minZ + laid.box.maxZ, -(other.box.minZ + other.box.maxZ), 1e-3f);
  FenceLayout box = layout;
  box.shadowBox = true;
  const Laid both = Lay({{0, 0, 0}, {240, 0, 0}}, box);
  EXPECT_NEAR(both.box.minZ, -1.625f, 1e-3f);
  EXPECT_NEAR(both.box.maxZ, 1.625f, 1e-3f);
  // Boards keep clear of the posts at both ends of a bay.
  EXPECT_GT(laid.box.minX, 1.75f - 1e-3f);
  EXPECT_LT(laid.box.maxX, 240.0f - 1.75f + 1e-3f);
}

TEST_F(FenceLayTest, BoardsOfATallerBoardHeightRiseAboveThePosts) {
  FenceLayout layout;
  layout.boardHeight = 84;
  layout.boardOffset = 4;
  const Laid laid = Lay({{0, 0, 0}, {96, 0, 0}}, layout);
  EXPECT_NEAR(laid.box.maxY, 84.0f, 1e-3f);
  FenceLayout rails = layout;
  rails.numRails = 3;
  rails.railOffset = 10;
  rails.boardHeight = 72;
  rails.boardOffset = 0;
  // Three rails: the lowest 11.75 up, the highest 11.75 under the post top, one between.
  const Laid three = Lay({{0, 0, 0}, {96, 0, 0}}, rails);
  EXPECT_EQ(three.triangles, (2u + 3u + 13u) * 12u);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

TEST(FenceSelectionTest, OneWhiteQuadPerBayDrawnFromBothSidesAndOnePickedOnly) {
  Model model("selfence");
  const std::vector<std::array<Point3, 4>> quads{
      {Point3{0, 0, 0}, Point3{0, 72, 0}, Point3{96, 72, 0}, Point3{96, 0, 0}},
      {Point3{96, 0, 0}, Point3{96, 72, 0}, Point3{144, 72, 0}, Point3{144, 0, 0}}};
  BuildFenceSelectionModel(model, quads);
  std::vector<Mesh*> meshes;
  model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  ASSERT_EQ(meshes.size(), 2u);
  EXPECT_EQ(meshes[0]->Geometry().indices.size(), 12u);
  EXPECT_EQ(meshes[1]->Geometry().indices.size(), 12u);
  ASSERT_TRUE(meshes[0]->GetMaterial() && meshes[1]->GetMaterial());
  EXPECT_FALSE(meshes[0]->GetMaterial()->cull);
  EXPECT_EQ(meshes[1]->GetMaterial()->shader, -1);
  for (const MeshVertex& v : meshes[0]->Geometry().vertices) EXPECT_EQ(v.normal.y, 1.0f);
  const Box3& box = model.GetBounds();
  EXPECT_NEAR(box.maxX, 144.0f, 1e-4f);
  EXPECT_NEAR(box.maxY, 72.0f, 1e-4f);

  // A fence without bays leaves an empty model, the old parts gone.
  BuildFenceSelectionModel(model, {});
  meshes.clear();
  model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  EXPECT_TRUE(meshes.empty());
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

TEST_F(FenceLayTest, WholeFenceGoesIntoItsModelWithACapOnEveryPost) {
  // A cap of the library's wood, which takes the fence's material, and a brass knob that
  // keeps its own.
  auto woodMaterial = std::make_shared<Material>();
  woodMaterial->name = "Wood";
  auto brass = std::make_shared<Material>();
  brass->name = "brass";
  MeshList cap = BoxPart(-2, 0, -2, 2, 1, 2);
  MeshList knob = BoxPart(-0.5f, 1, -0.5f, 0.5f, 2, 0.5f);
  cap[0]->SetMaterial(woodMaterial);
  knob[0]->SetMaterial(brass);
  auto fenceMaterial = std::make_shared<Material>();
  parts.cap = {cap[0].get(), knob[0].get()};
  parts.material = fenceMaterial;

  Model fence("fence");
  Model selection("selfence");
  FenceBuildContext context;
  context.ground = [](float, float) { return 0.0f; };
  const float length = BuildFenceMesh(context, fence, parts, {{0, 0, 0}, {240, 0, 0}},
                                      FenceLayout{}, 96, {{0, 0.5f, 36}}, selection);
  EXPECT_NEAR(length, 240.0f - 39.5f - 4.25f, 1e-2f) << "the opening and the short end left out";
  ModelPart* root = fence.Root();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->Meshes().size(), 1u) << "posts, rails and boards welded into one mesh";
  EXPECT_EQ(root->Meshes()[0]->GetMaterial(), fenceMaterial);
  // Bays 96, 4.25, the opening, 96 and the end post: five posts, five caps on their tops.
  ASSERT_EQ(root->Children().size(), 5u);
  for (const auto& part : root->Children()) {
    ASSERT_EQ(part->Meshes().size(), 2u);
    EXPECT_EQ(part->Meshes()[0]->GetMaterial(), fenceMaterial);
    EXPECT_EQ(part->Meshes()[1]->GetMaterial(), brass);
    EXPECT_NEAR(part->local.m[3][1], 72.0f, 1e-4f);
  }
  std::vector<Mesh*> quads;
  selection.Root()->CollectMeshes(quads, true, PartFilter::kAll);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0]->Geometry().indices.size(), 3u * 6u) << "one quad a bay, not the opening";

  // A rebuild replaces the parts; a closed outline gets no end post.
  const std::vector<Point3> square{{0, 0, 0}, {120, 0, 0}, {120, 0, 120}, {0, 0, 120}, {0, 0, 0}};
  BuildFenceMesh(context, fence, parts, square, FenceLayout{}, 96, {}, selection);
  EXPECT_EQ(fence.Root()->Children().size(), 8u);
}

}  // namespace
}  // namespace caldrix::test
