// The view block of the design file.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "viewfixture.h"

namespace caldrix::test {
namespace {

// The example block of the file format, one saved view.
const std::vector<std::string> kExample = {
    "[ViewSettings 0]=", "Eye=600,1250,480", "At=600,0,480",        "[ViewSettings 1]=",
    "Eye=600,1250,480",  "At=600,0,480",     "[ViewSettings 2]=",   "Eye=600,120,-200",
    "At=600,0,480",      "ViewSetting=2",    "SavedViews=1",        "View=2",
    "Eye=100,60,-50",    "At=400,0,300",     "Name=From the street"};

// Every test drives the inherited view through text in memory: Load parses a block into it and
// Save turns its present state back into lines, so Load(Save()) is a full round trip.
class ViewSettingsTest : public ViewTest {
 protected:
  // Reads `lines` (followed by the price list's header) into the view; the stream is left
  // where the block ended.
  void Load(const std::vector<std::string>& lines) {
    stream_ = DynMemStream();
    for (const std::string& line : lines) stream_.WriteLine(line);
    // A foreign header after the block gives the loader something to stop at; tests read it
    // afterwards to show that no line too many was taken.
    stream_.WriteLine("[PriceList]=");
    stream_.Seek(0);
    reader_ = std::make_unique<PersistStream>(&stream_, PersistStream::kRead);
    view.LoadViewSettings(*reader_);
  }
  std::vector<std::string> Save() {
    DynMemStream out;
    PersistStream writer(&out, PersistStream::kWrite);
    view.SaveViewSettings(writer);
    EXPECT_FALSE(writer.Failed());
    out.Seek(0);
    std::vector<std::string> lines;
    std::string line;
    // A last line may come with a count of 0 and still hold text, so both are tested. The first
    // empty line ends the collection.
    while (out.ReadLine(line, PersistStream::kLineCapacity) > 0 || !line.empty()) {
      if (line.empty()) break;
      lines.push_back(line);
    }
    return lines;
  }

  // Both are members so that a test can read on after Load. stream_ is declared first and so
  // outlives the reader that was given its address.
  DynMemStream stream_;
  std::unique_ptr<PersistStream> reader_;
};

TEST_F(ViewSettingsTest, TheExampleRoundTripsLineForLine) {
  Load(kExample);
  EXPECT_EQ(view.ViewKind(), View::kPerspective);
  ASSERT_EQ(view.savedViews().size(), 1u);
  EXPECT_EQ(view.savedViews()[0], (SavedView{2, {100, 60, -50}, {400, 0, 300}, "From the street"}));
  EXPECT_EQ(Save(), kExample);
  // The price list still follows.
  EXPECT_TRUE(reader_->ReadValue("[PriceList]"));
}

TEST_F(ViewSettingsTest, ValuesRoundTripToSixDecimals) {
  // All these fractions are exact in binary and need at most three decimals, so the comparisons
  // below can ask for equality instead of closeness.
  view.SetCamera(View::kPerspective, {1.5f, 1234.25f, -0.125f}, {3.0f, 0.0f, 7.5f});
  view.savedViews() = {{0, {1, 2, 3}, {4, 5, 6}, "Plan\r\nsecond line"}, {2, {}, {}, ""}};
  Load(Save());
  EXPECT_EQ(view.record(View::kPerspective).eye, (Point3{1.5f, 1234.25f, -0.125f}));
  EXPECT_EQ(view.record(View::kPerspective).target, (Point3{3.0f, 0.0f, 7.5f}));
  ASSERT_EQ(view.savedViews().size(), 2u);
  // A name never spans lines: it is cut at the break.
  EXPECT_EQ(view.savedViews()[0], (SavedView{0, {1, 2, 3}, {4, 5, 6}, "Plan"}));
  EXPECT_EQ(view.savedViews()[1], (SavedView{2, {}, {}, ""}));
}

TEST_F(ViewSettingsTest, SavedViewCounts) {
  struct Case {
    const char* count;
    size_t views;
  };
  // A negative count or one that is no number gives no views, and 20000 is cut to 10000. The block
  // below holds two entries whatever the count says.
  const Case cases[] = {{"3", 3}, {"-5", 0}, {"abc", 0}, {"20000", 10000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Loading replaces the list and does not append to it: this entry must be gone even when the
    // count gives no views.
    view.savedViews() = {{2, {9, 9, 9}, {9, 9, 9}, "old"}};
    Load({"[ViewSettings 0]=", "ViewSetting=0", std::string("SavedViews=") + c.count, "View=2",
          "Eye=1,2,3", "At=4,5,6", "Name=a", "View=1", "Eye=7,8,9", "At=1,1,1", "Name=b"});
    ASSERT_EQ(view.savedViews().size(), c.views);
    if (c.views == 3) {
      EXPECT_EQ(view.savedViews()[1], (SavedView{1, {7, 8, 9}, {1, 1, 1}, "b"}));
      // The third entry is missing: kind 0, eye and target at the origin, no name.
      EXPECT_EQ(view.savedViews()[2], (SavedView{0, {}, {}, ""}));
    }
  }
}

TEST_F(ViewSettingsTest, NoHeaderKeepsTheCamerasAndRebuildsThePlanTargets) {
  view.SetCamera(View::kPerspective, {10, 20, 30}, {40, 0, 60});
  view.record(View::kPlan).eye = {100, 500, 200};
  view.record(View::kPlan).target = {1, 2, 3};
  view.record(View::kTopDown).eye = {300, 600, 400};
  view.savedViews() = {{2, {9, 9, 9}, {9, 9, 9}, "old"}};
  // With no block at all the plan targets are still rebuilt, straight below their eyes: the eye
  // {100, 500, 200} gives the target {100, 0, 200} in place of {1, 2, 3}.
  Load({});
  EXPECT_EQ(view.ViewKind(), View::kPerspective);
  EXPECT_EQ(view.record(View::kPerspective).eye, (Point3{10, 20, 30}));
  EXPECT_EQ(view.record(View::kPlan).target, (Point3{100, 0, 200}));
  EXPECT_EQ(view.record(View::kTopDown).target, (Point3{300, 0, 400}));
  EXPECT_EQ(view.record(View::kPlan).up, (Point3{0, 0, 1}));
  EXPECT_TRUE(view.savedViews().empty());
  // The stream stays where the block would have been.
  EXPECT_TRUE(reader_->ReadValue("[PriceList]"));
}

TEST_F(ViewSettingsTest, BadValuesKeepWhatDoesNotParse) {
  struct Case {
    const char* eye;
    Point3 expected;
  };
  // Each component stands alone, and one that is missing, not finite or too large for a float
  // (1e39) keeps its old value. With semicolons only the 4 is read, so y and z stay 20 and 30.
  const Case cases[] = {
      {"Eye=abc", {10, 20, 30}},       {"Eye=1,2", {1, 2, 30}},      {"Eye=nan,5,6", {10, 5, 6}},
      {"Eye=inf,-inf,7", {10, 20, 7}}, {"Eye=1e39,2,3", {10, 2, 3}}, {"Eye=4;5;6", {4, 20, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eye);
    view.record(View::kPerspective).eye = {10, 20, 30};
    // The two empty blocks lead up to block 2, whose Eye line belongs to the perspective record.
    Load({"[ViewSettings 0]=", "[ViewSettings 1]=", "[ViewSettings 2]=", c.eye});
    EXPECT_EQ(view.record(View::kPerspective).eye, c.expected);
  }
}

TEST_F(ViewSettingsTest, ViewSettingKinds) {
  struct Case {
    const char* line;
    int start;
    int kind;
  };
  // In the first two cases the start differs from the result, so the line must have changed the
  // kind; in the last two it must not.
  const Case cases[] = {
      {"ViewSetting=1", View::kPerspective, View::kPlan},  // the top-down kind shows the plan
      {"ViewSetting=2", View::kPlan, View::kPerspective},
      {"ViewSetting=7", View::kPlan, View::kPlan},  // no such kind: the kind stays
      {"ViewSetting=-2", View::kPerspective, View::kPerspective},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    view.SetViewKind(c.start, false);
    Load({"[ViewSettings 0]=", c.line});
    EXPECT_EQ(view.ViewKind(), c.kind);
  }
}

}  // namespace
}  // namespace caldrix::test
