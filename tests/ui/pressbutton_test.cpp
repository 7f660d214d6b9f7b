/*
 * Sends mouse steps to the press button family (push button, check box, radio button, toggle) and
 * checks what the parent hears and how the held, hot and capture states move. Play turns a list of
 * steps into mouse events; ControlHost records the commands as "cmd" and the control's number, and
 * Take hands them over for comparison. Further tests cover radio groups, help links and tool tips.
 * The drawing tests set the state fields directly, without a mouse, and look at the pixels or
 * compare contact sheets.
 */
#include "ui/pressbutton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/dialog.h"
#include "platform/testing/testkit.h"
#include "ui/basedialog.h"
#include "ui/button.h"
#include "ui/checkbox.h"
#include "ui/radiobutton.h"
#include "ui/toggle.h"
#include "ui/uitheme.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Point;
using platform::Rect;
using Strings = std::vector<std::string>;

// Both points are relative to the control. The controls moved out of here are 80 wide, so x = 300
// is well past their right edge.
constexpr Point kInside{10, 10};
constexpr Point kOutside{300, 10};

enum class Step { kPress, kMoveOut, kMoveIn, kReleaseIn, kReleaseOut, kLoseCapture };

void Play(platform::Wnd& button, const std::vector<Step>& steps) {
  for (Step step : steps) {
    switch (step) {
      case Step::kPress:
        kit::Press(button, kInside);
        break;
      case Step::kMoveOut:
        kit::MoveTo(button, kOutside);
        break;
      case Step::kMoveIn:
        kit::MoveTo(button, kInside);
        break;
      case Step::kReleaseIn:
        kit::Release(button, kInside);
        break;
      case Step::kReleaseOut:
        kit::Release(button, kOutside);
        break;
      // The modal window lives just for this block: it appears, the pump delivers the loss of
      // capture, and it is gone before the next step, so a release that follows still goes to the
      // button.
      case Step::kLoseCapture: {
        kit::ForeignWindow modal(kit::ForeignWindow::Kind::kModal);
        kit::Pump();
        break;
      }
    }
  }
  // Checks after Play see the state once pending messages have been handled.
  kit::Pump();
}

TEST(PressButtonTest, ACommandFollowsOnlyAReleaseInsideAfterAPressInside) {
  const struct {
    const char* name;
    std::vector<Step> steps;
    int commands;
  } cases[] = {
      {"click", {Step::kPress, Step::kReleaseIn}, 1},
      {"drag out, release outside", {Step::kPress, Step::kMoveOut, Step::kReleaseOut}, 0},
      {"drag out and back", {Step::kPress, Step::kMoveOut, Step::kMoveIn, Step::kReleaseIn}, 1},
      {"hover and release", {Step::kMoveIn, Step::kReleaseIn}, 0},
      {"capture lost", {Step::kPress, Step::kLoseCapture, Step::kReleaseIn}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ControlHost host;
    Button button;
    ASSERT_TRUE(button.Create(&host, {0, 0, 80, 24}, 7, "OK"));
    Play(button, c.steps);
    // Builds a list of c.commands copies: 1 gives {"cmd 7"} and 0 an empty list, so a doubled
    // command fails as well as a missing one.
    EXPECT_EQ(host.Take(), Strings(c.commands, "cmd 7"));
    EXPECT_FALSE(button.held);
    // Capture may outlast the release while the pointer rests on the button, because hovering
    // holds it too. Capture without hot would keep the mouse from other windows.
    EXPECT_FALSE(button.HasCapture() && !button.hot);
  }
}

TEST(PressButtonTest, DraggingOutOfAPressedButtonKeepsItHeldButNotHot) {
  test::ControlHost host;
  Button button;
  ASSERT_TRUE(button.Create(&host, {0, 0, 80, 24}, 7, "OK"));
  Play(button, {Step::kPress});
  EXPECT_TRUE(button.held && button.hot && button.HasCapture());
  Play(button, {Step::kMoveOut});
  // Held remembers that the press began here, and the capture lets the button notice the pointer
  // coming back; without either, dragging back in could not complete the click.
  EXPECT_TRUE(button.held);
  EXPECT_FALSE(button.hot);
  EXPECT_TRUE(button.HasCapture());
  Play(button, {Step::kMoveIn});
  EXPECT_TRUE(button.hot);
  Play(button, {Step::kReleaseIn});
  EXPECT_FALSE(button.held);
}

TEST(PressButtonTest, HoveringTakesTheCaptureAndLeavingGivesItBack) {
  test::ControlHost host;
  Button button;
  ASSERT_TRUE(button.Create(&host, {0, 0, 80, 24}, 7, "OK"));
  // Starts the pointer on the host, away from the button, so that the next move is a real entry.
  kit::MoveTo(host, {200, 200});
  Play(button, {Step::kMoveIn});
  EXPECT_TRUE(button.hot && button.captured && button.HasCapture());
  Play(button, {Step::kMoveOut});
  // No press is under way, so leaving ends the capture at once, unlike the drag in the test
  // before.
  EXPECT_FALSE(button.hot || button.captured || button.HasCapture());
  EXPECT_TRUE(host.Take().empty());
}

// State 0 is checked, 1 clear and 2 mixed. A click swaps 0 and 1 and turns mixed into clear; no
// click leads to mixed.
TEST(PressButtonTest, ACheckBoxClickAdvancesItsStateBeforeTheParentHears) {
  const struct {
    int before;
    int after;
  } cases[] = {{2, 1}, {0, 1}, {1, 0}};
  for (const auto& c : cases) {
    test::ControlHost host;
    Checkbox check;
    ASSERT_TRUE(check.Create(&host, {0, 0, 120, 20}, 8, "Volba"));
    check.checkState = c.before;
    // No check box state is -1, so a command that never arrives fails the comparison below.
    int seenState = -1;
    // Reads the state while the command is being handled, which shows that it changed before the
    // parent was told and not after.
    host.onCommand = [&](const platform::CommandEvent&) { seenState = check.checkState; };
    Play(check, {Step::kPress, Step::kReleaseIn});
    EXPECT_EQ(check.checkState, c.after) << c.before;
    EXPECT_EQ(seenState, c.after) << c.before;
    EXPECT_EQ(host.Take(), Strings{"cmd 8"});
  }
}

// The stored number runs against the boolean: 0 means checked and 1 clear. Code that sets
// checkState directly must keep to this.
TEST(PressButtonTest, ANewCheckBoxIsClearAndExchangesItsValueAsChecked) {
  Checkbox check;
  EXPECT_EQ(check.checkState, 1);
  EXPECT_FALSE(check.IsChecked());
  check.SetChecked(true);
  EXPECT_EQ(check.checkState, 0);
  EXPECT_TRUE(check.IsChecked());
}

// Two groups of radio buttons, split by a group mark, and a label between them.
platform::DialogTemplate RadioTemplate() {
  using Kind = platform::DialogItem::Kind;
  using Item = platform::DialogItem;
  platform::DialogTemplate t;
  t.id = 600;
  t.caption = "Radio";
  t.font = {"Segoe UI", 9};
  t.w = 160;
  t.h = 100;
  // Items 20 and 23 carry kGroup and so open the groups A to C and D to E. F has no mark, but the
  // label before it ends the second group and leaves F alone.
  t.items = {
      {20, Kind::kRadio, "A", 5, 5, 60, 10, Item::kGroup | Item::kTabStop},
      {21, Kind::kRadio, "B", 5, 17, 60, 10, 0},
      {22, Kind::kRadio, "C", 5, 29, 60, 10, 0},
      {23, Kind::kRadio, "D", 5, 41, 60, 10, Item::kGroup},
      {24, Kind::kRadio, "E", 5, 53, 60, 10, 0},
      {-1, Kind::kStatic, "label", 5, 65, 60, 10, 0},
      {25, Kind::kRadio, "F", 5, 77, 60, 10, 0},
  };
  return t;
}

TEST(PressButtonTest, RadioButtonsSelectWithinTheirGroupOnly) {
  test::ControlHost host;
  BaseDialog dialog(RadioTemplate());
  ASSERT_TRUE(dialog.Create(&host));
  dialog.Show(true);
  ASSERT_TRUE(kit::ShowActive(dialog));
  auto* b = dialog.Item<RadioButton>(21);
  auto* d = dialog.Item<RadioButton>(23);
  auto* f = dialog.Item<RadioButton>(25);
  ASSERT_TRUE(b && d && f);
  EXPECT_EQ(b->Group().size(), 3u);
  EXPECT_EQ(d->Group().size(), 2u);
  EXPECT_EQ(f->Group().size(), 1u);  // a lone button behind a label
  // Nothing selected exchanges 0.
  EXPECT_EQ(b->SelectedIndex(), 0);
  // Sets D selected in the other group and B mixed, so the click on B must select it from a state
  // that is neither clear nor checked, and leave D as it is.
  d->checkState = 0;
  b->checkState = 2;
  Play(*b, {Step::kPress, Step::kReleaseIn});
  std::vector<int> states;
  for (int id = 20; id <= 25; ++id) states.push_back(dialog.Item<RadioButton>(id)->checkState);
  // In order A to F: B is now 0 with A and C clear, D keeps its 0, and E and F were never
  // selected.
  EXPECT_EQ(states, (std::vector<int>{1, 0, 1, 0, 1, 1}));
  // The index is the place within the group, counted from 0, and can be asked of any member: A
  // answers 1 because B is selected.
  EXPECT_EQ(dialog.Item<RadioButton>(20)->SelectedIndex(), 1);
  // Index 2 counted from A is C (22); selecting it clears B.
  dialog.Item<RadioButton>(20)->SelectIndex(2);
  EXPECT_EQ(dialog.Item<RadioButton>(22)->checkState, 0);
  EXPECT_EQ(b->checkState, 1);
  EXPECT_TRUE(IsRadioButton(b));
  EXPECT_FALSE(IsRadioButton(&host));
}

TEST(PressButtonTest, AButtonsHelpLinkOpensItsTopic) {
  test::FakeUiHost app;
  Button button;
  // Called before a topic is set, this must open nothing, so 42 is the sole entry recorded.
  button.OnHelpLink();
  button.helpTopic = 42;
  button.OnHelpLink();
  EXPECT_EQ(app.seen, Strings{"help 42"});
}

// Push buttons, check boxes and toggles carry a tip of the tool-tip table: resting on the
// control shows it, and its footer link opens the entry's help topic.
TEST(PressButtonTest, ATipFromTheTableShowsOnRestAndItsFooterOpensTheTopic) {
  test::ProgramData data;
  test::FakeUiHost app;
  kit::TestClock clock;
  struct Kind {
    const char* name;
    // Returns the control as a plain Wnd, which has no help topic or tip of its own, so both are
    // handed back through the reference parameters.
    std::function<std::unique_ptr<platform::Wnd>(platform::Wnd&, int&, ToolTip*&, int)> make;
  };
  // The argument is a null pointer used for its type alone; it is never followed. One lambda can
  // thus build all three control classes.
  auto make = [](auto control) {
    return [control](platform::Wnd& parent, int& topic, ToolTip*& tip, int id) {
      auto made = std::make_unique<std::remove_pointer_t<decltype(control)>>();
      made->Create(&parent, Rect::FromSize(4, 4, 80, 24), 7, "Tip");
      made->SetToolTipById(id);
      topic = made->helpTopic;
      tip = made->toolTip.tip();
      return std::unique_ptr<platform::Wnd>(std::move(made));
    };
  };
  const Kind kinds[] = {{"button", make(static_cast<Button*>(nullptr))},
                        {"check box", make(static_cast<Checkbox*>(nullptr))},
                        {"toggle", make(static_cast<Toggle*>(nullptr))}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    test::ControlHost host;
    int topic = -1;
    ToolTip* tip = nullptr;
    // The table has no entry 4242: the topic stays 0 and no tip is made. Starting topic at -1
    // shows that it was really written.
    auto missing = kind.make(host, topic, tip, 4242);
    EXPECT_EQ(topic, 0);
    EXPECT_EQ(tip, nullptr);
    auto control = kind.make(host, topic, tip, 1703);
    EXPECT_EQ(topic, 227);
    ASSERT_NE(tip, nullptr);
    kit::MoveTo(*control, kInside);
    kit::Pump();
    // Moves the clock in steps of 50 ms with a pump after each, so the timer can fire. The bound
    // includes the delay itself, so the clock gets past it before the loop gives up.
    for (int ms = 0; ms <= ToolTip::kShowDelayMs && !tip->IsShown(); ms += 50) {
      kit::AdvanceClock(50);
      kit::Pump();
    }
    ASSERT_TRUE(tip->IsShown());
    // A result of 0 from rfind with position 0 means that the title starts with this word.
    EXPECT_EQ(tip->shownTitle().rfind("Posunout", 0), 0u);
    const Rect link = tip->FooterLinkRect();
    ASSERT_FALSE(link.IsEmpty());
    // The link's rectangle is in screen coordinates while Click takes client ones, so its midpoint
    // is converted first.
    kit::Click(*tip->window(), tip->window()->ScreenToClient(
                                   {(link.left + link.right) / 2, (link.top + link.bottom) / 2}));
    EXPECT_EQ(app.seen, Strings{"help 227"});
    app.seen.clear();
    // Leaves the control before it is destroyed, so the next kind starts without a resting
    // pointer.
    kit::MoveTo(*control, kOutside);
    kit::Pump();
  }
}

void FillButtons(test::Sheet& sheet) {
  // Normal, pressed, hot, dragged out while pressed, disabled.
  const struct {
    bool held;
    bool hot;
    bool enabled;
  } states[] = {{false, false, true},
                {true, true, true},
                {false, true, true},
                {true, false, true},
                {false, false, false}};
  int x = 4;
  for (const auto& s : states) {
    auto button = std::make_unique<Button>();
    button->Create(&sheet, Rect::FromSize(x, 4, 56, 24), 1, "Použít");
    button->held = s.held;
    button->hot = s.hot;
    button->Enable(s.enabled);
    sheet.Add(std::move(button));
    x += 60;
  }
  // Toggles: up, down, latched down, hot, disabled down.
  x = 4;
  // Columns 1, 2 and 4 are down; column 2 alone is built with the first argument true, the latched
  // one.
  for (int i = 0; i < 5; ++i) {
    auto toggle = std::make_unique<Toggle>(i == 2, true);
    toggle->Create(&sheet, Rect::FromSize(x, 32, 56, 24), 2, "Přepnout");
    toggle->down = i == 1 || i == 2 || i == 4;
    toggle->hot = i == 3;
    toggle->Enable(i != 4);
    sheet.Add(std::move(toggle));
    x += 60;
  }
}

void FillGlyphs(test::Sheet& sheet) {
  // Each state (checked, clear, mixed) plain, hot and disabled.
  int y = 4;
  // Check boxes take rows y = 4, 24 and 44; the radio buttons sit 60 lower, at 64, 84 and 104,
  // just past those three rows.
  for (int state = 0; state < 3; ++state) {
    int x = 4;
    for (int look = 0; look < 3; ++look) {
      auto check = std::make_unique<Checkbox>();
      check->Create(&sheet, Rect::FromSize(x, y, 70, 18), 3, "Volba");
      check->checkState = state;
      check->hot = look == 1;
      check->Enable(look != 2);
      sheet.Add(std::move(check));
      auto radio = std::make_unique<RadioButton>();
      radio->Create(&sheet, Rect::FromSize(x, y + 60, 70, 18), 4, "Výběr");
      radio->checkState = state;
      radio->hot = look == 1;
      radio->Enable(look != 2);
      sheet.Add(std::move(radio));
      x += 74;
    }
    y += 20;
  }
}

// A button narrower than its skin's two caps (the "?" help button of a panel's title) still
// shows its caption: more dark pixels than the same button without one.
TEST(PressButtonTest, ANarrowButtonShowsItsCaption) {
  test::ProgramData data;
  UITheme theme;
  SetUITheme(&theme);
  theme.Load(0, false);
  test::Sheet sheet({80, 40});
  auto plain = std::make_unique<Button>();
  plain->Create(&sheet, Rect::FromSize(4, 4, 18, 24), 1, "");
  auto marked = std::make_unique<Button>();
  marked->Create(&sheet, Rect::FromSize(40, 4, 18, 24), 2, "?");
  sheet.Add(std::move(plain));
  sheet.Add(std::move(marked));
  const platform::Image image = sheet.Grab();
  auto dark = [&image](int left) {
    int count = 0;
    for (int y = 4; y < 28; ++y) {
      for (int x = left; x < left + 18; ++x) {
        const platform::Color c = image.Pixel(x, y);
        // Dark means that the three channels add up to less than 300, an average below 100 each.
        count += c.r + c.g + c.b < 300 ? 1 : 0;
      }
    }
    return count;
  };
  // Asks for at least six more dark pixels than the plain button has, so a stray pixel does not
  // pass for a caption.
  EXPECT_GT(dark(40), dark(4) + 5);
  // The theme is a local object, so it is unhooked before it goes away, and the shared colours
  // return to their defaults for later tests. The checks above are EXPECTs, so a failure still
  // gets here.
  SetUITheme(nullptr);
  GetThemeColors() = ThemeColors();
}

TEST(PressButtonTest, ButtonsAndGlyphsMatchTheirContactSheetsInEveryTheme) {
  // Five columns 60 apart from x = 4 end at 300, and the second row ends at 32 + 24 = 56; a margin
  // of 4 makes 304 by 60. A button added to either row needs a wider sheet.
  test::ExpectContactSheets("buttons", {304, 60}, FillButtons);
  test::ExpectContactSheets("glyphs", {226, 124}, FillGlyphs);
}

}  // namespace
}  // namespace caldrix
