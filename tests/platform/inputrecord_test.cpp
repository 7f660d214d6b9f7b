#include "platform/inputrecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/screen.h"
#include "platform/testing/testkit.h"
#include "platform/wnd.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

InputEvent Mouse(InputEvent::Kind kind, Point point, MouseButton button = MouseButton::kNone) {
  InputEvent event;
  event.kind = kind;
  event.screenPoint = point;
  event.button = button;
  return event;
}

InputEvent Key(InputEvent::Kind kind, int vk) {
  InputEvent event;
  event.kind = kind;
  event.vk = vk;
  return event;
}

TEST(InputRecord, MouseEventsBecomeAbsoluteRecordsOverThePrimaryScreen) {
  const Rect screen{0, 0, 1280, 1024};
  using K = InputEvent::Kind;
  struct Case {
    InputEvent event;
    std::vector<uint32_t> flags;
  };
  const Case cases[] = {
      {Mouse(K::kMouseMove, {0, 0}), {0x8001}},
      {Mouse(K::kMouseDown, {0, 0}, MouseButton::kLeft), {0x8002}},
      {Mouse(K::kMouseUp, {0, 0}, MouseButton::kLeft), {0x8004}},
      {Mouse(K::kMouseDoubleClick, {0, 0}, MouseButton::kLeft), {0x8002, 0x8004}},
      {Mouse(K::kMouseDown, {0, 0}, MouseButton::kRight), {0x8008}},
      {Mouse(K::kMouseDoubleClick, {0, 0}, MouseButton::kRight), {0x8008, 0x8010}},
      {Mouse(K::kMouseUp, {0, 0}, MouseButton::kMiddle), {0x8040}},
      {Mouse(K::kMouseDown, {0, 0}, MouseButton::kNone), {}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> flags;
    for (const InputRecord& record : InputRecordsOf(c.event, screen)) {
      EXPECT_EQ(record.type, InputRecord::Type::kMouse);
      flags.push_back(record.flags);
    }
    EXPECT_EQ(flags, c.flags) << static_cast<int>(c.event.kind);
  }

  InputEvent wheel = Mouse(K::kWheel, {1279, 1023});
  wheel.wheelDelta = -120;
  const std::vector<InputRecord> records = InputRecordsOf(wheel, screen);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].flags, 0x8800u);
  EXPECT_EQ(records[0].wheelDelta, -120);
  // ((x * 65536) + 32768) / width, truncated.
  EXPECT_EQ(records[0].dx, 65510);
  EXPECT_EQ(records[0].dy, 65504);
  EXPECT_EQ(InputRecordsOf(Mouse(K::kMouseMove, {0, 0}), screen)[0].dx, 25);
  // No screen, no position.
  EXPECT_TRUE(InputRecordsOf(Mouse(K::kMouseMove, {0, 0}), Rect{}).empty());
}

TEST(InputRecord, EveryPixelOfTheScreenComesBackFromItsRecord) {
  for (const Rect& screen : {Rect{0, 0, 1920, 1080}, Rect{0, 0, 800, 600}, Rect{0, 0, 1, 1},
                             Rect{0, 0, 32768, 7}, Rect{100, 50, 740, 530}}) {
    for (int x = screen.left; x < screen.right; x += std::max(1, screen.Width() / 997)) {
      const Point point{x, screen.bottom - 1};
      const InputRecord record =
          InputRecordsOf(Mouse(InputEvent::Kind::kMouseMove, point), screen).at(0);
      ASSERT_GE(record.dx, 0);
      ASSERT_LE(record.dx, 65535);
      const std::vector<InputEvent> back = InputEventsOf(record, screen, 0);
      ASSERT_EQ(back.size(), 1u);
      ASSERT_EQ(back[0].screenPoint, point) << screen.Width() << " x " << screen.Height();
    }
  }
}

TEST(InputRecord, KeysCarryTheirScanCodeAndFlags) {
  using K = InputEvent::Kind;
  struct Case {
    InputEvent event;
    uint16_t scanCode;
    uint32_t flags;
  };
  const Case cases[] = {
      {Key(K::kKeyDown, 'Q'), 0x10, 0},
      {Key(K::kKeyUp, 'Q'), 0x10, InputRecord::kKeyUp},
      {Key(K::kKeyDown, '0'), 0x0B, 0},
      {Key(K::kKeyDown, Vk::kLeft), 0x4B, InputRecord::kExtendedKey},
      {Key(K::kKeyUp, Vk::kDelete), 0x53, InputRecord::kExtendedKey | InputRecord::kKeyUp},
      {Key(K::kKeyDown, Vk::kNumpad0 + 7), 0x47, 0},
      {Key(K::kKeyDown, Vk::kDivide), 0x35, InputRecord::kExtendedKey},
      {Key(K::kKeyDown, Vk::kF1 + 11), 0x58, 0},
      {Key(K::kKeyDown, Vk::kEscape), 0x01, 0},
  };
  for (const Case& c : cases) {
    const std::vector<InputRecord> records = InputRecordsOf(c.event, Rect{});
    ASSERT_EQ(records.size(), 1u) << c.event.vk;
    EXPECT_EQ(records[0].type, InputRecord::Type::kKey);
    EXPECT_EQ(records[0].vk, c.event.vk);
    EXPECT_EQ(records[0].scanCode, c.scanCode) << c.event.vk;
    EXPECT_EQ(records[0].flags, c.flags) << c.event.vk;
    const std::vector<InputEvent> back = InputEventsOf(records[0], Rect{}, kShiftDown);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].kind, c.event.kind);
    EXPECT_EQ(back[0].vk, c.event.vk);
    EXPECT_EQ(back[0].modifiers, kShiftDown);
  }
  EXPECT_TRUE(InputRecordsOf(Key(K::kKeyDown, 0), Rect{}).empty());
}

TEST(InputRecord, ARecordWithSeveralFlagsPlaysThemInOrder) {
  InputRecord record;
  record.flags = InputRecord::kAbsolute | InputRecord::kMove | InputRecord::kLeftDown |
                 InputRecord::kLeftUp | InputRecord::kWheel;
  record.wheelDelta = 240;
  const std::vector<InputEvent> events = InputEventsOf(record, Rect{0, 0, 100, 100}, 0);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::kMouseMove);
  EXPECT_EQ(events[1].kind, InputEvent::Kind::kMouseDown);
  EXPECT_EQ(events[2].kind, InputEvent::Kind::kMouseUp);
  EXPECT_EQ(events[3].kind, InputEvent::Kind::kWheel);
  EXPECT_EQ(events[3].wheelDelta, 240);
}

// A window that writes down the clicks and keys that reach it.
class Target : public Wnd {
 public:
  std::vector<std::string> seen;

 protected:
  void OnMouse(const MouseEvent& e) override {
    if (e.action == MouseAction::kMove) return;
    seen.push_back(std::string(e.action == MouseAction::kUp ? "up " : "down ") +
                   std::to_string(e.point.x) + "," + std::to_string(e.point.y));
  }
  void OnKeyDown(const KeyEvent& e) override { seen.push_back("key " + std::to_string(e.vk)); }
  void OnKeyUp(const KeyEvent& e) override { seen.push_back("keyup " + std::to_string(e.vk)); }
};

TEST(InputRecord, ARecordedClickAndKeyPlayBackToTheSameWindowWithTheSameCodes) {
  Application& app = kit::App();
  Target frame;
  Target other;
  Target target;
  ASSERT_TRUE(frame.Create(nullptr, Rect::FromSize(40, 40, 300, 120)));
  ASSERT_TRUE(other.Create(&frame, Rect::FromSize(0, 0, 100, 100)));
  ASSERT_TRUE(
      target.Create(&frame, Rect::FromSize(150, 10, 100, 60), Wnd::kTabStop | Wnd::kWantArrows));
  other.Show(true);
  target.Show(true);
  ASSERT_TRUE(kit::ShowActive(frame));
  target.SetFocus();
  kit::Pump();

  std::vector<InputRecord> recorded;
  app.SetInputRecordObserver([&](const InputRecord& record) {
    if (record.type == InputRecord::Type::kKey || !(record.flags & InputRecord::kMove))
      recorded.push_back(record);
  });
  kit::Click(target, {12, 34});
  kit::Key('Q');
  kit::Key(Vk::kRight);
  ASSERT_EQ(recorded.size(), 6u);
  const std::vector<std::string> expected = {"down 12,34", "up 12,34", "key 81",
                                             "keyup 81",   "key 39",   "keyup 39"};
  EXPECT_EQ(target.seen, expected);
  EXPECT_EQ(recorded[0].flags, 0x8002u);
  EXPECT_EQ(recorded[1].flags, 0x8004u);
  EXPECT_EQ(recorded[2].vk, 'Q');
  EXPECT_EQ(recorded[2].scanCode, 0x10);
  EXPECT_EQ(recorded[3].flags, InputRecord::kKeyUp);
  EXPECT_EQ(recorded[4].flags, InputRecord::kExtendedKey);

  // Played back, the same events reach the same window and are recorded the same again.
  const std::vector<InputRecord> first = std::exchange(recorded, {});
  target.seen.clear();
  for (const InputRecord& record : first) {
    EXPECT_TRUE(app.InjectInput(record));
    kit::Pump();
  }
  app.SetInputRecordObserver({});
  EXPECT_EQ(target.seen, expected);
  EXPECT_TRUE(other.seen.empty());
  EXPECT_EQ(recorded, first);

  // A click off every window of ours goes nowhere.
  InputRecord outside;
  outside.flags = InputRecord::kAbsolute | InputRecord::kLeftDown;
  outside.dx = -70000;
  outside.dy = -70000;
  EXPECT_FALSE(app.InjectInput(outside));
}

}  // namespace
}  // namespace caldrix::platform
