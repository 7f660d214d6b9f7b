/*
 * Tests free railings from the division into post intervals through style records and saved files
 * to the property rows. Most tests start from a railing drawn through a few points and updated
 * once, then change its members directly. Division is checked with a trim builder of the test's
 * own, so it reflects the members at that moment and not the last update. Records are mostly
 * compared as written text, which covers every written value without naming it.
 */
#include "decks/railing.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decks/deck.h"
#include "decks/decksfixture.h"
#include "decks/railingstyle.h"
#include "decks/railingtrimbuilder.h"
#include "models/model.h"
#include "objects/prop.h"
#include "platform/text.h"

namespace caldrix::test {
namespace {

class RailingTest : public DecksTest {
 protected:
  // A railing through `points` on the ground, built as the update pass builds it.
  Railing* MakeRailing(const std::vector<Point3>& points, bool closed) {
    auto* railing = dynamic_cast<Railing*>(table.CreateObject(Railing::TypeId));
    railing->outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                                   closed);
    // The geometry is built here, from the construction values. A test that changes members
    // afterwards and needs the railing itself rebuilt has to call Update() again.
    railing->Update();
    return railing;
  }
  // A railing whose style values all differ from the construction values.
  Railing* OddRailing() {
    // The values below are set after the build and no update follows; the tests using this railing
    // look at what is written and read, not at its geometry.
    Railing* railing = MakeRailing({{0, 0, 0}, {100, 0, 0}}, false);
    railing->BalusterWidth = 2;
    railing->TopRailHeight = 42;
    railing->BalusterSpacing = 3.5f;
    railing->RailPostTexture = "data\\deck_fence\\board\\deck_ipe.dds";
    railing->RailPostSize = 5.5f;
    railing->RailPostSpacing = 72;
    railing->TopRailIndex = 2;
    railing->AddTopRail = false;
    railing->BottomRailIndex = 1;
    railing->BottomRailOffset = 6;
    railing->AddBottomRail = false;
    railing->DefaultBalusters = false;
    railing->BalusterModel = "data\\deck_fence\\baluster\\Wood2.cxm";
    return railing;
  }
  // The style record as text, the yardstick for two railings having the same style.
  static std::string StyleOf(const Railing& railing) {
    return Written([&railing](PersistStream& stream) { railing.WriteStyle(stream); });
  }
  struct Split {
    size_t intervals;
    int posts;
    float length;
  };
  // Uses a fresh builder, first Init() and then the split, and reads the post count after it. The
  // length comes from the railing itself, as its last update left it.
  static Split SplitOf(Railing& railing) {
    RailingTrimBuilder builder;
    builder.Init(railing);
    std::vector<RailSegment> segments;
    builder.SplitIntoSegments(segments);
    return {segments.size(), builder.posts(), railing.totalLength};
  }
};

TEST_F(RailingTest, IntervalsAreEqualAndNoLongerThanTheSpacing) {
  // An open railing has one post more than intervals, a closed one has as many. With a spacing of
  // 96, 240 in leaves 48 after two whole spacings, so it gets three intervals of 80 and 4 posts.
  // The closed square counts the side back to its first point: 4 x 96 = 384.
  struct Case {
    const char* name;
    std::vector<Point3> points;
    bool closed;
    size_t intervals;
    int posts;
    float length;
  } cases[] = {
      // 200 > 96.01: two whole spacings leave 8 over, so three intervals of 66.67.
      {"200 in", {{0, 0, 0}, {200, 0, 0}}, false, 3, 4, 200},
      // The remainder of 0.005 is below the grace: two intervals.
      {"192.005 in", {{0, 0, 0}, {192.005f, 0, 0}}, false, 2, 3, 192.005f},
      {"exactly the spacing", {{0, 0, 0}, {96, 0, 0}}, false, 1, 2, 96},
      {"20 ft", {{0, 0, 0}, {240, 0, 0}}, false, 3, 4, 240},
      // Every interval has neighbours: one post per shared point.
      {"closed square", {{0, 0, 0}, {96, 0, 0}, {96, 0, 96}, {0, 0, 96}}, true, 4, 4, 384},
      {"corner", {{0, 0, 0}, {96, 0, 0}, {96, 0, 96}}, false, 2, 3, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Railing* railing = MakeRailing(c.points, c.closed);
    const Split split = SplitOf(*railing);
    EXPECT_EQ(split.intervals, c.intervals);
    EXPECT_EQ(split.posts, c.posts);
    EXPECT_NEAR(split.length, c.length, 0.01f);
    // The update within MakeRailing() must have produced geometry too, not just a division.
    EXPECT_FALSE(railing->railModel().GetBounds().IsEmpty());
  }
}

TEST_F(RailingTest, SteppedIntervalsAreLevelAndTheHigherOneBuildsTheSharedPost) {
  Railing* railing = MakeRailing({{0, 0, 0}, {96, 0, 0}, {192, 0, 0}}, false);
  // Wider than the 96 in sides, so each side stays a single interval and the only inner post is
  // the one at the shared point.
  railing->RailPostSpacing = 120;
  // The points now stand at heights 0, 12 and 24, which gives each interval a lower and a higher
  // end.
  railing->outline.curves[0]->points[1].data[0] = 12;
  railing->outline.curves[0]->points[2].data[0] = 24;
  railing->Stepped = true;
  railing->Update();
  RailingTrimBuilder builder;
  builder.Init(*railing);
  std::vector<RailSegment> segments;
  builder.SplitIntoSegments(segments);
  ASSERT_EQ(segments.size(), 2u);
  // A stepped interval takes the height of its higher end along its whole length: 0 to 12 becomes
  // level at 12, and 12 to 24 level at 24.
  for (const RailSegment& s : segments)
    for (const Point3& p : s.points) EXPECT_FLOAT_EQ(p.y, s.maxY);
  EXPECT_FLOAT_EQ(segments[0].maxY, 12.0f);
  EXPECT_FLOAT_EQ(segments[1].maxY, 24.0f);
  // The shared post must be built once: the lower interval leaves out its end post and the higher
  // one has it as its start post.
  EXPECT_FALSE(segments[0].endPost);
  EXPECT_TRUE(segments[1].startPost);
  EXPECT_FLOAT_EQ(segments[1].startBase, 0.0f);
  // The lower interval's top rail stops half a post short of the shared post.
  EXPECT_FLOAT_EQ(segments[0].topEndOffset, -railing->RailPostSize / 2.0f);
}

TEST_F(RailingTest, StyleRecordReadsDefaultsOldVersionsAndCutsLineBreaks) {
  RailingStyle empty;
  ReadLines({}, [&empty](PersistStream& stream) { empty.Read(stream); });
  EXPECT_FLOAT_EQ(empty.BalusterWidth, 1.5f);
  EXPECT_FLOAT_EQ(empty.TopRailHeight, 36.0f);
  EXPECT_FLOAT_EQ(empty.BalusterSpacing, 4.0f);
  EXPECT_EQ(empty.CapStyle, "Pyramid1");
  EXPECT_EQ(empty.RailPostTexture, "data\\deck_fence\\wood8.jpg");
  // The record itself leaves missing post values at 0. The limits are applied when a railing reads
  // its style, as BadStyleInputGivesBuildableValues shows.
  EXPECT_FLOAT_EQ(empty.RailPostSize, 0.0f);
  EXPECT_FLOAT_EQ(empty.RailPostSpacing, 0.0f);
  EXPECT_TRUE(empty.AddTopRail);
  EXPECT_TRUE(empty.AddBottomRail);
  EXPECT_FLOAT_EQ(empty.BottomRailOffset, 4.0f);
  EXPECT_FALSE(empty.DefaultBalusters);
  EXPECT_EQ(empty.BalusterModel, "data\\deck_fence\\baluster\\Metal5.cxm");
  EXPECT_EQ(empty.PostTrimStyle, "Pyramid1");

  RailingStyle old;
  // This version 100 record has the baluster width and spacing twice. The first pair, 2 and 5,
  // must win, and the second must still be consumed so that PostTrimStyle after it is found.
  ReadLines({"Version=100", "BalusterWidth=2", "BalusterSpacing=5", "BalusterModel=a.cxm",
             "BalusterWidth=9", "BalusterSpacing=9", "PostTrimStyle=Ring"},
            [&old](PersistStream& stream) { old.Read(stream); });
  EXPECT_FLOAT_EQ(old.BalusterWidth, 2.0f);
  EXPECT_FLOAT_EQ(old.BalusterSpacing, 5.0f);
  EXPECT_EQ(old.PostTrimStyle, "Ring");

  RailingStyle broken;
  // Written as it is, the text after the line break would read back as a key of its own and switch
  // the top rail off. Only "Top" may survive the round trip.
  broken.CapStyle = "Top\r\nAddTopRail=0";
  const std::string text = Written([&broken](PersistStream& stream) { broken.Write(stream); });
  RailingStyle back;
  ReadFrom(text, [&back](PersistStream& stream) { back.Read(stream); });
  EXPECT_EQ(back.CapStyle, "Top");
  EXPECT_TRUE(back.AddTopRail);
}

TEST_F(RailingTest, StyleRecordAndFileRoundTripByteForByte) {
  Railing* source = OddRailing();
  const std::string written = StyleOf(*source);
  // The copy has another length and the construction style. Equal records afterwards show that all
  // written style values were taken over and that the length plays no part.
  Railing* copy = MakeRailing({{0, 0, 0}, {50, 0, 0}}, false);
  ReadFrom(written, [copy](PersistStream& stream) { copy->ReadStyle(stream); });
  EXPECT_EQ(StyleOf(*copy), written);

  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("railingstyle" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string first = (folder / "First.sty").string();
  const std::string second = (folder / "Second.sty").string();
  ASSERT_TRUE(source->SaveStyleFile(first));
  // LoadStyle() reads the file that Style names, so the path has to be set first.
  copy->Style = first;
  ASSERT_TRUE(copy->LoadStyle());
  ASSERT_TRUE(copy->SaveStyleFile(second));
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string text = bytes(first);
  ASSERT_GE(text.size(), 4u);
  // The file starts with the byte order mark of little-endian UTF-16. The explicit length 2 makes
  // the comparison one of exactly these bytes.
  EXPECT_EQ(text.substr(0, 2), std::string("\xFF\xFE", 2));
  EXPECT_EQ(bytes(second), text);

  // A file that is gone: the railing keeps its values.
  copy->Style = (folder / "Gone.sty").string();
  // A value differing from the file's 42 shows that the failed load left the member alone.
  copy->TopRailHeight = 40;
  EXPECT_FALSE(copy->LoadStyle());
  EXPECT_FLOAT_EQ(copy->TopRailHeight, 40.0f);
  std::filesystem::remove_all(folder);
}

TEST_F(RailingTest, BadStyleInputGivesBuildableValues) {
  // Missing, zero and non-finite numbers must all end at usable values: a post size of 1 and a
  // spacing of 24 where the record gives nothing usable. A good value beside a bad one is kept, as
  // the size 3.5 is.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    float postSize, spacing;
  } cases[] = {
      {"no keys", {}, 1.0f, 24.0f},
      {"spacing 0", {"Version=101", "RailPostSize=3.5", "RailPostSpacing=0"}, 3.5f, 24.0f},
      {"not numbers", {"Version=101", "RailPostSize=nan", "RailPostSpacing=-inf"}, 1.0f, 24.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Railing* railing = MakeRailing({{0, 0, 0}, {1000, 0, 0}}, false);
    ReadLines(c.lines, [railing](PersistStream& stream) { railing->ReadStyle(stream); });
    EXPECT_FLOAT_EQ(railing->RailPostSize, c.postSize);
    EXPECT_FLOAT_EQ(railing->RailPostSpacing, c.spacing);
    const Split split = SplitOf(*railing);
    // At the smallest spacing of 24, 1000 in holds 41 whole spacings with 16 left over, so 42
    // intervals are the most allowed.
    EXPECT_LE(split.intervals, 1000u / 24u + 1u);
    EXPECT_GT(split.intervals, 0u);
  }
}

TEST_F(RailingTest, SaveAndLoadKeepEverythingAndOldFilesTakeTheirElevation) {
  Railing* source = OddRailing();
  source->Stepped = true;
  source->SwitchSides = true;
  source->ConstantSlope = false;
  source->Style = "data\\deck_fence\\railing_style\\Railing Style4.sty";
  const std::string saved = Written([source](PersistStream& stream) { source->Save(stream); });
  // The stream's text is UTF-16; its keys are plain ASCII.
  auto narrow = [](const std::string& wide) {
    // Keeps the low byte of each two-byte unit, which is the whole character for ASCII. The
    // widening below puts the zero high byte back.
    std::string text;
    for (size_t i = 0; i < wide.size(); i += 2) text += wide[i];
    return text;
  };
  auto widen = [](const std::string& text) {
    std::string wide;
    for (char c : text) {
      wide += c;
      wide += '\0';
    }
    return wide;
  };
  // The current version writes a zero elevation; the heights are kept in the outline's points.
  EXPECT_NE(narrow(saved).find("Elevation=0"), std::string::npos);
  auto* copy = dynamic_cast<Railing*>(table.CreateObject(Railing::TypeId));
  ReadFrom(saved, [copy](PersistStream& stream) { copy->Load(stream); });
  EXPECT_EQ(Written([copy](PersistStream& stream) { copy->Save(stream); }), saved);
  EXPECT_TRUE(copy->Stepped);
  EXPECT_TRUE(copy->SwitchSides);
  EXPECT_FALSE(copy->ConstantSlope);

  // A railing of version 100 kept its height in "Elevation".
  std::string old = narrow(saved);
  ASSERT_NE(old.find("Version=101"), std::string::npos);
  // Makes an old file out of the new one by changing the version and the elevation. It is done on
  // the narrow text, where keys can be searched, and widened again before loading.
  old.replace(old.find("Version=101"), 11, "Version=100");
  old.replace(old.find("Elevation=0"), 11, "Elevation=24");
  old = widen(old);
  auto* legacy = dynamic_cast<Railing*>(table.CreateObject(Railing::TypeId));
  ReadFrom(old, [legacy](PersistStream& stream) { legacy->Load(stream); });
  ASSERT_FALSE(legacy->outline.curves.empty());
  // Loading alone already moves the old elevation into the height of every point.
  for (const CurvePoint& p : legacy->outline.curves[0]->points) EXPECT_FLOAT_EQ(p.data[0], 24.0f);
  // On flat open ground the first update keeps it level at that height.
  legacy->Update();
  // After the update no old version is left pending on the railing.
  EXPECT_EQ(legacy->legacyVersion, 0);
  for (const CurvePoint& p : legacy->outline.curves[0]->points) EXPECT_FLOAT_EQ(p.data[0], 24.0f);
}

TEST_F(RailingTest, StyleRowUndoBringsTheOldRecordBackWithoutAFile) {
  Railing* railing = MakeRailing({{0, 0, 0}, {100, 0, 0}}, false);
  railing->Style = "data\\deck_fence\\railing_style\\Old.sty";
  railing->TopRailHeight = 30;
  std::string old;
  PropExtra extra;
  // Beside the style's path this fills the extra with the old values, which the undo below needs.
  railing->GetProp(Railing::kStyleRow, old, &extra);
  railing->ClearDirtyBits(0xFFFFFFFFu);
  // The same path in other letter case is no change: with the dirty bits cleared just before, none
  // may be set again.
  railing->SetProp(Railing::kStyleRow, platform::ToUpperCase(old), nullptr);
  EXPECT_EQ(railing->GetDirtyBits(), 0u);
  railing->Style = "data\\deck_fence\\railing_style\\New.sty";
  railing->TopRailHeight = 60;
  // The height of 30 can come only from the extra, since the members were overwritten with those
  // of another style.
  railing->SetProp(Railing::kStyleRow, old, &extra);
  EXPECT_EQ(railing->Style, old);
  EXPECT_FLOAT_EQ(railing->TopRailHeight, 30.0f);
}

TEST_F(RailingTest, RowsSetAndGetTheirMembersWithinLimits) {
  Railing* railing = MakeRailing({{0, 0, 0}, {100, 0, 0}}, false);
  std::vector<Prop> props;
  railing->GetProps(props);
  EXPECT_GE(FindPropIndex(props, 46), 0);
  // A spacing of 0 is raised to the smallest one instead of being refused.
  railing->SetProp(26, "0", nullptr);
  EXPECT_FLOAT_EQ(railing->RailPostSpacing, Railing::kMinPostSpacing);
  railing->SetProp(Railing::kSteppedRow, "1", nullptr);
  std::string value;
  railing->GetProp(Railing::kSteppedRow, value, nullptr);
  EXPECT_EQ(value, "1");
  railing->SetProp(Railing::kClosedRow, "1", nullptr);
  EXPECT_TRUE(railing->outline.curves[0]->closed);
}

// The post rows of free railings keep the limits every railed kind shares (the look's).
TEST_F(RailingTest, PostRowsKeepTheLookLimits) {
  Railing* railing = MakeRailing({{0, 0, 0}, {100, 0, 0}}, false);
  const struct {
    int32_t row;
    const char* value;
    // A pointer to the member each row is expected to set, so that one loop can check both
    // members.
    float Railing::*member;
    float expected;
  } kPostCases[] = {
      {25, "100", &Railing::RailPostSize, RailingLook::kMaxPostSize},
      {25, "0.1", &Railing::RailPostSize, RailingLook::kMinPostSize},
      {26, "5000", &Railing::RailPostSpacing, RailingLook::kMaxPostSpacing},
      {26, "1", &Railing::RailPostSpacing, RailingLook::kMinPostSpacing},
  };
  // One railing serves all cases, since each call overwrites the member it checks. Values beyond a
  // limit end on that limit: 100 comes down to the largest post size and 0.1 goes up to the
  // smallest.
  for (const auto& c : kPostCases) {
    railing->SetProp(c.row, c.value, nullptr);
    EXPECT_FLOAT_EQ(railing->*c.member, c.expected) << c.row << " " << c.value;
  }
  // The deck's own constant has to stay equal to the shared limit.
  EXPECT_FLOAT_EQ(Deck::kMaxPostSpacing, RailingLook::kMaxPostSpacing);
}

}  // namespace
}  // namespace caldrix::test
