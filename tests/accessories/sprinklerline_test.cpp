/*
 * Checks sprinkler lines: drawn with the tool, taken from another shape, edited, and saved and
 * reopened. FromTool feeds points straight into the tool, without a view or mouse, and returns an
 * updated line. Objects the tests create are kept in `made`, which TearDown hands to the table for
 * deletion. One test installs a sloping ground through the global surface height source, which
 * TearDown resets.
 */
#include "accessories/sprinklerline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "accessories/registertypes.h"
#include "accessories/sprinklerlinetool.h"
#include "foundation/surfaceheight.h"
#include "foundation/text/stringtable.h"
#include "materials/familyfixture.h"
#include "materials/materiallibrary.h"
#include "objects/objectblock.h"
#include "persist/persiststream.h"
#include "render/shaders/lines/wideline.h"

namespace caldrix {
namespace {

// A slope rising one inch per inch along x.
class SprinklerSlope : public SurfaceHeightSource {
 public:
  // The height equals x wherever it is asked for, so the expected lengths and heights can be
  // worked out by hand.
  bool PickSurfaceHeight(float x, float /*z*/, uint32_t /*mask*/, float* height) const override {
    *height = x;
    return true;
  }
};

class SprinklerLineTest : public test::FamilyTest<&RegisterAccessories> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
  }
  void TearDown() override {
    // The slope is a local of its test and is gone by now, so the global pointer is cleared before
    // anything else runs.
    SetSurfaceHeightSource(nullptr);
    for (Object* object : made) table.QueueDelete(object);
    made.clear();
    table.FlushDeletes();
    FamilyTest::TearDown();
  }
  SprinklerLine* FromTool(const std::vector<Point3>& points) {
    // Deriving from the tool gives access to its point lists. Both must have the same length,
    // hence one type for each point.
    struct Probe : AddSprinklerLineTool {
      void Set(const std::vector<Point3>& p) {
        points_ = p;
        pointTypes_.assign(p.size(), GetPointType());
      }
    } probe;
    probe.Set(points);
    auto* line = dynamic_cast<SprinklerLine*>(probe.CreateFromPoints());
    // The tool returns null when the points make no line; such a result is passed on and not
    // recorded for deletion.
    if (line) {
      made.push_back(line);
      line->Update();
    }
    return line;
  }
  std::vector<Object*> made;
};

TEST_F(SprinklerLineTest, TheToolDrawsATwoInchLineAlongTheGround) {
  // A single point makes no line.
  EXPECT_EQ(FromTool({{0, 0, 0}}), nullptr);
  SprinklerSlope slope;
  SetSurfaceHeightSource(&slope);
  SprinklerLine* line = FromTool({{0, 0, 0}, {100, 0, 0}});
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->lineStyle.style, 1);
  EXPECT_FLOAT_EQ(line->lineStyle.width, 2.0f);
  EXPECT_EQ(line->lineStyle.color, 0xFFB65C09u);
  EXPECT_EQ(line->outline.GetCommonPointType(), 0);
  // Over the slope the line counts its length along the ground.
  EXPECT_NEAR(line->length, 100.0f * std::sqrt(2.0f), 1e-2);
  // The line climbs 100 over a run of 100, so its top is at 100 and its length is the diagonal,
  // 141.42.
  EXPECT_NEAR(line->GetBox3().maxY, 100.0f, 1e-3);
  ASSERT_NE(line->planLine(), nullptr);
}

TEST_F(SprinklerLineTest, AClosedOutlineBecomesAnOpenLineBackToItsStart) {
  SprinklerLine* line = FromTool({{0, 0, 0}, {10, 0, 0}});
  ASSERT_NE(line, nullptr);
  Shape square;
  square.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {0, 0, 40}},
                       {0, 0, 0, 0}, true);
  line->TakeShape(square, kObjectTypeId, {});
  ASSERT_FALSE(line->outline.curves.empty());
  EXPECT_FALSE(line->outline.curves[0]->closed);
  // The fifth point repeats the first and so keeps the closing side: 4 * 40 = 160. Opening the
  // square without it would leave 120.
  ASSERT_EQ(line->outline.curves[0]->points.size(), 5u);
  EXPECT_EQ(line->outline.curves[0]->points.back().position,
            line->outline.curves[0]->points.front().position);
  line->Update();
  EXPECT_NEAR(line->length, 160.0f, 1e-3);
  // An open outline keeps its points.
  Shape open;
  open.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {40, 0, 0}}, {0, 0}, false);
  line->TakeShape(open, kObjectTypeId, {});
  EXPECT_EQ(line->outline.curves[0]->points.size(), 2u);
}

TEST_F(SprinklerLineTest, EditsThatChangeNothingDoNotRebuild) {
  SprinklerLine* line = FromTool({{0, 0, 0}, {10, 0, 0}});
  ASSERT_NE(line, nullptr);
  line->ClearDirtyBits(~0u);
  line->SetProp(SprinklerLine::kProductRow, "  Drip pipe ", nullptr);
  EXPECT_EQ(line->product, "Drip pipe");
  // The line already has point type 0, so setting it again must leave the dirty bits clear, unlike
  // the change to 1 below.
  line->SetProp(SprinklerLine::kPointTypeRow, "0", nullptr);
  EXPECT_EQ(line->GetDirtyBits(), 0u);
  line->SetProp(SprinklerLine::kPointTypeRow, "1", nullptr);
  EXPECT_NE(line->GetDirtyBits(), 0u);
}

TEST_F(SprinklerLineTest, ASavedLineReopensAlikeAndAMissingStyleKeepsTheDefault) {
  SprinklerLine* line = FromTool({{0, 0, 0}, {60, 0, 0}, {60, 0, 30}});
  ASSERT_NE(line, nullptr);
  line->SetProp(SprinklerLine::kProductRow, "Pipe", nullptr);
  const std::string saved = test::WrittenText([&](PersistStream& w) { line->Save(w); });
  std::string block = test::WrittenText([&](PersistStream& w) { WriteObjectBlock(w, {line}); });
  {
    test::TextReader in(block);
    std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
    ASSERT_EQ(objects.size(), 1u);
    made.push_back(objects[0]);
    auto* reopened = dynamic_cast<SprinklerLine*>(objects[0]);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(test::WrittenText([&](PersistStream& w) { reopened->Save(w); }), saved);
    EXPECT_EQ(reopened->product, "Pipe");
  }
  for (const char* key : {"Version=", "LineStyle="}) {
    const size_t at = block.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    // Erases from the key through its newline, so the whole line goes and the ones around it stay
    // intact.
    block.erase(at, block.find('\n', at) + 1 - at);
  }
  test::TextReader in(block);
  std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
  ASSERT_EQ(objects.size(), 1u);
  made.push_back(objects[0]);
  auto* plain = dynamic_cast<SprinklerLine*>(objects[0]);
  ASSERT_NE(plain, nullptr);
  // Without a stored style the line gets the reader's default, 0.1 wide and black, not the tool's
  // 2.0. The product and the three points are still read.
  EXPECT_FLOAT_EQ(plain->lineStyle.width, 0.1f);
  EXPECT_EQ(plain->lineStyle.color, 0xFF000000u);
  EXPECT_EQ(plain->product, "Pipe");
  EXPECT_EQ(plain->outline.curves[0]->points.size(), 3u);
}

}  // namespace
}  // namespace caldrix
