/*
 * Checks which controls of the deck property page are enabled for a given deck. Each test sets up
 * decks, opens a page in a frame window from the panel fixture and looks the controls up by row id
 * straight after Create. A page can be opened on a selection of decks or on a list of template
 * settings, and the two forms differ in help topic and in the rows they offer. The decks belong to
 * the test class, while the pages hold only plain pointers passed to them.
 */
#include "decks/deckpage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "decks/deck.h"
#include "panels/panelsfixture.h"
#include "panels/uicontrol.h"

namespace caldrix::test {
namespace {

class DeckPageTest : public PanelTest {
 protected:
  // The decks hold textures of the fixture's registries: they go first.
  void TearDown() override {
    decks.clear();
    PanelTest::TearDown();
  }
  Deck& MakePageDeck() {
    // The number part of the reference is the count plus one, so the first deck gets 1 and the
    // second 2. It starts again at 1 once decks has been cleared.
    decks.push_back(std::make_unique<Deck>(ObjectRef{static_cast<int32_t>(decks.size() + 1), 1}));
    return *decks.back();
  }
  static bool IsEnabled(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    // A row that isn't on the page counts as disabled, so a false result alone doesn't tell a
    // missing control from a greyed one.
    return control && control->IsEnabled();
  }

  std::vector<std::unique_ptr<Deck>> decks;
};

// Rows follow their check boxes: the frame texture, the fascia, the skirting (its height and
// trim colour by their own checks), the posts' base trim by the placement, the rail materials.
TEST_F(DeckPageTest, RowsFollowTheirCheckBoxes) {
  const struct {
    const char* name;
    bool defaultFrame, defaultFascia, skirting, autoHeight, trim, defaultPosts, inside, topRail,
        defaultTop;
    bool frameRow, fasciaRow, skirtingRow, heightRow, colourRow, trimStyleRow, topMaterialRow,
        topTypeRow;
  } cases[] = {
      {"defaults", false, true, false, true, true, true, false, true, true, true, false, false,
       false, false, false, false, true},
      {"own frame, fascia, skirting with set height", true, false, true, false, true, true, false,
       true, false, false, true, true, true, true, false, true, true},
      {"automatic skirting height, no trim", false, true, true, true, false, true, false, true,
       true, true, false, true, false, false, false, false, true},
      {"own posts inside", false, true, false, true, true, false, true, true, true, true, false,
       false, false, false, true, false, true},
      {"own posts outside", false, true, false, true, true, false, false, true, true, true, false,
       false, false, false, false, false, true},
      {"no top rail", false, true, false, true, true, true, false, false, false, true, false, false,
       false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The page of the previous round went out of scope at the end of the loop body, so no page
    // still points to the deck freed here.
    decks.clear();
    Deck& deck = MakePageDeck();
    deck.DefaultFrame = c.defaultFrame;
    deck.DefaultFascia = c.defaultFascia;
    deck.AddSkirting = c.skirting;
    deck.AutoSkirtingHeight = c.autoHeight;
    deck.AddSkirtingTrim = c.trim;
    deck.DefaultRailPosts = c.defaultPosts;
    // Placement counts only with own posts: the trim style row needs DefaultRailPosts false and
    // RailPostInside true, as the two "own posts" cases show.
    deck.RailPostInside = c.inside;
    deck.AddTopRail = c.topRail;
    deck.DefaultTopRail = c.defaultTop;
    std::vector<Object*> selection = {&deck};
    DeckPropDlg page(selection);
    page.Create(frame_.get(), {0, 0, 300, 600});
    EXPECT_EQ(IsEnabled(page, 48), c.frameRow);
    EXPECT_EQ(IsEnabled(page, 122), c.fasciaRow);
    EXPECT_EQ(IsEnabled(page, 125), c.skirtingRow);
    EXPECT_EQ(IsEnabled(page, 137), c.heightRow);
    EXPECT_EQ(IsEnabled(page, 139), c.colourRow);
    EXPECT_EQ(IsEnabled(page, 69), c.trimStyleRow);
    EXPECT_EQ(IsEnabled(page, 74), c.topMaterialRow);
    EXPECT_EQ(IsEnabled(page, 86), c.topTypeRow);
    EXPECT_TRUE(IsEnabled(page, Deck::kSaveStyleRow));
    EXPECT_EQ(page.GetHelpTopic(), DeckPropDlg::kObjectHelpTopic);
  }
}

TEST_F(DeckPageTest, SaveStyleNeedsOneDeckAndTheTemplatePageHasNoRailingMode) {
  Deck& first = MakePageDeck();
  Deck& second = MakePageDeck();
  std::vector<Object*> selection = {&first, &second};
  DeckPropDlg page(selection);
  page.Create(frame_.get(), {0, 0, 300, 600});
  EXPECT_FALSE(IsEnabled(page, Deck::kSaveStyleRow));

  // The template page gets a pointer to this list, so the list is declared first and outlives it.
  std::vector<Prop> settings;
  first.GetProps(settings);
  DeckPropDlg tool(&settings, Deck::TypeId);
  tool.Create(frame_.get(), {0, 0, 300, 600});
  EXPECT_FALSE(IsEnabled(tool, Deck::kToggleRailingRow));
  EXPECT_EQ(tool.GetHelpTopic(), DeckPropDlg::kToolHelpTopic);
}

}  // namespace
}  // namespace caldrix::test
