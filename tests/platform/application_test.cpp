/*
 * Drives the application's message pump and watches what comes out of it: quit codes, posted
 * calls, timers, input and close requests. Input goes in through InjectInput or the test kit, is
 * handled while the application pumps, and shows up in small Wnd subclasses that record or count
 * it. Where a test must wait for something, it pumps in a loop with an upper bound, so that a lost
 * event fails the test instead of hanging it.
 */
#include "platform/application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/testkit.h"
#include "platform/wnd.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

// Writes down the input it gets as short words such as "down 7,8" or "key 81", so that one vector
// comparison checks kind, values and order together.
class Target : public Wnd {
 public:
  std::vector<std::string> seen;

 protected:
  void OnMouse(const MouseEvent& e) override {
    // Moves are skipped because they would put words between the clicks that the expected lists do
    // not have.
    if (e.action == MouseAction::kMove) return;
    seen.push_back(std::string(e.action == MouseAction::kUp ? "up " : "down ") +
                   std::to_string(e.point.x) + "," + std::to_string(e.point.y));
  }
  void OnKeyDown(const KeyEvent& e) override { seen.push_back("key " + std::to_string(e.vk)); }
  void OnChar(char32_t c) override { seen.push_back("char " + std::to_string(c)); }
  bool OnWheel(const WheelEvent& e) override {
    seen.push_back("wheel " + std::to_string(e.notches));
    return true;
  }
};

TEST(Application, QuitIsReportedOnceWithItsCode) {
  Application& app = kit::App();
  EXPECT_EQ(Application::Instance(), &app);
  app.PostQuit(3);
  Application::PumpResult result = app.PumpMessages(0);
  EXPECT_TRUE(result.quit);
  EXPECT_EQ(result.code, 3);
  // The first pump consumed the quit; a second report would end an outer loop again.
  EXPECT_FALSE(app.PumpMessages(0).quit);
}

TEST(Application, ACallThatPostsItselfAgainDoesNotHoldThePump) {
  Application& app = kit::App();
  int runs = 0;
  // The lambda captures `again` by reference and so posts whatever that variable holds at the time
  // it runs. A pump that ran until its queue was empty would not return from this.
  std::function<void()> again = [&] {
    ++runs;
    app.Post(again);
  };
  app.Post(again);
  // Each pump returns; the call keeps running from pump to pump.
  app.PumpMessages(0);
  const int afterFirst = runs;
  EXPECT_GE(afterFirst, 1);
  app.PumpMessages(5);
  EXPECT_GT(runs, afterFirst);
  // A call still queued from before now posts this counting version, and the chain dies out. The
  // pump below lets that happen while the locals the calls refer to still exist.
  again = [&] { ++runs; };  // stop reposting
  app.PumpMessages(5);
}

TEST(Application, WaitingReturnsAtOnceWhenACallIsWaiting) {
  Application& app = kit::App();
  bool ran = false;
  app.Post([&] { ran = true; });
  app.WaitForMessages(60000);  // would block for a minute if it waited
  app.PumpMessages(0);
  EXPECT_TRUE(ran);
  // With nothing waiting it returns after the timeout.
  app.WaitForMessages(1);
}

TEST(Application, CallsPostedFromAnotherThreadWakeTheWait) {
  Application& app = kit::App();
  bool ran = false;
  // The thread only posts. The call itself runs inside PumpMessages on the test's own thread, so
  // `ran` needs no lock.
  std::thread poster([&] { app.Post([&] { ran = true; }); });
  // Bounded so that a lost wake-up fails instead of hanging.
  for (int i = 0; i < 100 && !ran; ++i) {
    app.WaitForMessages(100);
    app.PumpMessages(10);
  }
  poster.join();
  EXPECT_TRUE(ran);
}

class Ticker : public Wnd {
 public:
  int ticks = 0;

 protected:
  void OnTimer(int) override { ++ticks; }
};

TEST(Application, WindowTimersFireThroughThePump) {
  Application& app = kit::App();
  Ticker wnd;
  ASSERT_TRUE(wnd.Create(nullptr, Rect::FromSize(0, 0, 10, 10)));
  ASSERT_TRUE(wnd.SetTimer(1, 1));
  // Two ticks show that the timer repeats and does not fire just once. The loop gives up after 500
  // rounds.
  for (int i = 0; i < 500 && wnd.ticks < 2; ++i) {
    app.WaitForMessages(10);
    app.PumpMessages(10);
  }
  EXPECT_GE(wnd.ticks, 2);
}

TEST(Application, PlayedBackInputReachesTheWindowsAndTheObserver) {
  Application& app = kit::App();
  Target frame;
  Target target;
  ASSERT_TRUE(frame.Create(nullptr, Rect::FromSize(40, 40, 200, 100)));
  ASSERT_TRUE(target.Create(&frame, Rect::FromSize(10, 20, 100, 50)));
  target.Show(true);
  ASSERT_TRUE(kit::ShowActive(frame));
  EXPECT_TRUE(app.IsActive());
  target.SetFocus();
  kit::Pump();
  // Showing the windows and moving the focus may already have left words here; the list has to
  // start empty for the exact comparison below.
  target.seen.clear();

  std::vector<InputEvent> observed;
  app.SetInputObserver([&](const InputEvent& e) {
    // Moves are filtered out so that the indexes used below match the steps: 0 is the button
    // press, 2 the wheel, 3 the first key.
    if (e.kind != InputEvent::Kind::kMouseMove) observed.push_back(e);
  });
  // The click is aimed at client point (7, 8) of the child window, and the words must give that
  // same point back after the way through screen coordinates.
  const Point screen = target.ClientToScreen({7, 8});
  struct Step {
    InputEvent::Kind kind;
    MouseButton button;
    int wheel;
    int vk;
    unsigned modifiers;
    int64_t timeMs;
  };
  const Step steps[] = {
      {InputEvent::Kind::kMouseDown, MouseButton::kLeft, 0, 0, 0, 1000},
      {InputEvent::Kind::kMouseUp, MouseButton::kLeft, 0, 0, 0, 1010},
      {InputEvent::Kind::kWheel, MouseButton::kNone, -240, 0, 0, 2000},
      {InputEvent::Kind::kKeyDown, MouseButton::kNone, 0, 'Q', kShiftDown, 3000},
      {InputEvent::Kind::kKeyUp, MouseButton::kNone, 0, 'Q', kShiftDown, 3010},
      {InputEvent::Kind::kKeyDown, MouseButton::kNone, 0, Vk::kNumpad0 + 7, 0, 3020},
      {InputEvent::Kind::kKeyDown, MouseButton::kNone, 0, Vk::kOemComma, 0, 3030},
      {InputEvent::Kind::kKeyDown, MouseButton::kNone, 0, Vk::kF1 + 11, 0, 3040},
  };
  for (const Step& step : steps) {
    InputEvent e;
    e.kind = step.kind;
    e.screenPoint = screen;
    e.button = step.button;
    e.wheelDelta = step.wheel;
    e.vk = step.vk;
    e.modifiers = step.modifiers;
    e.timeMs = step.timeMs;
    EXPECT_TRUE(app.InjectInput(e));
    // Pumping after each step has the windows handle it before the next one goes in, which keeps
    // the order of the words fixed.
    app.PumpMessages(10);
  }
  app.SetInputObserver({});
  // A wheel delta of -240 arrives as -2 notches, 120 to a notch. Q is key 81 and, with Shift, also
  // character 81. Numpad 7 is key 103 and character 55, the digit '7'; the comma is key 188 and
  // character 44. F12 is key 123 and types nothing. Key releases leave no word.
  EXPECT_EQ(target.seen,
            (std::vector<std::string>{"down 7,8", "up 7,8", "wheel -2", "key 81", "char 81",
                                      "key 103", "char 55", "key 188", "char 44", "key 123"}));
  ASSERT_GE(observed.size(), 8u);
  EXPECT_EQ(observed[0].kind, InputEvent::Kind::kMouseDown);
  EXPECT_EQ(observed[0].screenPoint, screen);
  EXPECT_EQ(observed[0].button, MouseButton::kLeft);
  EXPECT_EQ(observed[2].kind, InputEvent::Kind::kWheel);
  EXPECT_EQ(observed[2].wheelDelta, -240);
  EXPECT_EQ(observed[3].kind, InputEvent::Kind::kKeyDown);
  EXPECT_EQ(observed[3].vk, 'Q');
  EXPECT_EQ(observed[3].modifiers, kShiftDown);

  // Outside every window nothing takes the mouse.
  InputEvent nowhere;
  // The point lies far off the screen, and InjectInput reports by its result that no window was
  // there to take the press.
  nowhere.kind = InputEvent::Kind::kMouseDown;
  nowhere.button = MouseButton::kLeft;
  nowhere.screenPoint = {-5000, -5000};
  EXPECT_FALSE(app.InjectInput(nowhere));
}

TEST(Application, KeysHeldAreKnownUntilReleased) {
  Application& app = kit::App();
  Target frame;
  ASSERT_TRUE(frame.Create(nullptr, Rect::FromSize(40, 40, 50, 50)));
  ASSERT_TRUE(kit::ShowActive(frame));
  frame.SetFocus();
  InputEvent e;
  e.kind = InputEvent::Kind::kKeyDown;
  e.vk = 'K';
  // The key must be up at the start, or the check after the press would prove nothing.
  EXPECT_FALSE(IsKeyDown('K'));
  ASSERT_TRUE(app.InjectInput(e));
  app.PumpMessages(10);
  EXPECT_TRUE(IsKeyDown('K'));
  e.kind = InputEvent::Kind::kKeyUp;
  ASSERT_TRUE(app.InjectInput(e));
  app.PumpMessages(10);
  EXPECT_FALSE(IsKeyDown('K'));
}

TEST(Application, APumpForOneWindowDropsOtherInputButKeepsTheHeldKeysTrue) {
  Application& app = kit::App();
  Target frame;
  ASSERT_TRUE(frame.Create(nullptr, Rect::FromSize(40, 40, 50, 50)));
  ASSERT_TRUE(kit::ShowActive(frame));
  frame.SetFocus();
  Target only;
  ASSERT_TRUE(only.Create(nullptr, Rect::FromSize(120, 40, 50, 50)));
  InputEvent e;
  e.kind = InputEvent::Kind::kKeyDown;
  e.vk = 'K';
  ASSERT_TRUE(app.InjectInput(e));
  app.PumpMessages(10);
  ASSERT_TRUE(IsKeyDown('K'));
  // Forgets the press of K, so that a word found later can only come from the time when the other
  // window had the pump.
  frame.seen.clear();

  // While only `only` hears the user, the frame's keys are dropped, not kept for later...
  // (played back from a call the pump runs: played back input is handled at once)
  int taken = 0;
  app.Post([&] {
    InputEvent key;
    key.vk = 'J';
    for (InputEvent::Kind kind : {InputEvent::Kind::kKeyDown, InputEvent::Kind::kKeyUp}) {
      key.kind = kind;
      taken += app.InjectInput(key) ? 1 : 0;
    }
    // The loop left the kind at kKeyUp, so this is the release of K, whose press was handled
    // before the restricted pump began.
    key.vk = 'K';
    taken += app.InjectInput(key) ? 1 : 0;
  });
  app.PumpMessagesFor(only, 10);
  // J down, J up and K up make three. InjectInput accepts them although the frame gets to see
  // none.
  EXPECT_EQ(taken, 3);
  EXPECT_TRUE(frame.seen.empty());
  // ...but a key let go meanwhile is not left held.
  EXPECT_FALSE(IsKeyDown('K'));
  EXPECT_FALSE(IsKeyDown('J'));
  // A full pump afterwards shows that the keys were thrown away and not merely queued.
  app.PumpMessages(10);
  EXPECT_TRUE(frame.seen.empty());
}

TEST(Application, InputIsSeenByThePumpThatHandledIt) {
  Application& app = kit::App();
  Target frame;
  ASSERT_TRUE(frame.Create(nullptr, Rect::FromSize(40, 40, 50, 50)));
  ASSERT_TRUE(kit::ShowActive(frame));
  // Uses up the input flag that showing the window may have set, so that the next pump starts from
  // a quiet state.
  app.PumpMessages(10);
  EXPECT_FALSE(app.PumpMessages(10).inputSeen);
  kit::Click(frame, {5, 5});
  EXPECT_TRUE(app.PumpMessages(10).inputSeen);
  // The flag belongs to one pump: with no new input the next result is false again.
  EXPECT_FALSE(app.PumpMessages(10).inputSeen);
}

// A top-level window that only counts the close requests it gets.
class Closable : public Wnd {
 public:
  int closes = 0;

 protected:
  bool OnClose() override {
    ++closes;
    return false;
  }
};

// A close request (the close box) that comes while the program pumps without input, as its
// nested waits do, is held back by the window system; the next full pump must handle it even
// though nothing else comes from the display to wake it.
TEST(XvfbApplication, ACloseHeldBackByAPumpWithoutInputComesWithTheNextFullPump) {
  Application& app = kit::App();
  Closable frame;
  ASSERT_TRUE(frame.Create(nullptr, Rect::FromSize(60, 60, 120, 80)));
  ASSERT_TRUE(kit::ShowActive(frame));
  app.PumpMessages(10);
  ASSERT_TRUE(kit::RequestCloseThroughDisplay(frame));
  // Long enough for the toolkit to read the request from the display.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
  while (std::chrono::steady_clock::now() < until) {
    // These pumps leave input alone, and the close request has to wait together with it. The short
    // sleeps keep the loop from spinning for the whole 150 ms.
    app.PumpMessages(5, Application::PumpMode::kNoInput);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(frame.closes, 0) << "held back while input waits";
  for (int i = 0; i < 100 && frame.closes == 0; ++i) {
    app.PumpMessages(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Exactly one: holding the request back must neither lose nor repeat it.
  EXPECT_EQ(frame.closes, 1);
}

}  // namespace
}  // namespace caldrix::platform
