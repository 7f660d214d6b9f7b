/*
 * Checks how a strip light is built, lit, saved and reopened. FromTool feeds points to the placing
 * tool, records the light in made and runs Update, so a test starts with finished groups, outline
 * and cord. After changing a property or flag, a test calls Update again before it looks at the
 * geometry. Saved text is compared as a string and also read back through the object block
 * functions into the fixture's table, and objects read that way join made so that TearDown deletes
 * them too.
 */
#include "lights/striplight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "lights/registertypes.h"
#include "lights/striplighttool.h"
#include "materials/familyfixture.h"
#include "materials/materiallibrary.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objectblock.h"
#include "persist/persiststream.h"

namespace caldrix {
namespace {

class StripLightTest : public test::FamilyTest<&RegisterLights> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
  }
  void TearDown() override {
    // The vector only borrows the objects; the table deletes them. Queueing and flushing both come
    // before the base fixture is torn down, so no light outlives it.
    for (Object* object : made) table.QueueDelete(object);
    made.clear();
    table.FlushDeletes();
    FamilyTest::TearDown();
  }
  StripLight* FromTool(const std::vector<Point3>& points, bool closed) {
    // Deriving from the tool opens its point members, so the points can be set without mouse
    // input. pointTypes_ has to stay as long as points_, with one 0 for each point.
    struct Probe : AddStripLightTool {
      void Set(const std::vector<Point3>& p) {
        points_ = p;
        pointTypes_.assign(p.size(), 0);
      }
    } probe;
    probe.Set(points);
    // The tool may make no object, as with a single point; then null is returned and nothing is
    // recorded.
    auto* light = dynamic_cast<StripLight*>(probe.CreateFromPoints(closed));
    if (light) {
      made.push_back(light);
      light->Update();
    }
    return light;
  }
  std::vector<Object*> made;
};

// Segments are spread over groups, so they are summed, and the total does not depend on how they
// are grouped.
size_t SegmentCount(const StripLight& light) {
  size_t count = 0;
  for (const LightSegmentGroup& group : light.groups) count += group.segments.size();
  return count;
}

TEST_F(StripLightTest, ANewStripFloatsOverItsGroundAndLightsDownwards) {
  EXPECT_EQ(FromTool({{0, 0, 0}}, false), nullptr);
  StripLight* light = FromTool({{0, 0, 0}, {100, 0, 0}, {100, 0, 60}}, false);
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(light->brightness, 300);
  EXPECT_FLOAT_EQ(light->endRange, 48);
  EXPECT_FLOAT_EQ(light->beamAngle, 90);
  EXPECT_EQ(light->onTime, 3);
  EXPECT_TRUE(light->showCord);
  EXPECT_FLOAT_EQ(light->outline.GetCommonPointData(3), -90);
  for (const Point3& p : light->outline.outline.points) EXPECT_NEAR(p.y, 12.0f, 1e-4);
  // The two sides are 100 and 60 long, and an open strip has no third one: 160.
  EXPECT_NEAR(light->cordLength, 160.0f, 1e-3);
  ASSERT_FALSE(light->groups.empty());
  EXPECT_EQ(light->model().Root()->name, "cord");
  EXPECT_FALSE(light->model().Root()->Meshes().empty());
  // Absolute height counts every point from 0, raised by the elevation.
  light->SetProp(StripLight::kElevationRow, "30", nullptr);
  light->advFlags |= Object::kAdvAbsoluteHeight;
  light->Update();
  // The 12 the strip floats at and the elevation of 30 make 42.
  EXPECT_NEAR(light->outline.outline.points.front().y, 42.0f, 1e-4);
}

TEST_F(StripLightTest, AClosedOutlineLightsItsClosingSideAndTheCordCanHideInTheWalkthrough) {
  StripLight* open = FromTool({{0, 0, 0}, {50, 0, 0}, {50, 0, 50}, {0, 0, 50}}, false);
  StripLight* closed = FromTool({{0, 0, 0}, {50, 0, 0}, {50, 0, 50}, {0, 0, 50}}, true);
  ASSERT_NE(open, nullptr);
  ASSERT_NE(closed, nullptr);
  EXPECT_TRUE(closed->IsClosed());
  // Four points make three sides when open and four when closed. The closing side is 50 long like
  // the others and adds one segment.
  EXPECT_EQ(SegmentCount(*closed), SegmentCount(*open) + 1);
  closed->SetProp(StripLight::kShowCordRow, "0", nullptr);
  closed->Update();
  // Hiding the cord changes the model's root from "cord" to "preview", while the light groups
  // stay.
  EXPECT_EQ(closed->model().Root()->name, "preview");
  EXPECT_FALSE(closed->groups.empty());
}

TEST_F(StripLightTest, PointsThatNearlyMeetMakeNoCord) {
  // Without a design the placeholder box has nowhere to stand; the strip stays empty.
  StripLight* light = FromTool({{0, 0, 0}, {0.005f, 0, 0}}, false);
  // Two points are enough for the tool to return a light, even when they lie only 0.005 apart.
  ASSERT_NE(light, nullptr);
  EXPECT_TRUE(light->model().Root()->Meshes().empty());
}

TEST_F(StripLightTest, ASavedStripReopensAlikeAndMissingKeysGiveZero) {
  StripLight* light = FromTool({{0, 0, 0}, {80, 0, 0}}, false);
  ASSERT_NE(light, nullptr);
  light->colourFilter = 0xFF0000FFu;  // red
  light->SetProp(StripLight::kProductRow, " Tape ", nullptr);
  light->SetProp(StripLight::kEffectRow, "2", nullptr);
  light->Update();
  const std::string saved = test::WrittenText([&](PersistStream& w) { light->Save(w); });
  // Red and blue swap places on the way out: 0xFF0000FF is written as 0xFFFF0000, which is
  // 4294901760.
  EXPECT_NE(saved.find("Color=4294901760"), std::string::npos);
  EXPECT_EQ(saved.find("Version"), std::string::npos);
  std::string block = test::WrittenText([&](PersistStream& w) { WriteObjectBlock(w, {light}); });
  {
    test::TextReader in(block);
    std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
    ASSERT_EQ(objects.size(), 1u);
    made.push_back(objects[0]);
    auto* reopened = dynamic_cast<StripLight*>(objects[0]);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(test::WrittenText([&](PersistStream& w) { reopened->Save(w); }), saved);
    EXPECT_EQ(reopened->colourFilter, 0xFF0000FFu);
    EXPECT_EQ(reopened->product, "Tape");
    EXPECT_EQ(reopened->effect, 2);
  }
  // Without "OnTime" and "ShowShapeTervalo" the strip is off and its cord hidden.
  for (const char* key : {"OnTime=", "ShowShapeTervalo="}) {
    const size_t at = block.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    // Cuts the whole line with its newline, so that the key is missing rather than empty.
    block.erase(at, block.find('\n', at) + 1 - at);
  }
  test::TextReader in(block);
  std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
  ASSERT_EQ(objects.size(), 1u);
  made.push_back(objects[0]);
  auto* stripped = dynamic_cast<StripLight*>(objects[0]);
  ASSERT_NE(stripped, nullptr);
  // A strip from the tool starts with 3, so the 0 shows that a missing key does not bring that
  // default back.
  EXPECT_EQ(stripped->onTime, 0);
  EXPECT_FALSE(stripped->showCord);
  EXPECT_FLOAT_EQ(stripped->brightness, 300);
}

TEST_F(StripLightTest, AnotherObjectsOutlineBecomesAStripTwelveInchesUp) {
  StripLight* light = FromTool({{0, 0, 0}, {10, 0, 0}}, false);
  ASSERT_NE(light, nullptr);
  Shape square;
  square.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {0, 0, 40}},
                       {0, 0, 0, 0}, true);
  light->TakeShape(square, kObjectTypeId, {});
  EXPECT_TRUE(light->IsClosed());
  EXPECT_FLOAT_EQ(light->outline.GetCommonPointData(0), 12);
  EXPECT_FLOAT_EQ(light->outline.GetCommonPointData(3), -90);
  light->Update();
  // Four sides of 40, the closing one included, give 160; the line of 10 from the tool is gone.
  EXPECT_NEAR(light->cordLength, 160.0f, 1e-3);
}

}  // namespace
}  // namespace caldrix
