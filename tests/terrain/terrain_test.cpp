#include "terrain/terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "objects/objectsfixture.h"
#include "persist/settings.h"
#include "terrain/registertypes.h"

namespace caldrix {
namespace {

using test::LinesOf;
using test::StreamOf;

// A ground modifier raising every vertex inside its plan rectangle by `rise`; it records what
// the terrain asks of it.
class RaiseModifier : public Object {
 public:
  // The log is kept by reference and must outlive the modifier. The name is the prefix of its
  // entries, as in "a.cells".
  RaiseModifier(const ObjectRef& handle, int32_t kind, uint32_t priority, Box2 area, float rise,
                std::vector<std::string>& calls, std::string name)
      : Object(handle),
        kind_(kind),
        priority_(priority),
        area_(area),
        rise_(rise),
        calls_(calls),
        name_(std::move(name)) {}

  // Must be called before any grading: the pointer starts null and ApplyGrading follows it
  // unchecked. The terrain is not owned.
  void AttachTo(Terrain* terrain) { terrain_ = terrain; }

  int32_t GetTypeId() const override { return kind_; }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 2; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  // The plan rectangle keeps world z in its Y members, so minY and maxY go into the z of the box,
  // while the box's own y runs from 0 to the rise.
  Box3 GetBox3() override {
    Box3 box;
    box.AddPoint({area_.minX, 0, area_.minY});
    box.AddPoint({area_.maxX, rise_, area_.maxY});
    return box;
  }
  Matrix GetXform() override { return Matrix::Identity; }
  uint32_t GetUpdatePriority() override { return priority_; }
  bool AffectsTerrain() override { return true; }
  void ComputeCellRect() override { calls_.push_back(name_ + ".cells"); }
  void PrepareGradingRun() override { calls_.push_back(name_ + ".run"); }
  void PrepareGrading(const CellRect&) override { calls_.push_back(name_ + ".prepare"); }
  // Adds to the heights instead of setting them, so overlapping modifiers sum up. The result stays
  // right over repeated updates because the terrain resets the ground in the work rectangle before
  // the modifiers run again. Vertices outside that rectangle are left alone even where the area
  // reaches them.
  void ApplyGrading(const CellRect& work) override {
    calls_.push_back(name_ + ".apply");
    TerrainGrid& grid = terrain_->Grid();
    // The upper bounds of the work rectangle are exclusive, while the edges of the modifier's own
    // area count as inside.
    for (int32_t row = work.z0; row < work.z1; ++row) {
      for (int32_t col = work.x0; col < work.x1; ++col) {
        const float x = col * grid.CellSizeX();
        const float z = row * grid.CellSizeZ();
        if (x >= area_.minX && x <= area_.maxX && z >= area_.minY && z <= area_.maxY) {
          grid.Heights()[grid.Index(col, row)] += rise_;
        }
      }
    }
  }

 private:
  int32_t kind_;
  uint32_t priority_;
  Box2 area_;
  float rise_;
  std::vector<std::string>& calls_;
  std::string name_;
  Terrain* terrain_ = nullptr;
};

// Takes the corners as x and z; the z values land in minY and maxY.
Box2 Rect(float x0, float z0, float x1, float z1) { return {x0, z0, x1, z1}; }

// A 600 by 600 lot at scale 1 and resolution index 0, where modifiers take effect. The terrain
// comes from the object table, the modifiers belong to the fixture.
class TerrainTest : public test::ObjectsTest {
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

  // The fixture owns the modifier, and the order gets a bare pointer to it. Attaching it here
  // means that no test can run an update with an unattached one.
  RaiseModifier* AddModifier(std::string name, Box2 area, float rise, uint32_t priority,
                             int32_t kind = kRegionTypeId) {
    modifiers.push_back(std::make_unique<RaiseModifier>(ObjectRef{}, kind, priority, area, rise,
                                                        calls, std::move(name)));
    modifiers.back()->AttachTo(terrain);
    order.push_back(modifiers.back().get());
    return modifiers.back().get();
  }

  // Every object current again, as after an update pass.
  void SettleObjects() {
    // The terrain needs no clearing here because UpdateRegion leaves it clean. Emptying the log
    // makes later counts cover the next update alone.
    for (auto& modifier : modifiers) modifier->ClearDirtyBits(0xFFFFFFFFu);
    calls.clear();
  }

  float HeightAt(float x, float z) const { return terrain->Grid().GetHeightAt(x, z); }

  Settings settings;
  Terrain* terrain = nullptr;
  std::vector<Object*> order;
  std::vector<std::string> calls;
  // Declared after the log, so the modifiers are destroyed first and their references to it stay
  // valid.
  std::vector<std::unique_ptr<RaiseModifier>> modifiers;
};

TEST_F(TerrainTest, FactoryMakesTheGroundObject) {
  EXPECT_STREQ(terrain->GetTypeName(), "Terrain");
  EXPECT_TRUE(terrain->IsTerrain());
  EXPECT_TRUE(terrain->IsKindOf(kObjectTypeId));
  EXPECT_EQ(terrain->viewMask, 0x23Fu);
  EXPECT_EQ(terrain->GetUpdatePriority(), 0x1000000u);
  EXPECT_EQ(terrain->GetRenderPriority(), 0x1000000u);
  EXPECT_TRUE(terrain->flags & Object::kSingleInstance);
  EXPECT_FALSE(terrain->flags & Object::kCapPlanShadow);
  // It can be deselected but never selected.
  terrain->SetSelected(true);
  EXPECT_FALSE(terrain->IsSelected());
  // SetSelected(true) is refused, so the flag is forced on directly; the same call must then clear
  // it and not merely leave it as it was.
  terrain->flags |= Object::kSelected;
  terrain->SetSelected(true);
  EXPECT_FALSE(terrain->IsSelected());
}

TEST_F(TerrainTest, RebuildLaysOutTheLotAndItsPrintableArea) {
  // At this size 896 by 768 cells fall into 14 by 12 tiles, which is 64 cells and 500 inches a
  // tile in both directions.
  settings.DrawingSize = {7000, 6000};
  const int32_t revision = terrain->Revision();
  ASSERT_TRUE(terrain->Rebuild(7000, 6000, settings));
  EXPECT_EQ(terrain->Revision(), revision + 1);
  EXPECT_EQ(terrain->Grid().CellsX(), 896);
  EXPECT_EQ(terrain->Grid().CellsZ(), 768);
  EXPECT_EQ(terrain->TileCountX(), 14);
  EXPECT_EQ(terrain->TileCountZ(), 12);
  EXPECT_FLOAT_EQ(terrain->TileSizeX(), 7000.0f / 14);
  const Box3 box = terrain->GetBox3();
  EXPECT_FLOAT_EQ(box.maxX, 7000.0f);
  EXPECT_FLOAT_EQ(box.maxZ, 6000.0f);
  EXPECT_FLOAT_EQ(box.minY, 0.0f);
  // The dirty state left by Rebuild is what makes the next update cover the whole lot.
  EXPECT_NE(terrain->GetDirtyBits(), 0u);
  // The usual printer margin at the print scale.
  settings.PrintScaleWorld = 48;
  ASSERT_TRUE(terrain->Rebuild(7000, 6000, settings));
  // The margin grows with the print scale: 9.6 at 48 to 1 is 0.2 on paper. It is taken off each
  // side of the drawing size times 48.
  EXPECT_EQ(terrain->PrintableRect(), Rect(9.6f, 9.6f, 7000 * 48 - 9.6f, 6000 * 48 - 9.6f));
}

TEST_F(TerrainTest, SavesOnlyTheMaterialAndLoadsItsDefault) {
  auto out = std::make_unique<DynMemStream>();
  {
    PersistStream stream(out.get(), PersistStream::kWrite);
    terrain->Save(stream);
  }
  const std::vector<std::string> lines = LinesOf(*out);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.rfind("Texture=", 0) == 0; }),
            1);
  // Without texture registries no material resolves; reading keeps the terrain usable.
  auto in = StreamOf({"Texture=data\\terrain\\grass_lawn.dds"});
  PersistStream reader(in.get(), PersistStream::kRead);
  terrain->Load(reader);
  EXPECT_EQ(terrain->GetTexture(), nullptr);
  // A texture that does not resolve leaves the pointer null, but loading still ends with a built
  // grid.
  EXPECT_TRUE(terrain->Grid().IsBuilt());
}

// A terrain read from its block alone (a paste, an embedded design, an undo) is laid out for
// the lot of the settings, not left without a grid for a later resize.
TEST_F(TerrainTest, LoadingLaysOutTheLotOfTheSettings) {
  Settings global;
  global.LoadProgramSettings();
  // Load receives nothing but the reader, so the lot it lays out has to come from the settings
  // filled in here. 35 by 25 at 240 to 1 gives 8400 by 6000.
  global.DrawingSize = {35, 25};
  global.PrintScalePaper = 1;
  global.PrintScaleWorld = 240;  // 8400 x 6000 inches
  global.TerrainResIndex = 0;
  auto* loaded = dynamic_cast<Terrain*>(table.CreateObject(kTerrainTypeId));
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(loaded->Grid().IsBuilt());
  auto in = StreamOf({"Texture=data\\terrain\\terrain5.jpg"});
  PersistStream reader(in.get(), PersistStream::kRead);
  loaded->Load(reader);
  ASSERT_TRUE(loaded->Grid().IsBuilt());
  const Box3 box = loaded->GetBox3();
  EXPECT_FLOAT_EQ(box.maxX, 8400.0f);
  EXPECT_FLOAT_EQ(box.maxZ, 6000.0f);
  EXPECT_NE(loaded->GetDirtyBits(), 0u);
  table.QueueDelete(loaded);
}

TEST_F(TerrainTest, FirstUpdateCoversTheLotAndAppliesModifiers) {
  AddModifier("a", Rect(100, 100, 200, 200), 12, 0x4000001);
  Box2 rect;
  terrain->UpdateRegion(order, rect);
  // The rectangle went in empty and comes back as the whole lot, because the terrain was still
  // dirty from Rebuild.
  EXPECT_EQ(rect, Rect(0, 0, 600, 600));
  EXPECT_FLOAT_EQ(HeightAt(150, 150), 12.0f);
  EXPECT_FLOAT_EQ(HeightAt(400, 400), 0.0f);
  EXPECT_FLOAT_EQ(terrain->GetBox3().maxY, 12.0f);
  EXPECT_EQ(terrain->GetDirtyBits(), 0u);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.cells", "a.run", "a.prepare", "a.apply"}));
  float low = 0;
  float high = 0;
  // The first tile holds both untouched ground and the raised area, so its range runs from 0 to
  // 12. Below, a column equal to the tile count is one past the end and is refused.
  ASSERT_TRUE(terrain->TileHeightRange(0, 0, low, high));
  EXPECT_FLOAT_EQ(low, 0.0f);
  EXPECT_FLOAT_EQ(high, 12.0f);
  EXPECT_FALSE(terrain->TileHeightRange(terrain->TileCountX(), 0, low, high));
}

TEST_F(TerrainTest, NothingToDoChangesNothing) {
  Box2 rect;
  terrain->UpdateRegion(order, rect);
  const int32_t revision = terrain->Revision();
  Box2 none;
  // The terrain is clean after the first update, so an empty rectangle now means no work: it stays
  // empty and the revision does not move.
  terrain->UpdateRegion(order, none);
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(terrain->Revision(), revision);
}

TEST_F(TerrainTest, GrowthPullsInOverlappingModifiersToAFixedPoint) {
  // b overlaps a, c overlaps b only, d lies apart: a change of a reaches c through b.
  RaiseModifier* a = AddModifier("a", Rect(100, 100, 160, 160), 5, 0x4000001);
  AddModifier("b", Rect(150, 150, 250, 250), 7, 0x4000002);
  AddModifier("c", Rect(240, 240, 300, 300), 9, 0x4000003);
  AddModifier("d", Rect(500, 500, 560, 560), 11, 0x4000004);
  Box2 rect;
  terrain->UpdateRegion(order, rect);
  SettleObjects();
  const int32_t revision = terrain->Revision();

  a->MarkDirty(Object::kDirtyFull);
  // The rectangle starts as a's area, reaches 250 through b, and only then touches c at 240, which
  // takes it to 300. One pass over the modifiers in the opposite order would miss c, so growth
  // repeats until nothing more is pulled in.
  Box2 changed = Rect(100, 100, 160, 160);
  terrain->UpdateRegion(order, changed);
  EXPECT_EQ(changed, Rect(100, 100, 300, 300));
  EXPECT_EQ(terrain->Revision(), revision + 1);
  // Later modifiers override earlier ones where they overlap; both add here.
  EXPECT_FLOAT_EQ(HeightAt(155, 155), 12.0f);
  // The value is 9 and not 18 after two updates, which shows that the ground was reset before c
  // was applied again.
  EXPECT_FLOAT_EQ(HeightAt(290, 290), 9.0f);
  EXPECT_FLOAT_EQ(HeightAt(530, 530), 11.0f);  // outside the work rectangle, untouched
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "d.cells"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "c.apply"), 1);
}

TEST_F(TerrainTest, RunsOfOneKindArePreparedBeforeTheirFirstApply) {
  AddModifier("a", Rect(100, 100, 150, 150), 1, 0x4000001, kRegionTypeId);
  AddModifier("b", Rect(200, 200, 250, 250), 1, 0x4000002, kRegionTypeId);
  AddModifier("c", Rect(300, 300, 350, 350), 1, 0x4000003, kPlantTypeId);
  Box2 rect;
  terrain->UpdateRegion(order, rect);
  // Cells are computed for every modifier first. Then each run of neighbours of one kind gets its
  // run hook, followed by prepare and apply in turn, so b prepares after a has already changed the
  // ground. c is of another kind and starts its run after b is done.
  const std::vector<std::string> expected = {"a.cells", "b.cells",   "c.cells",   "a.run",
                                             "b.run",   "a.prepare", "a.apply",   "b.prepare",
                                             "b.apply", "c.run",     "c.prepare", "c.apply"};
  EXPECT_EQ(calls, expected);
}

TEST_F(TerrainTest, FlatGroundLeavesModifiersOut) {
  // Index 1 stands for flat ground: the modifier is listed in the order, yet none of its hooks is
  // called.
  settings.TerrainResIndex = 1;
  ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
  AddModifier("a", Rect(100, 100, 200, 200), 12, 0x4000001);
  Box2 rect;
  terrain->UpdateRegion(order, rect);
  EXPECT_TRUE(calls.empty());
  EXPECT_FLOAT_EQ(HeightAt(150, 150), 0.0f);
  EXPECT_TRUE(terrain->IsFlatGround());
}

TEST_F(TerrainTest, ModifierCellsCoverTheBoxOnlyOnGradableGround) {
  // An arbitrary non-empty value that shows whether the call wrote to its output or left it alone.
  const CellRect untouched{1, 2, 3, 4};
  const Box3 box{100, 0, 120, 200, 10, 220};
  CellRect cells = untouched;
  SetModifierCells(box, cells);
  // The box is listed as minimum x, y, z and then maximum x, y, z, so the plan rectangle is 100,
  // 120 to 200, 220 and the heights 0 and 10 play no part.
  EXPECT_EQ(cells, terrain->Grid().WorldRectToCellRect({100, 120, 200, 220}));
  EXPECT_FALSE(cells.IsEmpty());

  cells = untouched;
  // A default box is empty and gives no cells, so the caller's old value is kept.
  SetModifierCells(Box3{}, cells);
  EXPECT_EQ(cells, untouched);

  settings.TerrainResIndex = 1;
  ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
  SetModifierCells(box, cells);
  EXPECT_EQ(cells, untouched);
}

TEST_F(TerrainTest, RemovingAModifierRestoresTheGround) {
  AddModifier("a", Rect(100, 100, 200, 200), 12, 0x4000001);
  Box2 rect;
  terrain->UpdateRegion(order, rect);
  SettleObjects();
  // The modifier leaves the order but is still owned by the fixture. As it no longer takes part in
  // the update, its old area has to be passed in for the ground there to be reset.
  order.pop_back();
  Box2 removed = Rect(100, 100, 200, 200);
  terrain->UpdateRegion(order, removed);
  EXPECT_FLOAT_EQ(HeightAt(150, 150), 0.0f);
  EXPECT_TRUE(terrain->Grid().IsFlat());
}

}  // namespace
}  // namespace caldrix
