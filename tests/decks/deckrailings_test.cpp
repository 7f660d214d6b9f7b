#include <gtest/gtest.h>

#include <vector>

#include "decks/deck.h"
#include "decks/deckbuilder.h"
#include "decks/decksfixture.h"
#include "decks/deckstairs.h"
#include "models/model.h"
#include "models/modelpart.h"

namespace caldrix::test {
namespace {

std::vector<Point3> Box(float width, float depth) {
  return {{0, 0, 0}, {width, 0, 0}, {width, 0, depth}, {0, 0, depth}};
}

class DeckRailingsTest : public DecksTest {
 protected:
  // A deck 30 inches up whose railing flags are `flags` (one per outline point: the edge that
  // starts there).
  Deck* RailedDeck(const std::vector<Point3>& points, const std::vector<float>& flags) {
    Deck* deck = MakeDeck(points, 30);
    for (size_t i = 0; i < flags.size(); ++i) deck->outline.curves[0]->points[i].data[0] = flags[i];
    return deck;
  }
  static DeckBuilder::Counts Build(Deck& deck) {
    deck.outline.UpdatePolyline(2, 0.0f);
    DeckBuilder builder;
    builder.Build(deck);
    return builder.counts();
  }
};

// The halving of long edges, shared posts where edges meet and open ends.
TEST_F(DeckRailingsTest, GoldenRunPostAndBalusterCounts) {
  struct Case {
    const char* name;
    std::vector<Point3> points;
    std::vector<float> flags;
    int runs, posts, balusters;
    float length;
  } cases[] = {
      // 240 > 96 is halved to 120 and again to 60: posts every 60 inches, not every 96.
      {"20 ft edge", Box(240, 120), {1, 0, 0, 0}, 4, 5, 40, 240},
      // Exactly the spacing: one interval.
      {"96 in edge", Box(96, 48), {1, 0, 0, 0}, 1, 2, 17, 96},
      // All round: every run hands its end post to the next one.
      {"closed loop", Box(240, 120), {1, 1, 1, 1}, 12, 12, 120, 720},
      // Two edges meeting at a corner: one shared post there.
      {"corner", Box(96, 48), {1, 1, 0, 0}, 2, 3, 17 + 8, 144},
      {"no railing", Box(240, 120), {0, 0, 0, 0}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Deck* deck = RailedDeck(c.points, c.flags);
    const DeckBuilder::Counts counts = Build(*deck);
    EXPECT_EQ(counts.railRuns, c.runs);
    EXPECT_EQ(counts.railPosts, c.posts);
    EXPECT_EQ(counts.balusters, c.balusters);
    EXPECT_NEAR(deck->railingLength, c.length, 0.01f);
    EXPECT_EQ(deck->railingHighlightModel().GetBounds().IsEmpty(), c.runs == 0);
  }
}

TEST_F(DeckRailingsTest, RailingStopsAtBothSidesOfStairs) {
  Deck* deck = RailedDeck(Box(240, 120), {1, 1, 1, 1});
  deck->Update();
  auto* stairs = dynamic_cast<DeckStairs*>(table.CreateObject(DeckStairs::TypeId));
  ASSERT_NE(stairs, nullptr);
  stairs->Width = 36;
  DeckEdgeRef ref;
  deck->FindNearestEdge({120, 0, -10}, &ref, nullptr);
  stairs->AttachTo(ref);
  stairs->Update();
  const DeckBuilder::Counts counts = Build(*deck);
  EXPECT_NEAR(deck->railingLength, 720.0f - 36.0f, 0.05f);
  // The opening leaves two open ends, each with its own post.
  EXPECT_EQ(counts.railPosts, counts.railRuns + 1);

  // Stairs wider than the whole edge take the railing away.
  stairs->Width = 800;
  Build(*deck);
  EXPECT_FLOAT_EQ(deck->railingLength, 0.0f);
}

TEST_F(DeckRailingsTest, InsidePostsStandInsideTheEdge) {
  Deck* deck = RailedDeck(Box(240, 120), {1, 1, 1, 1});
  deck->DefaultRailPosts = false;
  deck->RailPostInside = true;
  deck->RailPostSize = 3.5f;
  deck->RailPostSpacing = 96;
  Build(*deck);
  const Box3 box = deck->railingHighlightModel().GetBounds();
  EXPECT_NEAR(box.minX, 3.25f, 0.05f);
  EXPECT_NEAR(box.maxX, 236.75f, 0.05f);
  EXPECT_NEAR(box.minZ, 3.25f, 0.05f);
  EXPECT_NEAR(box.maxZ, 116.75f, 0.05f);
}

TEST_F(DeckRailingsTest, OpenEndsOfRails) {
  // A rail wider than the post runs past it; a narrow one stops inside a capped post and
  // runs over a flush one.
  EXPECT_FLOAT_EQ(RailOpenEndOffset(2.5f, 3.5f, true), -1.75f);
  EXPECT_FLOAT_EQ(RailOpenEndOffset(2.5f, 3.5f, false), 1.85f);
  EXPECT_FLOAT_EQ(RailOpenEndOffset(5.5f, 3.5f, true), 2.85f);
  EXPECT_FLOAT_EQ(RailOpenEndOffset(0.0f, 3.5f, true), -1.75f);
}

TEST(DeckEdgeRun, WalksForwardAndWrapsPastTheLastVertex) {
  const std::vector<Point3> square = Box(10, 20);
  struct Case {
    size_t first;
    size_t last;
    std::vector<size_t> expected;
  };
  const Case cases[] = {
      {0, 2, {0, 1, 2}},
      {2, 1, {2, 3, 0, 1}},
      {3, 0, {3, 0}},
      {1, 1, {1}},
      // A last vertex past the outline is never reached: the walk stops after one full turn.
      {0, 7, {0, 1, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    std::vector<Point3> expected;
    for (size_t k : c.expected) expected.push_back(square[k]);
    EXPECT_EQ(EdgeRun(square, c.first, c.last), expected) << c.first << " to " << c.last;
  }
}

TEST_F(DeckRailingsTest, BadSpacingAndHugeOutlinesStayBounded) {
  // Spacing 0 set past the loader's limits still gives bounded posts.
  Deck* deck = RailedDeck(Box(240, 120), {1, 1, 1, 1});
  deck->DefaultRailPosts = false;
  deck->RailPostSpacing = 0;
  const DeckBuilder::Counts counts = Build(*deck);
  EXPECT_GT(counts.railPosts, 0);
  EXPECT_LE(counts.railPosts, DeckBuilder::kMaxRailPoints);

  Deck* huge = RailedDeck(Box(4.0e6f, 2.0e6f), {1, 1, 1, 1});
  Build(*huge);
  EXPECT_FLOAT_EQ(huge->railingLength, 0.0f);
}

}  // namespace
}  // namespace caldrix::test
