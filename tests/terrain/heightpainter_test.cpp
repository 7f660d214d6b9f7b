/*
 * Checks painting height offsets onto a rectangle of terrain with a brush, from the stamp through
 * the undoable command to the ground itself. A stroke gathers alpha in an overlay, turns that into
 * new height and mask grids for the touched rectangle, and hands them to a command that writes
 * them into the painter. The terrain shows the result only after it is rebuilt and its objects are
 * applied again, so tests that look at the ground refresh it first. Damaged shape files, odd brush
 * sizes, a resized grid and a changed terrain resolution are covered as well.
 */
#include "terrain/heightpainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "objects/objectsfixture.h"
#include "outline/shape.h"
#include "persist/appservices.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "support/tempdir.h"
#include "terrain/heightpaintercmd.h"
#include "terrain/heightpainterpage.h"
#include "terrain/heightpainterregion.h"
#include "terrain/registertypes.h"
#include "terrain/terrain.h"
#include "terrain/terraingrid.h"

namespace caldrix {
namespace {

using test::LinesOf;
using test::StreamOf;

// Sets up a 600 x 600 lot with one painter over its middle, from 120 to 360 each way. World (240,
// 240) is therefore the painter's centre, vertex (20, 20) of its grid.
class HeightPainterTest : public test::ObjectsTest {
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
    painter = dynamic_cast<HeightPainter*>(table.CreateObject(kHeightPainterTypeId));
    ASSERT_NE(painter, nullptr);
    // 240 x 240 at 6 in: 41 x 41 vertices.
    ASSERT_TRUE(painter->Setup({120, 0, 120}, {360, 0, 360}));
    order.push_back(painter);
    overlay = dynamic_cast<HeightPainterRegion*>(table.CreateObject(kHeightPainterRegionTypeId));
    ASSERT_NE(overlay, nullptr);
    // The overlay takes its grid from the painter, so the painter must have been given its
    // rectangle first.
    overlay->InitFromPainter(*painter);
  }
  void TearDown() override {
    order.clear();
    ObjectsTest::TearDown();
  }

  // Starts from a fresh grid each time and applies the objects again, so offsets from an earlier
  // call do not pile up and an undone stroke leaves no trace.
  void UpdateGround() {
    ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
    Box2 rect;
    terrain->UpdateRegion(order, rect);
  }

  // A small square stamp of one alpha value.
  static void Square(HeightPainterBrush& brush, int32_t side, uint8_t alpha) {
    brush.width = side;
    brush.height = side;
    brush.alpha.assign(static_cast<size_t>(side) * side, alpha);
  }

  // A stroke of the painter's current mode through the given world points, done as a command.
  std::unique_ptr<HeightPainterCmd> Stroke(const std::vector<Point3>& points) {
    HeightPainterBrush brush;
    painter->BuildBrush(brush);
    // The overlay is shared by all strokes of a test; without the reset the alpha of the stroke
    // before would count again.
    overlay->ResetMask(painter);
    // Left, top, right, bottom, with the last two exclusive. All zeros is the empty rectangle,
    // which the first stamp replaces rather than extends: a stamp in the middle does not drag the
    // corner (0, 0) in.
    int32_t dirty[4] = {0, 0, 0, 0};
    for (const Point3& p : points) overlay->StampBrush(brush, p, dirty);
    std::vector<float> heights;
    std::vector<uint8_t> mask;
    // The result goes into separate grids and reaches the painter when the command runs, so that
    // the whole stroke can be undone in one step. The mode is passed counted one lower than in
    // brushMode.
    painter->ComputeStroke(heights, mask, dirty, *overlay, painter->brushMode - 1);
    auto cmd = std::make_unique<HeightPainterCmd>(*painter, heights.data(), mask.data(), dirty,
                                                  kStrokeName);
    cmd->Do();
    return cmd;
  }
  static constexpr int32_t kStrokeName = 10017;

  Settings settings;
  Terrain* terrain = nullptr;
  HeightPainter* painter = nullptr;
  HeightPainterRegion* overlay = nullptr;
  // Raw pointers to objects made by the table, in the order they are applied to the ground: the
  // terrain first, then the painter on top of it.
  std::vector<Object*> order;
};

// Brush shape files are read through the data-file stack, as in the program.
class HeightPainterShapeTest : public HeightPainterTest {
 protected:
  void SetUp() override {
    HeightPainterTest::SetUp();
    SetSuperFileMgr(&files);
    painter->brushMode = HeightPainter::kModeRaise;
    painter->brushHeight = 24.0f;
    painter->brushTaper = 99.0f;
  }
  void TearDown() override {
    // The global manager points at a member of this fixture, so it is cleared before the fixture
    // goes away.
    SetSuperFileMgr(nullptr);
    HeightPainterTest::TearDown();
  }
  // The height at world (x, z), on the grid's vertices (6 in apart from 120, 120).
  float HeightAt(float x, float z) const {
    // Rounds to the nearest vertex, so a small float error cannot slip to the one before. World
    // (300, 240) gives i = 30 and j = 20, index 20 * 41 + 30 = 850. There is no range check: the
    // point must lie within the painter's rectangle.
    const auto i = static_cast<size_t>(std::lround((x - 120.0f) / 6.0f));
    const auto j = static_cast<size_t>(std::lround((z - 120.0f) / 6.0f));
    return painter->heights[j * static_cast<size_t>(painter->gridWidth) + i];
  }

  SuperFileMgr files;
  test::TempDir temp;
};

TEST_F(HeightPainterShapeTest, ABrushFromAShapeFilePaintsItsOutlineTurnedByTheAngle) {
  // A bar five times longer (x) than wide, in its own units: scaled to the brush size.
  Shape bar(0);
  // The bar is 10 x 2 units; with a brush size of 180 the scale is 18, which gives 180 x 36.
  ASSERT_TRUE(bar.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {10, 0, 0}, {10, 0, 2}, {0, 0, 2}},
                                {0, 0, 0, 0}, true));
  const std::string file = PortableFromNative(temp.path() / "bar.shp");
  ASSERT_TRUE(bar.SaveFile(file, 0, false));
  painter->brushShape = file;
  painter->brushSize = 180.0f;
  const struct {
    float angle;
    bool raisedAlongX;
  } cases[] = {{0.0f, true}, {90.0f, false}, {-90.0f, false}, {180.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    // Clears the bar painted by the previous case, which would otherwise still be raised along the
    // other axis.
    painter->ClearGrids();
    painter->brushAngle = c.angle;
    HeightPainterBrush brush;
    ASSERT_TRUE(painter->BuildBrush(brush));
    // The outline drawn at the cursor: centred, its longer side the brush size.
    ASSERT_GE(brush.outline.size(), 4u);
    float spanX = 0.0f;
    float spanZ = 0.0f;
    for (const Point3& p : brush.outline) {
      // Twice the farthest distance from the origin equals the width only if the outline is
      // centred; an off-centre one would measure too wide and fail below.
      spanX = std::max(spanX, 2.0f * std::fabs(p.x));
      spanZ = std::max(spanZ, 2.0f * std::fabs(p.z));
    }
    EXPECT_NEAR(c.raisedAlongX ? spanX : spanZ, 180.0f, 0.01f);
    EXPECT_NEAR(c.raisedAlongX ? spanZ : spanX, 36.0f, 0.01f);
    Stroke({{240, 0, 240}});
    // The taper softens the bar's edges a little only.
    EXPECT_GT(HeightAt(240, 240), 20.0f);
    // 60 in out along the bar: raised; 60 in across it: 42 in past its edge, untouched.
    const float alongX = HeightAt(300, 240);
    const float alongZ = HeightAt(240, 300);
    EXPECT_GT(c.raisedAlongX ? alongX : alongZ, 20.0f);
    EXPECT_NEAR(c.raisedAlongX ? alongZ : alongX, 0.0f, 0.01f);
  }
}

TEST_F(HeightPainterShapeTest, AShapeFileThatCannotBeReadLeavesTheRoundBrush) {
  // The reference is built before a shape file is set, so it is the plain round brush.
  HeightPainterBrush round;
  ASSERT_TRUE(painter->BuildBrush(round));
  const std::string open = PortableFromNative(temp.Write("open.shp", ""));
  Shape line(0);
  ASSERT_TRUE(line.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {10, 0, 0}}, {0, 0}, false));
  const std::string lineFile = PortableFromNative(temp.path() / "line.shp");
  ASSERT_TRUE(line.SaveFile(lineFile, 0, false));
  // An outline cut short by binary bytes, plain text, an empty file, a well-formed file whose
  // outline is open, and a file that does not exist.
  const std::string cases[] = {
      PortableFromNative(temp.Write("garbage.shp", "ShapeVersion=100\nCurves=7\n\x01\x02")),
      PortableFromNative(temp.Write("text.shp", "not an outline at all")), open, lineFile,
      PortableFromNative(temp.path() / "missing.shp")};
  for (const std::string& file : cases) {
    SCOPED_TRACE(file);
    painter->brushShape = file;
    HeightPainterBrush brush;
    // False reports that the shape was not used, yet the brush is still filled in and usable: it
    // matches the round one in size, alpha and outline.
    EXPECT_FALSE(painter->BuildBrush(brush));
    EXPECT_EQ(brush.width, round.width);
    EXPECT_EQ(brush.height, round.height);
    EXPECT_EQ(brush.alpha, round.alpha);
    EXPECT_EQ(brush.outline.size(), round.outline.size());
  }
}

TEST_F(HeightPainterShapeTest, ThePageTakesAReadableShapeAndRefusesADamagedOne) {
  std::vector<std::string> shown;
  // Collects the messages in a list, so the test can count them and look for the file's name.
  SetMessagePresenter([&shown](MessageKind, const std::string& text) {
    shown.push_back(text);
    return 0;
  });
  Shape triangle(0);
  ASSERT_TRUE(triangle.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {10, 0, 0}, {5, 0, 8}},
                                     {0, 0, 0}, true));
  const std::string good = PortableFromNative(temp.path() / "triangle.shp");
  ASSERT_TRUE(triangle.SaveFile(good, 0, false));
  const std::string damaged = PortableFromNative(temp.Write("damaged.shp", "ShapeVersion=x"));
  HeightPainterPropDlg page({painter});
  page.SetBrushShape(good);
  EXPECT_EQ(painter->brushShape, good);
  EXPECT_TRUE(shown.empty());
  page.SetBrushShape(damaged);
  // The refused file leaves the earlier good choice in place instead of emptying it.
  EXPECT_EQ(painter->brushShape, good);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("damaged.shp"), std::string::npos);
  // The presenter refers to the local list, so it is removed before that list is destroyed.
  SetMessagePresenter(nullptr);
}

TEST_F(HeightPainterTest, StampsAddSaturateSubtractAndKeepTheBorderUnpainted) {
  ASSERT_EQ(painter->gridWidth, 41);
  HeightPainterBrush brush;
  Square(brush, 5, 200);
  const Point3 middle{240, 0, 240};
  int32_t dirty[4] = {0, 0, 0, 0};
  overlay->StampBrush(brush, middle, dirty);
  overlay->StampBrush(brush, middle, dirty);
  // 200 + 200 is held at 255 instead of wrapping round a byte to 144.
  EXPECT_EQ(overlay->AlphaAt(20, 20), 255);
  // A stamp of 5 centred on vertex 20 starts at 20 - 2 = 18 and ends before 23. The second stamp
  // on the same spot leaves the rectangle as it was.
  EXPECT_EQ(dirty[0], 18);
  EXPECT_EQ(dirty[2], 23);
  // Erase mode takes away and stops at 0.
  overlay->eraseMode = true;
  overlay->StampBrush(brush, middle, dirty);
  // 255 - 200 = 55; the next stamp would go below zero and stops there.
  EXPECT_EQ(overlay->AlphaAt(20, 20), 55);
  overlay->StampBrush(brush, middle, dirty);
  EXPECT_EQ(overlay->AlphaAt(20, 20), 0);
  // On the corner: only the covered part is painted and dirtied; the border stays 0.
  overlay->eraseMode = false;
  int32_t corner[4] = {0, 0, 0, 0};
  overlay->StampBrush(brush, {120, 0, 120}, corner);
  EXPECT_EQ(corner[0], 0);
  EXPECT_EQ(corner[1], 0);
  // Centred on vertex 0 the stamp spans -2 to 2, of which 0 to 2 lie on the grid, so the exclusive
  // end is 3. The border vertex is inside the dirty rectangle although it gets no paint.
  EXPECT_EQ(corner[2], 3);
  EXPECT_EQ(corner[3], 3);
  EXPECT_EQ(overlay->AlphaAt(0, 0), 0);
  EXPECT_EQ(overlay->AlphaAt(1, 1), 200);
  // Wholly beyond the grid: nothing.
  int32_t beyond[4] = {0, 0, 0, 0};
  overlay->StampBrush(brush, {2000, 0, 2000}, beyond);
  EXPECT_EQ(beyond[2], 0);
}

TEST_F(HeightPainterTest, BrushSpacingNeverFallsToZero) {
  // The spacing is a tenth of the size, with a floor. NaN has its own case because it compares
  // false with everything, so a simple "smaller than the minimum" test would let it through.
  const struct {
    float size;
    float spacing;
  } cases[] = {{10.0f, 1.0f},
               {0.0f, HeightPainter::kMinSpacing},
               {-5.0f, HeightPainter::kMinSpacing},
               {std::numeric_limits<float>::quiet_NaN(), HeightPainter::kMinSpacing}};
  for (const auto& c : cases) {
    painter->brushSize = c.size;
    EXPECT_FLOAT_EQ(painter->BrushSpacing(), c.spacing) << c.size;
    HeightPainterBrush brush;
    painter->BuildBrush(brush);
    // Even a size of zero or NaN must give a stamp with a real width.
    EXPECT_GE(brush.width, 32);
  }
}

TEST_F(HeightPainterTest, ARaiseStrokeLiftsTheGroundAndUndoesInOneStep) {
  UpdateGround();
  const float before = terrain->Grid().GetHeightAt(240, 240);
  painter->brushMode = HeightPainter::kModeRaise;
  painter->brushHeight = 24.0f;
  // Stamping one spot three times builds up the alpha there, so the centre comes close to the full
  // 24.
  auto cmd = Stroke({{240, 0, 240}, {240, 0, 240}, {240, 0, 240}});
  EXPECT_GT(painter->heights[20 * 41 + 20], 20.0f);
  EXPECT_GT(painter->mask[20 * 41 + 20], 0);
  UpdateGround();
  EXPECT_GT(terrain->Grid().GetHeightAt(240, 240), before + 20.0f);
  // The rectangle's edges meet the ground.
  EXPECT_NEAR(terrain->Grid().GetHeightAt(120, 120), before, 1e-3f);
  cmd->Undo();
  // The grid was empty before the stroke, so undoing it must bring back zero everywhere, not just
  // at the centre.
  for (float h : painter->heights) ASSERT_EQ(h, 0.0f);
  UpdateGround();
  EXPECT_NEAR(terrain->Grid().GetHeightAt(240, 240), before, 1e-3f);
}

TEST_F(HeightPainterTest, ClearAllThenUndoRestoresTheGridsByteForByte) {
  painter->brushMode = HeightPainter::kModeRaise;
  // The returned command is dropped at once: the painting stays, only the means to undo it goes.
  Stroke({{200, 0, 200}, {260, 0, 280}});
  painter->brushMode = HeightPainter::kModeRoughen;
  Stroke({{300, 0, 240}});
  const std::vector<float> heights = painter->heights;
  const std::vector<uint8_t> mask = painter->mask;
  const int32_t all[4] = {0, 0, painter->gridWidth, painter->gridHeight};
  // Null grids stand for zeros, and the rectangle covers the whole grid, so this command clears
  // everything.
  HeightPainterCmd clear(*painter, nullptr, nullptr, all, 10055);
  clear.Do();
  for (float h : painter->heights) ASSERT_EQ(h, 0.0f);
  for (uint8_t m : painter->mask) ASSERT_EQ(m, 0);
  clear.Undo();
  ASSERT_EQ(painter->heights.size(), heights.size());
  // Compares the bytes because == on floats would take -0 and 0 for the same value.
  EXPECT_EQ(std::memcmp(painter->heights.data(), heights.data(), heights.size() * 4), 0);
  EXPECT_EQ(painter->mask, mask);
  clear.Do();
  for (float h : painter->heights) ASSERT_EQ(h, 0.0f);
}

TEST_F(HeightPainterTest, AnUndoBlockThatNoLongerFitsLeavesTheGridsAsTheyAre) {
  painter->brushMode = HeightPainter::kModeRaise;
  auto cmd = Stroke({{240, 0, 240}});
  // The painter read back from a file of another size: the block cannot be written.
  painter->gridWidth = 10;
  painter->gridHeight = 10;
  painter->ClearGrids();
  // A marker in the smaller grid: the stroke lay around vertex (20, 20), outside 10 x 10, and any
  // write by Undo or Do could disturb it.
  painter->heights[55] = 7.0f;
  cmd->Undo();
  EXPECT_EQ(painter->heights[55], 7.0f);
  cmd->Do();
  EXPECT_EQ(painter->heights[55], 7.0f);
}

TEST_F(HeightPainterTest, EraseTakesAwayThePaintAndKeepsTheHeights) {
  painter->brushMode = HeightPainter::kModeRaise;
  Stroke({{240, 0, 240}});
  const std::vector<float> heights = painter->heights;
  painter->brushMode = HeightPainter::kModeErase;
  Stroke({{240, 0, 240}, {240, 0, 240}, {240, 0, 240}});
  // Erasing works on the mask alone; the offsets stay stored beneath it, unchanged.
  EXPECT_EQ(painter->heights, heights);
  EXPECT_EQ(painter->mask[20 * 41 + 20], 0);
}

TEST_F(HeightPainterTest, SavesAndReadsBackItsPainting) {
  painter->brushMode = HeightPainter::kModeFlatten;
  painter->brushHeight = -12.0f;
  Stroke({{240, 0, 240}});
  auto out = std::make_unique<DynMemStream>();
  PersistStream writer(out.get(), PersistStream::kWrite);
  painter->Save(writer);
  const std::vector<std::string> lines = LinesOf(*out);
  auto in = StreamOf(lines);
  PersistStream reader(in.get(), PersistStream::kRead);
  auto* loaded = dynamic_cast<HeightPainter*>(table.CreateObject(kHeightPainterTypeId));
  ASSERT_NE(loaded, nullptr);
  loaded->Load(reader);
  EXPECT_EQ(loaded->gridWidth, 41);
  // Exact equality on floats: the saved text must carry each height without rounding loss.
  EXPECT_EQ(loaded->heights, painter->heights);
  EXPECT_EQ(loaded->mask, painter->mask);
  EXPECT_EQ(loaded->brushMode, HeightPainter::kModeFlatten);
  EXPECT_FLOAT_EQ(loaded->brushHeight, -12.0f);
  table.QueueDelete(loaded);

  // A brush size of 0 and a damaged grid size from a file.
  std::vector<std::string> edited;
  // Only lines that begin with the two keys are replaced; the rest of the file, grid data
  // included, stays as saved.
  for (const std::string& line : lines) {
    if (line.rfind("BrushSize=", 0) == 0)
      edited.push_back("BrushSize=0");
    else if (line.rfind("GridWidth=", 0) == 0)
      edited.push_back("GridWidth=-3");
    else
      edited.push_back(line);
  }
  auto bad = StreamOf(edited);
  PersistStream badReader(bad.get(), PersistStream::kRead);
  auto* damaged = dynamic_cast<HeightPainter*>(table.CreateObject(kHeightPainterTypeId));
  ASSERT_NE(damaged, nullptr);
  damaged->Load(badReader);
  // Whatever size the loader settles on, the array must match it. A width kept at -3 would turn
  // into a huge number in the cast and fail here.
  EXPECT_EQ(damaged->heights.size(), static_cast<size_t>(damaged->gridWidth) * damaged->gridHeight);
  EXPECT_GE(damaged->BrushSpacing(), HeightPainter::kMinSpacing);
  table.QueueDelete(damaged);
}


// Told that the grid was rebuilt at a new resolution, the painting lifts the ground in the new
// cells (the offsets it kept were in the old ones, twice as fine).
TEST_F(HeightPainterTest, ANewResolutionLiftsTheGroundInItsOwnCells) {
  painter->brushMode = HeightPainter::kModeRaise;
  painter->brushHeight = 24.0f;
  Stroke({{240, 0, 240}, {240, 0, 240}, {240, 0, 240}});
  UpdateGround();
  // As after the scene's update pass: the objects are current.
  for (Object* object : order) object->ClearDirtyBits(~0u);
  settings.TerrainResIndex = 2;
  ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
  for (Object* object : order) object->OnNotify(Terrain::kNotifyLotChanged);
  UpdateGround();
  EXPECT_GT(terrain->Grid().GetHeightAt(240, 240), 20.0f);
  // This point is outside the painter's rectangle. Old offsets reused in cells twice as large
  // would stretch 120..360 to 240..720, which moves the painting over this point and away from the
  // centre checked above.
  EXPECT_NEAR(terrain->Grid().GetHeightAt(420, 420), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace caldrix
