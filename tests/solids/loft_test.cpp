#include "solids/loft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "objects/geometryservices.h"
#include "outline/outlinegeometryservices.h"
#include "outline/shapesubobjectinfo.h"
#include "solids/loftpage.h"
#include "solids/solidsfixture.h"

namespace caldrix::test {
namespace {

// A 10 x 10 square section drawn in plan about the origin.
const std::vector<Point3> kLoftSquare = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
// A 20 x 20 square with the 10 x 10 square as its hole.
const std::vector<Point3> kLoftFrame = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};

class LoftTest : public SolidsTest {
 protected:
  // A loft of section `section` (closed or not) along the corner points `rail`, each point's
  // scale in percent from `scales` (100 without).
  Loft* MakeLoft(const std::vector<Point3>& section, bool closed, const std::vector<Point3>& rail,
                 bool railClosed, const std::vector<float>& scales = {}) {
    Loft* loft = SolidsTest::Make<Loft>();
    loft->outline.SetFromPoints(Matrix::Identity, section, std::vector<int32_t>(section.size(), 0),
                                closed);
    loft->path.SetFromPoints(Matrix::Identity, rail, std::vector<int32_t>(rail.size(), 0),
                             railClosed);
    for (size_t i = 0; i < rail.size(); ++i)
      loft->path.curves[0]->points[i].data[Loft::kScaleSlot] = i < scales.size() ? scales[i] : 100;
    return loft;
  }
};

TEST_F(LoftTest, SweepsTheSectionAlongThePath) {
  const std::vector<Point3> straight = {{0, 0, 0}, {0, 0, 30}};
  const std::vector<Point3> ring = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
  // A third point 0.05 from the second merges with it: one ring at the far end.
  const std::vector<Point3> nearPair = {{0, 0, 0}, {0, 0, 30}, {0, 0, 30.05f}};
  struct Case {
    const char* name;
    const std::vector<Point3>* section;
    bool withHole, closed;
    const std::vector<Point3>* rail;
    bool railClosed, caps;
    std::vector<float> scales;
    bool solid;
    double volume;
  } cases[] = {
      {"capped prism", &kLoftSquare, false, true, &straight, false, true, {}, true, 3000},
      {"merged close points", &kLoftSquare, false, true, &nearPair, false, true, {}, true, 3005},
      // Scales grow the square from 5 to 20 wide: a frustum of areas 25 and 400.
      {"swelling",
       &kLoftSquare,
       false,
       true,
       &straight,
       false,
       true,
       {50, 200},
       true,
       30.0 / 3 * (25 + 400 + 100)},
      // A scale of 0 counts as 100.
      {"zero scale", &kLoftSquare, false, true, &straight, false, true, {0, 0}, true, 3000},
      // Mitred at the corners: the section's area times the centre line's length.
      {"closed path ignores caps",
       &kLoftSquare,
       false,
       true,
       &ring,
       true,
       true,
       {},
       true,
       100.0 * 400},
      {"open tube", &kLoftSquare, false, true, &straight, false, false, {}, false, 0},
      {"open section", &kLoftSquare, false, false, &straight, false, true, {}, false, 0},
      // The outline and its hole are swept apart: walls of both, seen from both sides.
      {"section with a hole", &kLoftFrame, true, true, &straight, false, false, {}, false, 0},
      // Capped, the ends are rings: the frame's area less the hole's, times the length.
      {"capped section with a hole",
       &kLoftFrame,
       true,
       true,
       &straight,
       false,
       true,
       {},
       true,
       (400.0 - 100.0) * 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loft* loft = MakeLoft(*c.section, c.closed, *c.rail, c.railClosed, c.scales);
    if (c.withHole) {
      Shape hole{0};
      // A hole runs against its outline.
      const std::vector<Point3> reversed(kLoftSquare.rbegin(), kLoftSquare.rend());
      hole.SetFromPoints(Matrix::Identity, reversed, std::vector<int32_t>(4, 0), true);
      loft->outline.curves.curves.push_back(new Curve(*hole.curves[0]));
    }
    loft->AddCaps = c.caps;
    loft->Update();
    const SolidMeshStats stats = MeasureSolid(loft->model());
    if (c.withHole && !c.caps) {
      EXPECT_EQ(stats.triangles, 32);
    }
    EXPECT_GT(stats.triangles, 0);
    EXPECT_EQ(stats.openEdges == 0, c.solid);
    EXPECT_EQ(loft->IsClosedSolid(0, false), c.closed && (c.railClosed || c.caps));
    EXPECT_EQ(LoftCapsAllowed({loft}), c.closed && !c.railClosed);
    if (c.solid) {
      EXPECT_NEAR(stats.volume, c.volume, 1e-4 * c.volume);
    }
  }
}

TEST_F(LoftTest, AnOpenTubeIsSeenFromBothSides) {
  const std::vector<Point3> straight = {{0, 0, 0}, {0, 0, 30}};
  Loft* loft = MakeLoft(kLoftSquare, true, straight, false);
  loft->AddCaps = true;
  loft->Update();
  const int capped = MeasureSolid(loft->model()).triangles;
  loft->AddCaps = false;
  loft->Update();
  // Four sides of two triangles each, twice, against the same sides and two capping squares.
  EXPECT_EQ(MeasureSolid(loft->model()).triangles, 16);
  EXPECT_EQ(capped, 12);
}

TEST_F(LoftTest, StandsTheSectionUpAndRestsOnTheGround) {
  const std::vector<Point3> straight = {{0, 0, 0}, {0, 0, 30}};
  Loft* loft = MakeLoft(kLoftSquare, true, straight, false);
  loft->Elevation = 2;
  loft->Update();
  // The section's plan depth becomes its height about the path.
  const Box3 box = loft->model().GetBounds();
  EXPECT_NEAR(box.minY, -3.0f, 1e-4f);
  EXPECT_NEAR(box.maxY, 7.0f, 1e-4f);
  EXPECT_NEAR(box.maxZ - box.minZ, 30.0f, 1e-4f);
  EXPECT_NEAR(loft->restElevation, 5.0f, 1e-4f);
  // Path heights lift the rail above the loft's base.
  loft->SetProp(Loft::kPathHeightRow, "10", nullptr);
  loft->Update();
  EXPECT_NEAR(loft->model().GetBounds().minY, 7.0f, 1e-4f);
}

TEST_F(LoftTest, BadInputBuildsNothing) {
  const std::vector<Point3> straight = {{0, 0, 0}, {0, 0, 30}};
  const std::vector<Point3> single = {{0, 0, 0}};
  const std::vector<Point3> tiny = {{0, 0, 0}, {0, 0, 0.001f}};
  struct Case {
    const char* name;
    const std::vector<Point3>* section;
    const std::vector<Point3>* rail;
  } cases[] = {
      {"one-point section", &single, &straight},
      {"one-point path", &kLoftSquare, &single},
      {"zero-length path", &kLoftSquare, &tiny},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loft* loft = MakeLoft(*c.section, false, *c.rail, false);
    loft->Update();
    EXPECT_EQ(MeasureSolid(loft->model()).triangles, 0);
  }
  Loft* empty = SolidsTest::Make<Loft>();
  empty->Update();
  EXPECT_EQ(MeasureSolid(empty->model()).triangles, 0);
}

TEST_F(LoftTest, ANewLoftLaysItsPathInFrontOfTheSection) {
  Loft* loft = SolidsTest::Make<Loft>();
  loft->InitFromPoints(kLoftSquare, {0, 0, 0, 0}, true);
  EXPECT_TRUE(loft->AddCaps);
  ASSERT_EQ(loft->path.curves.size(), 1u);
  const Curve& path = *loft->path.curves[0];
  ASSERT_EQ(path.points.size(), 2u);
  EXPECT_FALSE(path.closed);
  EXPECT_NEAR(path.points[1].position.z - path.points[0].position.z, 30.0f, 1e-4f);
  EXPECT_FLOAT_EQ(path.points[0].data[Loft::kScaleSlot], 100.0f);
  loft->Update();
  EXPECT_EQ(MeasureSolid(loft->model()).openEdges, 0);

  // Another object's outline replaces the section in its place; the path stays.
  Shape other{0};
  std::vector<Point3> far = kLoftSquare;
  for (Point3& p : far) p.x += 500;
  other.SetFromPoints(Matrix::Identity, far, std::vector<int32_t>(4, 0), true);
  loft->TakeShape(other, 0, {});
  loft->outline.UpdatePolyline(0, 0.0f);
  const Box3& placed = loft->outline.outline.GetBounds();
  EXPECT_NEAR((placed.minX + placed.maxX) / 2, 0.0f, 1e-3f);
  EXPECT_EQ(loft->path.curves[0]->points.size(), 2u);
}

TEST_F(LoftTest, RowsAndKeys) {
  const std::vector<Point3> straight = {{0, 0, 0}, {0, 0, 30}};
  Loft* loft = MakeLoft(kLoftSquare, true, straight, false);
  loft->SetProp(Loft::kPathScaleRow, "50", nullptr);
  loft->SetProp(Loft::kPathClosedRow, "1", nullptr);
  loft->SetProp(Loft::kCapsRow, "0", nullptr);
  EXPECT_TRUE(loft->IsPathClosed());
  EXPECT_FALSE(loft->AddCaps);
  std::string value;
  loft->GetProp(Loft::kPathScaleRow, value, nullptr);
  EXPECT_FLOAT_EQ(std::stof(value), 50.0f);
  loft->Update();
  std::vector<Prop> props;
  loft->GetProps(props);
  for (int32_t id : {28, 29, 30, 42, 43, 44, 45, 46, 47, 48, 50, 51, 52, 53, 54})
    EXPECT_GE(FindPropIndex(props, id), 0) << id;
  // The loft's material rows start at 30, in its own list and in the creation template.
  EXPECT_EQ(props[static_cast<size_t>(FindPropIndex(props, Loft::kMaterialRow))].type,
            Prop::kTexture);
  EXPECT_LT(FindPropIndex(props, GeomObj::kMaterialRow), 0);
  EXPECT_LT(FindPropIndex(props, GeomObj::kMaterialGroupRow), 0);
  GetCreatorLoft().BuildPropTemplate();
  const std::vector<Prop>& creation = GetPropTemplate(Loft::TypeId);
  ASSERT_GE(FindPropIndex(creation, Loft::kMaterialRow), 0);
  EXPECT_GE(FindPropIndex(creation, Loft::kMaterialGroupRow), 0);
  EXPECT_LT(FindPropIndex(creation, GeomObj::kMaterialRow), 0);
  const int32_t sizeRow = Loft::kMaterialRow + ObjectMaterial::kSizeRow;
  loft->SetProp(sizeRow, "48", nullptr);
  loft->GetProp(sizeRow, value, nullptr);
  EXPECT_FLOAT_EQ(std::stof(value), 48.0f);
  value.clear();
  loft->GetProp(GeomObj::kMaterialRow + ObjectMaterial::kSizeRow, value, nullptr);
  EXPECT_EQ(value, "");
  EXPECT_LT(FindPropIndex(props, GeomObj::kRotateYRow), 0);
  EXPECT_LT(FindPropIndex(props, Loft::kPathGroupRow), FindPropIndex(props, Loft::kInfoGroupRow));

  loft->SetProp(Loft::kPathClosedRow, "0", nullptr);
  loft->Elevation = 4;
  const std::string first = Saved(*loft);
  Loft* copy = SolidsTest::Make<Loft>();
  LoadFrom(*copy, first);
  EXPECT_FALSE(copy->AddCaps);
  EXPECT_FLOAT_EQ(copy->Elevation, 4.0f);
  ASSERT_EQ(copy->outline.curves.size(), 1u);
  ASSERT_EQ(copy->path.curves.size(), 1u);
  EXPECT_FLOAT_EQ(copy->path.curves[0]->points[1].data[Loft::kScaleSlot], 50.0f);
  EXPECT_EQ(Saved(*copy), first);
  copy->Update();
  EXPECT_GT(MeasureSolid(copy->model()).triangles, 0);
}

// Points of the path are edited through the object while the path is the edit target, and
// their undo reaches the path even after the page has let go of it.
TEST_F(LoftTest, PathPointEditsAndTheirUndoStayOnThePath) {
  OutlineGeometryServices geometry;
  SetGeometryServices(&geometry);
  const std::vector<Point3> straight = {{0, 0, 0}, {0, 0, 30}};
  Loft* loft = MakeLoft(kLoftSquare, true, straight, false);
  loft->AddCaps = true;
  auto sectionPoints = [loft] {
    std::vector<Point3> points;
    for (const CurvePoint& p : loft->outline.curves[0]->points) points.push_back(p.position);
    return points;
  };
  const std::vector<Point3> section = sectionPoints();
  EXPECT_EQ(loft->GetShape(), &loft->outline);
  loft->editTarget = Loft::kEditPath;
  // The path is the editable outline only while the design edits points.
  EXPECT_EQ(loft->GetShape(), &loft->outline);
  services.subObjectMode = true;
  ASSERT_EQ(loft->GetShape(), &loft->path);

  const int32_t end = SubObjectId::Make(1, 0, loft->path.shapeIndex);
  std::unique_ptr<ShapeSubObjectInfo> start(loft->NewSubObjectInfo(end));
  ASSERT_TRUE(start);
  Matrix move;
  move.TranslateXYZ(0.0f, 0.0f, 20.0f);
  ShapeSubObjectInfo moved;
  loft->ApplyShapeEdit(move, *start, moved, false);
  loft->Update();
  EXPECT_NEAR(MeasureSolid(loft->model()).volume, 100.0 * 50, 0.1);

  // The page closed: nothing is edited, yet the drag's undo goes back to the path.
  loft->editTarget = Loft::kEditNone;
  services.subObjectMode = false;
  EXPECT_TRUE(loft->RestoreSubObject(*start));
  loft->Update();
  EXPECT_NEAR(MeasureSolid(loft->model()).volume, 100.0 * 30, 0.1);

  loft->editTarget = Loft::kEditPath;
  services.subObjectMode = true;
  PropExtra inserted;
  loft->InsertShapePoint({0, 0, 15}, SubObjectId::Make(0, 0, loft->path.shapeIndex), inserted);
  EXPECT_EQ(loft->path.curves[0]->points.size(), 3u);
  loft->editTarget = Loft::kEditProfile;
  loft->UndoInsertShapePoint(inserted);
  EXPECT_EQ(loft->path.curves[0]->points.size(), 2u);
  EXPECT_EQ(loft->outline.curves[0]->points.size(), 4u);
  EXPECT_EQ(sectionPoints(), section);
  SetGeometryServices(nullptr);
}

}  // namespace
}  // namespace caldrix::test
