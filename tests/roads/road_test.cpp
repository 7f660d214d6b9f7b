/*
 * Tests roads built from outlines in which each point carries a sidewalk flag for the edge that
 * leaves it. The usual path is to create a road through the object table, initialise it from an
 * outline, write flags into its first curve and call Update, which turns each run of flagged edges
 * into a Sidewalk the road holds. Flags can be read straight after initialisation, but sidewalks
 * exist only after Update. Further tests cover saved keys, property edits with undo, picking,
 * textures and the outline that ramps attach to. Two plain tests call the run finder and the
 * vertex merge with no road at all.
 */
#include "roads/road.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/polylines/wideoutline.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/pickrecord.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "render/textures/texture.h"
#include "roads/roadstest.h"

namespace caldrix::test {
namespace {

class RoadTest : public RoadsTest {
 protected:
  // The templates are reached through a free function, not through the fixture, so values left by
  // another test would carry over. Both are therefore emptied before the road's template is built
  // again.
  void SetUp() override {
    RoadsTest::SetUp();
    // The ground area's own template under the road's (the fixture's registry has only the
    // generic kind of areas).
    GetPropTemplate(Region::TypeId).clear();
    GetPropTemplate(Road::TypeId).clear();
    Road::BuildPropTemplate();
  }
  // Stops short of Update: the returned road has its points and starting flags but no sidewalks
  // yet, so a test can still change the flags or check the ones InitFromOutline chose.
  Road* NewRoad(const std::vector<Point3>& outline) {
    auto* road = dynamic_cast<Road*>(table.CreateObject(Road::TypeId));
    EXPECT_NE(road, nullptr);
    if (!road) return nullptr;
    Road::BuildPropTemplate();
    road->InitFromOutline(outline, std::vector<int32_t>(outline.size(), 0),
                          GetPropTemplate(Road::TypeId));
    return road;
  }
  // A 400 x 300 rectangle with the given sidewalk flags.
  Road* FlaggedRectangle(const std::vector<float>& flags) {
    Road* road = NewRoad({{0, 0, 0}, {400, 0, 0}, {400, 0, 300}, {0, 0, 300}});
    if (!road) return nullptr;
    auto& points = road->shape.curves[0]->points;
    // Must run between InitFromOutline, which sets its own flags, and Update, which reads them. A
    // list shorter than the outline leaves the remaining points with their initial flags.
    for (size_t i = 0; i < points.size() && i < flags.size(); ++i)
      points[i].data[Road::kSidewalkSlot] = flags[i];
    road->Update();
    return road;
  }
  static std::vector<float> Flags(const Road& road) {
    std::vector<float> out;
    for (const CurvePoint& p : road.shape.curves[0]->points) out.push_back(p.data[Road::kSidewalkSlot]);
    return out;
  }
};

// Flag i belongs to the edge from point i to the next, wrapping at the end, and a run lists the
// points its edges touch. With {1, 1, 0, 1} the gap is edge 2, so the walk starts at point 3 and
// passes edges 3, 0 and 1, giving points 3, 0, 1, 2. With no gap each point is listed once and the
// first is not repeated.
TEST(SidewalkRuns, WalkFromAfterTheFirstEdgeWithoutSidewalk) {
  struct Case {
    const char* name;
    std::vector<bool> flags;
    std::vector<SidewalkRunPoints> runs;
  };
  const std::vector<Case> cases = {
      {"one gap", {true, true, false, true}, {{3, 0, 1, 2}}},
      {"two gaps", {true, false, true, false}, {{2, 3}, {0, 1}}},
      {"all on", {true, true, true}, {{0, 1, 2}}},
      {"all off", {false, false, false}, {}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindSidewalkRuns(c.flags), c.runs) << c.name;
}

// The outline of a centre line goes out along one side and back along the other: the two end
// caps get no sidewalk.
TEST_F(RoadTest, TwoPointCentreLineGivesFourPointsWithTheEndCapsOff) {
  std::vector<Point3> outline;
  std::vector<int32_t> types;
  // Widths of 336 at both ends turn the two centre points into four outline points. Edges 0 and 2
  // run along the road and edges 1 and 3 are the caps, hence the flags 1, 0, 1, 0 and two separate
  // sidewalks.
  BuildEdgesFromCenterline({{0, 0, 0}, {1000, 0, 0}}, {0, 0}, outline, types, {336.0f, 336.0f});
  Road* road = NewRoad(outline);
  ASSERT_NE(road, nullptr);
  ASSERT_EQ(road->shape.curves[0]->points.size(), 4u);
  EXPECT_EQ(Flags(*road), (std::vector<float>{1, 0, 1, 0}));
  road->Update();
  EXPECT_EQ(road->Sidewalks().size(), 2u);
}

// Two points enclose no area and have no end caps to recognise, so both flags stay on.
TEST_F(RoadTest, FewerThanThreePointsKeepEveryFlag) {
  Road* road = NewRoad({{0, 0, 0}, {100, 0, 0}});
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(Flags(*road), (std::vector<float>{1, 1}));
}

// Three layouts: one gap gives a single open sidewalk, no gap gives a closed one, and two gaps
// give two. Expected corners are read back from the road's own points, so the checks hold whatever
// order InitFromOutline leaves them in.
TEST_F(RoadTest, SidewalksFollowTheFlaggedRuns) {
  Road* road = FlaggedRectangle({1, 1, 0, 1});
  ASSERT_NE(road, nullptr);
  ASSERT_EQ(road->Sidewalks().size(), 1u);
  Sidewalk& walk = *road->Sidewalks()[0];
  EXPECT_FALSE(walk.IsClosed());
  ASSERT_EQ(walk.shape.curves[0]->points.size(), 4u);
  // The run starts at point 3, after the edge without sidewalk.
  const Point3 start = road->shape.curves[0]->points[3].position;
  EXPECT_FLOAT_EQ(walk.shape.curves[0]->points[0].position.x, start.x);
  EXPECT_FLOAT_EQ(walk.shape.curves[0]->points[0].position.z, start.z);

  road = FlaggedRectangle({1, 1, 1, 1});
  ASSERT_EQ(road->Sidewalks().size(), 1u);
  EXPECT_TRUE(road->Sidewalks()[0]->IsClosed());

  road = FlaggedRectangle({1, 0, 1, 0});
  // The first gap is edge 1, so the walk starts at point 2. The run from point 2 is therefore the
  // first sidewalk, and the one from point 0 comes second.
  ASSERT_EQ(road->Sidewalks().size(), 2u);
  const Point3 second = road->shape.curves[0]->points[2].position;
  EXPECT_FLOAT_EQ(road->Sidewalks()[0]->shape.curves[0]->points[0].position.x, second.x);
  EXPECT_FLOAT_EQ(road->Sidewalks()[0]->shape.curves[0]->points[0].position.z, second.z);
}

// A run that begins on an arc point keeps the arc's bend; its first point becomes a corner.
TEST_F(RoadTest, RunStartingOnAnArcKeepsItsCurvature) {
  auto* road = dynamic_cast<Road*>(table.CreateObject(Road::TypeId));
  ASSERT_NE(road, nullptr);
  road->InitFromOutline({{0, 0, 0}, {200, 0, -60}, {400, 0, 0}, {400, 0, 300}, {0, 0, 300}},
                        {0, CurvePoint::kArc, 0, 0, 0}, GetPropTemplate(Road::TypeId));
  auto& points = road->shape.curves[0]->points;
  const size_t n = points.size();
  // Starts at n as a "not found" mark; the assertion below stops the test before that value could
  // be used as an index.
  size_t arc = n;
  for (size_t i = 0; i < n; ++i)
    if (points[i].type == CurvePoint::kArc) arc = i;
  ASSERT_LT(arc, n);
  // Switches off only the edge that arrives at the arc point, so the single run has to begin on
  // the arc itself. Adding n - 1 before the modulo steps back one point without going below zero.
  for (size_t i = 0; i < n; ++i) points[i].data[Road::kSidewalkSlot] = i == (arc + n - 1) % n ? 0.0f : 1.0f;
  const Point3 a = points[arc].position;
  const Point3 b = points[(arc + 1) % n].position;
  road->Update();
  ASSERT_EQ(road->Sidewalks().size(), 1u);
  Sidewalk& walk = *road->Sidewalks()[0];
  const auto& line = walk.shape.curves[0]->points;
  // The n - 1 flagged edges touch n points, so n + 1 means the sidewalk's line holds one point
  // more than the run.
  EXPECT_EQ(line.size(), n + 1);
  EXPECT_EQ(line.front().type, CurvePoint::kCorner);
  EXPECT_FLOAT_EQ(line.front().position.x, a.x);
  // The outline between the arc point and the next one bends away from their chord.
  float bend = 0.0f;
  const float cx = b.x - a.x;
  const float cz = b.z - a.z;
  const float chord = std::sqrt(cx * cx + cz * cz);
  for (const Point3& p : walk.shape.outline.points) {
    // Position along the chord as a fraction, 0 at the arc point and 1 at the next. Outline points
    // outside the middle of that span belong to other edges or lie near the chord's ends, and are
    // skipped.
    const float along = ((p.x - a.x) * cx + (p.z - a.z) * cz) / (chord * chord);
    if (along <= 0.05f || along >= 0.95f) continue;
    // The cross product divided by the chord length is the distance from the chord. For the chord
    // from (200, -60) to (400, 0), about 208.8 long, the point (300, -40) gives 2000 / 208.8,
    // about 9.6. A straight line would give 0.
    bend = std::max(bend, std::fabs((p.x - a.x) * cz - (p.z - a.z) * cx) / chord);
  }
  EXPECT_GT(bend, 5.0f);
}

// The box depends on addSidewalk and not on whether a sidewalk was built: both states have none,
// yet the box reaches 12 + 60 + 2 = 74 further while the option is on.
TEST_F(RoadTest, NoFlaggedEdgeStillGrowsTheBoxWhileSidewalksAreOn) {
  Road* road = FlaggedRectangle({0, 0, 0, 0});
  ASSERT_NE(road, nullptr);
  EXPECT_TRUE(road->Sidewalks().empty());
  const float grown = road->GetBox3().maxX;
  road->addSidewalk = false;
  // The field was assigned directly rather than through SetProp, so the road is marked by hand to
  // make the next Update work the box out again.
  road->MarkDirty(Object::kDirtyFull);
  road->Update();
  EXPECT_TRUE(road->Sidewalks().empty());
  EXPECT_FLOAT_EQ(grown - road->GetBox3().maxX, 12.0f + 60.0f + 2.0f);
}

// Between BeginChange and EndChange an Update has to leave the existing Sidewalk object in place;
// the new width of 90 reaches a sidewalk at the first Update after EndChange. The old pointer is
// only compared, never followed.
TEST_F(RoadTest, NoRebuildDuringALiveChange) {
  Road* road = FlaggedRectangle({1, 1, 1, 1});
  ASSERT_NE(road, nullptr);
  const Sidewalk* before = road->Sidewalks()[0];
  road->BeginChange();
  road->SetProp(Road::kWidthRow, "90", nullptr);
  road->Update();
  EXPECT_EQ(road->Sidewalks()[0], before);
  road->EndChange();
  road->Update();
  EXPECT_FLOAT_EQ(road->Sidewalks()[0]->width, 90.0f);
}

TEST_F(RoadTest, KeysSaveLoadAndSaveAgainByteForByte) {
  Road* road = FlaggedRectangle({1, 0, 1, 1});
  ASSERT_NE(road, nullptr);
  road->SetProp(Road::kWidthRow, "72", nullptr);
  road->SetProp(Road::kJointTypeRow, "1", nullptr);
  const std::string first = SavedKeys(*road);
  EXPECT_TRUE(HasKey(first, "AddSidewalk=1"));
  EXPECT_TRUE(HasKey(first, "JointLineStyle=1,0.1000,1,C4278190080,0"));
  EXPECT_TRUE(HasKey(first, "SidewalkWidth=72"));
  // The road's keys come before the region's.
  EXPECT_LT(first.find(std::string("S\0i\0d\0e\0w\0a\0l\0k\0W", 17)),
            first.find(std::string("T\0o\0p\0o\0l\0o\0g\0y\0", 16)));
  auto* again = dynamic_cast<Road*>(table.CreateObject(Road::TypeId));
  ASSERT_NE(again, nullptr);
  LoadKeys(*again, first);
  EXPECT_EQ(Flags(*again), (std::vector<float>{1, 0, 1, 1}));
  EXPECT_EQ(SavedKeys(*again), first);
}

// An absent key does not keep the object's current value: sidewalks go off and the curb type
// becomes 0. Each load drops one key, and the second, into the same road, brings addSidewalk back
// from the data.
TEST_F(RoadTest, MissingKeysTurnSidewalksAndCurbsOff) {
  Road* road = FlaggedRectangle({1, 1, 1, 1});
  ASSERT_NE(road, nullptr);
  const std::string keys = SavedKeys(*road);
  auto* loaded = dynamic_cast<Road*>(table.CreateObject(Road::TypeId));
  ASSERT_NE(loaded, nullptr);
  LoadWithoutKey(*loaded, keys, "AddSidewalk");
  EXPECT_FALSE(loaded->addSidewalk);
  EXPECT_EQ(loaded->curbType, 3);
  LoadWithoutKey(*loaded, keys, "CurbType");
  EXPECT_EQ(loaded->curbType, 0);
  EXPECT_TRUE(loaded->addSidewalk);
}

// Choosing a type with no PropExtra takes that type's default width from the piece table. GetProp,
// called before the change, stores the old width of 20 in the PropExtra, and passing it back
// restores that width instead of the default for type 3.
TEST_F(RoadTest, CurbTypeTakesItsWidthAndUndoBringsTheOldOneBack) {
  Road* road = FlaggedRectangle({1, 1, 1, 1});
  ASSERT_NE(road, nullptr);
  road->curbWidth = 20.0f;
  std::string before;
  PropExtra undo;
  road->GetProp(Road::kCurbTypeRow, before, &undo);
  road->SetProp(Road::kCurbTypeRow, "2", nullptr);
  EXPECT_EQ(road->curbType, 2);
  EXPECT_FLOAT_EQ(road->curbWidth, GetSidewalkPieceTable().DefaultCurbWidth(2));
  road->SetProp(Road::kCurbTypeRow, before, &undo);
  EXPECT_EQ(road->curbType, 3);
  EXPECT_FLOAT_EQ(road->curbWidth, 20.0f);
}

// The second argument tells which kind of object the shape came from. Flags survive only when that
// is a road; from a Region the same points end up with every flag on.
TEST_F(RoadTest, TakenOutlineKeepsAnotherRoadsFlagsOnly) {
  Road* source = FlaggedRectangle({1, 0, 0, 1});
  ASSERT_NE(source, nullptr);
  auto* road = dynamic_cast<Road*>(table.CreateObject(Road::TypeId));
  ASSERT_NE(road, nullptr);
  road->TakeShape(source->shape, Road::TypeId, {});
  EXPECT_EQ(Flags(*road), (std::vector<float>{1, 0, 0, 1}));
  road->TakeShape(source->shape, Region::TypeId, {});
  EXPECT_EQ(Flags(*road), (std::vector<float>{1, 1, 1, 1}));
}

TEST_F(RoadTest, PropertiesEndWithTheInformationGroup) {
  Road* road = FlaggedRectangle({1, 1, 1, 1});
  ASSERT_NE(road, nullptr);
  std::vector<Prop> props;
  road->GetProps(props);
  // Guards the index arithmetic below, since size() - 3 is unsigned and would wrap to a huge value
  // on a shorter list.
  ASSERT_GE(props.size(), 3u);
  EXPECT_EQ(props[props.size() - 3].id, Road::kInfoGroupRow);
  EXPECT_EQ(props[props.size() - 2].id, Road::kAreaRow);
  EXPECT_EQ(props[props.size() - 1].id, Road::kPerimeterRow);
  EXPECT_GE(FindPropIndex(props, Road::kEditSidewalkRow), 0);
  EXPECT_LT(FindPropIndex(props, Region::kAddBorderProp), 0);
  EXPECT_LT(FindPropIndex(props, Region::kTopologyHeightProp), 0);
  const std::vector<Prop>& defaults = GetPropTemplate(Road::TypeId);
  EXPECT_FLOAT_EQ(GetPropValueFloat(defaults, Road::kNewWidthRow, 0.0f), 336.0f);
  EXPECT_EQ(GetPropValueText(defaults, Road::kEdgeStyleProp), "2");
}

TEST_F(RoadTest, AClickOnASidewalkSelectsTheRoad) {
  Road* road = FlaggedRectangle({1, 1, 1, 1});
  ASSERT_NE(road, nullptr);
  ASSERT_EQ(road->Sidewalks().size(), 1u);
  // The band lies outside the paved area: just outside the first edge, not just inside it.
  const Box3 band = road->Sidewalks()[0]->GetBox3();
  EXPECT_LT(band.minZ, -50.0f);
  EXPECT_LT(band.maxZ, 400.0f);
  // Both rays run straight down from y 500 to -500. At z -30 the ray passes outside the rectangle,
  // through the sidewalk band, and the hit names the road rather than the Sidewalk. At z 150 it
  // passes through the middle of the pavement and this pick reports nothing.
  PickRecord outside({200, 500, -30}, {200, -500, -30}, 0);
  road->Pick(outside);
  EXPECT_EQ(outside.hitObject, road);
  PickRecord inside({200, 500, 150}, {200, -500, 150}, 0);
  road->Pick(inside);
  EXPECT_EQ(inside.hitObject, nullptr);
}

TEST(RoadEdgeVertices, CloseVerticesMergeUnlessBothAreControlPoints) {
  struct Case {
    const char* name;
    std::vector<float> xs;      // vertices along x
    std::vector<float> params;  // 0: on a control point
    std::vector<float> kept;
  };
  // Vertices half a unit apart merge, and a control point wins over its neighbour: 9.5 gives way
  // to 10 in the second case. The check also wraps, so a last vertex at 0.5 is dropped beside the
  // first at 0, but a line of two vertices is left alone.
  const std::vector<Case> cases = {
      {"between control points", {0, 10, 10.5f, 20}, {0, 0.5f, 0.6f, 0}, {0, 10, 20}},
      {"before a control point", {0, 9.5f, 10, 20}, {0, 0.4f, 0, 0}, {0, 10, 20}},
      {"two control points", {0, 10, 10.5f, 20}, {0, 0, 0, 0}, {0, 10, 10.5f, 20}},
      {"last beside the first", {0, 10, 20, 0.5f}, {0, 0, 0, 0.9f}, {0, 10, 20}},
      {"two vertices stay", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
  };
  for (const Case& c : cases) {
    std::vector<Point3> points;
    std::vector<PolylineVertexInfo> sources;
    for (size_t i = 0; i < c.xs.size(); ++i) {
      points.push_back({c.xs[i], 0, 0});
      sources.push_back({static_cast<int32_t>(i), c.params[i], 0});
    }
    MergeCloseVertices(points, sources);
    std::vector<float> kept;
    for (const Point3& p : points) kept.push_back(p.x);
    EXPECT_EQ(kept, c.kept) << c.name;
    // Points and sources are parallel arrays, so a merge has to remove the same entry from both.
    EXPECT_EQ(sources.size(), points.size()) << c.name;
  }
}

TEST_F(RoadTest, RampsAnchorToTheEdgeOutlineOfTheFirstCurve) {
  // Two corners half an inch apart both stay: they are control points.
  Road* road = NewRoad({{0, 0, 0}, {400, 0, 0}, {400.5f, 0, 0}, {400, 0, 300}, {0, 0, 300}});
  ASSERT_NE(road, nullptr);
  road->Update();
  EXPECT_TRUE(road->EdgePolyline().points.empty()) << "built on the ramps' first request";
  Shape* shape = nullptr;
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> sources;
  ASSERT_TRUE(road->rampMgr.GetOutline(shape, points, sources));
  EXPECT_EQ(shape, &road->shape);
  ASSERT_EQ(points.size(), 5u);
  for (size_t i = 0; i < sources.size(); ++i) {
    // A source id packs a curve index and a point index. With straight edges and nothing merged,
    // vertex i comes from point i of curve 0.
    EXPECT_EQ(SubObjectId::PointIndex(sources[i].sourceId), static_cast<int>(i));
    EXPECT_EQ(SubObjectId::CurveIndex(sources[i].sourceId), 0);
  }
  EXPECT_TRUE(road->EdgePolyline().closed);
}

TEST_F(RoadTest, AReloadedTextureRebuildsTheRoadThatShowsIt) {
  Road* road = FlaggedRectangle({1, 1, 1, 1});
  ASSERT_NE(road, nullptr);
  // Pictures known by name only (no library to read them from here).
  Texture surface{Road::kSurfaceTexture, 0};
  Texture slab{Sidewalk::kSlabTexture, 0};
  Texture curb{Sidewalk::kCurbTexture, 0};
  road->areaMaterial.perspective.SetTexture(&surface, true);
  road->slabMaterial.perspective.SetTexture(&slab, true);
  road->curbMaterial.perspective.SetTexture(&curb, true);
  for (const char* name : {Road::kSurfaceTexture, Sidewalk::kCurbTexture, Sidewalk::kSlabTexture}) {
    // Clears every flag on each pass, so the bits checked afterwards can only come from
    // RefreshTexture.
    road->ClearDirtyBits(~0u);
    EXPECT_TRUE(road->RefreshTexture(name)) << name;
    EXPECT_NE(road->GetDirtyBits(), 0u) << name;
  }
  road->ClearDirtyBits(~0u);
  EXPECT_FALSE(road->RefreshTexture("data\\road\\surface\\Other.jpg"));
  EXPECT_EQ(road->GetDirtyBits(), 0u);
  // The road goes before the pictures it holds.
  table.QueueDelete(road);
  // QueueDelete only queues the road. Flushing here destroys it while the local textures its
  // materials point to still exist.
  table.FlushDeletes();
}

// Two separate flagged edges make two sidewalks with one model each; the paved surface adds none
// to this list.
TEST_F(RoadTest, PicturesShowTheSidewalksModels) {
  Road* road = FlaggedRectangle({1, 0, 1, 0});
  ASSERT_NE(road, nullptr);
  std::vector<Model*> models;
  road->CollectModels(models);
  EXPECT_EQ(models.size(), 2u);
}

}  // namespace
}  // namespace caldrix::test
