/*
 * Exercises a deck through its style record, style files, design record, property rows and moves,
 * then checks what the builder lays and how the result looks when drawn. Records are compared as
 * whole written text, so a single comparison covers each value the writer puts out. OddDeck
 * supplies unusual values, so that a value lost on the way shows as a difference. Building depends
 * on order: outline and elevation are set first, then the outline's polyline is updated, then
 * DeckBuilder runs. The picture tests at the end use another fixture, repeat that order themselves
 * and hand the deck over in `objects` to be drawn.
 */
#include "decks/deck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decks/deckbuilder.h"
#include "decks/decksfixture.h"
#include "decks/registertypes.h"
#include "environment/snowcover.h"
#include "foundation/polylines/polylinemeasure.h"
#include "materials/objectpictures.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/prop.h"
#include "platform/text.h"

namespace caldrix::test {
namespace {

// Corners run along x first and then along z, and the first is not repeated at the end: (0, 0,
// 240, 120) gives (0,0), (240,0), (240,120), (0,120) in x and z. The height stays 0 because a
// deck's elevation is given separately.
std::vector<Point3> Rectangle(float x0, float z0, float width, float depth) {
  return {{x0, 0, z0}, {x0 + width, 0, z0}, {x0 + width, 0, z0 + depth}, {x0, 0, z0 + depth}};
}

class DeckTest : public DecksTest {
 protected:
  // A deck whose style values all differ from the construction values.
  Deck* OddDeck() {
    Deck* deck = MakeDeck(Rectangle(0, 0, 240, 120), 30);
    deck->FasciaHeight = 11.25f;
    deck->BoardDir = 45;
    deck->BalusterWidth = 2;
    deck->TopRailHeight = 42;
    deck->BalusterSpacing = 3.5f;
    deck->DefaultRailPosts = false;
    deck->RailPostSize = 5.5f;
    deck->RailPostSpacing = 72;
    deck->RailPostInside = true;
    deck->DefaultTopRail = false;
    deck->TopRailIndex = 2;
    deck->AddTopRail = false;
    deck->DefaultBottomRail = false;
    deck->BottomRailIndex = 1;
    deck->BottomRailOffset = 6;
    deck->AddBottomRail = false;
    deck->AddSupportBlocks = false;
    deck->DefaultBalusters = false;
    deck->BalusterModel = "data\\deck_fence\\baluster\\Wood2.cxm";
    deck->DefaultFascia = false;
    deck->DefaultFrame = true;
    deck->FrameTexture = "data\\deck_fence\\board\\deck_ipe.dds";
    deck->AddSkirting = true;
    deck->AutoSkirtingHeight = false;
    deck->SkirtingHeight = 20;
    deck->AddSkirtingTrim = false;
    // The top bit is set, so the number does not fit a signed 32-bit integer; a reader or writer
    // that went through one could not bring it back unchanged.
    deck->SkirtingTrimColor = 0x80123456u;
    return deck;
  }
  // Builds the deck as the update pass does and counts what the builder laid.
  static DeckBuilder::Counts Build(Deck& deck) {
    // The polyline has to be current before the builder runs. The counts belong to this local
    // builder, while the built parts stay in the deck's model, where a test can look them up after
    // the call.
    deck.outline.UpdatePolyline(2, 0.0f);
    DeckBuilder builder;
    builder.Build(deck);
    return builder.counts();
  }
  // Gives the style record as text, so that two decks can be compared in one step. A member that
  // WriteStyle leaves out goes unnoticed here.
  static std::string StyleOf(const Deck& deck) {
    return Written([&deck](PersistStream& stream) { deck.WriteStyle(stream); });
  }
};

TEST_F(DeckTest, StyleRecordRoundTripsByteForByte) {
  Deck* source = OddDeck();
  const std::string written = StyleOf(*source);
  // The copy starts with another outline, another elevation and none of the odd values, so the
  // match below has to come from the record that is read.
  Deck* copy = MakeDeck(Rectangle(0, 0, 100, 100), 0);
  ReadFrom(written, [copy](PersistStream& stream) { copy->ReadStyle(stream); });
  EXPECT_EQ(StyleOf(*copy), written);
  // Members are checked directly as well, since a value that both the writer and the reader
  // dropped would still give equal text.
  EXPECT_EQ(copy->SkirtingTrimColor, 0x80123456u);
  EXPECT_TRUE(copy->RailPostInside);
  EXPECT_FLOAT_EQ(copy->BalusterSpacing, 3.5f);
}

TEST_F(DeckTest, StyleFileRoundTripsByteForByteAndSetsStyleOnlyOnSuccess) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("deckstyle" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string first = (folder / "First.sty").string();
  const std::string second = (folder / "Second.sty").string();
  Deck* source = OddDeck();
  ASSERT_TRUE(source->SaveStyleFile(first));
  EXPECT_EQ(source->Style, first);

  Deck* copy = MakeDeck(Rectangle(0, 0, 100, 100), 0);
  copy->Style = first;
  ASSERT_TRUE(copy->LoadStyle());
  ASSERT_TRUE(copy->SaveStyleFile(second));
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string text = bytes(first);
  ASSERT_GE(text.size(), 4u);
  // FF FE is the byte order mark of little-endian UTF-16, and line ends are therefore two-byte
  // units too. The explicit lengths matter: without the 4, the string for the line end would stop
  // at its first zero byte.
  EXPECT_EQ(text.substr(0, 2), std::string("\xFF\xFE", 2));
  EXPECT_NE(text.find(std::string("\r\0\n\0", 4)), std::string::npos);
  EXPECT_EQ(bytes(second), text);

  // A target that cannot be written leaves the file whole and Style as it was.
  const std::string blocked = (folder / "missing" / "Third.sty").string();
  // The folder "missing" is never created, so the file cannot be opened for writing there.
  EXPECT_FALSE(copy->SaveStyleFile(blocked));
  EXPECT_EQ(copy->Style, second);
  EXPECT_FALSE(std::filesystem::exists(blocked));
  copy->Style = (folder / "Gone.sty").string();
  // 12 is a marker: the style loaded earlier holds 45, so finding 12 after the failed load shows
  // that no value was touched.
  copy->BoardDir = 12;
  EXPECT_FALSE(copy->LoadStyle());
  EXPECT_FLOAT_EQ(copy->BoardDir, 12.0f);
  std::filesystem::remove_all(folder);
}

// Every library deck style reads the same into every deck, however often and in whatever order
// it is read: nothing one read leaves behind reaches the next.
TEST_F(DeckTest, EachLibraryStyleReadsTheSameEveryTime) {
  const std::filesystem::path folder =
      std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/deck_fence/deck_style";
  std::vector<std::string> styles;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".sty")
      styles.push_back("data\\deck_fence\\deck_style\\" + entry.path().filename().string());
  // With no styles found, the loops below would pass without checking anything.
  ASSERT_FALSE(styles.empty());
  std::vector<std::string> first;
  for (const std::string& style : styles) {
    // The reference reading goes into a newly made deck; `first[i]` belongs to `styles[i]`, so the
    // order in which the folder lists its files does not matter.
    Deck* deck = MakeDeck(Rectangle(0, 0, 100, 100), 0);
    deck->Style = style;
    ASSERT_TRUE(deck->LoadStyle()) << style;
    first.push_back(StyleOf(*deck));
  }
  for (int round = 0; round < 2; ++round) {
    // Counts down from the last style to 0 without the unsigned index wrapping inside the body.
    // Going backwards gives each style a different predecessor than in the first pass, and the
    // second round repeats it.
    for (size_t i = styles.size(); i-- > 0;) {
      // Starting from the odd values reveals a member that loading leaves alone: it would keep its
      // odd value and differ from the reference reading.
      Deck* deck = OddDeck();
      deck->Style = styles[i];
      ASSERT_TRUE(deck->LoadStyle()) << styles[i];
      EXPECT_EQ(StyleOf(*deck), first[i]) << styles[i];
    }
  }
}

// Feeds style lines straight to ReadStyle and checks where each value ends up. A post size of 0
// ends at 1 and one of 1e30 at 5.5; a spacing of 0 or minus infinity ends at 24; a fascia height
// that is not a number ends at 9.5. In the last case the spacing of 48 is taken, but the board
// direction and fascia height after it are not, which leaves 0 and 9.5.
TEST_F(DeckTest, BadStyleInputLoadsSaneValues) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    float postSize, postSpacing, boardDir, fascia;
    int cap;
  } cases[] = {
      {"empty record: read defaults, post sizes within limits", {}, 1.0f, 24.0f, 0.0f, 9.5f, 0},
      {"post spacing and size 0",
       {"Version=202", "RailPostSize=0", "RailPostSpacing=0"},
       1.0f,
       24.0f,
       0.0f,
       9.5f,
       0},
      {"out of range and not numbers",
       {"Version=202", "FasciaHeight=nan", "BoardDir=30", "BalusterWidth=0", "TopRailHeight=36",
        "BalusterSpacing=-5", "CapStyle=NoSuchCap", "DefaultRailPosts=1", "RailPostSize=1e30",
        "RailPostSpacing=-inf"},
       5.5f,
       24.0f,
       30.0f,
       9.5f,
       0},
      {"reordered keys: a key met after its place is left, and it hides the rest",
       {"Version=202", "RailPostSpacing=48", "BoardDir=15", "FasciaHeight=12"},
       1.0f,
       48.0f,
       0.0f,
       9.5f,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Deck* deck = MakeDeck(Rectangle(0, 0, 240, 120), 24);
    ReadLines(c.lines, [deck](PersistStream& stream) { deck->ReadStyle(stream); });
    EXPECT_FLOAT_EQ(deck->RailPostSize, c.postSize);
    EXPECT_FLOAT_EQ(deck->RailPostSpacing, c.postSpacing);
    EXPECT_FLOAT_EQ(deck->BoardDir, c.boardDir);
    EXPECT_FLOAT_EQ(deck->FasciaHeight, c.fascia);
    // An unknown cap name gives 0, the same as a record without that key.
    EXPECT_EQ(deck->CapStyle, c.cap);
    // These are lower bounds for every case, not exact results. The third case supplies a width of
    // 0 and a spacing of -5, which must both be raised.
    EXPECT_GE(deck->BalusterWidth, 0.25f);
    EXPECT_GE(deck->BalusterSpacing, 1.5f);
  }
}

TEST_F(DeckTest, DesignKeysRoundTripAndMissingOnesTakeDefaults) {
  Deck* source = OddDeck();
  // Both flags are the opposite of what Load gives for a missing key, as the bare deck below
  // shows, so losing either one would change the second record.
  source->AddJoists = false;
  source->HideDecking = true;
  source->Style = "data\\deck_fence\\deck_style\\Deck Style3.sty";
  const std::string saved = Written([source](PersistStream& stream) { source->Save(stream); });
  Deck* copy = MakeDeck(Rectangle(0, 0, 10, 10), 0);
  ReadFrom(saved, [copy](PersistStream& stream) { copy->Load(stream); });
  EXPECT_EQ(Written([copy](PersistStream& stream) { copy->Save(stream); }), saved);
  // A rebuild puts the drawn outline on the walking surface but leaves the saved points be.
  copy->Update();
  EXPECT_FLOAT_EQ(copy->outline.outline.points.front().y, 30.0f);
  EXPECT_EQ(Written([copy](PersistStream& stream) { copy->Save(stream); }), saved);
  // The copy already had an outline before loading; one curve of four points means that the loaded
  // outline replaced it and was not added to it.
  EXPECT_EQ(copy->outline.curves.size(), 1u);
  EXPECT_EQ(copy->outline.curves[0]->points.size(), 4u);

  Deck* bare = MakeDeck(Rectangle(0, 0, 10, 10), 5);
  // The members are first set against the expected defaults, and the elevation to 5, so the checks
  // prove that Load resets them when their keys are absent.
  bare->AddJoists = bare->AddFootings = bare->AddPostsBeams = false;
  bare->HideDecking = true;
  ReadLines({"Version=202"}, [bare](PersistStream& stream) { bare->Load(stream); });
  EXPECT_TRUE(bare->AddJoists);
  EXPECT_TRUE(bare->AddFootings);
  EXPECT_TRUE(bare->AddPostsBeams);
  EXPECT_FALSE(bare->HideDecking);
  EXPECT_FLOAT_EQ(bare->Elevation, 0.0f);
}

TEST_F(DeckTest, GoldenCountsOfThreeDecks) {
  struct Case {
    const char* name;
    std::vector<Point3> points;
    float elevation;
    int joists, beams, posts;
  } cases[] = {
      {"20 x 10 ft at 2 ft", Rectangle(0, 0, 240, 120), 24, 16, 2, 6},
      {"L shape at 3 ft",
       {{0, 0, 0}, {360, 0, 0}, {360, 0, 240}, {180, 0, 240}, {180, 0, 360}, {0, 0, 360}},
       36,
       23,
       5,
       19},
      {"12 x 12 ft at 10 in: too low for posts", Rectangle(0, 0, 144, 144), 10, 10, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Deck* deck = MakeDeck(c.points, c.elevation);
    const DeckBuilder::Counts counts = Build(*deck);
    EXPECT_EQ(counts.joists, c.joists);
    EXPECT_EQ(counts.beams, c.beams);
    EXPECT_EQ(counts.posts, c.posts);
    EXPECT_FLOAT_EQ(deck->TopHeight, c.elevation);
    // The sign of a polygon's area depends on the direction of its points, hence the absolute
    // value. For the L shape it is 360 * 360 less the missing corner of 180 * 120, which is
    // 108000.
    EXPECT_NEAR(deck->GetDeckingArea(), std::fabs(GetPolygonAreaXZ(c.points)), 1.0f);
    EXPECT_NE(deck->model().Root()->FindByName("top"), nullptr);
    EXPECT_NE(deck->model().Root()->FindByName("Frame"), nullptr);
  }
}

TEST_F(DeckTest, DegenerateAndHugeOutlinesBuildWithoutHanging) {
  // Two points, a line folded back on itself, and an outline far larger than any deck: the
  // grids stop at their bound.
  const std::vector<std::vector<Point3>> outlines = {
      {{0, 0, 0}, {100, 0, 0}},
      {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}},
      Rectangle(0, 0, 4.0e6f, 2.0e6f),
  };
  for (const std::vector<Point3>& points : outlines) {
    Deck* deck = MakeDeck(points, 24);
    // The main point is that this call returns. The degenerate outlines have no exact expected
    // counts, only the bound that also holds for the huge one.
    const DeckBuilder::Counts counts = Build(*deck);
    EXPECT_LE(counts.joists, 4096);
    EXPECT_LE(counts.beams, 4096);
  }
}

TEST_F(DeckTest, RowsSetAndGetTheirMembers) {
  Deck* deck = MakeDeck(Rectangle(0, 0, 240, 120), 24);
  struct Case {
    int32_t id;
    const char* text;
    const char* read;
  } cases[] = {
      {14, "36", "36.000000"}, {15, "90", "90.000000"}, {49, "0", "0"},
      {52, "1", "1"},          {67, "48", "48.000000"}, {70, "0", "0"},
      {85, "3", "3"},          {124, "1", "1"},         {139, "255", "255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // All bits are cleared before each write, so a set bit afterwards can only come from this row
    // and not from the one before.
    deck->ClearDirtyBits(0xFFFFFFFFu);
    deck->SetProp(c.id, c.text, nullptr);
    EXPECT_NE(deck->GetDirtyBits(), 0u);
    std::string value;
    deck->GetProp(c.id, value, nullptr);
    // The text read back is the row's own format, not the text that was set: "36" returns as
    // "36.000000", while switches and whole numbers return unchanged.
    EXPECT_EQ(value, c.read);
  }
  EXPECT_TRUE(deck->RailPostInside);  // row 70: 0 means inside
  std::vector<Prop> props;
  deck->GetProps(props);
  // A negative index means that the row is not in the list, so this deck offers the style row but
  // not the decking angle row.
  EXPECT_LT(FindPropIndex(props, Deck::kDeckingAngleRow), 0);
  EXPECT_GE(FindPropIndex(props, Deck::kStyleRow), 0);
}

TEST_F(DeckTest, StyleRowUndoBringsTheOldRecordBackWithoutAFile) {
  Deck* deck = MakeDeck(Rectangle(0, 0, 240, 120), 24);
  deck->Style = "data\\deck_fence\\deck_style\\Old.sty";
  deck->BoardDir = 30;
  std::string old;
  PropExtra extra;
  // The extra takes along the style values as well as the path: the board direction of 30 held now
  // is what the last line of the test gets back through it.
  deck->GetProp(Deck::kStyleRow, old, &extra);
  EXPECT_EQ(old, deck->Style);

  // The same style in other letters changes nothing.
  deck->ClearDirtyBits(0xFFFFFFFFu);
  // Paths are compared without regard to case, and an equal one returns before anything is marked
  // dirty.
  deck->SetProp(Deck::kStyleRow, platform::ToUpperCase(old), nullptr);
  EXPECT_EQ(deck->GetDirtyBits(), 0u);

  // Changes the deck directly, as a later choice of style would, so that setting the row with the
  // kept extra acts as the undo.
  deck->Style = "data\\deck_fence\\deck_style\\New.sty";
  deck->BoardDir = 60;
  deck->SetProp(Deck::kStyleRow, old, &extra);
  EXPECT_EQ(deck->Style, old);
  EXPECT_FLOAT_EQ(deck->BoardDir, 30.0f);
}

TEST_F(DeckTest, VerticalMovesSnapToZeroAndStopAtTheLimit) {
  Deck* deck = MakeDeck(Rectangle(0, 0, 240, 120), 0);
  // The last argument turns snapping on: the same rise of 5.9 falls back to 0 here and is kept in
  // the next call without it.
  deck->TranslateFrom(Matrix::Identity, {0, 0, 0}, {0, 5.9f, 0}, true, true);
  EXPECT_FLOAT_EQ(deck->Elevation, 0.0f);
  deck->TranslateFrom(Matrix::Identity, {0, 0, 0}, {0, 5.9f, 0}, true, false);
  EXPECT_FLOAT_EQ(deck->Elevation, 5.9f);
  // 5.9 + 5000 would be 5005.9; the elevation stops at 3600.
  deck->TranslateFrom(Matrix::Identity, {0, 0, 0}, {0, 5000, 0}, true, false);
  EXPECT_FLOAT_EQ(deck->Elevation, 3600.0f);
  // A level move ends up in the deck's transform, whose row 3 holds the translation, and not in
  // the elevation.
  deck->TranslateFrom(Matrix::Identity, {0, 0, 0}, {50, 0, 20}, false, false);
  EXPECT_FLOAT_EQ(deck->GetXform().m[3][0], 50.0f);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix {
namespace {

using DeckPictureTest = test::ObjectPictureTest<RegisterDecks>;

// The L-shaped deck at 3 ft as a user sees it: its boards in plan; boards, joists and posts in
// perspective.
TEST_F(DeckPictureTest, LShapedDeckInPlanAndPerspective) {
  auto* deck = dynamic_cast<Deck*>(table.CreateObject(Deck::TypeId));
  ASSERT_NE(deck, nullptr);
  const std::vector<Point3> points = {{0, 0, 0},     {360, 0, 0},   {360, 0, 240},
                                      {180, 0, 240}, {180, 0, 360}, {0, 0, 360}};
  deck->outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                              true);
  // The elevation must be in place before Build, which lays the parts at that height.
  deck->Elevation = 36;
  deck->outline.UpdatePolyline(2, 0.0f);
  DeckBuilder builder;
  builder.Build(*deck);
  objects = {deck};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "deck", {180, 0, 180},
                 240, {-260, 320, -300}, {180, 20, 180});
}

// Snow lies on the boards of a deck and not on the ground under it, which looks as it does
// without snow; left out of the snow map, the deck would let the snow lie under it too.
TEST_F(DeckPictureTest, SnowLiesOnTheDeckAndNotUnderIt) {
  auto* deck = dynamic_cast<Deck*>(table.CreateObject(Deck::TypeId));
  ASSERT_NE(deck, nullptr);
  const std::vector<Point3> points = {
      {-150, 0, -150}, {150, 0, -150}, {150, 0, 150}, {-150, 0, 150}};
  deck->outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                              true);
  deck->Elevation = 60;
  deck->outline.UpdatePolyline(2, 0.0f);
  DeckBuilder builder;
  builder.Build(*deck);
  objects = {deck};
  const RenderPassOptions sun = test::SunOptions(12.0f);
  test::BlockerSnowScene snow;
  // The blockers are what the snow map sees, and `objects` is what gets drawn. Keeping them apart
  // lets the deck be taken out of the map later while it still stands in the picture.
  snow.blockers = {deck};
  test::SnowCoverOn cover(snow);
  // The highest surface over the middle is the deck at its elevation of 60. The point at 600 lies
  // well outside the outline, which ends at 150, and so reports a depth far below the ground.
  EXPECT_NEAR(cover.TopAt(0, 0), 60.0f, 2.0f);
  EXPECT_LT(cover.TopAt(600, 600), -7000.0f) << "nothing beside the deck";

  // Uses the current camera and the last frame drawn, so it has to be called after SetCamera and
  // RenderFrame.
  const auto at = [this](Point3 world) {
    const auto [x, y] = Project(world);
    return Pixel(x, y);
  };
  SetCamera({-260, 320, -300}, {0, 60, 0}, sun);
  RenderFrame();
  const auto boards = at({0, 60, 0});
  EXPECT_TRUE(boards[0] > 150 && boards[1] > 150 && boards[2] > 150)
      << boards[0] << " " << boards[1] << " " << boards[2];

  // From under the deck, looking down at the ground below its middle: as without snow.
  const Point3 under{0, 0, 10};
  // The eye is at height 36, below the walking surface at 60, so the boards do not come between it
  // and the ground.
  SetCamera({0, 36, -40}, under, sun);
  RenderFrame();
  const auto bare = at(under);
  // The same view without snow is the reference, both for the sheltered ground here and for the
  // snowed ground further down.
  cover.settings().AddSnow = false;
  RenderFrame();
  const auto noSnow = at(under);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(bare[i], noSnow[i], 2) << "channel " << i;
  cover.settings().AddSnow = true;
  snow.blockers.clear();
  // The blockers changed behind the map's back, so it is told to drop what it worked out with the
  // deck in place.
  GetSnowMap()->Invalidate();
  RenderFrame();
  // Snow on the grey ground: bluish white, not the bare grey.
  const auto covered = at(under);
  int change = 0;
  // Adds up the differences of the three channels. The sheltered ground may differ by 2 in each, 6
  // in all, so a sum above 10 is a real change.
  for (int i = 0; i < 3; ++i) change += std::abs(covered[i] - noSnow[i]);
  EXPECT_GT(change, 10) << covered[0] << " " << covered[1] << " " << covered[2];
  EXPECT_GT(covered[2], covered[0]);
}

}  // namespace
}  // namespace caldrix
