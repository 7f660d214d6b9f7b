#include "ui/tooltip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "platform/screen.h"
#include "platform/testing/testkit.h"
#include "platform/wnd.h"
#include "uilibrary.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

bool UseProgramStrings() {
  static const bool loaded = LoadStringTable(CALDRIX_SOURCE_DIR);
  return loaded;
}

class RecordingOwner : public platform::Wnd, public ToolTipOwner {
 public:
  void OnHelpLink(std::string_view message, int toolId) override {
    links.push_back({std::string(message), toolId});
  }
  std::vector<std::pair<std::string, int>> links;
};

class ToolTipTest : public test::UiLibrary {
 protected:
  void SetUp() override {
    test::UiLibrary::SetUp();
    Start();
    ASSERT_TRUE(UseProgramStrings());
    const platform::Rect work = platform::WorkAreaAt({0, 0});
    ASSERT_TRUE(
        owner_.Create(nullptr, platform::Rect::FromSize(work.left + 40, work.top + 40, 300, 60)));
    ASSERT_TRUE(button_.Create(&owner_, platform::Rect::FromSize(10, 10, 32, 32)));
    owner_.Show(true);
    kit::Pump();
  }
  void TearDown() override {
    button_.Destroy();
    owner_.Destroy();
    kit::Pump();
    test::UiLibrary::TearDown();
  }
  platform::Point ButtonCentre() const { return button_.ClientToScreen({16, 16}); }

  RecordingOwner owner_;
  platform::Wnd button_;
};

TEST_F(ToolTipTest, UndoTipMovesTheShortcutIntoTheTitle) {
  const ToolTipText* undo = FindToolTipText(57643);
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->title, "Zpět (Ctrl+Z)");
  EXPECT_EQ(undo->body, "Krok zpět z poslední akce nebo výběru.");
  EXPECT_EQ(undo->helpTopic, 325);
  // The key whose title comes from another command.
  EXPECT_EQ(FindToolTipText(10169)->title, "Editace jmen rostlin");
  EXPECT_EQ(FindToolTipText(1703)->title, "Posunout (Kolečko myši - stisknout)");
  EXPECT_EQ(FindToolTipText(1003)->title, "Objekty do popředí (<b>Ctrl+F</b>)");
  EXPECT_EQ(FindToolTipText(12345), nullptr);
}

TEST_F(ToolTipTest, FooterLinkOpensTheToolsHelpTopic) {
  ToolTip tip(owner_, &owner_);
  ASSERT_TRUE(tip.AddToolById(57643, &button_, false));
  ASSERT_TRUE(tip.ShowAt(ButtonCentre()));
  kit::Pump();
  EXPECT_EQ(tip.shownTitle(), "Zpět (Ctrl+Z)");
  // Below the button, one pixel in from its left edge.
  const platform::Rect button = button_.ScreenRect();
  EXPECT_EQ(tip.TipRect().left, button.left + 1);
  EXPECT_EQ(tip.TipRect().top, button.bottom);
  const platform::Rect link = tip.FooterLinkRect();
  ASSERT_FALSE(link.IsEmpty());
  ASSERT_TRUE(tip.TipRect().Contains({link.left, link.top}));
  EXPECT_TRUE(owner_.links.empty());
  kit::ExpectGolden(kit::Grab(*tip.window()), CALDRIX_TEST_DATA_DIR "/goldens/tooltip_undo.png");
  // A click on the link tells the owner the tool's id, the help topic.
  const platform::Point onLink =
      tip.window()->ScreenToClient({(link.left + link.right) / 2, (link.top + link.bottom) / 2});
  kit::Click(*tip.window(), onLink);
  ASSERT_EQ(owner_.links.size(), 1u);
  EXPECT_EQ(owner_.links[0], (std::pair<std::string, int>{"HELP", 325}));
  // A click elsewhere on the tip does nothing, and the tip never takes the capture.
  kit::Click(*tip.window(), {2, 2});
  EXPECT_EQ(owner_.links.size(), 1u);
  EXPECT_FALSE(tip.window()->HasCapture());
  EXPECT_FALSE(owner_.HasCapture());
}

TEST_F(ToolTipTest, ToolsWithoutTopicHaveNoFooter) {
  ToolTip tip(owner_, &owner_);
  ASSERT_TRUE(tip.AddToolById(8606, &button_, true));
  ASSERT_TRUE(tip.ShowAt(ButtonCentre()));
  EXPECT_TRUE(tip.FooterLinkRect().IsEmpty());
  // On a vertical bar the tip starts at the button's top right corner.
  const platform::Rect button = button_.ScreenRect();
  EXPECT_EQ(tip.TipRect().left, button.right);
  EXPECT_EQ(tip.TipRect().top, button.top);
}

TEST_F(ToolTipTest, StaysInsideTheWorkArea) {
  const platform::Rect work = platform::WorkAreaAt({0, 0});
  owner_.Move(platform::Rect::FromSize(work.right - 60, work.top + 40, 50, 50));
  kit::Pump();
  ToolTip tip(owner_, &owner_);
  tip.AddTool(1, "Titulek", "Text", nullptr, false);
  ASSERT_TRUE(tip.ShowAt(owner_.ClientToScreen({5, 5})));
  EXPECT_EQ(tip.TipRect().right, work.right);
}

// The tip comes when the pointer rests on its tool, and only there: a pointer that crossed
// the tool and left the owner before the delay (so the owner heard no more of it) brings no
// tip up, later or elsewhere.
TEST_F(ToolTipTest, ATipComesOnlyWhileThePointerRestsOnItsTool) {
  kit::TestClock clock;
  ToolTip tip(owner_, &owner_);
  ASSERT_TRUE(tip.AddToolById(1704, &button_, true));
  const platform::Point onButton = ButtonCentre();
  const platform::Rect work = platform::WorkAreaAt(onButton);
  const platform::Point away{work.right - 5, work.bottom - 5};
  ASSERT_FALSE(owner_.ScreenRect().Contains(away));
  for (bool stays : {false, true}) {
    SCOPED_TRACE(stays ? "rests" : "leaves");
    ASSERT_TRUE(platform::SetCursorPos(onButton));
    kit::MoveTo(owner_, owner_.ScreenToClient(onButton));
    tip.RelayEvent(owner_, {platform::MouseAction::kMove, platform::MouseButton::kNone,
                            owner_.ScreenToClient(onButton)});
    if (!stays) {
      ASSERT_TRUE(platform::SetCursorPos(away));
    }
    kit::AdvanceClock(ToolTip::kShowDelayMs + 300);
    kit::Pump();
    EXPECT_EQ(tip.IsShown(), stays);
    if (!stays) {
      // Nor later, when the clock goes on.
      kit::AdvanceClock(2000);
      kit::Pump();
      EXPECT_FALSE(tip.IsShown());
    }
  }
  // Once shown, leaving hides it for good.
  ASSERT_TRUE(platform::SetCursorPos(away));
  kit::AdvanceClock(300);
  EXPECT_FALSE(tip.IsShown());
  kit::AdvanceClock(2000);
  EXPECT_FALSE(tip.IsShown());
}

TEST_F(ToolTipTest, MissingTextIsLoggedOncePerCall) {
  ToolTip tip(owner_, &owner_);
  LogCapture capture;
  EXPECT_FALSE(tip.AddToolById(4242, &button_, false));
  EXPECT_FALSE(tip.AddToolById(4242, &button_, false));
  ASSERT_EQ(capture.Count(), 2u);
  EXPECT_NE(capture.Lines()[0].find("ToolTip text is missing for 4242"), std::string::npos);
  EXPECT_FALSE(tip.ShowAt(ButtonCentre()));
}

}  // namespace
}  // namespace caldrix
