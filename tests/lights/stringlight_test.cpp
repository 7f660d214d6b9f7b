/*
 * Checks the string light from its effect tables to its saved text. The first two tests call the
 * effect functions alone; the others work on whole objects, which they mostly get from Make,
 * change through SetProp or by writing fields, and rebuild with Update before looking at bulbs,
 * cord or colours. Persistence is tested by writing an object block to text, sometimes damaging
 * it, and reading it back into the same table. Every object made is listed in `made`, from which
 * TearDown deletes it.
 */
#include "lights/stringlight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "lights/registertypes.h"
#include "lights/stringlighttool.h"
#include "materials/familyfixture.h"
#include "materials/materiallibrary.h"
#include "models/model.h"
#include "objects/objectblock.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"

namespace caldrix {
namespace {

// Owns the cleanup for the string lights of a test: the table creates and deletes the objects, and
// `made` only remembers which ones to delete.
class StringLightTest : public test::FamilyTest<&RegisterLights> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
  }
  void TearDown() override {
    // Deletion is queued and then flushed while the table is still set up, so this has to happen
    // before the base class tears down.
    for (Object* object : made) table.QueueDelete(object);
    made.clear();
    table.FlushDeletes();
    FamilyTest::TearDown();
  }
  // Creates a light along `points`, all of type 0, and runs the first Update, so the caller gets
  // finished bulbs. The reference stays valid until TearDown. A property changed afterwards needs
  // another Update before the bulbs show it.
  StringLight& Make(const std::vector<Point3>& points, float height = 0.0f, bool closed = false) {
    auto* light = dynamic_cast<StringLight*>(table.CreateObject(StringLight::TypeId));
    made.push_back(light);
    light->InitFromTool(points, std::vector<int32_t>(points.size(), 0), closed, height);
    light->Update();
    return *light;
  }
  std::vector<Object*> made;
};

// The effect type is passed by reference and may be corrected: bulb type 6 forces effect 9 and
// type 7 effect 10, while effect 9 on bulb type 4 falls back to 0. One colour still gives five
// groups.
TEST(StringLightEffectTable, KeyframesAndGroupOffsetsFollowTheEffect) {
  struct Case {
    int32_t bulbType, fxType, numColors;
    int32_t fxAfter, count, groups;
    bool interpolate;
    std::vector<float> keys;     // the first keyframes
    std::vector<float> offsets;  // the first group offsets
  };
  // Offsets are in seconds and keyframes last a tenth of one. Effect 4 with five colours shifts
  // its groups by multiples of 0.8 s, or 8 keyframes, and 5 * 8 makes the count of 40; with four
  // colours it is 4 * 8 = 32.
  const Case cases[] = {
      {4, 0, 5, 0, 1, 5, true, {1, 0}, {0, 0}},
      {6, 0, 5, 9, 20, 5, true, {1, 0.75f, 0.5f, 0.25f, 0}, {0, 0}},
      {7, 3, 5, 10, 30, 5, true, {1, 0.5f, 0.25f, 0.125f}, {0}},
      {4, 9, 5, 0, 1, 5, true, {1}, {0}},
      {4, 1, 3, 1, 8, 3, false, {1, 1, 1, 1, 0, 0, 0, 0}, {0, 0, 0}},
      {4, 2, 5, 2, 10, 5, true, {1, 0.75f, 0.5f, 0.25f, 0}, {0, 0.2f, 0.4f, 0.6f, 0.8f}},
      {4, 2, 2, 2, 4, 2, false, {1, 1, 0, 0}, {0, 0.2f}},
      {4, 2, 1, 2, 10, 5, true, {1, 0.75f}, {0, 0.2f}},
      {4, 3, 5, 3, 40, 5, true, {0, 0.0025f, 0.01f}, {0}},
      {4, 4, 5, 4, 40, 5, false, {1, 1, 1, 1, 0}, {0, 2.4f, 1.6f, 0.8f, 3.2f}},
      {4, 4, 4, 4, 32, 4, false, {1}, {0, 1.6f, 0.8f, 2.4f}},
      {4, 5, 5, 5, 70, 5, true, {0}, {0, 3, 6, 9, 12}},
      {4, 6, 2, 6, 4, 2, false, {1, 1, 0, 0}, {0, 0.2f}},
      {4, 8, 5, 8, 18, 5, false, {1, 0, 1, 0, 1, 0, 1, 0}, {0, 0.9f}},
  };
  for (const Case& c : cases) {
    int32_t fx = c.fxType;
    const StringLightEffect e = SetupStringLightEffect(c.bulbType, fx, c.numColors);
    const std::string name = std::to_string(c.bulbType) + "/" + std::to_string(c.fxType) + "/" +
                             std::to_string(c.numColors);
    EXPECT_EQ(fx, c.fxAfter) << name;
    EXPECT_EQ(e.count, c.count) << name;
    EXPECT_EQ(e.groups, c.groups) << name;
    EXPECT_EQ(e.interpolate, c.interpolate) << name;
    // Only the listed leading entries are compared, so a short list in the table says nothing
    // about the keyframes after it.
    for (size_t i = 0; i < c.keys.size(); ++i) EXPECT_NEAR(e.keys[i], c.keys[i], 1e-5) << name;
    for (size_t i = 0; i < c.offsets.size(); ++i)
      EXPECT_NEAR(e.groupOffsets[i], c.offsets[i], 1e-5) << name;
  }
  // Effect 7 flickers: 1 - sin(pi i / 9) + 0.1, within 0..1.
  int32_t fx = 7;
  const StringLightEffect flicker = SetupStringLightEffect(4, fx, 5);
  EXPECT_EQ(flicker.count, 10);
  EXPECT_NEAR(flicker.keys[0], 1.0f, 1e-6);
  EXPECT_NEAR(flicker.keys[4], 1.0f - std::sin(3.14159265f * 4 / 9) + 0.1f, 1e-5);
}

// Only keyframes 0 and 1 are set, to 1 and 0.5, and 2 and 3 stay 0. At clock 0.05 the position is
// half a keyframe further, so blending gives (1 + 0.5) / 2 = 0.75 and no blending holds the 1.
TEST(StringLightEffectTable, TheValueBlendsKeyframesOfATenthOfASecondAndWraps) {
  StringLightEffect e;
  e.count = 4;
  e.keys = {};
  e.keys[0] = 1.0f;
  e.keys[1] = 0.5f;
  // At clock 0 the position is 100 * 10 = 1000 keyframes: 1000 mod 4 = 0.
  EXPECT_NEAR(StringLightEffectValue(e, 0.0f, 100.0f, 0.0f), 1.0f, 1e-5);
  EXPECT_NEAR(StringLightEffectValue(e, 0.05f, 100.0f, 0.0f), 0.75f, 1e-4);
  EXPECT_NEAR(StringLightEffectValue(e, 0.05f, 100.0f, 0.0f, false), 0.5f, 1e-5);
  e.interpolate = false;
  EXPECT_NEAR(StringLightEffectValue(e, 0.05f, 100.0f, 0.0f), 1.0f, 1e-5);
  // A large negative offset at a slow speed still lands inside the keyframes.
  EXPECT_NEAR(StringLightEffectValue(e, 0.0f, 10.0f, -100.25f), 0.5f, 1e-5);
  // Blending is off by now. The offset above wraps to position 1.5 and reads keyframe 1; this one
  // lies 0.2 s, or two keyframes, further on, at 3.5, and reads keyframe 3, which is 0.
  EXPECT_NEAR(StringLightEffectValue(e, 0.0f, 10.0f, -100.05f), 0.0f, 1e-5);
}

TEST_F(StringLightTest, BulbsHangAtEverySpacingButNotAtTheCordsEnd) {
  StringLight& light = Make({{0, 0, 0}, {60, 0, 0}});
  EXPECT_NEAR(light.cordLength, 60.0f, 1e-3);
  // With the default spacing of 12 the bulbs are at 0, 12, 24, 36 and 48. A sixth would fall on
  // 60, the cord's end, and is left out.
  ASSERT_EQ(light.bulbs.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(light.bulbs[i].position.x, 12.0f * static_cast<float>(i), 1e-3);
    EXPECT_FLOAT_EQ(light.bulbs[i].colour, static_cast<float>(i % 5));
    EXPECT_EQ(light.bulbs[i].direction.y, -1.0f);
  }
  EXPECT_FALSE(light.groups.empty());
  EXPECT_FALSE(light.cordModel().Root()->Meshes().empty());
  EXPECT_FALSE(light.bulbModel().Root()->Meshes().empty());
  // One colour: five groups that all show colour 0.
  light.SetProp(StringLight::kNumColorsRow, "0", nullptr);
  light.Update();
  EXPECT_EQ(light.effect.groups, 5);
  const Point3 white = light.GetLightColour(0.0f);
  EXPECT_NEAR(white.x, 1.0f, 1e-4);
  EXPECT_NEAR(white.z, 1.0f, 1e-4);
}

TEST_F(StringLightTest, AnOutlineWithoutPointsHangsNothing) {
  // Make is bypassed because it calls InitFromTool; this light goes into Update with an outline
  // that was never filled.
  auto* light = dynamic_cast<StringLight*>(table.CreateObject(StringLight::TypeId));
  ASSERT_NE(light, nullptr);
  made.push_back(light);
  light->Update();
  EXPECT_TRUE(light->bulbs.empty());
  EXPECT_TRUE(light->groups.empty());
  EXPECT_EQ(light->cordLength, 0.0f);
}

TEST_F(StringLightTest, ACordOfOnePointGetsOneBulbAndAnIcicleStringRepeatsItsPattern) {
  // Two equal points give a cord of length 0, which still gets the bulb at its start.
  StringLight& dot = Make({{5, 0, 5}, {5, 0, 5}});
  EXPECT_EQ(dot.bulbs.size(), 1u);
  StringLight& icicles = Make({{0, 0, 0}, {48, 0, 0}});
  icicles.SetProp(StringLight::kBulbTypeRow, "5", nullptr);
  icicles.Update();
  // Four strands at 0, 12, 24 and 36 with 7, 6, 5 and 4 bulbs, each ending in a bulb that
  // points down below the rest.
  EXPECT_EQ(icicles.bulbs.size(), 7u + 6u + 5u + 4u);
  // Bulbs are stored strand by strand, so indexes 0 to 6 are the first strand of seven and index 6
  // is its tip.
  const StringLightBulb& last = icicles.bulbs[6];
  EXPECT_LT(last.direction.y, -0.9f);
  for (size_t i = 0; i < 6; ++i) EXPECT_GT(icicles.bulbs[i].position.y, last.position.y);
  // The strands come out the same on every rebuild.
  const Point3 before = icicles.bulbs[3].position;
  // The dirty bit asks for a full rebuild; `before` is a copy, so it keeps the old position while
  // the bulbs are made anew.
  icicles.MarkDirty(Object::kDirtyFull);
  icicles.Update();
  EXPECT_EQ(icicles.bulbs[3].position, before);
}

TEST_F(StringLightTest, SticksAlternateTheirLengthsAndCarryALightPerInch) {
  StringLight& light = Make({{0, 0, 0}, {24, 0, 0}});
  light.SetProp(StringLight::kBulbTypeRow, "6", nullptr);
  EXPECT_EQ(light.fxType, 9);
  light.Update();
  // Sticks at 0 and 12: 12 and 8 inches long, with 12 and 8 inner lights.
  ASSERT_EQ(light.bulbs.size(), 1u + 12u + 1u + 8u);
  // Each stick is stored as one entry for the tube, which doesn't glow itself, followed by its
  // inner lights: the first tube is at 0 with lights 1 to 12, the second at 13 with lights 14 to
  // 21.
  EXPECT_FALSE(light.bulbs[0].glows);
  EXPECT_NEAR(light.bulbs[0].direction.y, -1.0f, 1e-5);
  // The direction's length carries the stick's length relative to 12 inches, so the 8-inch stick
  // has 8 / 12.
  EXPECT_NEAR(light.bulbs[13].direction.y, -8.0f / 12.0f, 1e-5);
  EXPECT_TRUE(light.bulbs[1].insideTube);
  // The first inner light sits in the middle of the first inch, at -0.5.
  EXPECT_NEAR(light.bulbs[1].position.y, -0.5f, 1e-4);
  // The effect travels with the bulb type through undo.
  PropExtra extra;
  std::string old;
  light.GetProp(StringLight::kBulbTypeRow, old, &extra);
  EXPECT_EQ(old, "6");
  light.SetProp(StringLight::kBulbTypeRow, "4", nullptr);
  light.SetProp(StringLight::kFxTypeRow, "3", nullptr);
  PropExtra undo;
  // The extra carries the effect to restore. Effect 3 was set just before and bulb type 7 normally
  // goes with effect 10, so a 9 can only come from here.
  undo.SetInt(9, 0);
  light.SetProp(StringLight::kBulbTypeRow, "7", &undo);
  EXPECT_EQ(light.fxType, 9);
  light.SetProp(StringLight::kFxTypeRow, "10", nullptr);
  EXPECT_EQ(light.bulbType, 7);
}

TEST_F(StringLightTest, TheCordFloatsOverItsBaseAndAbsoluteHeightCountsFromZero) {
  StringLight& light = Make({{0, 0, 0}, {50, 0, 0}}, 12.0f);
  EXPECT_NEAR(light.outline.outline.points.front().y, 12.0f, 1e-4);
  light.SetProp(StringLight::kElevationRow, "30", nullptr);
  light.advFlags |= Object::kAdvAbsoluteHeight;
  light.Update();
  // With absolute height the elevation of 30 adds to the 12 the cord floats over its base, giving
  // 42.
  EXPECT_NEAR(light.outline.outline.points.front().y, 42.0f, 1e-4);
  EXPECT_NEAR(light.bulbs.front().position.y, 42.0f, 1e-4);
  // A vertical move snaps to 0 near it and stops at 3600.
  light.TranslateFrom(light.GetXform(), {0, 4, 0}, {0, -1, 0}, true, true);
  EXPECT_EQ(light.elevation, 0.0f);
  light.TranslateFrom(light.GetXform(), {0, 4, 0}, {0, 5000, 0}, true, false);
  EXPECT_EQ(light.elevation, 3600.0f);
}

TEST_F(StringLightTest, PropertiesTrimTheProductAndCloseWithoutADuplicatePoint) {
  StringLight& light = Make({{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {0, 0, 0}});
  // All bits are cleared first so that the check below shows that a new product name, being no
  // part of the geometry, marks nothing dirty.
  light.ClearDirtyBits(~0u);
  light.SetProp(StringLight::kProductRow, "  Party string  ", nullptr);
  EXPECT_EQ(light.product, "Party string");
  EXPECT_EQ(light.GetDirtyBits(), 0u);
  // The last point repeats the first. Closing drops it, leaving 3 of 4 points, and opening the
  // outline again doesn't bring it back.
  light.SetProp(StringLight::kClosedRow, "1", nullptr);
  EXPECT_TRUE(light.IsClosed());
  EXPECT_EQ(light.outline.curves[0]->points.size(), 3u);
  light.SetProp(StringLight::kClosedRow, "0", nullptr);
  EXPECT_FALSE(light.IsClosed());
  EXPECT_EQ(light.outline.curves[0]->points.size(), 3u);
  // Limits of the rows hold.
  light.SetProp(StringLight::kSpacingRow, "0", nullptr);
  EXPECT_EQ(light.spacing, StringLight::kMinSpacing);
  light.SetProp(StringLight::kNumColorsRow, "9", nullptr);
  EXPECT_EQ(light.numColors, 5);
}

TEST_F(StringLightTest, ASavedStringReopensAlikeAndColoursAreStoredAsArgb) {
  StringLight& light = Make({{0, 0, 0}, {100, 0, 0}, {100, 0, 50}}, 24.0f);
  light.SetProp(StringLight::kProductRow, "Globe", nullptr);
  light.cordColor = 0xFF0000FFu;  // red
  light.SetProp(StringLight::kShowCordRow, "0", nullptr);
  light.SetProp(StringLight::kFxTypeRow, "4", nullptr);
  light.Update();
  const std::string saved = test::WrittenText([&](PersistStream& w) { light.Save(w); });
  // In memory red is the lowest byte, 0xFF0000FF; in the file it follows alpha, and 0xFFFF0000 is
  // 4294901760.
  EXPECT_NE(saved.find("CordColor=4294901760"), std::string::npos);
  // Column 4 repeats the next row's first entry.
  EXPECT_NE(saved.find("L04=1.125"), std::string::npos);
  // L54 is column 4 of row 5 and has to match L60, the first entry of row 6: both are 12.
  EXPECT_NE(saved.find("L54=12"), std::string::npos);
  EXPECT_NE(saved.find("L74=0"), std::string::npos);
  EXPECT_NE(saved.find("L60=12"), std::string::npos);
  const std::string block =
      test::WrittenText([&](PersistStream& w) { WriteObjectBlock(w, {&light}); });
  test::TextReader in(block);
  std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
  ASSERT_EQ(objects.size(), 1u);
  made.push_back(objects[0]);
  auto* reopened = dynamic_cast<StringLight*>(objects[0]);
  ASSERT_NE(reopened, nullptr);
  // Saving the reopened light again and comparing the whole text covers every saved value at once,
  // including those not checked singly below.
  EXPECT_EQ(test::WrittenText([&](PersistStream& w) { reopened->Save(w); }), saved);
  EXPECT_EQ(reopened->cordColor, 0xFF0000FFu);
  EXPECT_FALSE(reopened->showCord);
  EXPECT_EQ(reopened->fxType, 4);
  reopened->Update();
  EXPECT_EQ(reopened->bulbs.size(), light.bulbs.size());
}

TEST_F(StringLightTest, BadValuesFromAFileAreKeptWithinTheirRows) {
  StringLight& light = Make({{0, 0, 0}, {100, 0, 0}});
  std::string saved = test::WrittenText([&](PersistStream& w) { WriteObjectBlock(w, {&light}); });
  auto replace = [&](const std::string& from, const std::string& to) {
    const size_t at = saved.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    saved.replace(at, from.size(), to);
  };
  // A file of version 100 has no effect key.
  replace("Version=101", "Version=100");
  const size_t fx = saved.find("FxType=");
  ASSERT_NE(fx, std::string::npos);
  // Removes the whole line with its newline, so that the reader meets no key at all instead of an
  // empty value; the effect then comes out as 0.
  saved.erase(fx, saved.find('\n', fx) + 1 - fx);
  // Each bad value ends at the nearest limit of its row: spacing 0 at the minimum, bulb type 99 at
  // 7 and no colours at 1.
  replace("Spacing=12", "Spacing=0");
  replace("BulbType=3", "BulbType=99");
  replace("NumColors=5", "NumColors=0");
  test::TextReader in(saved);
  std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
  ASSERT_EQ(objects.size(), 1u);
  made.push_back(objects[0]);
  auto* reopened = dynamic_cast<StringLight*>(objects[0]);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->fxType, 0);
  EXPECT_EQ(reopened->spacing, StringLight::kMinSpacing);
  EXPECT_EQ(reopened->bulbType, 7);
  EXPECT_EQ(reopened->numColors, 1);
  reopened->Update();
  EXPECT_GT(reopened->bulbs.size(), 10u);
}

TEST_F(StringLightTest, TheToolNeedsTwoPointsAndTakesItsPanel) {
  // Deriving from the tool gives access to its collected points, so they can be set without mouse
  // input. The types are resized along with them to keep one per point.
  struct Probe : AddStringLightTool {
    void Set(const std::vector<Point3>& points) {
      points_ = points;
      pointTypes_.assign(points.size(), 0);
    }
  } probe;
  probe.Set({{0, 0, 0}});
  EXPECT_EQ(probe.CreateFromPoints(false), nullptr);
  probe.Set({{0, 0, 0}, {50, 0, 0}, {50, 0, 50}});
  auto* light = dynamic_cast<StringLight*>(probe.CreateFromPoints(true));
  ASSERT_NE(light, nullptr);
  // The tool creates this light without Make, so it has to be listed here for TearDown to delete
  // it.
  made.push_back(light);
  EXPECT_TRUE(light->IsClosed());
  EXPECT_EQ(light->bulbType, 3);
  EXPECT_FLOAT_EQ(light->brightness, 300);
  EXPECT_FLOAT_EQ(light->outline.GetCommonPointData(0), 12);
  EXPECT_FLOAT_EQ(light->outline.GetCommonPointData(3), -90);
  EXPECT_EQ(light->lineStyle.width, 2.0f);
}

}  // namespace
}  // namespace caldrix
