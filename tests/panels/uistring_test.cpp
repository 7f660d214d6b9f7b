/*
 * Checks single panel rows without a panel around them: a test builds a row on a RecordingOwner,
 * drives the row's child windows and compares what reached the owner. Take() returns the reports
 * as text, "4=Louka final" for a value and "button 20" for a press, and starts a new list. A row
 * may report while it is being built, so the order of Take() calls decides which step a report is
 * counted for.
 */
#include "panels/uistring.h"

#include <gtest/gtest.h>

#include "foundation/programstrings.h"
#include "foundation/text/stringtable.h"
#include "panels/recordingowner.h"
#include "panels/uistatic.h"
#include "panels/uistringedit.h"
#include "panels/uitabbar.h"
#include "platform/input.h"
#include "ui/static.h"
#include "ui/tabbar.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

TEST(UIStringTest, ACommitReportsChangesOnceAndAnEmptiedFieldAsALineFeed) {
  test::RecordingOwner owner;
  UIString field(&owner, 4, "Záhon", "Jméno");
  // The initial text is reported (a building panel ignores it).
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"4=Záhon final"});
  UIStringEdit& edit = field.edit();
  // The qualified call sets only the window's text, as typing would, so Commit() meets a text that
  // differs from the last reported one.
  edit.platform::Wnd::SetText("");
  edit.Commit();
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"4=\n final"});
  edit.platform::Wnd::SetText("Louka");
  edit.Commit();
  // The second Commit() finds the text already reported, so "Louka" arrives once.
  edit.Commit();
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"4=Louka final"});
  // Pushed values are shown, never reported; a push with notify does nothing at all.
  field.SetText("Tráva", true, false);
  EXPECT_EQ(edit.Text(), "Tráva");
  field.SetText("Keř", true, true);
  EXPECT_EQ(edit.Text(), "Tráva");
  EXPECT_TRUE(owner.Take().empty());
}

TEST(UIStringTest, TabCommitsBeforeTheFocusMoves) {
  test::RecordingOwner owner;
  UIString field(&owner, 4, "", "Jméno");
  field.platform::Wnd::Move({0, 0, 200, 20});
  field.edit().SetFocus();
  kit::Pump();
  kit::Type("Ab");
  kit::Key(platform::Vk::kTab);
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"4=Ab final"});
  // The committed text is also the one later commits compare with.
  EXPECT_EQ(field.edit().lastText(), "Ab");
}

TEST(UIStaticTest, TheItalicCaptionShowsNoCaption) {
  test::RecordingOwner owner;
  UIStatic plain(&owner, 2, "text", "Poznámka");
  ASSERT_NE(plain.caption(), nullptr);
  UIStatic italic(&owner, 3, "text", "(italic)");
  EXPECT_EQ(italic.caption(), nullptr);
  EXPECT_TRUE(italic.text().font().desc().italic);
  italic.SetText("jiný", true, true);
  EXPECT_EQ(italic.text().Text(), "jiný");
  EXPECT_TRUE(owner.Take().empty());
}

TEST(UITabbarTest, TabsTakeTheFirstLineAndAClickOnAnotherTabReportsTheRow) {
  ASSERT_TRUE(test::UseProgramStrings());
  test::RecordingOwner owner;
  // 6683 is a plain text; command 1005's text holds a name and a tool tip.
  UITabbar tabs(&owner, 20, {6683, 1005});
  ASSERT_EQ(tabs.tabbar().tabs.size(), 2u);
  EXPECT_EQ(tabs.tabbar().tabs[0].text, GetResString(6683));
  EXPECT_EQ(tabs.tabbar().tabs[1].text, "Sloučit");
  tabs.platform::Wnd::Move({0, 0, 260, 30});
  kit::Pump();
  // Five pixels past the first tab's width lies inside the second tab.
  const int second = tabs.tabbar().tabs[0].width + 5;
  kit::Click(tabs.tabbar(), {second, 10});
  // This click lands on the tab that is now current, so a single "button 20" is expected for both
  // clicks.
  kit::Click(tabs.tabbar(), {second, 10});
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"button 20"});
  EXPECT_EQ(tabs.tabbar().current, 1);
}

}  // namespace
}  // namespace caldrix
