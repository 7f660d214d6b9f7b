/*
 * Tests panel fences at two levels. The first fixture calls the builder directly on box models and
 * counts triangles and vertices by material name, which shows which panel drew which post, on
 * flat, sloped and stepped ground and around gate openings. The second creates whole PanelFence
 * objects and checks how the model sets their size, what undo and saving keep, and the limits on
 * elevation. The last test covers the points the drawing tool hands over. The panel model is 72
 * wide between post centres with posts 3.5 wide, and most expected numbers follow from that.
 */
#include "walls/panelfence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "walls/panelfencebuild.h"
#include "walls/panelfencetool.h"
#include "walls/panelmodels.h"
#include "walls/registertypes.h"

namespace caldrix::test {
namespace {

// The vertices of the built meshes whose material is `name`, and their triangle count.
struct Drawn {
  Box3 box;
  size_t triangles = 0;
  std::vector<Point3> points;
};
// Walks the model's parts and skips meshes with no material or another name. Positions are taken
// as stored, without a part transform, and shared corners are not merged, so `points` can hold the
// same place several times.
Drawn DrawnOf(Model& model, const std::string& name) {
  Drawn drawn;
  std::vector<Mesh*> meshes;
  if (model.Root()) model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (const Mesh* mesh : meshes) {
    if (!mesh->GetMaterial() || mesh->GetMaterial()->name != name) continue;
    for (const MeshVertex& v : mesh->Geometry().vertices) {
      drawn.box.AddPoint(v.position);
      drawn.points.push_back(v.position);
    }
    // Three indices make a triangle.
    drawn.triangles += mesh->Geometry().indices.size() / 3;
  }
  return drawn;
}

// A box's triangles.
size_t BoxTriangles() {
  // Measured on a single box, so the tests can count posts as multiples of it without assuming how
  // a box is triangulated.
  auto one = MakeBoxModel("one", {{"", {0, 0, 0}, {1, 1, 1}, "x"}});
  return DrawnOf(*one, "x").triangles;
}

// Vertices of `drawn` near the plan point (x, z).
size_t Near(const Drawn& drawn, float x, float z, float within) {
  // The area is a square, not a circle, and the height is ignored, so a whole upright post can be
  // matched by its centre.
  size_t count = 0;
  for (const Point3& p : drawn.points)
    if (std::fabs(p.x - x) <= within && std::fabs(p.z - z) <= within) ++count;
  return count;
}

class PanelBuildTest : public ::testing::Test {
 protected:
  PanelBuildTest() {
    panel = MakeBoxModel("panel", PanelParts());
    panel->MakeUnique(false);
    fence = MakeBoxModel("fence", {});
    selection = MakeBoxModel("selection", {});
    // Flat ground at 0 unless a test replaces the function, which it must do before it splits or
    // builds.
    context.ground = [](float, float) { return 0.0f; };
  }
  // Builds with a panel width of 72 and returns the length the builder reports. The results are
  // left in `fence` and `selection`.
  float Build(const std::vector<Point3>& outline, const std::vector<FenceGateSpan>& gates = {},
              float postWidth = 3.5f) {
    return BuildPanelFence(context, *fence, *panel, outline, 72, 48, postWidth, gates, *selection);
  }
  // Counts the selection's quads, six indices to a quad, in its first mesh; no mesh gives 0. The
  // builder adds one quad per panel and none for a gate opening.
  size_t Quads() {
    std::vector<Mesh*> meshes;
    selection->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    return meshes.empty() ? 0 : meshes.front()->Geometry().indices.size() / 6;
  }

  std::unique_ptr<Model> panel;
  std::unique_ptr<Model> fence;
  std::unique_ptr<Model> selection;
  PanelFenceBuildContext context;
};

TEST_F(PanelBuildTest, StraightRunOfThreeAndAHalfPanelsCutsTheLastAndMovesItsEndPost) {
  // 252 / 72 = 3.5: three whole panels reach 216 and the last covers the remaining 36. Start posts
  // stand at 0, 72, 144 and 216, and the one end post at 252.
  const float length = Build({{0, 0, 0}, {252, 0, 0}});
  EXPECT_NEAR(length, 252.0f, 1e-3f);
  EXPECT_EQ(Quads(), 4u);
  const size_t box = BoxTriangles();
  // Every panel draws its start post; only the last one its end post, at the cut.
  EXPECT_EQ(DrawnOf(*fence, "post a").triangles, 4 * box);
  const Drawn end = DrawnOf(*fence, "post b");
  EXPECT_EQ(end.triangles, box);
  EXPECT_NEAR((end.box.minX + end.box.maxX) * 0.5f, 252.0f, 1e-3f);
  // The infill of the last panel is cut at half its width.
  EXPECT_NEAR(DrawnOf(*fence, "boards").box.maxX, 252.0f, 1e-3f);
  // One mesh per material.
  std::vector<Mesh*> meshes;
  fence->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  // The three are the two post materials and the boards; the four panels share them instead of
  // adding meshes of their own.
  EXPECT_EQ(meshes.size(), 3u);
}

TEST_F(PanelBuildTest, ClosedRectangleDrawsItsFirstAndLastPostsAtTheSameCorner) {
  // The first point is repeated to close the line. Each side of 144 holds two panels of 72, which
  // makes eight.
  Build({{0, 0, 0}, {144, 0, 0}, {144, 0, 144}, {0, 0, 144}, {0, 0, 0}});
  EXPECT_EQ(Quads(), 8u);
  const Drawn end = DrawnOf(*fence, "post b");
  EXPECT_EQ(end.triangles, BoxTriangles()) << "the last panel's end post only";
  // A post reaches 1.75 to either side of its centre, so a distance of 2 takes in all its
  // vertices.
  EXPECT_EQ(Near(end, 0, 0, 2.0f), end.points.size());
  EXPECT_GT(Near(DrawnOf(*fence, "post a"), 0, 0, 2.0f), 0u) << "the first panel's start post";
}

TEST_F(PanelBuildTest, GateOpeningIsTheGateAndOnePostWideWithBothFlankingPosts) {
  std::vector<Point3> points = {{0, 0, 0}, {240, 0, 0}};
  std::vector<uint8_t> flags;
  // The gate sits on segment 0, halfway along, and is 36 wide. With one post width added the
  // opening is 39.5, centred on 120, so it runs from 100.25 to 139.75.
  InsertPanelGateOpenings(points, flags, {{0, 0.5f, 36}}, 3.5f);
  std::vector<FenceBay> bays;
  SplitPanelBays(context, points, false, 72, bays, flags);
  // The bays are 0 to 72, 72 to 100.25, the opening, 139.75 to 211.75 and 211.75 to 240. Panels
  // are counted afresh after the opening.
  ASSERT_EQ(bays.size(), 5u);
  EXPECT_TRUE(bays[2].gateOpening);
  EXPECT_NEAR(bays[2].end.x - bays[2].start.x, 39.5f, 1e-3f);
  EXPECT_NEAR(bays[1].end.x, 100.25f, 1e-3f) << "the panels end exactly at the opening";
  Build({{0, 0, 0}, {240, 0, 0}}, {{0, 0.5f, 36}});
  EXPECT_EQ(Quads(), 4u);
  const Drawn end = DrawnOf(*fence, "post b");
  EXPECT_EQ(end.triangles, 2 * BoxTriangles()) << "before the opening and at the end";
  // Half the end-post vertices belong to the post before the opening, the other half to the one at
  // 240.
  EXPECT_EQ(Near(end, 100.25f, 0, 2.0f), end.points.size() / 2);
  EXPECT_GT(Near(DrawnOf(*fence, "post a"), 139.75f, 0, 2.0f), 0u) << "after it";

  // A remainder of 1 before an opening still becomes a panel; 0.05 does not.
  for (const auto& [start, panels] : {std::pair{73.0f, 3u}, std::pair{72.05f, 2u}}) {
    // The stretch after the opening is exactly 72 and gives one panel. Before it, 73 gives a whole
    // panel and a remainder of 1, so three in all, while 72.05 gives one, so two.
    std::vector<Point3> line = {{0, 0, 0}, {start, 0, 0}, {start + 40, 0, 0}, {start + 112, 0, 0}};
    // A flag belongs to the segment that starts at its point: here the one from `start` to `start
    // + 40`.
    std::vector<uint8_t> open = {0, 1, 0, 0};
    SplitPanelBays(context, line, false, 72, bays, open);
    size_t count = 0;
    for (const FenceBay& bay : bays) count += bay.gateOpening ? 0 : 1;
    EXPECT_EQ(count, panels) << start;
  }
  // A segment shorter than 0.01 leaves no opening.
  std::vector<Point3> tiny = {{0, 0, 0}, {0.005f, 0, 0}};
  InsertPanelGateOpenings(tiny, flags, {{0, 0.5f, 36}}, 3.5f);
  // Still two points, as no opening was inserted.
  EXPECT_EQ(tiny.size(), 2u);
}

TEST_F(PanelBuildTest, SteppedPanelsStandLevelAndTheHigherOneDrawsTheSharedPost) {
  context.stepped = true;
  context.ground = [](float x, float) { return x * 0.1f; };
  std::vector<Point3> points = {{0, 0, 0}, {144, 0, 0}};
  std::vector<FenceBay> bays;
  SplitPanelBays(context, points, false, 72, bays, {});
  ASSERT_EQ(bays.size(), 2u);
  // The ground rises 0.1 per unit, so the panel ends at 72 and 144 lie at 7.2 and 14.4. A stepped
  // panel takes the higher of its two ends, so that the ground does not cover its foot.
  EXPECT_NEAR(bays[0].stepHeight, 7.2f, 1e-3f) << "the highest ground under it";
  EXPECT_NEAR(bays[1].stepHeight, 14.4f, 1e-3f);
  Build(points);
  const Drawn start = DrawnOf(*fence, "post a");
  EXPECT_EQ(start.triangles, 2 * BoxTriangles());
  // The second, higher panel's start post reaches down to the first's foot at 7.2.
  float lowest = 1e9f;
  // Only the post at 72 is of interest; the one at 0 would otherwise take part in the minimum.
  for (const Point3& p : start.points)
    if (std::fabs(p.x - 72) < 2) lowest = std::min(lowest, p.y);
  EXPECT_NEAR(lowest, 7.2f, 1e-3f);
  // The boards begin 1 above the foot of their panel, and the first panel stands at 7.2.
  EXPECT_NEAR(DrawnOf(*fence, "boards").box.minY, 7.2f + 1.0f, 1e-3f) << "level, not sheared";

  // Falling ground: the earlier, higher panel draws the post they share.
  context.ground = [](float x, float) { return 20.0f - x * 0.1f; };
  // The ends now lie at 20, 12.8 and 5.6, so the panels stand at 20 and 12.8. The first one draws
  // the post at 72 as its end post, which leaves one start post and two end posts.
  Build(points);
  EXPECT_EQ(DrawnOf(*fence, "post a").triangles, BoxTriangles());
  EXPECT_EQ(DrawnOf(*fence, "post b").triangles, 2 * BoxTriangles());
}

TEST_F(PanelBuildTest, SteppedPostBesideAHigherOpeningRisesToIt) {
  context.stepped = true;
  context.ground = [](float x, float) { return x * 0.1f; };
  Build({{0, 0, 0}, {240, 0, 0}}, {{0, 0.5f, 36}});
  // The panel from 72 to 100.25 stands at 10.025; the opening's level is 13.975: its end post
  // is 3.95 taller than the others and still reaches down to the panel's lower end at 7.2.
  float top = -1e9f;
  float foot = 1e9f;
  for (const Point3& p : DrawnOf(*fence, "post b").points) {
    // Skips the other end post, the one at 240.
    if (std::fabs(p.x - 100.25f) > 2) continue;
    top = std::max(top, p.y);
    foot = std::min(foot, p.y);
  }
  // The post is 50 tall, so its top comes to 63.975, which is also 50 above the opening's level of
  // 13.975.
  EXPECT_NEAR(top, 10.025f + 50 + 3.95f, 1e-2f);
  EXPECT_NEAR(foot, 7.2f, 1e-2f);
}

TEST_F(PanelBuildTest, UnsteppedPanelsAreShearedToTheSlopeWithUprightPosts) {
  context.ground = [](float x, float) { return x * 0.1f; };
  Build({{0, 0, 0}, {72, 0, 0}});
  const Drawn boards = DrawnOf(*fence, "boards");
  // The boards stop half a post before the panel's end, at 72 - 1.75 = 70.25, where the slope has
  // lifted them by 7.025. Their top is 48 on flat ground.
  EXPECT_NEAR(boards.box.maxY, 48.0f + 70.25f * 0.1f, 1e-2f);
  const Drawn post = DrawnOf(*fence, "post a");
  EXPECT_NEAR(post.box.maxX - post.box.minX, 3.5f, 1e-3f) << "upright";
}

TEST_F(PanelBuildTest, NothingToBuildLeavesBothModelsEmpty) {
  // One point has no segment at all; the second line has one, but its 1.5 units yield no panel.
  for (const std::vector<Point3>& outline :
       {std::vector<Point3>{{5, 0, 5}}, std::vector<Point3>{{0, 0, 0}, {1.5f, 0, 0}}}) {
    EXPECT_FLOAT_EQ(Build(outline), 0.0f);
    EXPECT_TRUE(fence->GetBounds().IsEmpty());
    EXPECT_EQ(Quads(), 0u);
  }
}

class PanelFenceTest : public FamilyTest<RegisterWalls> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    BoxModelCache::Add(PanelFence::kDefaultModel, PanelParts());
    // A model with boards alone, 60 by 40, for the cases that need a different size and no posts.
    BoxModelCache::Add("data\\panelfence\\noposts.cxm",
                       {{"boards", {0, 0, 0}, {60, 40, 1}, "boards"}});
  }
  // The points have to be in place before Update, which works out the line and its total length
  // from them. Null if the table gives no panel fence.
  PanelFence* NewFence(const std::vector<Point3>& points) {
    auto* fence = dynamic_cast<PanelFence*>(table.CreateObject(PanelFence::TypeId));
    if (fence) {
      fence->InitFromPoints(points);
      fence->Update();
    }
    return fence;
  }

  BoxModelCache cache;
};

TEST_F(PanelFenceTest, ModelGivesThePanelSizeAndAWidthScalesIt) {
  PanelFence* fence = NewFence({{0, 0, 0}, {252, 0, 0}});
  ASSERT_NE(fence, nullptr);
  // The width runs from post centre to post centre; half a post sticks out beyond it at either
  // end.
  EXPECT_FLOAT_EQ(fence->width, 72.0f);
  EXPECT_FLOAT_EQ(fence->height, 50.0f);
  EXPECT_NEAR(fence->postWidth, 3.5f, 1e-4f);
  EXPECT_NEAR(fence->totalLength, 252.0f, 1e-3f);
  // A saved width of 48 scales the 72 panel and its posts by 2/3 in x.
  fence->width = 48;
  // SetModel keeps a width that is already set and scales the model to it, so it has to be called
  // after the field is changed. 48 / 72 = 2/3, and the post shrinks from 3.5 to about 2.33.
  fence->SetModel(fence->ModelPath());
  EXPECT_NEAR(fence->postWidth, 3.5f * 2 / 3, 1e-4f);
  const Box3 box = fence->panelModel()->GetBounds();
  EXPECT_NEAR(box.minX, -1.75f * 2 / 3, 1e-3f) << "the start post's centre on 0";
  EXPECT_NEAR(box.maxX, 48 + 1.75f * 2 / 3, 1e-3f);
  EXPECT_NEAR(box.minY, 0.0f, 1e-4f);
  // Width through the page keeps the height; a model without "post_a" has no post width.
  fence->SetProp(PanelFence::kWidthRow, "60", nullptr);
  EXPECT_FLOAT_EQ(fence->width, 60.0f);
  EXPECT_FLOAT_EQ(fence->height, 50.0f);
  // Choosing a model through its row, unlike SetModel above, takes the new model's own size, so
  // the height drops from 50 to 40.
  fence->SetProp(PanelFence::kModelRow, "data\\panelfence\\noposts.cxm", nullptr);
  EXPECT_FLOAT_EQ(fence->postWidth, 0.0f);
  EXPECT_FLOAT_EQ(fence->width, 60.0f) << "the model's whole length";
  EXPECT_FLOAT_EQ(fence->height, 40.0f);
}

TEST_F(PanelFenceTest, MissingModelFileGivesTheDefaultModelMeasuredLikeAnyOther) {
  PanelFence* fence = NewFence({{0, 0, 0}, {100, 0, 0}});
  // No model was added under this path. The one that stands in is 12 long, not the 72 of
  // PanelFence::kDefaultModel, and the fence is measured from it.
  fence->SetProp(PanelFence::kModelRow, "data\\panelfence\\gone.cxm", nullptr);
  EXPECT_EQ(fence->ModelPath(), "data\\panelfence\\gone.cxm") << "the path the design names";
  EXPECT_FLOAT_EQ(fence->width, 12.0f) << "the default model's own length";
  EXPECT_FLOAT_EQ(fence->postWidth, 0.0f);
  fence->Update();
  // Panels of 12 go into 100 eight times with 4 left over; the cut last panel still brings the
  // line to its full length.
  EXPECT_NEAR(fence->totalLength, 100.0f, 1e-3f);
}

TEST_F(PanelFenceTest, ModelChangeUndoBringsBackSizeAndMaterials) {
  PanelFence* fence = NewFence({{0, 0, 0}, {144, 0, 0}});
  // Both sizes differ from the model's own 72 and 50, so the undo below cannot pass by simply
  // measuring the model again.
  fence->SetProp(PanelFence::kWidthRow, "50", nullptr);
  fence->SetProp(PanelFence::kHeightRow, "30", nullptr);
  ASSERT_TRUE(RecolourFirstMaterial(*fence, {1, 0, 0, 1}));
  ASSERT_EQ(fence->customMaterials.CountChanged(), 1);
  PropExtra before;
  std::string path;
  // Reading the row also fills `before` with what the path alone cannot bring back, the size and
  // the changed materials. It has to be read before the model is changed.
  fence->GetProp(PanelFence::kModelRow, path, &before);
  fence->SetProp(PanelFence::kModelRow, "data\\panelfence\\noposts.cxm", nullptr);
  // Changes to materials belong to the model they were made on, so a new model starts without
  // them.
  EXPECT_EQ(fence->customMaterials.CountChanged(), 0);
  // The same row with the saved extra undoes the change; without it the model's own size would be
  // taken.
  fence->SetProp(PanelFence::kModelRow, path, &before);
  EXPECT_FLOAT_EQ(fence->width, 50.0f);
  EXPECT_FLOAT_EQ(fence->height, 30.0f);
  EXPECT_EQ(fence->customMaterials.CountChanged(), 1);
}

TEST_F(PanelFenceTest, KeysSaveLoadAndSaveAgainUnchanged) {
  PanelFence* fence = NewFence({{0, 0, 0}, {100, 0, 0}, {100, 0, 80}});
  fence->elevation = 4.5f;
  // A missing key loads as stepped, so false shows that the value was really saved and read.
  fence->stepped = false;
  fence->SetProp(PanelFence::kWidthRow, "60", nullptr);
  ASSERT_TRUE(RecolourFirstMaterial(*fence, {0, 1, 0, 1}));
  const std::string first = SavedBytes(*fence);
  const std::vector<std::string> keys = SavedKeys(first);
  EXPECT_TRUE(KeysInOrder(keys, {"Model", "Elevation", "Width", "Height", "Stepped"}));
  EXPECT_TRUE(KeysInOrder(keys, {"CustMats", "Count"}));
  auto* copy = dynamic_cast<PanelFence*>(table.CreateObject(PanelFence::TypeId));
  LoadBytes(*copy, first);
  // Comparing the bytes of a second save covers the saved fields that are not checked one by one
  // below.
  EXPECT_EQ(SavedBytes(*copy), first);
  EXPECT_FLOAT_EQ(copy->width, 60.0f);
  EXPECT_FALSE(copy->stepped);
  EXPECT_EQ(copy->customMaterials.CountChanged(), 1);

  // Width and Height missing or out of range: the model's own; Stepped missing: stepped.
  auto* bare = dynamic_cast<PanelFence*>(table.CreateObject(PanelFence::TypeId));
  std::string text = first;
  for (const char* key : {"Width=", "Stepped="}) {
    // The key is converted by SavedText first, because the search runs over the saved bytes and
    // not over plain text.
    const size_t at = text.find(SavedText(key));
    ASSERT_NE(at, std::string::npos) << key;
    const size_t end = text.find(SavedText("\n"), at);
    ASSERT_NE(end, std::string::npos) << key;
    // Removes the whole line with its newline, which takes two bytes in the saved text. Anything
    // left behind would run into the next key.
    text.erase(at, end + 2 - at);
  }
  LoadBytes(*bare, text);
  EXPECT_FLOAT_EQ(bare->width, 72.0f);
  EXPECT_TRUE(bare->stepped);
  ASSERT_FALSE(bare->outline.curves.empty());
  EXPECT_EQ(bare->outline.curves[0]->points.size(), 3u) << "the line after them is read";
}

TEST_F(PanelFenceTest, ElevationRules) {
  PanelFence* fence = NewFence({{0, 0, 0}, {100, 0, 0}});
  fence->SetProp(PanelFence::kElevationRow, "-10", nullptr);
  // The limit is applied when the row is set, so the field itself becomes 0.
  EXPECT_FLOAT_EQ(fence->elevation, 0.0f) << "not below the ground without absolute heights";
  fence->advFlags |= Object::kAdvAbsoluteHeight;
  fence->SetProp(PanelFence::kElevationRow, "-10", nullptr);
  EXPECT_FLOAT_EQ(fence->elevation, -10.0f);
  // A loaded negative elevation is kept, the line drawn at 0.
  fence->advFlags &= ~Object::kAdvAbsoluteHeight;
  // Here the limit affects baseHeight and not the field, so the loaded value comes back if
  // absolute heights are turned on again.
  fence->Update();
  EXPECT_FLOAT_EQ(fence->elevation, -10.0f);
  EXPECT_FLOAT_EQ(fence->baseHeight, 0.0f);
  // A vertical drag from 4 by -3: 0 with snapping, 1 without.
  fence->TranslateFrom(Matrix::Identity, {0, 4, 0}, {0, -3, 0}, true, true);
  EXPECT_FLOAT_EQ(fence->elevation, 0.0f);
  fence->TranslateFrom(Matrix::Identity, {0, 4, 0}, {0, -3, 0}, true, false);
  EXPECT_FLOAT_EQ(fence->elevation, 1.0f);
}

// The tool's line: a closed one ends on its first point, once.
class LineTool : public AddPanelFenceTool {
 public:
  // Puts the points in directly, in place of drawing them, and returns what the tool would build
  // its fence from.
  std::vector<Point3> Line(const std::vector<Point3>& points, bool closed) {
    points_ = points;
    return TakeLinePoints(closed);
  }
};

TEST_F(PanelFenceTest, ToolClosesTheLineOnItsFirstPointOnce) {
  LineTool tool;
  EXPECT_TRUE(tool.Line({{0, 0, 0}}, false).empty()) << "fewer than two points";
  const std::vector<Point3> closed = tool.Line({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, true);
  ASSERT_EQ(closed.size(), 4u);
  EXPECT_TRUE(Point3::IsNear(closed.back(), closed.front(), 1e-6f));
  // This line already ends on its first point, so closing adds nothing; the three points above
  // gained a fourth.
  EXPECT_EQ(tool.Line({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 0}}, true).size(), 4u);
  EXPECT_EQ(tool.Line({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, false).size(), 3u);
  EXPECT_EQ(tool.GetPointType(), 0) << "corner points";
  EXPECT_TRUE(HasToolFactory(AddPanelFenceTool::kToolIndex));
  EXPECT_TRUE(HasToolFactory(AddPanelFenceGateTool::kToolIndex));
}

}  // namespace
}  // namespace caldrix::test
