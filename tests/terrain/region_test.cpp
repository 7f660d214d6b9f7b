#include "terrain/region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/curves/curve.h"
#include "objects/objectsfixture.h"
#include "persist/settings.h"
#include "terrain/addregiontool.h"
#include "terrain/registertypes.h"
#include "terrain/terrain.h"

namespace caldrix {
namespace {

using test::LinesOf;
using test::StreamOf;

std::vector<Point3> Square(float x0, float z0, float x1, float z1) {
  return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
}

// How far (x, z) lies from the edge of the square lo..hi (either side of it).
float SquareEdgeDistance(float x, float z, float lo, float hi) {
  const float dx = std::max({lo - x, x - hi, 0.0f});
  const float dz = std::max({lo - z, z - hi, 0.0f});
  if (dx > 0.0f || dz > 0.0f) return std::hypot(dx, dz);
  return std::min({x - lo, hi - x, z - lo, hi - z});
}

class RegionTest : public test::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    RegisterTerrain(registry);
    terrain = dynamic_cast<Terrain*>(table.CreateObject(kTerrainTypeId));
    ASSERT_NE(terrain, nullptr);
    settings.DrawingSize = {600, 600};
    settings.PrintScaleWorld = 1;
    settings.PrintScalePaper = 1;
    settings.TerrainResIndex = 0;
    ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
    order.push_back(terrain);
  }
  void TearDown() override {
    order.clear();
    ObjectsTest::TearDown();
  }

  Region* MakeRegion(const std::vector<Point3>& points, float height, float taper) {
    auto* region = dynamic_cast<Region*>(table.CreateObject(kRegionTypeId));
    EXPECT_NE(region, nullptr);
    std::vector<Prop> values = AddRegionTool::DefaultSettings();
    SetPropValueFloat(values, Region::kTopologyHeightProp, height);
    SetPropValueFloat(values, Region::kTopologyTaperProp, taper);
    region->InitFromOutline(points, std::vector<int32_t>(points.size(), 0), values, nullptr);
    order.push_back(region);
    return region;
  }

  // Cuts the square lo..hi out of the region's area.
  static void AddHole(Region& region, float lo, float hi) {
    auto* hole = new Curve();
    ASSERT_TRUE(hole->SetFromPolyline(Square(lo, lo, hi, hi)));
    hole->closed = true;
    hole->SetWinding(0);
    region.shape.curves.curves.push_back(hole);
    region.MarkDirty(Object::kDirtyFull);
  }

  void UpdateGround() {
    Box2 rect;
    terrain->UpdateRegion(order, rect);
  }

  float HeightAt(float x, float z) const { return terrain->Grid().GetHeightAt(x, z); }

  // The region's saved lines with `edit` applied to each.
  std::vector<std::string> SavedLines(Region& region) {
    auto out = std::make_unique<DynMemStream>();
    PersistStream stream(out.get(), PersistStream::kWrite);
    region.Save(stream);
    return LinesOf(*out);
  }

  Settings settings;
  Terrain* terrain = nullptr;
  std::vector<Object*> order;
};

TEST_F(RegionTest, NewRegionTakesTheToolSettings) {
  Region* region = MakeRegion(Square(100, 100, 300, 300), 12, 40);
  EXPECT_FLOAT_EQ(region->topologyHeight, 12.0f);
  EXPECT_FLOAT_EQ(region->topologyTaper, 40.0f);
  EXPECT_FALSE(region->addBorder);
  EXPECT_FLOAT_EQ(region->borderWidth, 10.0f);
  EXPECT_EQ(region->edgeStyle, 1);
  EXPECT_EQ(region->grassHeight, 2);
  EXPECT_FLOAT_EQ(region->shape.GetCommonPointData(Region::kBorderSlot), 1.0f);
  EXPECT_TRUE(region->AffectsTerrain());
  region->Update();
  EXPECT_FALSE(region->outlineInvalid);
  EXPECT_FALSE(region->planFill.IsEmpty());
  // The box reaches two cells beyond the outline, so the terrain update covers the taper.
  EXPECT_LT(region->GetBox3().minX, 100.0f - 2 * terrain->Grid().CellSizeX() + 0.01f);
}

TEST_F(RegionTest, SettingRowsAllSitInGroups) {
  // A panel puts every row into the group before it: a row before the first group is a fault.
  Region* region = MakeRegion(Square(100, 100, 300, 300), 12, 40);
  std::vector<Prop> objectRows;
  region->GetProps(objectRows);
  for (const std::vector<Prop>& rows : {AddRegionTool::DefaultSettings(), objectRows}) {
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().type, Prop::kTitle);
    bool inGroup = false;
    for (const Prop& row : rows) {
      if (row.type == Prop::kGroup) inGroup = true;
      if (row.type != Prop::kTitle && row.type != Prop::kGroup) {
        EXPECT_TRUE(inGroup) << row.id;
      }
    }
    EXPECT_GE(FindPropIndex(rows, Region::kTopologyHeightProp), 0);
    EXPECT_GE(FindPropIndex(rows, Region::kBorderMaterialProp), 0);
  }
}

TEST_F(RegionTest, SavedRegionReadsBackAndOldFilesKeepTheirDefaults) {
  Region* saved = MakeRegion(Square(100, 100, 300, 300), 12, 40);
  saved->addBorder = true;
  saved->borderWidth = 6;
  saved->grassHeight = 1;
  saved->edgeStyle = 2;
  const std::vector<std::string> lines = SavedLines(*saved);

  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> replace;  // key → new line ("" drops it)
    float borderWidth;
    int32_t grassHeight;
    int32_t edgeStyle;
    uint32_t renderPriority;
  };
  const Case cases[] = {
      {"as saved", {}, 6, 1, 2, saved->renderPriority},
      {"no border width", {{"BorderWidth=", ""}}, 0, 1, 2, saved->renderPriority},
      {"no edge style", {{"EdgeStyle=", ""}}, 6, 1, 1, saved->renderPriority},
      {"version 304", {{"Version=305", "Version=304"}}, 6, 2, 2, saved->renderPriority},
      {"render priority 100", {{"RenderPriority=", "RenderPriority=100"}}, 6, 1, 2, 0x02000064u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> edited;
    for (const std::string& line : lines) {
      bool dropped = false;
      std::string replaced = line;
      for (const auto& [key, value] : c.replace) {
        if (line.rfind(key, 0) != 0) continue;
        if (value.empty()) dropped = true;
        replaced = value;
      }
      if (!dropped) edited.push_back(replaced);
    }
    auto in = StreamOf(edited);
    PersistStream reader(in.get(), PersistStream::kRead);
    auto* loaded = dynamic_cast<Region*>(table.CreateObject(kRegionTypeId));
    ASSERT_NE(loaded, nullptr);
    loaded->Load(reader);
    EXPECT_FLOAT_EQ(loaded->topologyHeight, 12.0f);
    EXPECT_FLOAT_EQ(loaded->topologyTaper, 40.0f);
    EXPECT_TRUE(loaded->addBorder);
    EXPECT_FLOAT_EQ(loaded->borderWidth, c.borderWidth);
    EXPECT_EQ(loaded->grassHeight, c.grassHeight);
    EXPECT_EQ(loaded->edgeStyle, c.edgeStyle);
    EXPECT_EQ(loaded->renderPriority, c.renderPriority);
    EXPECT_EQ(loaded->updatePriority >> 24, 0x04u);
    EXPECT_EQ(loaded->shape.curves.size(), 1u);
    table.QueueDelete(loaded);
  }
}

TEST_F(RegionTest, PropertiesChangeOnlyWhatTheyName) {
  Region* region = MakeRegion(Square(100, 100, 300, 300), 12, 40);
  region->ClearDirtyBits(0xFFFFFFFFu);
  region->SetProp(Region::kTopologyHeightProp, "12.000001", nullptr);
  EXPECT_EQ(region->GetDirtyBits(), 0u);  // within the tolerance: nothing changed
  std::string value = "untouched";
  region->GetProp(9999, value, nullptr);
  EXPECT_EQ(value, "untouched");
  region->SetProp(9999, "5", nullptr);
  EXPECT_EQ(region->GetDirtyBits(), 0u);
  region->SetProp(Region::kTopologyHeightProp, "-6", nullptr);
  EXPECT_FLOAT_EQ(region->topologyHeight, -6.0f);
  EXPECT_NE(region->GetDirtyBits(), 0u);
  region->GetProp(Region::kBorderWidthProp, value, nullptr);
  EXPECT_FLOAT_EQ(std::stof(value), 10.0f);
  EXPECT_EQ(region->MaskResolution(), 256);
}

TEST_F(RegionTest, RaisesTheGroundWithATaperOrAPlateau) {
  struct Case {
    float taper;
    float centre;  // expected height in the middle (negative: only "above 0" is checked)
  };
  for (const Case c : {Case{100.0f, 24.0f}, Case{30.0f, -1.0f}}) {
    SCOPED_TRACE(c.taper);
    ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
    order.resize(1);
    MakeRegion(Square(150, 150, 450, 450), 24, c.taper);
    UpdateGround();
    if (c.centre >= 0) {
      EXPECT_NEAR(HeightAt(300, 300), c.centre, 1e-3f);
    } else {
      EXPECT_GT(HeightAt(300, 300), 12.0f);
      EXPECT_LE(HeightAt(300, 300), 24.0f + 1e-3f);
    }
    // The ground outside stays where it was, and nothing overshoots (a plateau's walls reach
    // 0.1 above its top).
    EXPECT_FLOAT_EQ(HeightAt(50, 50), 0.0f);
    EXPECT_LE(terrain->GetBox3().maxY, 24.1f + 1e-3f);
  }
}

TEST_F(RegionTest, OutlinesThatCannotShapeTheGroundAreRefused) {
  // A bow tie crosses itself; two points enclose nothing.
  const std::vector<std::vector<Point3>> outlines = {
      {{150, 0, 150}, {450, 0, 450}, {450, 0, 150}, {150, 0, 450}}, {{150, 0, 150}, {450, 0, 450}}};
  for (const auto& outline : outlines) {
    ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
    order.resize(1);
    Region* region = MakeRegion(outline, 24, 100);
    UpdateGround();
    EXPECT_FALSE(region->HasValidOutline());
    EXPECT_TRUE(terrain->Grid().IsFlat());
  }
}

// A plateau with a hole: the ground rises around the hole, not in it, and its walls stand
// along the outline and around the hole only (none along the bridge that joins the hole into
// the outline's point list).
TEST_F(RegionTest, PlateauWithAHoleHasWallsOnlyAlongItsEdges) {
  Region* region = MakeRegion(Square(120, 120, 480, 480), 24, 100);
  AddHole(*region, 240, 360);
  UpdateGround();
  ASSERT_TRUE(region->HasValidOutline());
  EXPECT_NEAR(HeightAt(180, 300), 24.0f, 1e-3f);
  EXPECT_NEAR(HeightAt(300, 420), 24.0f, 1e-3f);
  EXPECT_NEAR(HeightAt(300, 300), 0.0f, 1e-3f);
  EXPECT_NEAR(HeightAt(50, 50), 0.0f, 1e-3f);

  const TerrainGrid& grid = terrain->Grid();
  int outerWalls = 0;
  int holeWalls = 0;
  for (int32_t i = 0; i < grid.VertexCount(); ++i) {
    const CellPieces* pieces = grid.Pieces(i);
    if (!pieces || pieces->wallIndex < 0) continue;
    for (size_t w = static_cast<size_t>(pieces->wallIndex); w < pieces->polygons.size(); ++w) {
      for (const Point3& p : pieces->polygons[w]) {
        const float x = p.x * grid.CellSizeX();
        const float z = p.z * grid.CellSizeZ();
        const float outer = SquareEdgeDistance(x, z, 120, 480);
        const float inner = SquareEdgeDistance(x, z, 240, 360);
        EXPECT_LT(std::min(outer, inner), 0.05f) << "wall point at " << x << ", " << z;
        (outer < inner ? outerWalls : holeWalls) += 1;
      }
    }
  }
  EXPECT_GT(outerWalls, 0);
  EXPECT_GT(holeWalls, 0);
}

// A tapered rise around a hole climbs evenly towards the middle of the ring on every side:
// distances are measured to the edges, not to the bridge across the ring.
TEST_F(RegionTest, TaperAroundAHoleRisesEvenly) {
  Region* region = MakeRegion(Square(60, 60, 540, 540), 24, 30);
  AddHole(*region, 240, 360);
  UpdateGround();
  ASSERT_TRUE(region->HasValidOutline());
  // The ring's centre line lies 90 from both edges everywhere: the top of the rise.
  float lowest = 1e9f;
  for (float t = 150; t <= 450; t += 3) {
    for (const Point2 p : {Point2{t, 150}, Point2{t, 450}, Point2{150, t}, Point2{450, t}})
      lowest = std::min(lowest, HeightAt(p.x, p.y));
  }
  EXPECT_GT(lowest, 20.0f);
  EXPECT_LT(HeightAt(300, 300), 1.0f);
}

// A new resolution rebuilds the grid in other cells: told so, a region shapes the ground as it
// would in a design opened at that resolution (the grids it kept were in the old cells).
TEST_F(RegionTest, AfterANewResolutionTheGroundIsShapedAsInAFreshDesign) {
  const auto heights = [this] {
    std::vector<float> values;
    for (float z = 10; z < 600; z += 20)
      for (float x = 10; x < 600; x += 20) values.push_back(HeightAt(x, z));
    return values;
  };
  for (const float taper : {100.0f, 30.0f}) {
    SCOPED_TRACE(taper);
    settings.TerrainResIndex = 0;
    ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
    order.resize(1);
    MakeRegion(Square(150, 150, 450, 450), 24, taper);
    UpdateGround();
    // As after the scene's update pass: the objects are current.
    for (Object* object : order) object->ClearDirtyBits(~0u);
    settings.TerrainResIndex = 2;
    ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
    for (Object* object : order) object->OnNotify(Terrain::kNotifyLotChanged);
    UpdateGround();
    const std::vector<float> changed = heights();

    ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
    order.resize(1);
    MakeRegion(Square(150, 150, 450, 450), 24, taper);
    UpdateGround();
    const std::vector<float> fresh = heights();
    ASSERT_EQ(changed.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) ASSERT_NEAR(changed[i], fresh[i], 1e-3f) << i;
  }
  settings.TerrainResIndex = 0;
}

}  // namespace
}  // namespace caldrix
