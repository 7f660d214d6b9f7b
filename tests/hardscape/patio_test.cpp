#include "hardscape/patio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/curves/curve.h"
#include "hardscape/hardscapefixture.h"
#include "hardscape/patiotool.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/meshdraw.h"
#include "scene/planshadows.h"
#include "terrain/grassmap.h"

namespace caldrix::test {
namespace {

std::vector<Point3> Box(float width, float depth) {
  return {{0, 0, 0}, {0, 0, depth}, {width, 0, depth}, {width, 0, 0}};
}

class DrawnPatioTool : public AddPatioTool {
 public:
  void Click(const std::vector<Point3>& points) {
    points_ = points;
    pointTypes_.assign(points.size(), 0);
  }
};

class PatioTest : public HardscapeTest {
 protected:
  Patio* MakePatio(const std::vector<Point3>& points, int32_t copingType) {
    auto* patio = dynamic_cast<Patio*>(table.CreateObject(Patio::TypeId));
    patio->InitFromOutline(points, std::vector<int32_t>(points.size(), 0),
                           GetPropTemplate(Patio::TypeId));
    patio->copingType = copingType;
    return patio;
  }
  static MeshTally Build(Patio& patio, int32_t kind = -1) {
    patio.Update();
    return TallyModel(patio.model(), kind);
  }
};

// Adds `points` as a hole with a border on every edge.
void AddHole(Patio& patio, const std::vector<Point3>& points) {
  auto* hole = new Curve();
  const std::vector<int32_t> corners(points.size(), 0);
  ASSERT_TRUE(hole->SetPoints(points, &corners, true));
  for (CurvePoint& p : hole->points) {
    p.data[Patio::kBorderSlot] = 1.0f;
    p.data[Patio::kCornerSlot] = 1.0f;
  }
  patio.outline.curves.curves.push_back(hole);
}

const std::vector<Point3> kEll = {{0, 0, 0},     {0, 0, 240},   {120, 0, 240},
                                  {120, 0, 120}, {240, 0, 120}, {240, 0, 0}};
const std::vector<Point3> kHole = {{80, 0, 80}, {160, 0, 80}, {160, 0, 160}, {80, 0, 160}};

// Golden counts and areas of three fixture patios: a brick-bordered rectangle, an L without
// a border, and a frame (an outline with a hole) with a seamless border.
TEST_F(PatioTest, GoldenSlabsOfThreePatios) {
  struct Case {
    const char* name;
    size_t triangles;
    double top;     // faces of the top material turned up
    double border;  // faces of the border material turned up
  };
  Patio* rectangle = MakePatio(Box(120, 96), 1);
  Patio* ell = MakePatio(kEll, 0);
  Patio* frame = MakePatio(Box(240, 240), 3);
  AddHole(*frame, kHole);
  const std::vector<std::pair<Patio*, Case>> cases = {
      {rectangle, {"rectangle", 82, 96.0 * 72, 4694.239}},
      {ell, {"ell", 15, 43200.0, 0.0}},
      // The seamless strips wear the top material; their rounded profile adds to its area.
      {frame, {"frame", 248, 52466.972, 0.0}},
  };
  for (const auto& [patio, c] : cases) {
    const MeshTally all = Build(*patio);
    EXPECT_EQ(all.triangles, c.triangles) << c.name;
    EXPECT_NEAR(TallyModel(patio->model(), Patio::kTopKind).upArea, c.top, 0.01) << c.name;
    EXPECT_NEAR(TallyModel(patio->model(), Patio::kBorderKind).upArea, c.border, 0.01) << c.name;
    EXPECT_FLOAT_EQ(patio->GetTopHeight(), 2.0f) << c.name;
  }
}

// With None the slab has no strip and its sides run from the top down by the height; with
// Seamless the strip is 2 wide whatever the length says and wears the top material.
TEST_F(PatioTest, BorderTypesShapeTheSlab) {
  Patio* none = MakePatio(Box(120, 96), Patio::kCopingNone);
  Build(*none);
  const Box3 box = none->model().GetBounds();
  EXPECT_FLOAT_EQ(box.maxY, 2.0f);
  EXPECT_FLOAT_EQ(box.minY, 0.0f);
  EXPECT_EQ(TallyModel(none->model(), Patio::kBorderKind).triangles, 0u);
  EXPECT_NEAR(TallyModel(none->model(), Patio::kTopKind).upArea, 120.0 * 96, 0.01);

  Patio* seamless = MakePatio(Box(120, 96), Patio::kCopingSeamless);
  seamless->copingLength = 20;
  Build(*seamless);
  EXPECT_EQ(TallyModel(seamless->model(), Patio::kBorderKind).triangles, 0u);
  ASSERT_EQ(seamless->surfaceOutlines.size(), 1u);
  Box3 inner;
  for (const Point3& p : seamless->surfaceOutlines[0]) inner.AddPoint(p);
  EXPECT_NEAR(inner.maxX - inner.minX, 120.0f - 4.0f, 0.01f) << "a 2-wide strip each side";
}

// Clockwise or not, the same patio; each border flag stays with its edge.
TEST_F(PatioTest, WindingDoesNotChangeThePatio) {
  std::vector<Point3> points = Box(120, 96);
  Patio* forward = MakePatio(points, 1);
  forward->outline.curves[0]->points[0].data[Patio::kBorderSlot] = 0.0f;
  const MeshTally a = Build(*forward);
  std::vector<Point3> reversed(points.rbegin(), points.rend());
  Patio* backward = MakePatio(reversed, 1);
  // The edge from point 0 to 1 forward is the edge from reversed point 2 to 3.
  backward->outline.curves[0]->points[2].data[Patio::kBorderSlot] = 0.0f;
  const MeshTally b = Build(*backward);
  EXPECT_EQ(a.triangles, b.triangles);
  EXPECT_NEAR(a.upArea, b.upArea, 0.01);
  EXPECT_NEAR(TallyModel(forward->model(), Patio::kTopKind).upArea,
              TallyModel(backward->model(), Patio::kTopKind).upArea, 0.01);
}

TEST_F(PatioTest, AHoleDrawnTheWrongWayStillCutsTheTop) {
  Patio* patio = MakePatio(Box(240, 240), Patio::kCopingNone);
  std::vector<Point3> hole(kHole.rbegin(), kHole.rend());
  AddHole(*patio, hole);
  Build(*patio);
  EXPECT_NEAR(TallyModel(patio->model(), Patio::kTopKind).upArea, 240.0 * 240 - 80 * 80, 0.01);
}

TEST_F(PatioTest, DegenerateOutlineGetsAPlaceholderBox) {
  Patio* patio = MakePatio({{50, 0, 50}, {50, 0, 50}, {50, 0, 50}}, 1);
  Build(*patio);
  const Box3 box = patio->model().GetBounds();
  ASSERT_FALSE(box.IsEmpty());
  EXPECT_NEAR(box.maxX - box.minX, 12.0f, 1e-3f);
  EXPECT_NEAR(box.maxY - box.minY, 12.0f, 1e-3f);
}

// A self-crossing outline (a bow tie) builds without hanging or crashing and stays pickable.
TEST_F(PatioTest, SelfCrossingOutlineBuilds) {
  Patio* patio = MakePatio({{0, 0, 0}, {120, 0, 120}, {120, 0, 0}, {0, 0, 120}}, 1);
  Build(*patio);
  EXPECT_FALSE(patio->model().GetBounds().IsEmpty());
}

TEST_F(PatioTest, OnlyAnElevatedSlabGetsABottom) {
  Patio* ground = MakePatio(Box(120, 96), Patio::kCopingNone);
  EXPECT_EQ(Build(*ground).downArea, 0.0);
  Patio* raised = MakePatio(Box(120, 96), Patio::kCopingNone);
  raised->elevation = 24;
  const MeshTally tally = Build(*raised);
  EXPECT_NEAR(tally.downArea, 120.0 * 96, 0.01);
  EXPECT_FLOAT_EQ(raised->GetTopHeight(), 26.0f);
}

TEST_F(PatioTest, ZeroAndNegativeSizesAreClamped) {
  Patio* patio = MakePatio(Box(120, 96), 1);
  patio->height = 0;
  patio->copingLength = 0;
  patio->copingHeight = -3;
  const MeshTally tally = Build(*patio);
  EXPECT_GT(tally.triangles, 0u);
  EXPECT_FALSE(patio->model().GetBounds().IsEmpty());
}

TEST_F(PatioTest, KeysRoundTripByteForByte) {
  Patio* source = MakePatio(kEll, 2);
  source->elevation = 12.5f;
  source->height = 6;
  source->copingLength = 10;
  source->copingHeight = 3;
  source->copingOverhang = 1.5f;
  source->conformToTerrain = true;
  source->defaultBase = false;
  const std::string saved = Written([source](PersistStream& s) { source->Save(s); });
  auto* copy = dynamic_cast<Patio*>(table.CreateObject(Patio::TypeId));
  ReadFrom(saved, [copy](PersistStream& s) { copy->Load(s); });
  EXPECT_EQ(Written([copy](PersistStream& s) { copy->Save(s); }), saved);
  EXPECT_EQ(copy->copingType, 2);
  EXPECT_FLOAT_EQ(copy->copingOverhang, 1.5f);
  EXPECT_TRUE(copy->conformToTerrain);
  EXPECT_FALSE(copy->defaultBase);
  EXPECT_EQ(copy->outline.curves[0]->points.size(), kEll.size());
}

// Missing keys take the values older designs were written with; before version 303 the body
// wore the top material.
TEST_F(PatioTest, OldDesignsLoadTheirDefaults) {
  auto* patio = dynamic_cast<Patio*>(table.CreateObject(Patio::TypeId));
  ReadLines({"Version=302"}, [patio](PersistStream& s) { patio->Load(s); });
  EXPECT_FLOAT_EQ(patio->copingLength, 9.0f);
  EXPECT_FLOAT_EQ(patio->height, 0.0f);
  EXPECT_EQ(patio->copingType, 0);
  EXPECT_FALSE(patio->defaultBase);
  EXPECT_EQ(patio->baseMaterial.TextureName(), patio->surfaceMaterial.perspective.TextureName());
  EXPECT_EQ(patio->baseMaterial.basePropId, Patio::kBaseMaterialRow);
}

TEST_F(PatioTest, RowsSetTheirMembersAndIgnoreOthers) {
  Patio* patio = MakePatio(Box(120, 96), 1);
  Build(*patio);
  patio->ClearDirtyBits(0xFFFFFFFFu);
  patio->SetProp(9999, "5", nullptr);
  EXPECT_EQ(patio->GetDirtyBits(), 0u) << "an unknown row changes nothing";
  patio->SetProp(Patio::kCopingTypeRow, "3", nullptr);
  EXPECT_EQ(patio->copingType, 3);
  patio->SetProp(Patio::kElevationRow, "99999", nullptr);
  EXPECT_FLOAT_EQ(patio->elevation, 3600.0f);
  std::string value;
  patio->GetProp(Patio::kCopingTypeRow, value, nullptr);
  EXPECT_EQ(value, "3");
}

TEST_F(PatioTest, ToolNeedsThreePointsAndBordersEveryEdge) {
  DrawnPatioTool tool;
  tool.Click({{0, 0, 0}, {100, 0, 0}});
  tool.Finish(true);
  EXPECT_EQ(tool.points().size(), 2u) << "two points make no patio";
  Patio* patio = MakePatio(Box(120, 96), 1);
  for (CurvePoint& p : patio->outline.curves[0]->points) {
    EXPECT_EQ(p.data[Patio::kBorderSlot], 1.0f);
    EXPECT_EQ(p.data[Patio::kCornerSlot], 1.0f);
  }
  EXPECT_TRUE(patio->outline.curves[0]->closed);
  EXPECT_FLOAT_EQ(patio->copingLength, 12.0f);
  EXPECT_FLOAT_EQ(patio->height, 2.0f);
}

TEST_F(PatioTest, VerticalMovesSnapToZeroAndStopAtTheLimit) {
  Patio* patio = MakePatio(Box(120, 96), 1);
  patio->TranslateFrom(Matrix::Identity, {0, 0, 0}, {0, 4, 0}, true, true);
  EXPECT_FLOAT_EQ(patio->elevation, 0.0f);
  patio->TranslateFrom(Matrix::Identity, {0, 0, 0}, {0, 5000, 0}, true, false);
  EXPECT_FLOAT_EQ(patio->elevation, 3600.0f);
}

// A material edit re-dresses the built meshes at once: the border keeps its own material,
// but with Seamless it wears the top's.
TEST_F(PatioTest, MaterialEditsRedressTheBuiltMeshes) {
  Patio* patio = MakePatio(Box(120, 96), 1);
  Build(*patio);
  ASSERT_GT(TallyModel(patio->model(), Patio::kBorderKind).triangles, 0u);
  patio->copingType = Patio::kCopingSeamless;
  patio->RefreshMeshMaterials();
  std::vector<Mesh*> meshes;
  patio->model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  const Material* top = nullptr;
  const Material* border = nullptr;
  for (Mesh* mesh : meshes) {
    const int32_t kind = mesh->GetMaterial()->type;
    if (kind == Patio::kTopKind) top = mesh->GetMaterial().get();
    if (kind == Patio::kBorderKind) border = mesh->GetMaterial().get();
  }
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(border, nullptr) << "the border meshes now carry the top material";
}

// The plan outline lines: one for each material whose plan look is its own and whose line
// style draws, over that material's built outlines; rebuilt when the look changes.
TEST_F(PatioTest, PlanLinesFollowTheirLooks) {
  struct Case {
    const char* name;
    bool topCustom;
    int32_t topStyle;
    bool borderCustom;
    bool topLine;
    bool borderLine;
  };
  for (const Case& c : {Case{"3D looks in plan", false, 1, false, false, false},
                        Case{"own top look", true, 1, false, true, false},
                        Case{"own top look without a line", true, 0, false, false, false},
                        Case{"own looks on both", true, 2, true, true, true}}) {
    Patio* patio = MakePatio(Box(120, 96), 1);
    patio->surfaceMaterial.customView = c.topCustom;
    patio->surfaceMaterial.planLineStyle = {c.topStyle, 0.5f, 0, 0, 0xFF000000u};
    patio->borderMaterial.customView = c.borderCustom;
    patio->borderMaterial.planLineStyle = {1, 1.0f, 0, 0, 0xFF000000u};
    Build(*patio);
    ASSERT_EQ(patio->surfaceLine != nullptr, c.topLine) << c.name;
    ASSERT_EQ(patio->borderLine != nullptr, c.borderLine) << c.name;
    if (c.topLine) {
      EXPECT_EQ(patio->surfaceLine->Curves().size(), patio->surfaceOutlines.size()) << c.name;
      EXPECT_EQ(patio->surfaceLine->Style().style, c.topStyle) << c.name;
    }
    if (c.borderLine) {
      EXPECT_EQ(patio->borderLine->Curves().size(), patio->borderOutlines.size()) << c.name;
    }
  }
  // Switching the look off through its row takes the line away at the next update.
  Patio* patio = MakePatio(Box(120, 96), 1);
  patio->surfaceMaterial.customView = true;
  Build(*patio);
  ASSERT_NE(patio->surfaceLine, nullptr);
  patio->SetProp(Patio::kSurfaceMaterialRow + ViewMaterial::kCustomViewRow, "0", nullptr);
  Build(*patio);
  EXPECT_EQ(patio->surfaceLine, nullptr);
}

// What the slab hands the plan shadows, the snow and the grass.
class SlabSink : public MeshDrawSink {
 public:
  void AddObject(const Matrix& /*world*/, const Mesh& /*mesh*/) override { ++meshes; }
  int meshes = 0;
};

TEST_F(PatioTest, ShadowsSnowAndGrassTakeTheSlab) {
  Patio* patio = MakePatio(Box(120, 96), 1);
  Build(*patio);
  std::vector<Mesh*> meshes;
  patio->model().Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
  ASSERT_FALSE(meshes.empty());
  patio->surfaceMaterial.customView = true;  // outline lines exist, and cast nothing
  Build(*patio);
  ASSERT_NE(patio->surfaceLine, nullptr);
  for (const char* what : {"plan shadows", "snow"}) {
    SlabSink sink;
    MeshDrawSink* previous = SetMeshDrawSink(&sink);
    if (std::string(what) == "snow") {
      patio->QueueSnowBlocker();
    } else {
      PlanShadows shadows;  // the casters go to the installed sink, as while the plan draws
      patio->QueuePlanShadows(shadows);
    }
    SetMeshDrawSink(previous);
    EXPECT_EQ(sink.meshes, static_cast<int>(meshes.size())) << what;
  }
  // Grass: a slab on the ground keeps it off its footprint, one raised two feet does not.
  EXPECT_TRUE(patio->flags & Object::kCapPlanShadow);
  EXPECT_FALSE(GrassMap::BlockerFootprint(*patio, nullptr).IsEmpty());
  patio->elevation = 24;
  Build(*patio);
  EXPECT_TRUE(GrassMap::BlockerFootprint(*patio, nullptr).IsEmpty());
}

}  // namespace
}  // namespace caldrix::test
