#include "hardscape/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "hardscape/hardscapefixture.h"
#include "hardscape/pathpage.h"
#include "hardscape/pathtool.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"

namespace caldrix::test {
namespace {

// The path tool with its clicked points set directly.
class DrawnPathTool : public AddPathTool {
 public:
  void Click(const std::vector<Point3>& points) {
    points_ = points;
    pointTypes_.assign(points.size(), 0);
  }
};

class PathTest : public HardscapeTest {
 protected:
  // The path a user draws through `centre` with the template's width (48 unless set).
  Path* Draw(const std::vector<Point3>& centre, bool closed = false) {
    DrawnPathTool tool;
    tool.Click(centre);
    return tool.BuildObject(closed);
  }
  static void SetTemplateWidth(const std::string& width) {
    std::vector<Prop>& settings = GetPropTemplate(Path::TypeId);
    const int index = FindPropIndex(settings, Path::kNewWidthRow);
    ASSERT_GE(index, 0);
    settings[static_cast<size_t>(index)].value = width;
  }
  static MeshTally Surface(Path& path) {
    path.Update();
    return TallyModel(path.surfaceModel());
  }
};

// Two clicks with the default width: a 48-wide rectangle, the border only along the long
// edges, the drawn line as its direction at the drawn width.
TEST_F(PathTest, TwoClicksMakeARectangleWithBordersAlongItsSides) {
  Path* path = Draw({{0, 0, 0}, {240, 0, 0}});
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->shape.curves.size(), 1u);
  const auto& points = path->shape.curves[0]->points;
  ASSERT_EQ(points.size(), 4u);
  path->shape.UpdatePolyline(0, 0.0f);
  EXPECT_NEAR(path->OutlineArea(), 240.0f * 48.0f, 1e-2);
  // Edges 0 and 2 run along the path, 1 and 3 across its ends.
  EXPECT_EQ(points[0].data[Region::kBorderSlot], 1.0f);
  EXPECT_EQ(points[1].data[Region::kBorderSlot], 0.0f);
  EXPECT_EQ(points[2].data[Region::kBorderSlot], 1.0f);
  EXPECT_EQ(points[3].data[Region::kBorderSlot], 0.0f);
  ASSERT_EQ(path->dirShape.curves.size(), 1u);
  EXPECT_EQ(path->dirShape.curves[0]->points.size(), 2u);
  EXPECT_FALSE(path->dirShape.curves[0]->closed);
  EXPECT_FLOAT_EQ(path->dirWidth, 48.0f);
  EXPECT_FALSE(path->useDir);
}

TEST_F(PathTest, CentrePointsCloserThanATenthAreMerged) {
  Path* path = Draw({{0, 0, 0}, {100, 0, 0}, {100.05f, 0, 0}, {200, 0, 0}});
  ASSERT_NE(path, nullptr);
  // Three kept centre points: three on each side.
  EXPECT_EQ(path->shape.curves[0]->points.size(), 6u);
}

TEST_F(PathTest, TooFewPointsMakeNoPath) {
  EXPECT_EQ(Draw({}), nullptr);
  EXPECT_EQ(Draw({{5, 0, 5}}), nullptr);
}

// A width of 0 in the settings gives a flat outline and no band; nothing is swept.
TEST_F(PathTest, ZeroWidthGivesNoBandAndNoSurface) {
  SetTemplateWidth("0");
  Path* path = Draw({{0, 0, 0}, {240, 0, 0}});
  ASSERT_NE(path, nullptr);
  EXPECT_FLOAT_EQ(path->dirWidth, 0.0f);
  path->useDir = true;
  EXPECT_EQ(Surface(*path).triangles, 0u);
  EXPECT_TRUE(path->dirGuides.empty());
  SetTemplateWidth("-30");
  Path* negative = Draw({{0, 0, 0}, {240, 0, 0}});
  EXPECT_FLOAT_EQ(negative->dirWidth, 0.0f) << "a negative width is clamped to none";
}

// The surface covers the outline where the band reaches it: all of a straight path drawn at
// the band's width, the middle strip of one drawn wider than the band.
TEST_F(PathTest, SurfaceCoversTheBandInsideTheOutline) {
  struct Case {
    float bandWidth;
    double area;
  };
  for (const Case& c : {Case{48, 240.0 * 48}, Case{24, 240.0 * 24}, Case{200, 240.0 * 48}}) {
    Path* path = Draw({{0, 0, 0}, {240, 0, 0}});
    path->useDir = true;
    path->dirWidth = c.bandWidth;
    const MeshTally tally = Surface(*path);
    EXPECT_NEAR(tally.upArea, c.area, 0.5) << "band " << c.bandWidth;
    EXPECT_EQ(tally.downArea, 0.0);
    ASSERT_EQ(path->dirGuides.size(), 1u);
    EXPECT_EQ(path->dirGuides[0]->points.size(), 4u);
  }
}

// Golden counts and areas of three fixture paths.
TEST_F(PathTest, GoldenSurfacesOfThreePaths) {
  struct Case {
    const char* name;
    std::vector<Point3> centre;
    bool closed;
    size_t triangles;
    double area;
  };
  const std::vector<Case> cases = {
      {"straight", {{0, 0, 0}, {240, 0, 0}}, false, 2, 11520.0},
      {"bent", {{0, 0, 0}, {240, 0, 0}, {240, 0, 240}}, false, 5, 23040.0},
      // Drawn closed: the band's square ends meet at the start, leaving the corner square there.
      {"loop", {{0, 0, 0}, {240, 0, 0}, {240, 0, 240}, {0, 0, 240}}, true, 20, 46080.0 - 576.0},
  };
  for (const Case& c : cases) {
    Path* path = Draw(c.centre, c.closed);
    ASSERT_NE(path, nullptr) << c.name;
    path->useDir = true;
    const MeshTally tally = Surface(*path);
    EXPECT_EQ(tally.triangles, c.triangles) << c.name;
    EXPECT_NEAR(tally.upArea, c.area, 0.5) << c.name;
    EXPECT_EQ(path->dirGuides.size(), 1u) << c.name;
  }
}

// A closed direction curve has two guide loops, one on each side of the curve.
TEST_F(PathTest, ClosedDirectionHasTwoGuideLoops) {
  Path* path = Draw({{0, 0, 0}, {240, 0, 0}, {240, 0, 240}, {0, 0, 240}}, true);
  path->useDir = true;
  path->dirShape.SetFromPoints(
      Matrix::Identity, {{0, 0, 0}, {240, 0, 0}, {240, 0, 240}, {0, 0, 240}}, {0, 0, 0, 0}, true);
  const MeshTally tally = Surface(*path);
  ASSERT_EQ(path->dirGuides.size(), 2u);
  EXPECT_EQ(path->dirGuides[0]->points.size(), 4u);
  EXPECT_EQ(path->dirGuides[1]->points.size(), 4u);
  // The ring covers the outline but for the corner where the drawn outline's two square ends
  // overlap (a self-overlapping outline clips away its doubly covered square).
  EXPECT_NEAR(tally.upArea, 46080.0 - 2 * 576.0, 0.5);
}

TEST_F(PathTest, EmptyDirectionIsReplacedByTheDefaultLine) {
  auto* path = dynamic_cast<Path*>(table.CreateObject(Path::TypeId));
  const std::vector<Point3> square = {{0, 0, 0}, {100, 0, 0}, {100, 0, 60}, {0, 0, 60}};
  path->shape.SetFromPoints(Matrix::Identity, square, {0, 0, 0, 0}, true);
  path->useDir = true;
  path->dirWidth = 60;
  const MeshTally tally = Surface(*path);
  ASSERT_EQ(path->dirShape.curves.size(), 1u);
  const auto& line = path->dirShape.curves[0]->points;
  ASSERT_EQ(line.size(), 2u);
  EXPECT_FLOAT_EQ(line[0].position.z, line[1].position.z);
  EXPECT_LT(line[0].position.x, line[1].position.x);
  EXPECT_GT(tally.upArea, 100.0 * 60 - 1.0);
  // A one-point direction curve sweeps nothing and makes no guide.
  path->dirShape.SetFromPoints(Matrix::Identity, {{50, 0, 30}}, {0}, false);
  path->MarkDirty(Object::kDirtyFull);
  EXPECT_EQ(Surface(*path).triangles, 0u);
  EXPECT_TRUE(path->dirGuides.empty());
}

TEST_F(PathTest, OptionOffFreesTheSurface) {
  Path* path = Draw({{0, 0, 0}, {240, 0, 0}});
  path->useDir = true;
  EXPECT_GT(Surface(*path).triangles, 0u);
  path->SetProp(Path::kUseDirRow, "0", nullptr);
  EXPECT_EQ(Surface(*path).triangles, 0u);
}

// A placement goes to the area and its direction curve alike, and the path is rebuilt.
TEST_F(PathTest, APlacementMovesBothOutlines) {
  Path* path = Draw({{0, 0, 0}, {240, 0, 0}});
  path->Update();
  path->ClearDirtyBits(~0u);
  Matrix moved = Matrix::Identity;
  moved.Translate({100, 0, 50});
  path->SetXform(moved);
  EXPECT_EQ(path->shape.matrix, moved);
  EXPECT_EQ(path->dirShape.matrix, moved);
  EXPECT_NE(path->GetDirtyBits() & Object::kDirtyFull, 0u);
  // A second move starts where the first one left the path.
  EXPECT_EQ(path->GetXform(), moved);
  path->TranslateFrom(path->GetXform(), path->GetPivot(), {0, 0, 30}, false, false);
  Matrix twice = moved;
  twice.Translate({0, 0, 30});
  EXPECT_EQ(path->shape.matrix, twice);
  EXPECT_EQ(path->dirShape.matrix, twice);
}

TEST_F(PathTest, KeysRoundTripByteForByte) {
  Path* source = Draw({{0, 0, 0}, {120, 0, 40}, {240, 0, 0}});
  source->useDir = true;
  source->dirWidth = 30.5f;
  source->Update();
  const std::string saved = Written([source](PersistStream& s) { source->Save(s); });
  auto* copy = dynamic_cast<Path*>(table.CreateObject(Path::TypeId));
  ReadFrom(saved, [copy](PersistStream& s) { copy->Load(s); });
  EXPECT_EQ(Written([copy](PersistStream& s) { copy->Save(s); }), saved);
  EXPECT_TRUE(copy->useDir);
  EXPECT_FLOAT_EQ(copy->dirWidth, 30.5f);
  ASSERT_EQ(copy->dirShape.curves.size(), 1u);
  EXPECT_EQ(copy->dirShape.curves[0]->points.size(), 3u);
  EXPECT_EQ(TallyModel(source->surfaceModel()).triangles, Surface(*copy).triangles);
}

// A design from before the direction option: the option off and no band width.
TEST_F(PathTest, OldDesignsLoadWithoutDirection) {
  Path* source = Draw({{0, 0, 0}, {240, 0, 0}});
  std::string saved = Written([source](PersistStream& s) { source->Region::Save(s); });
  auto* copy = dynamic_cast<Path*>(table.CreateObject(Path::TypeId));
  ReadFrom(saved, [copy](PersistStream& s) { copy->Load(s); });
  EXPECT_FALSE(copy->useDir);
  EXPECT_FLOAT_EQ(copy->dirWidth, 0.0f);
  copy->SetProp(Path::kUseDirRow, "1", nullptr);
  EXPECT_EQ(Surface(*copy).triangles, 0u) << "nothing until a width is entered";
}

TEST_F(PathTest, RowsSetTheirMembers) {
  Path* path = Draw({{0, 0, 0}, {240, 0, 0}});
  path->SetProp(Path::kDirWidthRow, "72", nullptr);
  EXPECT_FLOAT_EQ(path->dirWidth, 72.0f);
  path->SetProp(Path::kDirClosedRow, "1", nullptr);
  EXPECT_TRUE(path->DirectionClosed());
  std::string value;
  path->GetProp(Path::kDirClosedRow, value, nullptr);
  EXPECT_EQ(value, "1");
  path->SetProp(Path::kDirWidthRow, "-5", nullptr);
  EXPECT_FLOAT_EQ(path->dirWidth, 0.0f);
  std::vector<Prop> rows;
  path->GetProps(rows);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[rows.size() - 3].id, Path::kInfoGroupRow) << "area and perimeter come last";
  EXPECT_EQ(rows.back().id, Path::kPerimeterRow);
}

TEST_F(PathTest, DirectionEditingRoutesThePointTools) {
  Path* path = Draw({{0, 0, 0}, {240, 0, 0}});
  EXPECT_EQ(path->GetShape(), &path->shape);
  path->editMode = Path::kEditDirection;
  EXPECT_EQ(path->GetShape(), &path->dirShape);
  const int32_t dirId = SubObjectId::Make(1, 0, Path::kDirShapeIndex);
  EXPECT_EQ(path->GetShapeOf(dirId), &path->dirShape);
  EXPECT_EQ(path->GetShapeOf(SubObjectId::Make(1, 0, 0)), &path->shape);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

class PathTakeShapeTest : public HardscapeTest {};

// An outline taken over with the creation defaults: the band is 36 wide and runs along x
// through the middle of the new outline.
TEST_F(PathTakeShapeTest, TakenOutlineGetsTheDefaultDirection) {
  Shape source(0);
  source.SetFromPoints(Matrix::Identity, {{10, 0, 20}, {210, 0, 20}, {210, 0, 80}, {10, 0, 80}},
                       {0, 0, 0, 0}, true);
  auto* path = dynamic_cast<Path*>(table.CreateObject(Path::TypeId));
  path->dirWidth = 90;
  path->TakeShape(source, kRegionTypeId, GetPropTemplate(Path::TypeId));
  EXPECT_FLOAT_EQ(path->dirWidth, 36.0f);
  ASSERT_EQ(path->dirShape.curves.size(), 1u);
  const auto& line = path->dirShape.curves[0]->points;
  ASSERT_EQ(line.size(), 2u);
  EXPECT_FLOAT_EQ(line[0].position.x, 10.0f);
  EXPECT_FLOAT_EQ(line[1].position.x, 210.0f);
  EXPECT_FLOAT_EQ(line[0].position.z, 50.0f);
}

TEST_F(PathTakeShapeTest, PagesAnswerTheirHelpTopics) {
  PathPropDlg defaults(&GetPropTemplate(Path::TypeId), Path::TypeId);
  EXPECT_EQ(defaults.GetHelpTopic(), PathPropDlg::kToolHelpTopic);
  Path* path = dynamic_cast<Path*>(table.CreateObject(Path::TypeId));
  PathPropDlg page(std::vector<Object*>{path});
  EXPECT_EQ(page.GetHelpTopic(), PathPropDlg::kObjectHelpTopic);
}

}  // namespace
}  // namespace caldrix::test
