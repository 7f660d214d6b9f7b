/*
 * Builds menus from templates, changes them by id or position, tracks them as popups over a window
 * and checks where a popup is placed. For tracking, a test hands over a function that plays the
 * user while the menu is open; the owner window logs the selections, the closing and the command
 * as strings, and the test compares the log. The command is posted, so it reaches the owner only
 * when messages are pumped after the menu has closed. The placement tests work on plain rectangles
 * and need no window.
 */
#include "platform/menu.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/testkit.h"
#include "platform/wnd.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

using Item = MenuItemTemplate;

// File > (New, Open, -, Recent > (One, Two)), Edit > (Undo\tCtrl+Z, Grid (checked), Off
// (grayed)).
std::vector<Item> MenuBar() {
  // The popups and the separator carry id 0 here, but a built menu reports -1 for a popup and 0
  // for the separator.
  return {
      {Item::Kind::kPopup,
       0,
       "&Soubor",
       0,
       {{Item::Kind::kItem, 57600, "&Nový", 0, {}},
        {Item::Kind::kItem, 57601, "&Otevřít...", 0, {}},
        {Item::Kind::kSeparator, 0, "", 0, {}},
        {Item::Kind::kPopup,
         0,
         "Nedávné",
         0,
         {{Item::Kind::kItem, 10, "One", 0, {}}, {Item::Kind::kItem, 11, "Two", 0, {}}}}}},
      {Item::Kind::kPopup,
       0,
       "&Editovat",
       0,
       {{Item::Kind::kItem, 57643, "&Zpět\tCtrl+Z", 0, {}},
        {Item::Kind::kItem, 1016, "Mřížka", Item::kChecked, {}},
        {Item::Kind::kItem, 1017, "Vypnuto", Item::kGrayed, {}}}},
  };
}

// A window that writes down its menu messages.
class Owner : public Wnd {
 public:
  std::vector<std::string> seen;
  // Tells a command delivered inside TrackPopup from one delivered after it; Track sets it around
  // the call.
  bool trackReturned = false;

 protected:
  void OnCommand(const CommandEvent& e) override {
    // The entry records when the command came and whether a menu was still open, as in "command
    // 57643 after closed".
    seen.push_back("command " + std::to_string(e.id) + (trackReturned ? " after" : " during") +
                   (PopupOrModalOpen() ? " open" : " closed"));
  }
  void OnMenuSelect(const MenuSelectEvent& e) override {
    if (e.closed)
      seen.push_back("closed");
    else if (e.popup)
      seen.push_back("popup");
    else
      seen.push_back("select " + std::to_string(e.id));
  }
};

class MenuTest : public testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(100, 100, 300, 200)));
    ASSERT_TRUE(kit::ShowActive(owner));
  }
  void TearDown() override { kit::Pump(); }

  // Tracks the menu at the owner's (20, 20) with `drive` choosing, then delivers the posted
  // command.
  void Track(const Menu& menu, std::function<void()> drive) {
    // The driver must be in place before TrackPopup, which returns only once the menu is closed.
    kit::OnNextMenu(std::move(drive));
    owner.trackReturned = false;
    menu.TrackPopup(owner, owner.ClientToScreen({20, 20}));
    // Set before the pump, so that a command delivered by the pump is logged as "after".
    owner.trackReturned = true;
    kit::Pump();
  }

  Owner owner;
};

TEST_F(MenuTest, ATemplateBuildsTheMenuAndItsPopups) {
  Menu bar(MenuBar());
  ASSERT_EQ(bar.Count(), 2);
  EXPECT_EQ(bar.IdAt(0), -1);
  // Asking an empty menu for a popup gives a null menu, as does asking an item that is no popup.
  EXPECT_TRUE(Menu().SubMenu(0).IsNull());
  Menu file = bar.SubMenu(0);
  ASSERT_FALSE(file.IsNull());
  EXPECT_EQ(file.Count(), 4);
  EXPECT_EQ(file.IdAt(0), 57600);
  EXPECT_EQ(file.IdAt(2), 0);  // the separator
  EXPECT_EQ(file.IdAt(3), -1);
  // One past the end gives -1 too, so -1 alone does not prove that a popup is there.
  EXPECT_EQ(file.IdAt(4), -1);
  EXPECT_EQ(file.SubMenu(3).IdAt(1), 11);
  EXPECT_TRUE(file.SubMenu(0).IsNull());
  // The text's key part stays in the text.
  EXPECT_EQ(bar.Text(57643), "&Zpět\tCtrl+Z");
  EXPECT_TRUE(bar.IsChecked(1016));
  EXPECT_FALSE(bar.IsEnabled(1017));
  // Id 11 lies two levels down, in the popup inside the first popup: lookups by id on the bar
  // search nested popups.
  EXPECT_TRUE(bar.IsEnabled(11));
}

TEST_F(MenuTest, ItemsChangeByIdThroughThePopups) {
  // A change, the result it should return, and a check of the menu afterwards. The refused changes
  // have a check as well, to show that the menu stayed as it was.
  struct Case {
    const char* name;
    std::function<bool(Menu&)> change;
    bool done;
    std::function<bool(const Menu&)> holds;
  };
  // The refused Remove(0) matters because the template gives 0 to the separator and the popups: it
  // must not take one of them, so the first popup still has 4 entries. RemoveAt(2) is one past the
  // last of the bar's two popups.
  const Case cases[] = {
      {"gray an item of a nested popup", [](Menu& m) { return m.Enable(11, false); }, true,
       [](const Menu& m) { return !m.IsEnabled(11); }},
      {"check", [](Menu& m) { return m.Check(57600, true); }, true,
       [](const Menu& m) { return m.IsChecked(57600); }},
      {"uncheck", [](Menu& m) { return m.Check(1016, false); }, true,
       [](const Menu& m) { return !m.IsChecked(1016); }},
      {"rename", [](Menu& m) { return m.SetText(10, "Jedna"); }, true,
       [](const Menu& m) { return m.Text(10) == "Jedna"; }},
      {"remove", [](Menu& m) { return m.Remove(57601); }, true,
       [](const Menu& m) { return m.SubMenu(0).Count() == 3 && m.Text(57601).empty(); }},
      {"remove by position", [](Menu& m) { return m.RemoveAt(1); }, true,
       [](const Menu& m) { return m.Count() == 1 && !m.IsEnabled(57643); }},
      {"an unknown id", [](Menu& m) { return m.Enable(4242, false); }, false,
       [](const Menu& m) { return m.Count() == 2; }},
      {"check an unknown id", [](Menu& m) { return m.Check(4242, true); }, false,
       [](const Menu& m) { return !m.IsChecked(4242); }},
      {"remove an unknown id", [](Menu& m) { return m.Remove(0); }, false,
       [](const Menu& m) { return m.SubMenu(0).Count() == 4; }},
      {"remove out of range", [](Menu& m) { return m.RemoveAt(2); }, false,
       [](const Menu& m) { return m.Count() == 2; }},
  };
  for (const Case& c : cases) {
    // Built anew for each case, since the changes stay in the menu and later cases count its
    // entries.
    Menu menu(MenuBar());
    EXPECT_EQ(c.change(menu), c.done) << c.name;
    EXPECT_TRUE(c.holds(menu)) << c.name;
  }
}

TEST_F(MenuTest, AnInsertedPopupIsTheSameMenu) {
  Menu bar(MenuBar());
  Menu edit(std::vector<Item>{
      {Item::Kind::kPopup, 0, "Edit", 0, {{Item::Kind::kItem, 1004, "Smazat", 0, {}}}}});
  // Goes in at position 1, ahead of the bar's own second popup, so the count rises from 2 to 3.
  ASSERT_TRUE(bar.InsertPopup(1, "&Editovat", edit.SubMenu(0)));
  EXPECT_EQ(bar.Count(), 3);
  EXPECT_EQ(bar.SubMenu(1).IdAt(0), 1004);
  // The change is made through one menu and read through the other, which works only if both refer
  // to the same popup and not to copies.
  edit.Enable(1004, false);
  EXPECT_FALSE(bar.IsEnabled(1004));
  // Rebuilt as the frame rebuilds its layer list: emptied, then filled again.
  Menu layers = bar.SubMenu(1);
  while (layers.Count() > 0) layers.RemoveAt(0);
  layers.AppendItem(12000, "Vrstva 1", Item::kChecked);
  layers.AppendItem(12001, "Vrstva 2", Item::kGrayed);
  EXPECT_EQ(edit.SubMenu(0).Count(), 2);
  EXPECT_TRUE(bar.IsChecked(12000));
  EXPECT_FALSE(bar.IsEnabled(12001));
  // A menu may not become its own popup: searches by id go down through popups and would not end.
  EXPECT_FALSE(bar.InsertPopup(0, "self", bar));
}

TEST_F(MenuTest, AChoiceArrivesAsACommandAfterTheMenuClosed) {
  Menu menu(MenuBar());
  // The order is part of the contract: highlight, close, then the command, so a handler can open a
  // dialog or another menu without the first one in its way.
  Track(menu.SubMenu(1), [] { kit::ChooseMenuItem(57643); });
  EXPECT_EQ(owner.seen,
            (std::vector<std::string>{"select 57643", "closed", "command 57643 after closed"}));
}

TEST_F(MenuTest, ChoosingACheckedItemKeepsItsMark) {
  Menu menu(MenuBar());
  Track(menu.SubMenu(1), [] { kit::ChooseMenuItem(1016); });
  EXPECT_EQ(owner.seen.back(), "command 1016 after closed");
  // Choosing does not toggle the mark. A program that wants it changed must call Check itself.
  EXPECT_TRUE(menu.IsChecked(1016));
}

TEST_F(MenuTest, EscapeAndTheKeyTextGiveNoCommand) {
  Menu menu(MenuBar());
  Track(menu.SubMenu(1), [] {
    // "Ctrl+Z" is only the item's text.
    kit::Key('Z', kControlDown);
    // Still open, so the key combination neither chose the item nor closed the menu.
    EXPECT_TRUE(PopupOrModalOpen());
    kit::Key(Vk::kEscape);
  });
  EXPECT_EQ(owner.seen, std::vector<std::string>{"closed"});
}

// A grayed item is highlighted as the arrow keys or the pointer pass over it, so its owner
// hears of it as of the others (and can say why it is grayed).
TEST_F(MenuTest, AGrayedItemIsSelectedLikeTheOthers) {
  Menu menu(MenuBar());
  Track(menu.SubMenu(1), [] {
    // With nothing highlighted at first, three presses go through 57643 and 1016 to the grayed
    // 1017, the third entry.
    for (int i = 0; i < 3; ++i) kit::Key(Vk::kDown);
    kit::Key(Vk::kEscape);
  });
  EXPECT_NE(std::find(owner.seen.begin(), owner.seen.end(), "select 1017"), owner.seen.end());
}

TEST_F(MenuTest, AMenuThatNoTestAwaitsFailsInsteadOfHanging) {
  Menu menu(MenuBar());
  // Called directly, without a driver. The tracking must report the failure and return by itself,
  // leaving no menu open.
  EXPECT_NONFATAL_FAILURE(menu.SubMenu(0).TrackPopup(owner, owner.ClientToScreen({5, 5})),
                          "no test was waiting");
  EXPECT_FALSE(PopupOrModalOpen());
}

TEST(PlaceMenuTest, TheMenuStaysOnTheWorkAreaAndOffTheExcludedRectangle) {
  const Rect area{0, 0, 800, 600};
  const Size size{100, 200};
  struct Case {
    const char* name;
    Point at;
    Rect exclude;
    Point placed;
  };
  // Worked out for a 100 x 200 menu: asked at x 750 it would end at 850, so it moves to 800 - 100
  // = 700. Below an excluded rectangle it starts at that one's bottom, 80. With the bottom at 450
  // it would end at 650, past 600, so it goes above, to 290 - 200 = 90. With the rectangle from 50
  // to 550 neither side has 200 free, and the menu stays where asked, covering it.
  const Case cases[] = {
      {"where asked", {50, 60}, {}, {50, 60}},
      {"past the right edge", {750, 60}, {}, {700, 60}},
      {"past the bottom", {50, 500}, {}, {50, 400}},
      {"off the top left", {-20, -5}, {}, {0, 0}},
      {"clear of a rectangle it does not touch", {50, 60}, {300, 300, 400, 320}, {50, 60}},
      {"below the rectangle it would cover", {50, 60}, {40, 50, 300, 80}, {50, 80}},
      {"above it when there is no room below", {50, 300}, {40, 290, 300, 450}, {50, 90}},
      {"where it can, with room neither below nor above", {50, 100}, {40, 50, 300, 550}, {50, 100}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceMenu(size, c.at, c.exclude, area), c.placed) << c.name;
}

}  // namespace
}  // namespace caldrix::platform
