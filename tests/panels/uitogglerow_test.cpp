/*
 * Covers the rows made of several toggles, each with its own way of coding the pressed ones in a
 * text: an index, a bit mask or a string of digits. The value tests compare the pressed toggles
 * and the text after a row is built; the click tests expect the whole new value first and the
 * button report second. The curve tests go further and check how the command buttons follow a
 * PanelHost and which frame commands they post.
 */
#include "panels/uitogglerow.h"

#include <gtest/gtest.h>

#include "foundation/programstrings.h"
#include "panels/panelhost.h"
#include "panels/panelsfixture.h"
#include "panels/recordingowner.h"
#include "panels/uicornertype.h"
#include "panels/uicurvecmds.h"
#include "panels/uicurvetype.h"
#include "panels/uifontstyle.h"
#include "panels/uiseason.h"
#include "panels/uitextalign.h"
#include "ui/button.h"
#include "ui/toggle.h"
#include "ui/uifont.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// Writes one digit per toggle from left to right, so "1010" means that the first and third are
// pressed.
std::string Pressed(UIToggleRow& row) {
  std::string states;
  for (int i = 0; i < row.toggleCount(); ++i) states += row.IsPressed(i) ? '1' : '0';
  return states;
}

// A click on toggle `index`, as the user makes it.
void ClickToggle(UIToggleRow& row, int index) {
  // Two clicks in quick succession could count as a double click, so the pause keeps each one
  // single.
  kit::WaitOutDoubleClick();
  kit::Click(row.toggle(index), {3, 3});
}

// With a theme, so that the rows have their button height.
class UIToggleRowTest : public test::PanelTest {
 protected:
  template <typename T>
  void Place(T& row) {
    // The row needs a size, and the pending messages have to be handled, before a click can hit a
    // toggle.
    row.platform::Wnd::Move({0, 0, 300, 60});
    kit::Pump();
  }
  test::RecordingOwner owner;
};

struct RowCase {
  const char* value;
  const char* pressed;
  const char* text;
};

TEST_F(UIToggleRowTest, ValuesPressTheirToggles) {
  // Corner values count from 1, so "2" presses the middle toggle. An unknown "7" presses none but
  // is kept as the text.
  const RowCase corner[] = {{"", "000", ""}, {"2", "010", "2"}, {"7", "000", "7"}};
  for (const RowCase& c : corner) {
    SCOPED_TRACE(c.value);
    UICornerType row(&owner, 29, c.value, "Rohy,Kulatý,Ostrý,Zkosený");
    EXPECT_EQ(Pressed(row), c.pressed);
    EXPECT_EQ(row.GetText(), c.text);
  }
  // Each of the four digits belongs to one toggle, 2 for pressed and 1 for released. "12" is not
  // accepted and reads as "1111"; "21x2" counts up to the 'x' and keeps "21".
  const RowCase font[] = {{"2121", "1010", "2121"}, {"12", "0000", "1111"}, {"21x2", "1000", "21"}};
  for (const RowCase& c : font) {
    SCOPED_TRACE(c.value);
    UIFontStyle row(&owner, 32, c.value, "Styl");
    EXPECT_EQ(Pressed(row), c.pressed);
    EXPECT_EQ(row.GetText(), c.text);
  }
  UIFontStyle row(&owner, 32, "2121", "Styl");
  // A 0 leaves its digit alone: "0200" on "2121" changes only the second digit and gives "2221".
  row.SetText("0200", true, true);
  EXPECT_EQ(Pressed(row), "1110");
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"32=2221 final"});
  // Alignment values count from 0, unlike the corners, so "1" presses the middle toggle.
  const RowCase align[] = {{"", "000", ""}, {"1", "010", "1"}, {"3", "000", "3"}};
  for (const RowCase& c : align) {
    SCOPED_TRACE(c.value);
    UITextAlign row(&owner, 33, c.value, "Zarovnání,Vlevo,Na střed,Vpravo");
    EXPECT_EQ(Pressed(row), c.pressed);
    EXPECT_EQ(row.GetText(), c.text);
  }
  EXPECT_TRUE(owner.Take().empty());
}

TEST_F(UIToggleRowTest, ClicksReportTheWholeValueThenTheButton) {
  UISeason seasons(&owner, 30, "5", "Roční období", false);
  Place(seasons);
  EXPECT_EQ(Pressed(seasons), "1010");
  // The value is a bit mask with the lowest bit first; toggle 1 adds 2, and 5 becomes 7.
  ClickToggle(seasons, 1);
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"30=7 final", "button 30"}));
  // With the last argument true one season replaces the others: toggle 3 gives 1 << 3 = 8, and
  // nothing of the 5 remains.
  UISeason one(&owner, 31, "5", "Roční období", true);
  Place(one);
  ClickToggle(one, 3);
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"31=8 final", "button 31"}));
  EXPECT_EQ(Pressed(one), "0001");
  UIFontStyle font(&owner, 32, "2121", "Styl");
  Place(font);
  // Only the first digit flips, from 2 to 1, yet the report carries all four.
  ClickToggle(font, 0);
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"32=1121 final", "button 32"}));
  // A click on the pressed corner reports its value again and leaves it pressed.
  UICornerType corner(&owner, 29, "2", "Rohy");
  Place(corner);
  ClickToggle(corner, 1);
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"29=2 final", "button 29"}));
  EXPECT_EQ(Pressed(corner), "010");
}

TEST_F(UIToggleRowTest, ReEnablingRedrawsFromTheValueWithoutReport) {
  UISeason seasons(&owner, 30, "6", "Roční období", false);
  seasons.Enable(false);
  EXPECT_FALSE(seasons.IsEnabled());
  // Presses a toggle behind the row's back; "6" has bits 1 and 2 set, so enabling must return to
  // 0110.
  seasons.toggle(0).down = true;
  seasons.Enable(true);
  EXPECT_EQ(Pressed(seasons), "0110");
  EXPECT_TRUE(owner.Take().empty());
}

// The design's point-editing state, as the application keeps it.
class FakePointHost : public PanelHost {
 public:
  // Registers itself for its own lifetime, so it has to be declared before the controls that ask
  // it and so be destroyed after them.
  FakePointHost() { SetPanelHost(this); }
  ~FakePointHost() override { SetPanelHost(nullptr); }
  bool IsPointEditing() const override { return editing; }
  bool IsInsertingPoints() const override { return inserting; }
  void SetInsertingPoints(bool on) override { inserting = on; }
  int32_t CurrentToolIndex() const override { return tool; }
  bool editing = false;
  bool inserting = false;
  int32_t tool = 5;
};

// Installs itself in place of the fixture's host while it lives.
class FrameCommands : public test::PanelUiHost {
 public:
  // Notes the command instead of carrying it out, so the tool index stays as the test set it.
  void PostFrameCommand(int id) override { posted.push_back(id); }
  std::vector<int> posted;
};

TEST_F(UIToggleRowTest, CurveCommandsFollowTheDesignsPointMode) {
  FakePointHost design;
  FrameCommands frame;
  UICurveCmds commands(&owner, 28);
  commands.platform::Wnd::Move({0, 0, 300, 30});
  kit::Pump();
  // With no point selected there is nothing to delete; one entry is enough to enable the button.
  commands.UpdateButtons({});
  EXPECT_FALSE(commands.deleteButton().IsEnabled());
  commands.UpdateButtons({SubObjectEntry{}});
  EXPECT_TRUE(commands.deleteButton().IsEnabled());
  // Outside point editing the toggle stays released.
  kit::Click(commands.insertToggle(), {3, 3});
  kit::Pump();
  EXPECT_FALSE(commands.insertToggle().down);
  EXPECT_FALSE(design.inserting);
  // In point editing with the round-corner tool: back to select and move, then insert.
  design.editing = true;
  design.tool = 11;
  kit::WaitOutDoubleClick();
  kit::Click(commands.insertToggle(), {3, 3});
  kit::Pump();
  EXPECT_TRUE(design.inserting);
  EXPECT_TRUE(commands.insertToggle().down);
  // The single entry also shows that the earlier click outside point editing posted no command.
  EXPECT_EQ(frame.posted, std::vector<int>{UICurveCmds::kSelectMoveCommand});
  // Leaving point editing ends the insert mode; the next refresh releases the toggle.
  design.editing = false;
  design.inserting = false;
  // The toggle does not follow the host by itself; it is this call that reads the changed state.
  commands.RefreshStates();
  EXPECT_FALSE(commands.insertToggle().down);
  kit::Click(commands.deleteButton(), {3, 3});
  kit::Pump();
  EXPECT_EQ(frame.posted.back(), UICurveCmds::kDeleteCommand);
  // These buttons act through the host and the frame, so the row's owner hears nothing.
  EXPECT_TRUE(owner.Take().empty());
}

TEST_F(UIToggleRowTest, DefaultsPanelOffersTwoKindsAndNoCommands) {
  std::vector<Prop> props;
  PropDlg panel;
  // An empty Prop list makes this a panel for defaults with no object behind it, and the row built
  // on it takes its limits from that.
  panel.ConstructForProps(&props, 7);
  panel.Create(frame_.get(), {0, 0, 300, 600});
  UICurveType defaults(&panel, 22, "3", "Křivka");
  EXPECT_EQ(defaults.commands(), nullptr);
  // Toggles 0 and 1 are the two kinds on offer; the remaining three are switched off.
  for (int i = 2; i < 5; ++i) EXPECT_FALSE(defaults.toggle(i).IsEnabled()) << i;
  // A value of a hidden kind still presses its toggle.
  EXPECT_EQ(Pressed(defaults), "00010");
  test::PanelTestObject object;
  auto selected = MakePanel({&object});
  UICurveType row(selected.get(), 22, "1", "Křivka");
  ASSERT_NE(row.commands(), nullptr);
  // Two rows of buttons with a gap between them: the kinds and the commands that the defaults
  // panel lacks.
  EXPECT_EQ(row.CalcSize(200).size.height, 2 * UIButtonHeight() + UnitsY(3, 8));
  EXPECT_TRUE(row.toggle(3).IsEnabled());
  EXPECT_FALSE(row.toggle(4).IsEnabled());
}

}  // namespace
}  // namespace caldrix
