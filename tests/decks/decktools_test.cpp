#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "decks/deck.h"
#include "decks/deckrailingtool.h"
#include "decks/deckstairs.h"
#include "decks/deckstairstool.h"
#include "decks/decktool.h"
#include "decks/registertypes.h"
#include "foundation/curves/subobjectid.h"
#include "objects/cmd.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

// The creation-tool fixture's design with decks attached and their tools in the manager.
class DeckToolTest : public CreationToolTest {
 protected:
  // The fixture's stand-in blocks take the deck's type id; here the deck has its own.
  DeckToolTest() { blockCreators.erase(blockCreators.begin()); }
  void SetUp() override {
    CreationToolTest::SetUp();
    RegisterDecks(registry);
    StartToolsOfKinds();
  }
  void TearDown() override {
    ResetCreationPages();
    CreationToolTest::TearDown();
  }
  Deck* DrawDeck(const std::vector<Point3>& points) {
    manager->SetTool(AddDeckTool::kToolIndex, 0);
    EXPECT_EQ(manager->currentIndex(), AddDeckTool::kToolIndex);
    for (size_t i = 0; i + 1 < points.size(); ++i) Click(ScreenOf(points[i]));
    RightClick(ScreenOf(points.back()));
    const std::vector<Object*> made = Selection();
    return made.size() == 1 ? dynamic_cast<Deck*>(made.front()) : nullptr;
  }
  static std::vector<float> Railing(const Deck& deck) {
    std::vector<float> flags;
    for (size_t c = 0; c < deck.outline.curves.size(); ++c)
      for (const CurvePoint& p : deck.outline.curves[c]->points) flags.push_back(p.data[0]);
    return flags;
  }
};

// Exposes the edge under the cursor, which the view's pick sets in the running program.
class TestRailingTool : public DeckRailingTool {
 public:
  void Hover(Object* object, int32_t edge) {
    hoveredObject_ = object;
    hoveredEdge_ = edge;
  }
};

TEST_F(DeckToolTest, ThreePointsMakeATriangleWithRailingOnEveryEdgeInOneUndoStep) {
  Deck* deck = DrawDeck({{0, 0, 0}, {400, 0, 0}, {400, 0, 300}});
  ASSERT_NE(deck, nullptr);
  ASSERT_EQ(deck->outline.curves.size(), 1u);
  EXPECT_TRUE(deck->outline.curves[0]->closed);
  EXPECT_EQ(Railing(*deck), (std::vector<float>{1, 1, 1}));
  EXPECT_FLOAT_EQ(deck->Elevation, 24.0f);
  EXPECT_EQ(deck->Style, std::string(Deck::kDefaultStyle));
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(AddDeckTool::kCommandText));
  ASSERT_TRUE(undo.Undo());
  EXPECT_FALSE(Contains(deck));
}

TEST_F(DeckToolTest, TwoPointsMakeNothing) {
  EXPECT_EQ(DrawDeck({{0, 0, 0}, {400, 0, 0}}), nullptr);
  EXPECT_EQ(undo.Count(), 0);
}

TEST_F(DeckToolTest, RailingToolSwitchesOneEdgeOrWithCtrlAll) {
  Deck* deck = DrawDeck({{0, 0, 0}, {400, 0, 0}, {400, 0, 300}, {0, 0, 300}});
  ASSERT_NE(deck, nullptr);
  TestRailingTool tool;
  EXPECT_TRUE(tool.AcceptsType(Deck::TypeId));
  tool.Hover(deck, SubObjectId::Make(1, 0));
  tool.ToggleEdge(false);
  EXPECT_EQ(Railing(*deck), (std::vector<float>{1, 0, 1, 1}));
  tool.ToggleEdge(true);  // on an edge without railing: railing everywhere
  EXPECT_EQ(Railing(*deck), (std::vector<float>{1, 1, 1, 1}));
  tool.ToggleEdge(true);  // on an edge with railing: none anywhere
  EXPECT_EQ(Railing(*deck), (std::vector<float>{0, 0, 0, 0}));
  ASSERT_TRUE(undo.Undo());
  ASSERT_TRUE(undo.Undo());
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(Railing(*deck), (std::vector<float>{1, 1, 1, 1}));
}

// The stairs tool works only while a deck is there; leaving it adds nothing.
TEST_F(DeckToolTest, StairsToolNeedsADeck) {
  manager->SetTool(AddDeckStairsTool::kToolIndex, 0);
  EXPECT_NE(manager->currentIndex(), AddDeckStairsTool::kToolIndex);
  Deck* deck = DrawDeck({{0, 0, 0}, {400, 0, 0}, {400, 0, 300}, {0, 0, 300}});
  ASSERT_NE(deck, nullptr);
  const int before = undo.Count();
  manager->SetTool(AddDeckStairsTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), AddDeckStairsTool::kToolIndex);
  Move(ScreenOf({200, 24, 8}));
  Key(0x1B);
  EXPECT_EQ(undo.Count(), before);
}

// The preview stairs take the tool's settings and are added by a click only once they hang on
// a deck, as one undoable creation; the tool answers the stairs command.
TEST_F(DeckToolTest, StairsToolAddsOnlyStairsHungOnADeck) {
  Deck* deck = DrawDeck({{0, 0, 0}, {400, 0, 0}, {400, 0, 300}, {0, 0, 300}});
  ASSERT_NE(deck, nullptr);
  const int before = undo.Count();
  manager->SetTool(AddDeckStairsTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), AddDeckStairsTool::kToolIndex);
  auto& tool = static_cast<AddDeckStairsTool&>(*manager->tool(AddDeckStairsTool::kToolIndex));
  EXPECT_EQ(tool.GetCommandId(), AddDeckStairsTool::kCommandText);
  Move(ScreenOf({200, 24, 8}));
  DeckStairs* stairs = tool.preview();
  ASSERT_NE(stairs, nullptr);
  // The fixture's view picks no deck: the preview hangs nowhere and a click adds nothing.
  stairs->Detach();
  Click(ScreenOf({200, 24, 8}));
  EXPECT_EQ(undo.Count(), before);
  stairs->AttachToNearestDeck({200, 0, 8}, nullptr, 9999999.0f, nullptr);
  ASSERT_EQ(stairs->GetHost(), deck);
  Click(ScreenOf({200, 24, 8}));
  EXPECT_EQ(undo.Count(), before + 1);
  EXPECT_EQ(stairs->GetHost(), deck);
}

}  // namespace
}  // namespace caldrix::test
