#include "ui/helpbar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/testkit.h"
#include "ui/uiskins.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

const std::string kMark = "\xC3\xBF";

// A help bar that counts its paintings.
class CountingHelpbar : public Helpbar {
 public:
  using Helpbar::Helpbar;
  int paints = 0;

 protected:
  void OnPaint(platform::Canvas& canvas) override {
    ++paints;
    Helpbar::OnPaint(canvas);
  }
};

TEST(HelpbarTest, TokensBecomeItemsUpToTheFirstUnknownWord) {
  test::ProgramData data;
  const auto tokens = Helpbar::BuildTokenTable();
  const std::string click = GetResString(9674);
  const std::string drag = GetResString(9675);
  const std::string shift = GetResString(10550);
  ASSERT_FALSE(click.empty());
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"upper case", "$LCLICK", click + kMark + "9"},
      {"lower case", "$lclick", click + kMark + "9"},
      {"letter after the token stays", "$LCLICKX", click + kMark + "9X"},
      {"divider and drag", "Posunout $BAR $LDRAG pro posun",
       "Posunout " + kMark + "11 " + drag + kMark + "9 pro posun"},
      {"key cap", "$SHIFT+", kMark + "2147483647" + shift + "+"},
      {"unknown word stops everything after it", "$FOO $SHIFT", "$FOO $SHIFT"},
      {"known before unknown", "$PLUS $FOO $ESC", kMark + "16 $FOO $ESC"},
      {"no tokens", "plain", "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Helpbar::ExpandTokens(c.text, tokens), c.expected);
  }
}

TEST(HelpbarTest, LongTextsAreCutAt1022Characters) {
  test::ProgramData data;
  const std::string text(1100, 'a');
  EXPECT_EQ(Helpbar::ExpandTokens(text, Helpbar::BuildTokenTable()).size(), 1022u);
  // Characters, not bytes: a two-byte letter counts once.
  std::string czech;
  for (int i = 0; i < 1100; ++i) czech += "\xC5\x99";
  EXPECT_EQ(Helpbar::ExpandTokens(czech, Helpbar::BuildTokenTable()).size(), 2044u);
}

TEST(HelpbarTest, TheSameTextTwiceRedrawsOnce) {
  test::ProgramData data;
  test::ControlHost host;
  CountingHelpbar bar(&host);
  bar.Move({0, 0, 300, 24});
  bar.Show(true);
  kit::Pump();
  const struct {
    const char* text;
    int newPaints;
  } steps[] = {{"Vyberte $LCLICK", 1}, {"Vyberte $LCLICK", 0}, {"Vyberte $lclick", 0}, {"", 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text);
    const int before = bar.paints;
    bar.SetText(step.text);
    kit::Pump();
    EXPECT_EQ(bar.paints - before, step.newPaints);
  }
}

// A bar too narrow for its text shows the words that fit and an ellipsis, never a cut icon or
// key cap, and the whole text in its tip; a wide bar shows the text as it is.
TEST(HelpbarTest, ATextWiderThanTheBarEndsInAnEllipsisAndShowsWholeInTheTip) {
  test::ProgramData data;
  test::ControlHost host({100, 100, 900, 300});
  Helpbar bar(&host);
  bar.Move({0, 0, 800, 24});
  bar.Show(true);
  const std::string text = "Posunout $BAR $LDRAG pro posun pohledu $BAR podržte $SHIFT pro více";
  bar.SetText(text);
  EXPECT_EQ(bar.shownText, bar.currentText);
  bar.Move({0, 0, 160, 24});
  kit::Pump();
  const std::string ellipsis = "\xE2\x80\xA6";
  ASSERT_NE(bar.shownText, bar.currentText);
  EXPECT_EQ(bar.shownText.substr(bar.shownText.size() - ellipsis.size()), ellipsis);
  // What shows is the start of the text, cut between words.
  const std::string start = bar.shownText.substr(0, bar.shownText.size() - ellipsis.size() - 1);
  EXPECT_EQ(bar.currentText.compare(0, start.size(), start), 0);
  EXPECT_EQ(bar.currentText[start.size()], ' ');
  platform::Size size;
  DrawHelpText(nullptr, {0, 0}, bar.shownText, 0, 0, &size);
  EXPECT_LE(size.width, 160);
  // The plain text keeps the key's name and turns the dividers into bars.
  const std::string plain = Helpbar::PlainText(bar.currentText);
  EXPECT_NE(plain.find(GetResString(10550)), std::string::npos);
  EXPECT_NE(plain.find("|"), std::string::npos);
  EXPECT_EQ(plain.find(kMark), std::string::npos);
  // Wide again: all of it.
  bar.Move({0, 0, 800, 24});
  kit::Pump();
  EXPECT_EQ(bar.shownText, bar.currentText);
}

// The host hands the current tool's text; without a design nothing changes.
class ToolHost : public test::FakeUiHost {
 public:
  std::optional<std::string> text;
  std::optional<std::string> CurrentToolHelpText() const override { return text; }
};

TEST(HelpbarTest, ToolHelpComesFromTheHost) {
  test::ProgramData data;
  test::ControlHost host;
  ToolHost uiHost;
  Helpbar bar(&host);
  bar.SetText("kept");
  bar.ShowToolHelp();
  EXPECT_EQ(bar.currentText, "kept");
  uiHost.text = "Posunout $BAR";
  bar.ShowToolHelp();
  EXPECT_EQ(bar.currentText, "Posunout " + kMark + "11");
}

}  // namespace
}  // namespace caldrix
