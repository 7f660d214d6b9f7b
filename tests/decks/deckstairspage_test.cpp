/*
 * Checks which rows of the stairs' property page are enabled for given states of the flags behind
 * their check boxes. Each case makes one or two stairs, sets the flags on them, opens a page over
 * them as the selection and compares six rows with the expected values. The fixture owns the
 * stairs, while the selection holds plain pointers, so the stairs have to outlive the page built
 * on it.
 */
#include "decks/deckstairspage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "decks/deckstairs.h"
#include "panels/panelsfixture.h"
#include "panels/uicontrol.h"

namespace caldrix::test {
namespace {

class DeckStairsPageTest : public PanelTest {
 protected:
  // The stairs hold textures of the fixture's registries: they go first.
  void TearDown() override {
    flights.clear();
    PanelTest::TearDown();
  }
  DeckStairs& MakeFlight() {
    // The id is the count before the insertion plus one, so the stairs of a case get 1, 2 and so
    // on. The returned reference survives later calls because the vector moves only the owning
    // pointers.
    flights.push_back(
        std::make_unique<DeckStairs>(ObjectRef{static_cast<int32_t>(flights.size() + 1), 1}));
    return *flights.back();
  }
  // A row without a control counts as off, the same as a disabled one.
  static bool RowEnabled(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && control->IsEnabled();
  }

  std::vector<std::unique_ptr<DeckStairs>> flights;
};

// The height row is off while the height is computed (on again for a mixed selection), the
// material rows while the part uses the deck's material, the curve rows unless curved.
TEST_F(DeckStairsPageTest, RowsFollowTheirCheckBoxes) {
  const struct {
    const char* name;
    bool autoHeight, mixedAutoHeight, treadUseDeck, riserUseDeck, curved;
    bool heightRow, treadRow, gapRow, riserRow, stringerRow, radiusRow;
  } cases[] = {
      {"defaults", false, false, true, true, false, true, false, false, false, false, false},
      {"computed height, curved", true, false, true, true, true, false, false, false, false, false,
       true},
      {"mixed heights, own tread and riser", true, true, false, false, false, true, true, true,
       true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's page was destroyed at the end of its pass, so its stairs can go now and
    // the ids start at 1 again.
    flights.clear();
    std::vector<Object*> selection;
    for (int k = 0; k < (c.mixedAutoHeight ? 2 : 1); ++k) {
      DeckStairs& stairs = MakeFlight();
      // Only the first stairs can get a computed height. In the mixed case the two hold true and
      // false, which turns the height row on again.
      stairs.AutoHeight = c.autoHeight && k == 0;
      stairs.TreadUseDeck = c.treadUseDeck;
      stairs.RiserUseDeck = c.riserUseDeck;
      stairs.AddCurved = c.curved;
      selection.push_back(&stairs);
    }
    DeckStairsPropDlg page(selection);
    page.Create(frame_.get(), {0, 0, 300, 600});
    EXPECT_EQ(RowEnabled(page, DeckStairs::kHeightRow), c.heightRow);
    EXPECT_EQ(RowEnabled(page, DeckStairs::kTreadMaterialRow), c.treadRow);
    EXPECT_EQ(RowEnabled(page, DeckStairs::kHideGapLinesRow), c.gapRow);
    EXPECT_EQ(RowEnabled(page, DeckStairs::kRiserMaterialRow), c.riserRow);
    EXPECT_EQ(RowEnabled(page, DeckStairs::kStringerMaterialRow), c.stringerRow);
    EXPECT_EQ(RowEnabled(page, DeckStairs::kCurveRadiusRow), c.radiusRow);
  }
}

}  // namespace
}  // namespace caldrix::test
