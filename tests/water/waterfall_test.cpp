/*
 * Checks how a waterfall reads its model's marker parts, keeps its settings and asks for its
 * sound. Marker names go one at a time through ClassifyPart, which gathers corners in
 * `sheetSlots`, moves a complete set of four to `sheets`, and notes in `hasWaterParts` that the
 * model has water markers. `mirror` and `addFlowingWater` act during that pass, so they must be
 * set before it. Some tests change state shared beyond one waterfall, the kind's settings and the
 * scene services, and put it back afterwards.
 */
#include "water/waterfall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/effectlib.h"
#include "water/watertest.h"

namespace caldrix::test {
namespace {

class WaterfallTest : public WaterTest {
 protected:
  // Setup also takes over the kind's settings as they stand at that moment, so a setting changed
  // earlier shows in the waterfall made here.
  Waterfall* NewWaterfall() {
    auto* made = dynamic_cast<Waterfall*>(table.CreateObject(Waterfall::TypeId));
    EXPECT_NE(made, nullptr);
    if (made) made->Setup(Waterfall::kModelPath, {10, 0, 20}, 0.0f);
    return made;
  }
  // Hands the marker parts `names` (without "fx_") to the waterfall as its update does,
  // the n-th at (n, 0, 0), after forgetting what the last update classified.
  static void Classify(Waterfall& w, const std::vector<std::string>& names) {
    // ClassifyPart only adds to these members, so without clearing them the corners of one case
    // would complete the sheets of the next. `mirror` and `addFlowingWater` are left as the test
    // set them.
    w.sheetSlots.clear();
    w.sheets.clear();
    w.splashPoints.clear();
    w.hasWaterParts = false;
    // The x of an anchor is the position of its name in the list, which lets a test tell from a
    // corner which name it came from.
    float x = 0.0f;
    for (const std::string& name : names) {
      EffectSetEntry entry;
      entry.name = name;
      entry.anchor = {x, 0, 0};
      x += 1.0f;
      w.ClassifyPart(entry);
    }
  }
  static std::vector<std::string> Corners(const std::string& sheet) {
    return {sheet + "_0", sheet + "_1", sheet + "_2", sheet + "_3"};
  }
};

TEST_F(WaterfallTest, MarkerPartsMakeSheetsOfFourCorners) {
  Waterfall* w = NewWaterfall();
  ASSERT_NE(w, nullptr);
  struct Case {
    std::vector<std::string> names;
    size_t sheets;
    bool water;
  };
  // The second sheet is spelled in capitals: the letters of a marker name match in either case.
  std::vector<std::string> eight = Corners("wf1");
  for (const std::string& name : Corners("WF2")) eight.push_back(name);
  const Case cases[] = {
      {Corners("wf1"), 1, true},
      {Corners("waterfall7"), 1, true},
      {{"wf1_0", "wf1_1", "wf1_2"}, 0, true},
      {eight, 2, true},
      // No digit straight after the letters: an ordinary effect part.
      {{"wf_0", "wf_1", "wf_2", "wf_3"}, 0, false},
      // Sheet 1000 and corner 4 are read and consumed, and make nothing.
      {Corners("wf1000"), 0, true},
      {{"wf1_0", "wf1_1", "wf1_2", "wf1_4"}, 0, true},
      {{"wf1_5"}, 0, false},
      {{"splash1"}, 0, true},
      {{"rope"}, 0, false},
  };
  // `hasWaterParts` and the number of sheets are separate results: three corners out of four, or a
  // lone splash, count as water parts yet give no sheet.
  for (const Case& c : cases) {
    Classify(*w, c.names);
    EXPECT_EQ(w->sheets.size(), c.sheets) << c.names.front();
    EXPECT_EQ(w->hasWaterParts, c.water) << c.names.front();
  }
  // "fx_WaterFall2_3" is corner 3 of sheet 2.
  Classify(*w, {"WaterFall2_3"});
  // Slots are indexed by sheet number, so number 2 alone makes three of them. Its one part stands
  // at x = 0, and the corners not yet seen hold kUnset, which keeps the slot from being complete.
  ASSERT_EQ(w->sheetSlots.size(), 3u);
  EXPECT_FALSE(w->sheetSlots[2].Complete());
  EXPECT_EQ(w->sheetSlots[2].corners[3].x, 0.0f);
  EXPECT_EQ(w->sheetSlots[2].corners[2].x, SheetCorners::kUnset);
  // The corners in marker order, and a second set of one number starts a new sheet.
  std::vector<std::string> twice = Corners("wf3");
  for (const std::string& name : Corners("wf3")) twice.push_back(name);
  Classify(*w, twice);
  // The eight parts stand at x = 0 to 7. The first four fill sheet 3 and free its number, so the
  // fifth, at x = 4, becomes corner 0 of a new sheet.
  ASSERT_EQ(w->sheets.size(), 2u);
  EXPECT_EQ(w->sheets[0].corners[1].x, 1.0f);
  EXPECT_EQ(w->sheets[1].corners[0].x, 4.0f);
}

TEST_F(WaterfallTest, MirrorExchangesCornersAndNoFlowingWaterMakesNothing) {
  Waterfall* w = NewWaterfall();
  ASSERT_NE(w, nullptr);
  w->mirror = true;
  Classify(*w, Corners("wf1"));
  ASSERT_EQ(w->sheets.size(), 1u);
  const std::array<float, 4> xs = {w->sheets[0].corners[0].x, w->sheets[0].corners[1].x,
                                   w->sheets[0].corners[2].x, w->sheets[0].corners[3].x};
  // Mirroring swaps corners 0 and 1, and 2 and 3, so each pair keeps its edge but runs the other
  // way. The extra parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(xs, (std::array<float, 4>{1, 0, 3, 2}));
  w->mirror = false;
  // Switched off before the parts are read, so neither the four corners nor the splash marker is
  // kept.
  w->addFlowingWater = false;
  std::vector<std::string> names = Corners("wf1");
  names.push_back("splash");
  Classify(*w, names);
  EXPECT_TRUE(w->sheets.empty());
  EXPECT_TRUE(w->splashPoints.empty());
  // The model still holds water markers: the page offers the box to switch them back on.
  EXPECT_TRUE(w->hasWaterParts);
}

TEST_F(WaterfallTest, KeysSaveLoadAndSaveAgainByteForByte) {
  Waterfall* w = NewWaterfall();
  ASSERT_NE(w, nullptr);
  // Row and field both have red in the lowest byte, 255 or 0xFF. Only the file exchanges red and
  // blue, which is why the key reads 16711680, or 0xFF0000.
  w->SetProp(Waterfall::kColorRow, "255", nullptr);  // red
  w->SetProp(Waterfall::kOnTimeRow, "2", nullptr);
  w->SetProp(Waterfall::kBrightnessRow, "40", nullptr);
  w->SetProp(Waterfall::kEffectRow, "4", nullptr);
  w->SetProp(Waterfall::kEffectOffsetRow, "1.5", nullptr);
  w->SetProp(Waterfall::kFlowingWaterRow, "0", nullptr);
  const std::string saved = SavedKeys(*w);
  const std::vector<std::string> lines = KeyLines(saved);
  // Compares whole lines, so "OnTime=2" would not be satisfied by "OnTime=25".
  auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("Color=16711680"));
  EXPECT_TRUE(has("OnTime=2"));
  EXPECT_TRUE(has("AddFlowingWater=0"));
  auto* again = dynamic_cast<Waterfall*>(table.CreateObject(Waterfall::TypeId));
  ASSERT_NE(again, nullptr);
  LoadKeys(*again, saved);
  EXPECT_EQ(again->color, 0xFFu);
  EXPECT_EQ(again->effect, 4);
  EXPECT_FLOAT_EQ(again->effectOffset, 1.5f);
  EXPECT_FALSE(again->addFlowingWater);
  EXPECT_EQ(SavedKeys(*again), saved);
  std::string value;
  again->GetProp(Waterfall::kColorRow, value, nullptr);
  EXPECT_EQ(value, "255");
  // Without "Color" and "AddFlowingWater" the light is white and the water flows.
  std::vector<std::string> older;
  // rfind with position 0 looks only at the start of the line, so this drops a line by its key and
  // not by text further on.
  for (const std::string& line : lines)
    if (line.rfind("Color=", 0) != 0 && line.rfind("AddFlowingWater=", 0) != 0)
      older.push_back(line);
  auto* old = dynamic_cast<Waterfall*>(table.CreateObject(Waterfall::TypeId));
  ASSERT_NE(old, nullptr);
  // Both fields start with values other than the expected ones. The white and the flowing water
  // must then come from loading, not from what the new object already held.
  old->color = 0x123456u;
  old->addFlowingWater = false;
  LoadLines(*old, older);
  EXPECT_EQ(old->color, 0xFFFFFFFFu);
  EXPECT_TRUE(old->addFlowingWater);
  EXPECT_EQ(old->onTime, 2);
}

TEST_F(WaterfallTest, ThePageRowsFollowTheModelAndTheKindsSettings) {
  Waterfall* w = NewWaterfall();
  ASSERT_NE(w, nullptr);
  std::vector<Prop> props;
  w->GetProps(props);
  // FindPropIndex gives a negative index for a row that is not there, so these two checks mean the
  // page leaves out the align and snap rows.
  EXPECT_LT(FindPropIndex(props, Accessory::kAlignPropId), 0);
  EXPECT_LT(FindPropIndex(props, Accessory::kSnapPropId), 0);
  const int elevation = FindPropIndex(props, Accessory::kElevationPropId);
  ASSERT_GE(elevation, 0);
  // The box has to come directly below the elevation row.
  EXPECT_EQ(FindPropIndex(props, Waterfall::kFlowingWaterRow), elevation + 1);
  EXPECT_GE(FindPropIndex(props, Waterfall::kEffectOffsetRow), 0);
  EXPECT_EQ(GetPropValueText(props, Accessory::kModelPropId), w->GetModelPath());
  // The kind's settings have no flowing-water box and give a new waterfall its light.
  std::vector<Prop>& settings = GetPropTemplate(Waterfall::TypeId);
  EXPECT_LT(FindPropIndex(settings, Waterfall::kFlowingWaterRow), 0);
  EXPECT_EQ(GetPropValueText(settings, Accessory::kModelPropId), Waterfall::kModelPath);
  SetPropValueInt(settings, Waterfall::kOnTimeRow, 3);
  Waterfall* lit = NewWaterfall();
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(lit->onTime, 3);
  EXPECT_TRUE(lit->addFlowingWater);
  SetPropValueInt(settings, Waterfall::kOnTimeRow, 0);
}

// The walkthrough's water sound: asked for at the middle of the model while the water flows.
TEST_F(WaterfallTest, TheWalkthroughAsksForAWaterSoundOnlyWhileTheWaterFlows) {
  // Stands in for the scene services and only records the calls. It hands back an empty reference,
  // so stopping the walkthrough must cope with having no sound object.
  struct SoundServices : BasicSceneServices {
    ObjectRef AddWaterSoundEffect(const Point3& position, const ObjectRef& owner) override {
      asked.push_back(position);
      owners.push_back(owner);
      return {};
    }
    std::vector<Point3> asked;
    std::vector<ObjectRef> owners;
  } sounds;
  SetSceneServices(&sounds);
  Waterfall* w = NewWaterfall();
  ASSERT_NE(w, nullptr);
  w->OnWalkthroughStart();
  w->OnWalkthroughStop();
  w->addFlowingWater = false;
  w->OnWalkthroughStart();
  w->OnWalkthroughStop();
  // The fixture's services go back in before the ASSERT below, which leaves the test at once when
  // it fails, and `sounds` is a local that ends with it.
  SetSceneServices(&services);
  // Two walkthroughs ran and one call was recorded: the one made with the flowing water on.
  ASSERT_EQ(sounds.asked.size(), 1u);
  const Box3 box = w->GetBox3();
  EXPECT_FLOAT_EQ(sounds.asked[0].x, (box.minX + box.maxX) / 2.0f);
  EXPECT_FLOAT_EQ(sounds.asked[0].y, (box.minY + box.maxY) / 2.0f);
  EXPECT_EQ(sounds.owners[0], w->handle);
}

}  // namespace
}  // namespace caldrix::test
