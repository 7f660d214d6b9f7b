/*
 * Drives windows through the test kit and compares the handler calls they receive. A Recorder
 * writes each call as a short word, so a test usually sets up its windows, empties the lists with
 * Take(), sends input and compares what the next Take() returns. Posted calls and commands arrive
 * only when the kit pumps the event loop, and timer tests move a test clock by hand. Windows
 * declared inside a test end before the fixture's own, so they never outlive the parent that the
 * fixture lends them.
 */
#include "platform/wnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/editbox.h"
#include "platform/platformloglines.h"
#include "platform/popupwnd.h"
#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

// A window that writes down what reaches it, as short words ("down L 5,5"), and lets a
// test hook any handler.
class Recorder : public Wnd {
 public:
  std::vector<std::string> seen;
  // Each hook runs after its event is written down and as the last step of its handler. No member
  // is touched after the hook's call, which matters to the tests whose hooks delete the recorder.
  std::function<void(const MouseEvent&)> onMouse;
  std::function<void(int)> onTimer;
  std::function<bool(const WheelEvent&)> onWheel;
  std::function<void(const KeyEvent&)> onKeyDown;
  std::function<bool()> onClose;
  std::function<bool()> onHelp;
  bool wantsCursor = false;
  // Counted apart from `seen`, so that cursor questions, which come with mouse moves, don't turn
  // up in the expected event lists.
  int cursorAsked = 0;

  std::vector<std::string> Take() { return std::exchange(seen, {}); }

 protected:
  void OnMouse(const MouseEvent& e) override {
    // Both tables are indexed by the enum's value, so their order must follow the enumerators, and
    // a new enumerator needs a word here.
    static const char* const kActions[] = {"move", "down", "up", "double"};
    static const char* const kButtons[] = {"-", "L", "R", "M"};
    if (e.action != MouseAction::kMove)
      seen.push_back(std::string(kActions[static_cast<int>(e.action)]) + " " +
                     kButtons[static_cast<int>(e.button)] + " " + std::to_string(e.point.x) + "," +
                     std::to_string(e.point.y));
    else
      seen.push_back("move " + std::to_string(e.point.x) + "," + std::to_string(e.point.y));
    if (onMouse) onMouse(e);
  }
  bool OnWheel(const WheelEvent& e) override {
    seen.push_back("wheel " + std::to_string(e.notches));
    // Without a hook the wheel counts as handled and stops at this window; a hook that returns
    // false passes it on to the parent.
    return onWheel ? onWheel(e) : true;
  }
  void OnKeyDown(const KeyEvent& e) override {
    seen.push_back("key " + std::to_string(e.vk));
    if (onKeyDown) onKeyDown(e);
  }
  void OnKeyUp(const KeyEvent& e) override { seen.push_back("keyup " + std::to_string(e.vk)); }
  void OnChar(char32_t c) override { seen.push_back("char " + std::to_string(c)); }
  void OnSetFocus() override { seen.push_back("focus"); }
  void OnKillFocus() override { seen.push_back("unfocus"); }
  void OnCaptureLost(Wnd* newOwner) override {
    seen.push_back(newOwner ? "capture lost to " + std::to_string(newOwner->id())
                            : std::string("capture lost"));
  }
  bool OnSetCursor() override {
    ++cursorAsked;
    // False sends the question on to the parent window; true ends it here.
    return wantsCursor;
  }
  void OnTimer(int id) override {
    seen.push_back("timer " + std::to_string(id));
    if (onTimer) onTimer(id);
  }
  void OnSize(int width, int height) override {
    seen.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
  }
  bool OnClose() override {
    seen.push_back("close");
    // Without a hook the answer is yes, so a close request ends the window.
    return onClose ? onClose() : true;
  }
  void OnCommand(const CommandEvent& e) override {
    seen.push_back("command " + std::to_string(e.id) + " " + std::to_string(e.code) + " " +
                   (e.source ? std::to_string(e.source->id()) : std::string("-")));
  }
  bool OnHelp() override {
    seen.push_back("help " + std::to_string(id()));
    // The default answer, false, lets the request climb to the parent. The id in the word tells
    // which window was asked.
    return onHelp ? onHelp() : false;
  }
  void OnDropFiles(const std::vector<std::string>& files, Point point) override {
    std::string line = "drop " + std::to_string(point.x) + "," + std::to_string(point.y);
    for (const std::string& file : files) line += " " + file;
    seen.push_back(line);
  }
};

// Keeps the button, key and other events a test is about, and drops moves and focus changes that
// may come along with a click. rfind with position 0 matches only at the start of the word.
std::vector<std::string> WithoutMoves(const std::vector<std::string>& events) {
  std::vector<std::string> kept;
  for (const std::string& e : events)
    if (e.rfind("move", 0) != 0 && e != "focus" && e != "unfocus") kept.push_back(e);
  return kept;
}

class WndTest : public testing::Test {
 protected:
  void SetUp() override { kit::App(); }
  // Runs after the test's local windows are gone but before the fixture's members are destroyed,
  // so leftover posted work is handled while `top` and `child` still exist.
  void TearDown() override { kit::Pump(); }

  // A shown, active top-level window of 200 x 150 with a child of 80 x 60 at (10, 10).
  void MakeFrame(unsigned childFlags = 0) {
    ASSERT_TRUE(top.Create(nullptr, Rect::FromSize(100, 100, 200, 150), 0, 1));
    ASSERT_TRUE(child.Create(&top, Rect::FromSize(10, 10, 80, 60), childFlags, 2));
    child.Show(true);
    ASSERT_TRUE(kit::ShowActive(top));
    // Creating and activating the windows already causes events such as "size 200x150"; they are
    // thrown away so that a test sees only its own.
    top.Take();
    child.Take();
  }

  // Members are destroyed in reverse order, so the child goes before its parent.
  Recorder top;
  Recorder child;
};

TEST_F(WndTest, ClicksAndDoubleClicksFollowTheDoubleClickFlag) {
  struct Case {
    unsigned flags;
    MouseButton button;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {0, MouseButton::kLeft, {"down L 5,6", "up L 5,6", "down L 5,6", "up L 5,6"}},
      {Wnd::kDoubleClicks,
       MouseButton::kLeft,
       {"down L 5,6", "up L 5,6", "double L 5,6", "up L 5,6"}},
      {0, MouseButton::kRight, {"down R 5,6", "up R 5,6", "down R 5,6", "up R 5,6"}},
      {Wnd::kDoubleClicks,
       MouseButton::kMiddle,
       {"down M 5,6", "up M 5,6", "double M 5,6", "up M 5,6"}},
  };
  for (const Case& c : cases) {
    Recorder frame;
    Recorder target;
    ASSERT_TRUE(frame.Create(nullptr, Rect::FromSize(50, 50, 100, 100)));
    ASSERT_TRUE(target.Create(&frame, Rect::FromSize(20, 20, 40, 40), c.flags));
    target.Show(true);
    ASSERT_TRUE(kit::ShowActive(frame));
    target.Take();
    kit::DoubleClick(target, {5, 6}, c.button);
    EXPECT_EQ(WithoutMoves(target.Take()), c.expected) << "flags " << c.flags;
    // Two separate clicks are never a double click.
    kit::Click(target, {5, 6}, c.button);
    kit::Click(target, {5, 6}, c.button);
    std::vector<std::string> separate = WithoutMoves(target.Take());
    // The third expected word is the second press. With the flag it is "double", which must not
    // occur in two separate clicks; without it, it is a plain "down", which must occur twice.
    EXPECT_EQ(std::count(separate.begin(), separate.end(), c.expected[2]),
              c.expected[2].rfind("double", 0) == 0 ? 0 : 2);
  }
}

TEST_F(WndTest, WheelDeltasAddUpToWholeNotches) {
  struct Case {
    std::vector<int> deltas;
    std::vector<std::string> expected;
  };
  // A notch is 120, and what is left over counts towards the next one. For example -100 and -20
  // reach -120 and give one notch, then -120 gives another. In the case with the turns, 90 is
  // dropped at -30 and -30 is dropped at 60, so 60 remains and no notch is reached.
  const Case cases[] = {
      {{120}, {"wheel 1"}},
      {{-120}, {"wheel -1"}},
      {{240}, {"wheel 2"}},
      {{40, 40, 40}, {"wheel 1"}},
      {{60, 90, 90}, {"wheel 1", "wheel 1"}},  // 150 gives one, 30 left, + 90 another
      {{90, -30, 60}, {}},                     // the turn back starts the count again
      {{-100, -20, -120}, {"wheel -1", "wheel -1"}},
      {{30}, {}},
  };
  MakeFrame();
  for (const Case& c : cases) {
    Recorder target;
    ASSERT_TRUE(target.Create(&top, Rect::FromSize(100, 10, 60, 60), 0, 7));
    target.Show(true);
    kit::Pump();
    target.Take();
    for (int delta : c.deltas) kit::Wheel(target, {10, 10}, delta);
    EXPECT_EQ(target.Take(), c.expected) << "first delta " << c.deltas.front();
  }
}

TEST_F(WndTest, AWheelTheWindowDeclinesGoesToItsParent) {
  MakeFrame();
  // The child still writes the event down before it declines, so both lists hold the same notch.
  child.onWheel = [](const WheelEvent&) { return false; };
  kit::Wheel(child, {5, 5}, 120);
  EXPECT_EQ(child.Take(), std::vector<std::string>{"wheel 1"});
  EXPECT_EQ(top.Take(), std::vector<std::string>{"wheel 1"});
}

TEST_F(WndTest, TheCaptureGetsEveryMouseEventUntilReleased) {
  MakeFrame();
  Recorder other;
  ASSERT_TRUE(other.Create(&top, Rect::FromSize(100, 10, 60, 60), 0, 3));
  other.Show(true);
  kit::Pump();
  other.Take();
  child.SetCapture();
  EXPECT_EQ(CaptureWnd(), &child);
  kit::Click(other, {5, 5});
  // In the child's coordinates: (100 + 5 - 10, 10 + 5 - 10).
  EXPECT_EQ(WithoutMoves(child.Take()), (std::vector<std::string>{"down L 95,5", "up L 95,5"}));
  EXPECT_TRUE(WithoutMoves(other.Take()).empty());

  // Giving up the capture by choice is reported too, without a new owner.
  child.ReleaseCapture();
  EXPECT_EQ(child.Take(), std::vector<std::string>{"capture lost"});
  EXPECT_EQ(CaptureWnd(), nullptr);
  kit::Click(other, {5, 5});
  EXPECT_EQ(WithoutMoves(other.Take()), (std::vector<std::string>{"down L 5,5", "up L 5,5"}));
}

TEST_F(WndTest, LosingTheCaptureIsReported) {
  MakeFrame();
  Recorder other;
  ASSERT_TRUE(other.Create(&top, Rect::FromSize(100, 10, 60, 60), 0, 3));
  other.Take();

  child.SetCapture();
  // `other` is never shown in this test, so holding the capture doesn't depend on being visible.
  // The child must learn of the change at once, as no events are pumped before the check, and the
  // word carries the new owner's id, 3.
  other.SetCapture();
  EXPECT_EQ(child.Take(), std::vector<std::string>{"capture lost to 3"});
  EXPECT_TRUE(other.HasCapture());

  // A pop-up window of the program takes neither the capture nor the focus.
  child.SetFocus();
  EXPECT_FALSE(PopupOrModalOpen());
  PopupWnd tip;
  ASSERT_TRUE(tip.Create(&top, Rect::FromSize(0, 0, 50, 20)));
  tip.Show(true);
  kit::Pump();
  EXPECT_TRUE(other.HasCapture());
  EXPECT_TRUE(PopupOrModalOpen());
  EXPECT_EQ(FocusWnd(), &child);
  tip.Destroy();
  EXPECT_FALSE(PopupOrModalOpen());

  // A modal window or a pop-up menu takes it.
  for (auto kind : {kit::ForeignWindow::Kind::kModal, kit::ForeignWindow::Kind::kPopup}) {
    // Captured anew in each round, because the foreign window of the round before took it away.
    // The loss is then reported without an id, since the taker is not a Wnd.
    other.SetCapture();
    other.Take();
    kit::ForeignWindow foreign(kind);
    EXPECT_TRUE(PopupOrModalOpen());
    EXPECT_EQ(CaptureWnd(), nullptr);
    EXPECT_EQ(other.Take(), std::vector<std::string>{"capture lost"});
  }
  other.SetCapture();

  // Destroying the window that holds it ends the capture without a handler call.
  other.Destroy();
  EXPECT_EQ(CaptureWnd(), nullptr);
  EXPECT_TRUE(other.Take().empty());
}

TEST_F(WndTest, DestroyInsideTheWindowsOwnHandlerIsSafe) {
  MakeFrame();
  // The handler destroys its own window, then its own object.
  auto* doomed = new Recorder;
  ASSERT_TRUE(doomed->Create(&top, Rect::FromSize(100, 10, 60, 60)));
  doomed->Show(true);
  kit::Pump();
  doomed->onMouse = [doomed](const MouseEvent& e) {
    // Moves reach this hook as well; only the press may go on to destroy the window.
    if (e.action != MouseAction::kDown) return;
    doomed->Destroy();
    EXPECT_FALSE(doomed->IsWindow());
    delete doomed;
  };
  kit::Press(*doomed, {5, 5});
  // The release goes to the parent at the same spot, 100 + 5 and 10 + 5, because the pressed
  // window no longer exists.
  kit::Release(top, {105, 15});
  kit::Pump();

  // A timer handler that deletes its window's object, with a second timer due at once.
  auto* ticking = new Recorder;
  ASSERT_TRUE(ticking->Create(&top, Rect::FromSize(0, 0, 10, 10)));
  // Kept outside the recorder, which is gone by the time the count is checked.
  int fired = 0;
  ticking->onTimer = [ticking, &fired](int) {
    ++fired;
    // Deleted without Destroy(), so the destructor itself has to end the window and both timers.
    // Both are due after 10 of the 100 units, and a second call would reach a deleted object; the
    // count must therefore stay at 1.
    delete ticking;
  };
  {
    kit::TestClock clock;
    ASSERT_TRUE(ticking->SetTimer(1, 10));
    ASSERT_TRUE(ticking->SetTimer(2, 10));
    kit::AdvanceClock(100);
  }
  EXPECT_EQ(fired, 1);

  // Closing: the close handler destroys the window itself and says to close it.
  Recorder closing;
  ASSERT_TRUE(closing.Create(nullptr, Rect::FromSize(0, 0, 30, 30)));
  // Answering true asks for a close of a window that is already gone, which must do no harm.
  closing.onClose = [&closing] {
    closing.Destroy();
    return true;
  };
  closing.PostClose();
  kit::Pump();
  EXPECT_FALSE(closing.IsWindow());
}

TEST_F(WndTest, DestroyEndsTheChildrenAndTheirTimersAndPostedCalls) {
  MakeFrame();
  int ran = 0;
  child.Post([&ran] { ++ran; });
  child.PostCommand(5);
  kit::TestClock clock;
  ASSERT_TRUE(child.SetTimer(1, 10));
  // At this point the child has a posted call, a posted command and a running timer. Only the
  // parent is destroyed, yet none of the three may arrive afterwards, even though the clock moves
  // past the timer's period and the queue is pumped.
  top.Destroy();
  EXPECT_FALSE(top.IsWindow());
  EXPECT_FALSE(child.IsWindow());
  kit::AdvanceClock(100);
  kit::Pump();
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(child.Take().empty());
  // The objects remain and can make new windows.
  EXPECT_TRUE(top.Create(nullptr, Rect::FromSize(0, 0, 20, 20)));
}

TEST_F(WndTest, PostedCallsRunAfterTheHandlerAndPostedCommandsForgetAGoneSource) {
  MakeFrame();
  std::vector<std::string> order;
  child.onKeyDown = [&](const KeyEvent&) {
    // Posted before the handler adds its own word, so the expected order shows that a posted call
    // waits even when it was queued first.
    child.Post([&order] { order.push_back("posted"); });
    order.push_back("handler");
  };
  child.SetFocus();
  kit::Key('A');
  kit::Pump();
  EXPECT_EQ(order, (std::vector<std::string>{"handler", "posted"}));

  auto source = std::make_unique<Recorder>();
  ASSERT_TRUE(source->Create(&top, Rect::FromSize(0, 0, 5, 5), 0, 9));
  top.PostCommand(40, 1, source.get());
  top.PostCommand(41, 0, source.get());
  kit::Pump();
  EXPECT_EQ(top.Take(), (std::vector<std::string>{"command 40 1 9", "command 41 0 9"}));
  top.PostCommand(42, 0, source.get());
  // The source dies while command 42 is still queued. The command is delivered all the same, but
  // with a null source, which the recorder writes as "-".
  source.reset();
  kit::Pump();
  EXPECT_EQ(top.Take(), std::vector<std::string>{"command 42 0 -"});
  // Unlike the posted commands, this one arrives without a pump, before SendCommand returns.
  top.SendCommand(43, 2, &child);
  EXPECT_EQ(top.Take(), std::vector<std::string>{"command 43 2 2"});
}

TEST_F(WndTest, TimersFireOnTheTestClock) {
  MakeFrame();
  kit::TestClock clock;
  ASSERT_TRUE(child.SetTimer(1, 100));
  kit::AdvanceClock(300);
  EXPECT_EQ(child.Take(), (std::vector<std::string>{"timer 1", "timer 1", "timer 1"}));

  // Setting an id again restarts it; killing stops it; two timers fire in time order.
  ASSERT_TRUE(child.SetTimer(1, 100));
  // Counting from the first restart as 0, timer 1 is restarted at 50 and so is due at 150, not at
  // 100. Timer 2 fires at 80, 110 and 140. Moving on by 99 stops at 149, just short of timer 1,
  // and the next single step reaches it.
  kit::AdvanceClock(50);
  ASSERT_TRUE(child.SetTimer(1, 100));
  ASSERT_TRUE(child.SetTimer(2, 30));
  kit::AdvanceClock(99);
  EXPECT_EQ(child.Take(), (std::vector<std::string>{"timer 2", "timer 2", "timer 2"}));
  kit::AdvanceClock(1);
  EXPECT_EQ(child.Take(), std::vector<std::string>{"timer 1"});
  EXPECT_TRUE(child.KillTimer(2));
  // A timer that is no longer there makes the call return false.
  EXPECT_FALSE(child.KillTimer(2));
  kit::AdvanceClock(100);
  EXPECT_EQ(child.Take(), std::vector<std::string>{"timer 1"});

  // A handler that kills its own timer ends it at once.
  child.onTimer = [this](int id) { child.KillTimer(id); };
  // Ten periods fit into this step, but the first call kills the timer, so the other nine must not
  // come.
  kit::AdvanceClock(1000);
  EXPECT_EQ(child.Take(), std::vector<std::string>{"timer 1"});
}

TEST_F(WndTest, KeysGoToTheFocusAndNavigationKeysOnlyWhenAskedFor) {
  struct Case {
    unsigned flags;
    int vk;
    bool childSees;
  };
  // Each flag brings only its own keys: the arrow flag doesn't bring Return, for instance. A key
  // the child doesn't ask for must reach the parent instead of being lost.
  const Case cases[] = {
      {0, 'A', true},
      {0, Vk::kF1 + 4, true},
      {0, Vk::kEscape, true},
      {0, Vk::kLeft, false},
      {Wnd::kWantArrows, Vk::kLeft, true},
      {Wnd::kWantArrows, Vk::kDown, true},
      {0, Vk::kReturn, false},
      {Wnd::kWantTabEnter, Vk::kReturn, true},
      {Wnd::kWantTabEnter, Vk::kTab, true},
      {Wnd::kWantArrows, Vk::kReturn, false},
  };
  for (const Case& c : cases) {
    Recorder frame;
    Recorder target;
    ASSERT_TRUE(frame.Create(nullptr, Rect::FromSize(50, 50, 100, 100), 0, 1));
    ASSERT_TRUE(target.Create(&frame, Rect::FromSize(10, 10, 40, 40), c.flags, 2));
    target.Show(true);
    ASSERT_TRUE(kit::ShowActive(frame));
    target.SetFocus();
    EXPECT_EQ(FocusWnd(), &target);
    frame.Take();
    target.Take();
    kit::Key(c.vk);
    const std::string down = "key " + std::to_string(c.vk);
    const std::string up = "keyup " + std::to_string(c.vk);
    std::vector<std::string> seen = target.Take();
    std::vector<std::string> parentSeen = frame.Take();
    const bool childGot = std::find(seen.begin(), seen.end(), down) != seen.end();
    const bool parentGot =
        std::find(parentSeen.begin(), parentSeen.end(), down) != parentSeen.end();
    EXPECT_EQ(childGot, c.childSees) << "vk " << c.vk << " flags " << c.flags;
    EXPECT_EQ(parentGot, !c.childSees) << "vk " << c.vk << " flags " << c.flags;
    // The release has to arrive at the same window that got the press, so the search runs in
    // whichever list was expected to hold it.
    EXPECT_NE(std::find(c.childSees ? seen.begin() : parentSeen.begin(),
                        c.childSees ? seen.end() : parentSeen.end(), up),
              c.childSees ? seen.end() : parentSeen.end());
  }
}

TEST_F(WndTest, TabMovesTheFocusBetweenTabStops) {
  MakeFrame(Wnd::kTabStop);
  Recorder second;
  ASSERT_TRUE(second.Create(&top, Rect::FromSize(100, 10, 40, 40), Wnd::kTabStop, 3));
  second.Show(true);
  child.SetFocus();
  kit::Pump();
  kit::Key(Vk::kTab);
  EXPECT_EQ(FocusWnd(), &second);
  kit::Key(Vk::kTab, kShiftDown);
  EXPECT_EQ(FocusWnd(), &child);
  // The child didn't ask for Tab, so the key moves the focus and never shows up as a key press of
  // code 9.
  for (const std::string& e : child.Take()) EXPECT_NE(e, "key 9");
}

TEST_F(WndTest, TypedCharactersFollowTheirKeyAndF1AsksForHelpUpwards) {
  MakeFrame();
  child.SetFocus();
  kit::Pump();
  child.Take();
  kit::Type("a\xC5\xA1");  // "aš"
  std::vector<std::string> chars;
  // The second letter takes two bytes in UTF-8 but must arrive as one character, 353 (U+0161). Key
  // events are left out here, as only the characters are compared.
  for (const std::string& e : child.Take())
    if (e.rfind("char", 0) == 0) chars.push_back(e);
  EXPECT_EQ(chars, (std::vector<std::string>{"char 97", "char 353"}));

  // The key code of a letter is its capital whether or not Shift is down; Shift shows in the
  // character, which is 66 here.
  kit::Key('B', kShiftDown);
  std::vector<std::string> seen = child.Take();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "key 66"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "char 66"), seen.end());

  top.onHelp = [] { return true; };
  kit::Key(Vk::kF1);
  // The child records the request and declines it, so it climbs to the parent, whose hook accepts
  // it.
  EXPECT_NE(std::find(child.seen.begin(), child.seen.end(), "help 2"), child.seen.end());
  EXPECT_NE(std::find(top.seen.begin(), top.seen.end(), "help 1"), top.seen.end());
}

TEST_F(WndTest, TheKeyPreTranslatorSeesKeysFirstAndMayConsumeThem) {
  MakeFrame();
  child.SetFocus();
  kit::Pump();
  child.Take();
  std::vector<int> translated;
  kit::App().SetKeyPreTranslator([&](Wnd* target, const KeyEvent& key) {
    EXPECT_EQ(target, &child);
    translated.push_back(key.vk);
    // True consumes the key: Ctrl+S must not reach the child, while Ctrl+T is seen here and then
    // delivered as usual.
    return key.vk == 'S' && (key.modifiers & kControlDown);
  });
  kit::Key('S', kControlDown);
  kit::Key('T', kControlDown);
  // The translator refers to local variables of this test, so it has to be removed before they go
  // out of scope.
  kit::App().SetKeyPreTranslator({});
  EXPECT_EQ(translated, (std::vector<int>{'S', 'T'}));
  std::vector<std::string> seen = child.Take();
  EXPECT_EQ(std::find(seen.begin(), seen.end(), "key 83"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "key 84"), seen.end());
}

// Accelerators must not take Ctrl+Z from a field being typed into, but must still see keys
// whose focus is a control of ours that types nothing (a read-only field).
TEST_F(WndTest, TheKeyPreTranslatorIsToldWhetherTheFocusTakesText) {
  MakeFrame();
  EditBox edit;
  ASSERT_TRUE(edit.Create(&top, Rect::FromSize(10, 80, 80, 20)));
  edit.Show(true);
  struct Seen {
    Wnd* target;
    bool intoText;
  };
  std::vector<Seen> seen;
  kit::App().SetKeyPreTranslator([&](Wnd* target, const KeyEvent& key) {
    seen.push_back({target, key.intoText});
    return false;
  });
  edit.SetFocus();
  kit::Pump();
  kit::Key('Z', kControlDown);
  // The same field keeps the focus; only its ability to take text changes, and with it the flag of
  // the next key.
  edit.SetReadOnly(true);
  kit::Key('Z', kControlDown);
  child.SetFocus();
  kit::Pump();
  kit::Key('Z', kControlDown);
  kit::App().SetKeyPreTranslator({});
  // Stops the test here if a key is missing, since the entries are read by index below.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].target, &edit);
  EXPECT_TRUE(seen[0].intoText);
  EXPECT_EQ(seen[1].target, &edit);
  EXPECT_FALSE(seen[1].intoText);
  EXPECT_EQ(seen[2].target, &child);
  EXPECT_FALSE(seen[2].intoText);
}

TEST_F(WndTest, EnabledIsTheWindowsOwnFlag) {
  MakeFrame();
  top.Enable(false);
  EXPECT_FALSE(top.IsEnabled());
  EXPECT_TRUE(child.IsEnabled());
  // But a disabled parent keeps the input from its children.
  kit::Click(child, {5, 5});
  EXPECT_TRUE(WithoutMoves(child.Take()).empty());
  // The parent is enabled again before the child is disabled, so the next silent click can only be
  // due to the child's own flag.
  top.Enable(true);
  child.Enable(false);
  kit::Click(child, {5, 5});
  EXPECT_TRUE(WithoutMoves(child.Take()).empty());
  child.Enable(true);
  kit::Click(child, {5, 5});
  EXPECT_EQ(WithoutMoves(child.Take()), (std::vector<std::string>{"down L 5,5", "up L 5,5"}));
}

TEST_F(WndTest, SizesAreReportedAtOnceAndCloseAsksTheWindow) {
  Recorder wnd;
  ASSERT_TRUE(wnd.Create(nullptr, Rect::FromSize(0, 0, 30, 20)));
  EXPECT_EQ(wnd.Take(), std::vector<std::string>{"size 30x20"});
  ASSERT_TRUE(wnd.Move(Rect::FromSize(5, 5, 40, 25)));
  // No pump comes between the move and this check, so the new size has to be reported before Move
  // returns.
  EXPECT_EQ(wnd.Take(), std::vector<std::string>{"size 40x25"});
  EXPECT_EQ(wnd.ClientRect(), (Rect{0, 0, 40, 25}));

  wnd.onClose = [] { return false; };
  wnd.PostClose();
  kit::Pump();
  EXPECT_EQ(wnd.Take(), std::vector<std::string>{"close"});
  EXPECT_TRUE(wnd.IsWindow());
  // With no hook the recorder agrees to close, so the same request now ends the window.
  wnd.onClose = nullptr;
  wnd.PostClose();
  kit::Pump();
  EXPECT_FALSE(wnd.IsWindow());
}

TEST_F(WndTest, OnlyLocalFilesAreDroppedAndOnlyOnWindowsThatAcceptThem) {
  Recorder accepting;
  Recorder refusing;
  ASSERT_TRUE(accepting.Create(nullptr, Rect::FromSize(0, 0, 60, 40), Wnd::kAcceptDrops));
  ASSERT_TRUE(refusing.Create(nullptr, Rect::FromSize(0, 0, 60, 40)));
  accepting.Take();
  refusing.Take();

  // The web address is skipped without spoiling the whole drop: the two local files arrive in one
  // call, in order, as plain paths with %20 turned back into a space.
  EXPECT_TRUE(kit::DropUrls(
      accepting, {5, 7}, {"file:///tmp/a%20b.jpg", "https://example.com/c.jpg", "file:///d.oyp"}));
  EXPECT_EQ(accepting.Take(), std::vector<std::string>{"drop 5,7 /tmp/a b.jpg /d.oyp"});
  // Nothing local: no call at all.
  EXPECT_FALSE(kit::DropUrls(accepting, {5, 7}, {"https://example.com/c.jpg", "ftp://h/x"}));
  EXPECT_TRUE(accepting.Take().empty());
  EXPECT_FALSE(kit::DropUrls(refusing, {5, 7}, {"file:///tmp/a.jpg"}));
  EXPECT_TRUE(refusing.Take().empty());
}

TEST_F(WndTest, BadRequestsFailWithOneLogLine) {
  struct Case {
    std::string what;
    std::function<bool()> attempt;
  };
  Recorder parentless;  // never created
  Recorder made;
  ASSERT_TRUE(made.Create(nullptr, Rect::FromSize(0, 0, 10, 10)));
  Recorder target;
  // Plain braces give the four edges, not a size, so {10, 0, 5, 10} is 5 - 10 = -5 wide. The
  // attempts are wrapped in functions so that each runs only once its own log collector exists.
  const Case cases[] = {
      {"negative width",
       [&] {
         return target.Create(nullptr, {10, 0, 5, 10});
       }},
      {"negative height",
       [&] {
         return target.Create(nullptr, {0, 10, 10, 5});
       }},
      {"parent without window",
       [&] {
         return target.Create(&parentless, {0, 0, 5, 5});
       }},
      {"made twice",
       [&] {
         return made.Create(nullptr, {0, 0, 5, 5});
       }},
      {"negative move",
       [&] {
         return made.Move({0, 0, -1, 5});
       }},
      {"timer period 0", [&] { return made.SetTimer(1, 0); }},
  };
  for (const Case& c : cases) {
    // A new collector for each case, so the count of one line belongs to that attempt alone.
    PlatformLogLines log;
    EXPECT_FALSE(c.attempt()) << c.what;
    EXPECT_EQ(log.lines.size(), 1u) << c.what;
  }
  // A destroyed parent.
  Recorder dead;
  ASSERT_TRUE(dead.Create(nullptr, Rect::FromSize(0, 0, 10, 10)));
  dead.Destroy();
  PlatformLogLines log;
  EXPECT_FALSE(target.Create(&dead, {0, 0, 5, 5}));
  EXPECT_EQ(log.lines.size(), 1u);
  // Calls on a window that does not exist do nothing.
  EXPECT_FALSE(dead.SetTimer(1, 10));
  EXPECT_FALSE(dead.Move({0, 0, 5, 5}));
  // The call must be dropped rather than kept for later; if it ran during the pump below, it would
  // fail the test.
  dead.Post([] { ADD_FAILURE() << "ran"; });
  dead.PostCommand(1);
  dead.Destroy();
  kit::Pump();
}

TEST_F(WndTest, TheCursorIsAskedOnEveryMoveFromTheWindowUpButNotUnderACapture) {
  MakeFrame();
  top.wantsCursor = true;
  kit::MoveTo(child, {4, 4});
  kit::MoveTo(child, {6, 6});
  // The child declines both times, so each of the two moves asks it first and then the parent.
  // Once the child accepts, the parent's count stays at 2.
  EXPECT_EQ(child.cursorAsked, 2);
  EXPECT_EQ(top.cursorAsked, 2);
  child.wantsCursor = true;
  kit::MoveTo(child, {8, 8});
  EXPECT_EQ(child.cursorAsked, 3);
  EXPECT_EQ(top.cursorAsked, 2);
  child.SetCapture();
  kit::MoveTo(child, {9, 9});
  EXPECT_EQ(child.cursorAsked, 3);
  child.ReleaseCapture();
}

}  // namespace
}  // namespace caldrix::platform

namespace caldrix::platform {
namespace {

TEST_F(WndTest, AWindowSentToTheBackLetsItsSiblingsTakeTheMouseWhereTheyOverlap) {
  MakeFrame();
  Recorder frame;
  ASSERT_TRUE(frame.Create(&top, Rect::FromSize(0, 0, 150, 120), 0, 3));
  frame.Show(true);
  // The frame was created after the child and covers it whole, so it lies on top and takes this
  // click.
  kit::Click(top, {20, 20});
  EXPECT_TRUE(child.Take().empty());
  frame.SendToBack();
  frame.Take();
  kit::Click(top, {20, 20});
  // The same point, 20,20 in the parent, is 10,10 in the child, which starts at 10,10.
  EXPECT_EQ(WithoutMoves(child.Take()), (std::vector<std::string>{"down L 10,10", "up L 10,10"}));
  EXPECT_TRUE(WithoutMoves(frame.Take()).empty());
}

// Counts its paints; it draws its text, as labels do.
class PaintCounter : public Wnd {
 public:
  int paints = 0;

 protected:
  void OnPaint(Canvas& /*canvas*/) override { ++paints; }
};

TEST_F(WndTest, ANewTextRepaintsAWindowThatPaintsItself) {
  MakeFrame();
  PaintCounter label;
  ASSERT_TRUE(label.Create(&top, Rect::FromSize(10, 80, 60, 20), 0, 3));
  label.Show(true);
  kit::Pump();
  // The number of paints needed to show a window isn't fixed, so later counts are compared with
  // this one instead of with a set number.
  const int shown = label.paints;
  label.SetText("5%");
  kit::Pump();
  EXPECT_GT(label.paints, shown);
  const int changed = label.paints;
  // Setting the text it already has must not cause another paint.
  label.SetText("5%");
  kit::Pump();
  EXPECT_EQ(label.paints, changed);
}

}  // namespace
}  // namespace caldrix::platform
