/*
 * Tests a button row that merges the line styles of the selected objects, passes the result to a
 * dialog and keeps the answer as text. The dialog belongs to a program-wide panel host, which the
 * fake replaces for as long as it lives. The host has to be in place before the control is built,
 * because a control made without a line style dialog stays disabled.
 */
#include "panels/uilinestyle.h"

#include <gtest/gtest.h>

#include "panels/panelhost.h"
#include "panels/panelsfixture.h"
#include "panels/recordingowner.h"
#include "panels/uibutton.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using test::PanelTestObject;

constexpr int32_t kRowLine = 24;

// A line style dialog that writes down what it was opened with and answers with `answer`.
class FakeLineStyleHost : public PanelHost {
 public:
  // Installs itself for the whole program and the destructor clears it again. Declared first in a
  // test, it is destroyed after the control and panel that use it.
  FakeLineStyleHost() { SetPanelHost(this); }
  ~FakeLineStyleHost() override { SetPanelHost(nullptr); }
  bool HasLineStyleDialog() const override { return true; }
  bool EditLineStyle(platform::Wnd*, LineStyle& style, bool noLine) override {
    // The style is copied before the answer overwrites it, so `opened` holds what the dialog was
    // given. Returning false stands for Cancel and leaves the caller's style untouched.
    opened.push_back(style);
    openedNoLine = noLine;
    if (!answer) return false;
    style = *answer;
    return true;
  }
  std::vector<LineStyle> opened;
  bool openedNoLine = false;
  std::optional<LineStyle> answer;
};

class UILineStyleTest : public test::PanelTest {};

TEST_F(UILineStyleTest, MixedFieldsOfTheSelectionOpenTheDialogMarked) {
  FakeLineStyleHost host;
  PanelTestObject a, b, c;
  // The text order is style, width, corner, colour, offset, with the colour as a decimal number
  // after "C": 4278190335 is 0xFF0000FF. Widths 1, 2, 1 and offsets 1, 0, 2 differ, so both fields
  // come out as -1 while the others keep their shared value.
  a.values[kRowLine] = "2,1.0000,1,C4278190335,1";
  b.values[kRowLine] = "2,2.0000,1,C4278190335,0";
  c.values[kRowLine] = "2,1.0000,1,C4278190335,2";
  auto panel = MakePanel({&a, &b, &c});
  UILineStyle control(panel.get(), kRowLine, true, "Styl čáry...", 0, 2);
  EXPECT_TRUE(control.button().IsEnabled());
  control.OnButton(UILineStyle::kButtonId);
  ASSERT_EQ(host.opened.size(), 1u);
  const LineStyle& shown = host.opened[0];
  EXPECT_EQ(shown.style, 2);
  EXPECT_EQ(shown.width, -1.0f);
  EXPECT_EQ(shown.corner, 1);
  EXPECT_EQ(shown.color, 0xFF0000FFu);
  EXPECT_EQ(shown.offset, -1);
  EXPECT_TRUE(host.openedNoLine);
  // Cancel changes nothing; OK reports the text form.
  EXPECT_EQ(control.GetText(), "");
  // The struct lists the offset before the colour, the text after it, so the last two fields
  // change places in the expected string.
  host.answer = LineStyle{3, 0.5f, 2, 1, 0xFF00FF00u};
  control.OnButton(UILineStyle::kButtonId);
  EXPECT_EQ(control.GetText(), "3,0.5000,2,C4278255360,1");
  // Other buttons are not its own.
  control.OnButton(7);
  EXPECT_EQ(host.opened.size(), 2u);
}

TEST_F(UILineStyleTest, ColourAndStyleDifferencesAndTheTemplateValue) {
  FakeLineStyleHost host;
  PanelTestObject a, b;
  a.values[kRowLine] = "1,0.5000,0,C4278190335,0";
  b.values[kRowLine] = "4,0.5000,2,C4278255360,0";
  auto panel = MakePanel({&a, &b});
  UILineStyle control(panel.get(), kRowLine, false, "Styl čáry...", 0, 2);
  control.OnButton(UILineStyle::kButtonId);
  ASSERT_EQ(host.opened.size(), 1u);
  // Differing style and corner become -1, but a differing colour becomes 0. The shared width of
  // 0.5 and offset of 0 survive.
  EXPECT_EQ(host.opened[0], (LineStyle{-1, 0.5f, -1, 0, 0u}));
  // Without a selection the control's own value is the start; a bad text keeps the default.
  test::RecordingOwner owner;
  UILineStyle alone(&owner, kRowLine, false, "Styl čáry...", 0, 2);
  alone.UIControl::SetText("5,3.0000,2,C255,1", true, false);
  // C255 is 0x000000FF without alpha and is read back as the opaque 0xFF0000FF.
  EXPECT_EQ(alone.MergedStyle(), (LineStyle{5, 3.0f, 2, 1, 0xFF0000FFu}));
  alone.UIControl::SetText("nonsense", true, false);
  EXPECT_EQ(alone.MergedStyle(), DefaultMergeLineStyle());
}

TEST_F(UILineStyleTest, WithoutTheDialogTheButtonStaysDisabled) {
  test::RecordingOwner owner;
  UILineStyle control(&owner, kRowLine, false, "Styl čáry...", 0, 2);
  EXPECT_FALSE(control.button().IsEnabled());
  // Enabling the row does not override the lack of a dialog, and the button command is then
  // ignored too.
  control.Enable(true);
  EXPECT_FALSE(control.button().IsEnabled());
  control.OnButton(UILineStyle::kButtonId);
  EXPECT_TRUE(owner.Take().empty());
}

}  // namespace
}  // namespace caldrix
