/*
 * Checks how a property panel turns rows into controls and carries edits back. Most tests build
 * the panel over one or two PanelTestObject instances, whose values hold the current texts and
 * whose sets list each write, then drive a control or OnControl and compare the objects, the
 * panel's merged rows and host_->undo. Others pass a row vector through ConstructForProps, where
 * an edit changes the vector itself and leaves the undo list alone. In either mode the panel gets
 * its source first and Create afterwards, and controls are looked up by row id only once it is
 * created.
 */
#include "panels/propdlg.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "panels/multipropdlg.h"
#include "panels/panelsfixture.h"
#include "panels/uibutton.h"
#include "panels/uicheckbox.h"
#include "panels/uicurvecmds.h"
#include "panels/uicurvetype.h"
#include "panels/uifloat.h"
#include "panels/uifloatedit.h"
#include "panels/uifontlistbox.h"
#include "panels/uigroup.h"
#include "panels/uilinestyle.h"
#include "panels/uilistbox.h"
#include "panels/uilistboxstring.h"
#include "panels/uiplaceholder.h"
#include "panels/uirange.h"
#include "panels/uirangeedit.h"
#include "panels/uishapeoptions.h"
#include "panels/uistring.h"
#include "panels/uistringedit.h"
#include "panels/uitime.h"
#include "panels/uititle.h"
#include "panels/uitoggle.h"
#include "platform/input.h"
#include "ui/button.h"
#include "ui/checkbox.h"
#include "ui/combobox.h"
#include "ui/toggle.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using test::PanelTestObject;

class PropDlgTest : public test::PanelTest {};

// The cast is dereferenced unchecked, so the id must belong to a float row of a panel whose
// controls are already built.
UIFloat& FloatOf(PropDlg& panel, int32_t id) {
  return *dynamic_cast<UIFloat*>(panel.FindControl(id));
}

TEST_F(PropDlgTest, BuildsOneControlPerRowGroupedUnderTheGroupBefore) {
  PanelTestObject object;
  auto panel = MakePanel({&object});
  const std::vector<UIControl*>& controls = panel->controls();
  // Rows and controls run in parallel: index i in one is index i in the other, which other tests
  // use to reach a control by its row's position.
  ASSERT_EQ(controls.size(), panel->props().size());
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(controls[i]->propId, panel->props()[i].id) << i;
    EXPECT_EQ(controls[i]->propType, panel->props()[i].type) << i;
  }
  auto* group = dynamic_cast<UIGroup*>(panel->FindControl(test::kRowGroup));
  ASSERT_NE(group, nullptr);
  // Groups don't nest. A group belongs to the panel and owns the rows after it up to the next
  // group, while the title, which comes before any group, belongs to the panel too.
  EXPECT_EQ(panel->FindControl(test::kRowTitle)->owner, panel.get());
  EXPECT_EQ(group->owner, panel.get());
  EXPECT_EQ(group->children.size(), 6u);  // note, name, height, tabs, divider, check
  EXPECT_EQ(panel->FindControl(test::kRowWidth)->owner, panel->FindControl(test::kRowSecondGroup));
  auto* check = dynamic_cast<UICheckbox*>(panel->FindControl(test::kRowCheck));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->box().checkState, 0);
  // The width row hides its number box (its unit text is "0").
  EXPECT_TRUE(FloatOf(*panel, test::kRowWidth).edit()->hidden);
  EXPECT_FALSE(FloatOf(*panel, test::kRowHeight).edit()->hidden);
  // Building reported every initial value and the panel ignored each.
  EXPECT_TRUE(object.sets.empty());
  EXPECT_EQ(host_->undo.Count(), 0);
}

TEST_F(PropDlgTest, LiveThenFinalReportIsOneUndoStepThatRestoresTextAndExtra) {
  PanelTestObject first;
  PanelTestObject second;
  second.values[test::kRowHeight] = "48.000000";
  auto panel = MakePanel({&first, &second});
  // The objects differ: the merged value is empty and the box shows nothing.
  EXPECT_EQ(panel->props()[FindPropIndex(panel->props(), test::kRowHeight)].value, "");
  UIFloat& height = FloatOf(*panel, test::kRowHeight);
  EXPECT_EQ(height.edit()->Text(), "");

  // The second argument marks the value as final, the third asks for a report to the panel. A live
  // report reaches both objects at once, as their full six-decimal text.
  height.edit()->SetText("30", false, true);
  EXPECT_EQ(first.values[test::kRowHeight], "30.000000");
  EXPECT_EQ(second.values[test::kRowHeight], "30.000000");
  EXPECT_EQ(host_->undo.Count(), 0) << "a moving value is not an undo step yet";
  height.edit()->SetText("36", false, true);
  // The final report closes the run, so 30, 36 and 40 together make a single undo step.
  height.edit()->SetText("40", true, true);
  ASSERT_EQ(host_->undo.Count(), 1);
  EXPECT_EQ(first.values[test::kRowHeight], "40.000000");
  EXPECT_EQ(panel->props()[FindPropIndex(panel->props(), test::kRowHeight)].value, "40.000000");

  // Emptying the logs leaves only what Undo writes. It must go back to 12 and 48, the texts from
  // before the first live value, and not to the intermediate 36.
  first.sets.clear();
  second.sets.clear();
  ASSERT_TRUE(host_->undo.Undo());
  EXPECT_EQ(first.sets, std::vector<std::string>{"5=12.000000 +extra 12.000000"});
  EXPECT_EQ(second.sets, std::vector<std::string>{"5=48.000000 +extra 48.000000"});
  ASSERT_TRUE(host_->undo.Redo());
  EXPECT_EQ(first.sets.back(), "5=40.000000") << "redo gives no extra state";
}

TEST_F(PropDlgTest, ValuesPushedWithoutNotifyNeverReachThePanel) {
  PanelTestObject object;
  auto panel = MakePanel({&object});
  // Final but without notify: the box takes the 60 while the object's log stays empty. This is how
  // a value is shown without being taken for the user's edit.
  FloatOf(*panel, test::kRowHeight).SetText("60.000000", true, false);
  panel->SetControlText(test::kRowName, "Jiné");
  kit::Pump();
  EXPECT_TRUE(object.sets.empty());
  EXPECT_EQ(host_->undo.Count(), 0);
  EXPECT_EQ(FloatOf(*panel, test::kRowHeight).edit()->value(), 60.0f);
  // An unchanged final value is no edit either.
  panel->OnControl(test::kRowName, "Záhon", true);
  EXPECT_EQ(host_->undo.Count(), 0);
}

TEST_F(PropDlgTest, AFinalReportForAnotherRowClosesThePendingEditFirst) {
  PanelTestObject object;
  auto panel = MakePanel({&object});
  LogCapture log;
  // Height gets a live value and no final one, then width reports a final value. The panel must
  // close height as a step of its own before it starts on width, hence two steps, and both
  // objects' values stay.
  panel->OnControl(test::kRowHeight, "50.000000", false);
  panel->OnControl(test::kRowWidth, "60.000000", true);
  EXPECT_TRUE(log.Contains("A control forget to call PropDlg::OnControl() with final set to 1"));
  EXPECT_EQ(host_->undo.Count(), 2);
  EXPECT_EQ(object.values[test::kRowHeight], "50.000000");
  EXPECT_EQ(object.values[test::kRowWidth], "60.000000");
}

TEST_F(PropDlgTest, TemplatePanelEditsTheTemplateWithoutUndo) {
  PanelTestObject object;
  std::vector<Prop> props;
  object.GetProps(props);
  PropDlg panel;
  // The panel works on this very vector: the edit below lands in props, and a later change to
  // props is picked up by OnSceneChanged. The vector therefore has to outlive the panel, which its
  // earlier declaration ensures.
  panel.ConstructForProps(&props, 7);
  panel.Create(frame_.get(), {0, 0, 300, 600});
  EXPECT_TRUE(panel.isTemplate);
  dynamic_cast<UIString*>(panel.FindControl(test::kRowName))->edit().SetText("Nový", true, true);
  EXPECT_EQ(props[FindPropIndex(props, test::kRowName)].value, "Nový");
  EXPECT_EQ(host_->undo.Count(), 0);
  // A tool that changes its template shows it after a merge and refresh.
  SetPropValueFloat(props, test::kRowHeight, 7.0f);
  panel.OnSceneChanged();
  EXPECT_EQ(FloatOf(panel, test::kRowHeight).edit()->value(), 7.0f);
}

// Makes counting rows (placeholders that count their own end) for every kind but titles and
// groups; the counter lives outside the panel.
class CountingPanel : public PropDlg {
 public:
  // Holds the counter by reference, so the destructor can still count while the panel that owns
  // the control is being torn down.
  struct Counted : UIPlaceholder {
    Counted(UIControl* owner, const Prop& prop, int& deleted)
        : UIPlaceholder(owner, prop.id, prop.type, ""), deleted_(deleted) {}
    ~Counted() override { ++deleted_; }
    int& deleted_;
  };
  explicit CountingPanel(int& deleted) : deleted_(deleted) {}
  int made = 0;

 protected:
  // Titles and groups stay real because the rows that follow need a true group as their owner;
  // they are counted neither in made nor in deleted.
  UIControl* CreateControl(const Prop& prop, UIControl* owner) override {
    if (prop.type == Prop::kTitle || prop.type == Prop::kGroup)
      return PropDlg::CreateControl(prop, owner);
    ++made;
    return new Counted(owner, prop, deleted_);
  }

 private:
  int& deleted_;
};

// Which control the panel makes for a row of each kind, with its value shown.
TEST_F(PropDlgTest, EveryKindOfRowGetsItsControl) {
  std::vector<Prop> props{
      Prop(1, "Obecné", Prop::kGroup, "", "Test"),
      Prop(2, "Obnovit", Prop::kButton, "1,2"),
      Prop(3, "Editace bodů", Prop::kToggle, "nic"),
      Prop(4, "(NOSEL)", Prop::kCheck, "Zobrazit"),
      Prop(5, "1", Prop::kListBox, "Tvar, Kruh,,Čtverec"),
      Prop(6, "B", Prop::kListString, "Styl,A,B", "Vlastní..."),
      Prop(7, "", Prop::kFontList),
      Prop::MakeColor(8, 0xFF0000FFu, "Barva"),
      Prop(9, "5", Prop::kTriCheck, "Strany,A,B,C"),
      Prop(10, "1", Prop::kCurveType, "Křivka"),
      Prop(11, "", Prop::kShapeOptions),
      Prop(12, "", Prop::kLineStyle, "1,0,2"),
      Prop(13, "", Prop::kCurveCmds),
      Prop(14, "2", Prop::kCornerType, "Rohy"),
      Prop(15, "5", Prop::kSeason, "Období", "1"),
      Prop::MakeRange(16, "3.5", 0, 1, 0, 10, "Velikost"),
      Prop(17, "2121", Prop::kFontStyle, "Styl"),
      Prop(18, "1", Prop::kTextAlign, "Zarovnání"),
      Prop::MakeTime(19, 13.0f, "Čas"),
  };
  PropDlg panel;
  panel.ConstructForProps(&props, 7);
  panel.Create(frame_.get(), {0, 0, 300, 600});
  EXPECT_NE(dynamic_cast<UIButton*>(panel.FindControl(2)), nullptr);
  // Limits that are no two numbers: the first of two columns.
  auto* toggle = dynamic_cast<UIToggle*>(panel.FindControl(3));
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->CalcSize(200), LayoutColumn(200, UIButtonHeight(), 0, 2));
  // The (NOSEL) value puts the box in its third state, 2. The casts to references here throw on a
  // wrong control type, which fails the test without a separate null check.
  EXPECT_EQ(dynamic_cast<UICheckbox&>(*panel.FindControl(4)).box().checkState, 2);
  auto& list = dynamic_cast<UIListBox&>(*panel.FindControl(5));
  // The first item, Tvar, is the label and the empty item goes, so Kruh and Čtverec remain and the
  // value 1 selects Čtverec by index.
  EXPECT_EQ(list.combo().Count(), 2);  // empty items are dropped
  EXPECT_EQ(list.combo().CurSel(), 1);
  // This kind matches its value as text instead: B is the second entry after the label Styl, so
  // the selection is 1.
  EXPECT_EQ(dynamic_cast<UIListBoxString&>(*panel.FindControl(6)).combo().CurSel(), 1);
  EXPECT_NE(dynamic_cast<UIFontListBox*>(panel.FindControl(7)), nullptr);
  // The colour comes back as the unsigned decimal number, so a set top byte doesn't turn it
  // negative.
  EXPECT_EQ(panel.FindControl(8)->GetText(), std::to_string(0xFF0000FFu));
  EXPECT_EQ(panel.FindControl(9)->GetText(), "5");
  EXPECT_EQ(dynamic_cast<UICurveType&>(*panel.FindControl(10)).commands(), nullptr);
  EXPECT_NE(dynamic_cast<UIShapeOptions*>(panel.FindControl(11)), nullptr);
  EXPECT_NE(dynamic_cast<UILineStyle*>(panel.FindControl(12)), nullptr);
  EXPECT_NE(dynamic_cast<UICurveCmds*>(panel.FindControl(13)), nullptr);
  EXPECT_EQ(panel.FindControl(14)->GetText(), "2");
  EXPECT_EQ(panel.FindControl(15)->GetText(), "5");
  // A single number, 3.5, with no second one makes a flat range.
  EXPECT_TRUE(dynamic_cast<UIRange&>(*panel.FindControl(16)).edit().range.IsFlat());
  EXPECT_EQ(panel.FindControl(17)->GetText(), "2121");
  EXPECT_EQ(panel.FindControl(18)->GetText(), "1");
  EXPECT_EQ(dynamic_cast<UITime&>(*panel.FindControl(19)).combo().CurSel(), 13);
  // None of these kinds may end up as a placeholder; the message prints the type of the one that
  // did.
  for (UIControl* control : panel.controls())
    EXPECT_EQ(dynamic_cast<UIPlaceholder*>(control), nullptr) << control->propType;
}

TEST_F(PropDlgTest, DeletingThePanelDeletesEachControlOnce) {
  PanelTestObject object;
  int deleted = 0;
  auto panel = std::make_unique<CountingPanel>(deleted);
  panel->ConstructForObjects({&object});
  panel->Create(frame_.get(), {0, 0, 300, 600});
  // Six rows of the first group and the width row of the second make 7; the title and both groups
  // went to the base class.
  EXPECT_EQ(panel->made, 7);
  // A rebuild ends the first set.
  panel->BuildControls();
  EXPECT_EQ(deleted, 7);
  EXPECT_EQ(panel->made, 14);
  // The first seven went at the rebuild and the second seven go here, 7 + 7 = 14. The counter is a
  // local of the test, so it can still be read after the panel is gone.
  panel.reset();
  // A second delete of any would also trip the sanitizers.
  EXPECT_EQ(deleted, 14);
}

TEST_F(PropDlgTest, GroupStateIsKeptAndTheFirstCollapsibleGroupOpensWhenNoneIs) {
  // Both groups are stored as closed before the panel is built, since they take their state from
  // the profile then. With none open the panel opens the first and stores 1 for it, while the
  // second stays closed. The key joins the prefix, the group's name and the Test suffix.
  profile().WriteInt("Settings", "UIGroup_Obecné_Test", 0);
  profile().WriteInt("Settings", "UIGroup_Rozměry_Test", 0);
  PanelTestObject object;
  auto panel = MakePanel({&object});
  auto* general = dynamic_cast<UIGroup*>(panel->FindControl(test::kRowGroup));
  auto* sizes = dynamic_cast<UIGroup*>(panel->FindControl(test::kRowSecondGroup));
  EXPECT_EQ(general->settingsKey(), "UIGroup_Obecné_Test");
  EXPECT_TRUE(general->open());
  EXPECT_FALSE(sizes->open());
  EXPECT_EQ(profile().GetInt("Settings", "UIGroup_Obecné_Test", -1), 1);
  // The header opens and closes the group; the state is written at once.
  kit::Click(*sizes->header(), {5, 5});
  kit::Pump();
  EXPECT_TRUE(sizes->open());
  EXPECT_EQ(profile().GetInt("Settings", "UIGroup_Rozměry_Test", -1), 1);
}

TEST_F(PropDlgTest, GroupMeasuresItsHeaderAndVisibleChildren) {
  PanelTestObject object;
  auto panel = MakePanel({&object});
  auto* sizes = dynamic_cast<UIGroup*>(panel->FindControl(test::kRowSecondGroup));
  const int header = theme_.buttonHeight();
  ASSERT_GT(header, 0);
  // Closed, the group is as tall as its header alone, whatever its children need.
  sizes->SetOpen(false);
  EXPECT_EQ(sizes->CalcSize(280).size.height, header);
  sizes->SetOpen(true);
  // Children are measured 21 narrower than the group, so the row has to be asked with 280 - 21 =
  // 259 to give the height the group adds up.
  const int row = FloatOf(*panel, test::kRowWidth).CalcSize(280 - 21).size.height;
  EXPECT_EQ(sizes->CalcSize(280).size.height, header + 10 + 5 + row);
  // A hidden row takes no room, also after the group opens again.
  EXPECT_TRUE(panel->ShowControls(false, test::kRowWidth, test::kRowWidth));
  EXPECT_TRUE(panel->layoutRequested);
  panel->Layout();
  EXPECT_EQ(sizes->CalcSize(280).size.height, header + 10);
  EXPECT_FALSE(FloatOf(*panel, test::kRowWidth).IsVisible());
  // No row has an id from 500 to 600, and the call reports that with false.
  EXPECT_FALSE(panel->ShowControls(true, 500, 600));
}

TEST_F(PropDlgTest, BadRowsLogAndKeepTheirPlace) {
  PanelTestObject object;
  // Types 99 and -4 lie on either side of the valid kinds, with a proper group between them. Each
  // bad row must still get a control, or the indexes of rows and controls would drift apart.
  std::vector<Prop> props = {Prop::MakeSimple(1, 99, "x"), Prop::MakeSimple(2, Prop::kGroup, "G"),
                             Prop::MakeSimple(3, -4, "y")};
  LogCapture log;
  PropDlg panel;
  panel.ConstructForProps(&props, 7);
  panel.Create(frame_.get(), {0, 0, 300, 600});
  EXPECT_TRUE(log.Contains("Invalid property type 99"));
  EXPECT_TRUE(log.Contains("Invalid property type -4"));
  // The first row has no group before it: it sits in the panel itself, and that is no fault.
  EXPECT_FALSE(log.Contains("Check failed"));
  ASSERT_EQ(panel.controls().size(), 3u);
  EXPECT_EQ(panel.controls()[0]->owner, &panel);
  EXPECT_FALSE(panel.controls()[2]->IsEnabled());
}

TEST_F(PropDlgTest, EnableShowAndKeysGoWhereTheyBelong) {
  PanelTestObject object;
  auto panel = MakePanel({&object});
  // The id range includes both ends: name and height are switched off, and width lies outside it.
  panel->EnableControls(false, test::kRowName, test::kRowHeight);
  EXPECT_FALSE(panel->FindControl(test::kRowName)->IsEnabled());
  EXPECT_FALSE(FloatOf(*panel, test::kRowHeight).edit()->IsEnabled());
  EXPECT_TRUE(panel->FindControl(test::kRowWidth)->IsEnabled());
  // Both rows must be enabled again before the focus test, as a disabled height box could not take
  // the focus.
  panel->EnableControls(true, test::kRowName, test::kRowHeight);
  EXPECT_TRUE(panel->FindControl(test::kRowName)->IsEnabled());
  // Tab from the name field goes to the height box, skipping nothing enabled.
  panel->FocusNextControl(&dynamic_cast<UIString*>(panel->FindControl(test::kRowName))->edit());
  kit::Pump();
  EXPECT_TRUE(FloatOf(*panel, test::kRowHeight).edit()->HasFocus());
  EXPECT_EQ(panel->GetHelpTopic(), PropDlg::kDefaultHelpTopic);
  EXPECT_FALSE(panel->IsMulti());
}

TEST_F(PropDlgTest, TheTitlesHelpButtonAndUnusedKeysGoToTheApplication) {
  PanelTestObject object;
  auto panel = MakePanel({&object});
  auto* title = dynamic_cast<UITitle*>(panel->FindControl(test::kRowTitle));
  ASSERT_NE(title, nullptr);
  ASSERT_NE(title->helpButton(), nullptr);
  kit::Click(*title->helpButton(), {3, 3});
  kit::Pump();
  EXPECT_EQ(host_->helpRequests, 1);
  // Keys go to the focused window, so the panel takes the focus before F5 (F1 + 4) is sent. The
  // panel has no use for that key and hands it to the host.
  panel->SetFocus();
  kit::Pump();
  kit::Key(platform::Vk::kF1 + 4);
  EXPECT_EQ(host_->keys, std::vector<uint32_t>{platform::Vk::kF1 + 4});
}

TEST_F(PropDlgTest, MixedSelectionShowsOnlyItsTitle) {
  std::unique_ptr<PropDlg> panel = MakeEmptyPanel(true);
  ASSERT_TRUE(panel->IsMulti());
  panel->Create(frame_.get(), {0, 0, 300, 600});
  // This is the exception to one control per row: there are no rows, yet the panel makes a title
  // to say that several types are selected.
  EXPECT_TRUE(panel->props().empty());
  ASSERT_EQ(panel->controls().size(), 1u);
  auto* title = dynamic_cast<UITitle*>(panel->controls()[0]);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->title(), "Vybráno více typů");
  EXPECT_GT(title->GetWnd()->ClientRect().Height(), 0);
  // The frame keeps an empty mixed panel for a mixed selection and replaces it otherwise.
  EXPECT_FALSE(NeedsEmptyPanel(panel.get(), true));
  EXPECT_TRUE(NeedsEmptyPanel(panel.get(), false));
  EXPECT_TRUE(NeedsEmptyPanel(nullptr, true));
  PanelTestObject object;
  auto full = MakePanel({&object});
  EXPECT_TRUE(NeedsEmptyPanel(full.get(), false));
}

TEST_F(PropDlgTest, ManyRowsScroll) {
  std::vector<Prop> props = {Prop::MakeSimple(1, Prop::kGroup, "G")};
  // Ids 2 to 59 give 58 float rows under the one group, enough to outgrow the 400 high window.
  for (int32_t id = 2; id < 60; ++id)
    props.push_back(Prop::MakeFloat(id, 0, 1.0f, 0, 0, 10, "Číslo"));
  PropDlg panel;
  panel.ConstructForProps(&props, 7);
  panel.Create(frame_.get(), {0, 0, 300, 400});
  // Without this the wheel would have nothing to scroll and the checks below would say nothing.
  EXPECT_GT(panel.CalcSize(300).size.height, 400);
  const platform::Rect before = panel.controls()[0]->GetWnd()->ScreenRect();
  // -120 is one wheel notch towards the user. The content moves up, so the scroll position grows
  // while the first control's top gets smaller.
  kit::Wheel(panel, {100, 100}, -120);
  kit::Pump();
  EXPECT_GT(panel.scrollPos(), 0);
  EXPECT_LT(panel.controls()[0]->GetWnd()->ScreenRect().top, before.top);
}

}  // namespace
}  // namespace caldrix
