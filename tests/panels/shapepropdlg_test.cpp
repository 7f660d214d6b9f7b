/*
 * Checks how a property page for outlines ties its edit-points toggle, shape-options button and
 * curve commands to the scene's point mode and point selection. A test puts the scene into a
 * state, builds a page over an outline or over template rows, and then reads the controls back
 * through the typed finders of the fixture. Pages take the state in when they are created; later
 * changes of the scene reach them through UpdateControls, OnSceneChanged or OnViewChanged. Toggle
 * presses go the other way and switch the scene's mode.
 */
#include "panels/shapepropdlg.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "panels/shapepagefixture.h"
#include "panels/uicurvecmds.h"
#include "panels/uishapeoptions.h"
#include "panels/uitoggle.h"
#include "ui/button.h"
#include "ui/toggle.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using test::kOutlineCurveCmds;
using test::kOutlineEditPoints;
using test::kOutlinePlanLook;
using test::kOutlineShapeOptions;
using test::kOutlineWidth;
using test::OutlineThing;

// A page of a kind whose objects never have their points edited.
class NoPointEditingPage : public ShapePropDlg {
 public:
  using ShapePropDlg::ShapePropDlg;
  bool GetEditPointsState(bool& allowed) override {
    allowed = false;
    return false;
  }
};

class ShapePropDlgTest : public test::ShapePageTest {
 protected:
  // This finder and the two below dereference the cast unchecked, so they may only be used on
  // pages that have the row with that kind of control.
  static UIToggle& EditPoints(ShapePropDlg& page) {
    return *dynamic_cast<UIToggle*>(page.FindControl(kOutlineEditPoints));
  }
  static UIShapeOptions& Options(ShapePropDlg& page) {
    return *dynamic_cast<UIShapeOptions*>(page.FindControl(kOutlineShapeOptions));
  }
  static UICurveCmds& Curves(ShapePropDlg& page) {
    return *dynamic_cast<UICurveCmds*>(page.FindControl(kOutlineCurveCmds));
  }
};

// Each row's id, kind, state and place on the screen.
std::vector<std::string> Describe(PropDlg& panel) {
  // The rows are compared as text, so one comparison covers order, state and geometry and a
  // failure prints the row that differs. Positions are on the screen, so two panels match only if
  // they stand at the same place.
  std::vector<std::string> rows;
  for (UIControl* control : panel.controls()) {
    const platform::Rect r = control->GetWnd()->ScreenRect();
    rows.push_back(std::to_string(control->propId) + " " + std::to_string(control->propType) +
                   (control->hidden ? " hidden " : " shown ") +
                   (control->IsEnabled() ? "enabled " : "disabled ") + std::to_string(r.left) +
                   "," + std::to_string(r.top) + "," + std::to_string(r.Width()) + "x" +
                   std::to_string(r.Height()));
  }
  return rows;
}

TEST_F(ShapePropDlgTest, WithoutElementsThePageIsThePlainPanel) {
  OutlineThing* thing = AddOutline();
  // Point mode is switched on first so that the last check means something: a toggle that still
  // worked would turn it off.
  scene().SetSubObjectMode(true);
  auto plain = MakePanel({thing});
  const std::vector<std::string> plainRows = Describe(*plain);
  plain.reset();
  // With -1 for all five ids the page has no special rows to manage, and must come out like the
  // plain panel built above.
  auto page = std::make_unique<ShapePropDlg>(std::vector<Object*>{thing}, -1, -1, -1, -1, -1);
  page->Create(frame_.get(), {0, 0, 300, 600});
  EXPECT_EQ(Describe(*page), plainRows);
  // A click of the toggle changes nothing of the design.
  page->OnButton(kOutlineEditPoints);
  EXPECT_TRUE(scene().SubObjectMode());
}

// The edit-points command presses the page's toggle by its caption, in any letter case.
TEST_F(ShapePropDlgTest, ThePointEditingToggleCanBePressedByItsCaption) {
  OutlineThing* thing = AddOutline();
  auto page = MakeObjectPage({thing});
  // An unknown caption is reported as false and must leave the mode alone.
  EXPECT_FALSE(page->PressButton("no such caption"));
  EXPECT_FALSE(scene().SubObjectMode());
  // The toggle's row is declared with the caption "#6286", which stands for this entry of the
  // string table.
  const std::string caption = GetResString(6286);
  ASSERT_TRUE(page->PressButton(caption));
  EXPECT_TRUE(scene().SubObjectMode());
  std::string upper = caption;
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which bytes of accented letters can be.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_TRUE(page->PressButton(upper));
  EXPECT_FALSE(scene().SubObjectMode());
  // A disabled toggle is not pressed even though its caption matches.
  EditPoints(*page).Enable(false);
  EXPECT_FALSE(page->PressButton(caption));
  EXPECT_FALSE(scene().SubObjectMode());
}

TEST_F(ShapePropDlgTest, TwoClicksOnTheToggleEnterAndLeavePointEditMode) {
  OutlineThing* thing = AddOutline();
  auto page = MakeObjectPage({thing});
  UIToggle& toggle = EditPoints(*page);
  ASSERT_TRUE(toggle.IsVisible());
  ASSERT_TRUE(toggle.IsEnabled());
  kit::Click(toggle, {5, 5});
  kit::Pump();
  EXPECT_TRUE(scene().SubObjectMode());
  // The state is 1 when pressed, 0 when released and -1 on a page that forbids point editing. It
  // is checked apart from the drawn position in down.
  EXPECT_EQ(toggle.state(), 1);
  EXPECT_TRUE(toggle.down);
  // The scene's pass refreshes the panel, which keeps the toggle pressed.
  page->OnSceneChanged();
  EXPECT_TRUE(toggle.down);
  kit::Click(toggle, {5, 5});
  kit::Pump();
  EXPECT_FALSE(scene().SubObjectMode());
  EXPECT_EQ(toggle.state(), 0);
  EXPECT_FALSE(toggle.down);
}

TEST_F(ShapePropDlgTest, APageThatForbidsPointEditingIgnoresTheToggle) {
  OutlineThing* thing = AddOutline();
  auto page = MakeObjectPage<NoPointEditingPage>({thing});
  UIToggle& toggle = EditPoints(*page);
  EXPECT_FALSE(toggle.IsEnabled());
  // Both ways in are tried, the button notification and the direct call, since disabling the
  // control stops neither of them by itself.
  page->OnButton(kOutlineEditPoints);
  page->ToggleEditPoints();
  EXPECT_FALSE(scene().SubObjectMode());
  EXPECT_EQ(toggle.state(), -1);
  EXPECT_FALSE(toggle.down);
}

TEST_F(ShapePropDlgTest, UpdateControlsFollowsThePageKindAndThePointSelection) {
  struct Case {
    const char* name;
    bool templatePage;
    bool pointMode;
    int selectedPoints;
    bool toggleEnabled;
    bool togglePressed;
    bool optionsEnabled;
    bool optionsShown;
    bool curvesShown;
    bool deleteEnabled;
  };
  // The options button is shown on a template or in point mode, but on an object page it also
  // needs a selected point to be enabled. The second case has a selected point and still expects
  // the button hidden and disabled, because point mode is off. The curve commands appear only in
  // point mode, where delete alone depends on a selected point.
  const Case cases[] = {
      {"template page", true, false, 0, false, false, true, true, false, false},
      {"object page outside point mode", false, false, 1, true, false, false, false, false, false},
      {"point mode without a selected point", false, true, 0, true, true, false, true, true, false},
      {"point mode with a selected point", false, true, 1, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutlineThing* thing = AddOutline();
    // Points and mode are set before the page is built, so the checks see what creation makes of
    // them, without a call of UpdateControls.
    for (int i = 0; i < c.selectedPoints; ++i) SelectPoint(*thing, i);
    scene().SetSubObjectMode(c.pointMode);
    auto page = c.templatePage ? MakeTemplatePage() : MakeObjectPage({thing});
    EXPECT_EQ(EditPoints(*page).IsEnabled(), c.toggleEnabled);
    EXPECT_EQ(EditPoints(*page).down, c.togglePressed);
    EXPECT_EQ(Options(*page).IsEnabled(), c.optionsEnabled);
    EXPECT_EQ(!Options(*page).hidden, c.optionsShown);
    EXPECT_EQ(Options(*page).IsVisible(), c.optionsShown);
    EXPECT_EQ(!Curves(*page).hidden, c.curvesShown);
    EXPECT_EQ(Curves(*page).IsVisible(), c.curvesShown);
    if (c.curvesShown) {
      EXPECT_TRUE(Curves(*page).insertToggle().IsEnabled());
      EXPECT_EQ(Curves(*page).deleteButton().IsEnabled(), c.deleteEnabled);
    }
    // The page goes first, then mode and selection are reset, so that the next round's AddOutline
    // selects a single object.
    page.reset();
    scene().SetSubObjectMode(false);
    scene().ClearSelection();
  }
}

TEST_F(ShapePropDlgTest, ShowingThePointControlsAsksForALayoutButAHiddenRowStaysHidden) {
  OutlineThing* thing = AddOutline();
  SelectPoint(*thing, 0);
  auto page = MakeObjectPage({thing});
  EXPECT_FALSE(page->layoutRequested);
  // Set while point mode is off and the row is hidden anyway. It must keep the row hidden when the
  // mode would show it.
  Curves(*page).alwaysHidden = true;
  scene().SetSubObjectMode(true);
  // The hidden flags change here together with the request for a layout. Visibility of the windows
  // is checked only after Layout has run.
  page->UpdateControls();
  EXPECT_TRUE(page->layoutRequested);
  EXPECT_FALSE(Options(*page).hidden);
  EXPECT_TRUE(Curves(*page).hidden);
  page->Layout();
  EXPECT_TRUE(Options(*page).IsVisible());
  EXPECT_FALSE(Curves(*page).IsVisible());
  // Nothing changed: no new layout.
  page->UpdateControls();
  EXPECT_FALSE(page->layoutRequested);
  scene().SetSubObjectMode(false);
  page->UpdateControls();
  EXPECT_TRUE(page->layoutRequested);
  EXPECT_TRUE(Options(*page).hidden);
}

TEST_F(ShapePropDlgTest, EmptiedSelectionInPointModeRefreshesWithoutPoints) {
  OutlineThing* thing = AddOutline();
  SelectPoint(*thing, 0);
  scene().SetSubObjectMode(true);
  auto page = MakeObjectPage({thing});
  ASSERT_TRUE(Options(*page).IsEnabled());
  // Point mode stays on and the page still holds its object, but with nothing selected in the
  // scene there are no points to work on, so options and delete are disabled.
  scene().ClearSelection();
  page->OnSceneChanged();
  EXPECT_FALSE(Options(*page).IsEnabled());
  EXPECT_FALSE(Curves(*page).deleteButton().IsEnabled());
}

TEST_F(ShapePropDlgTest, MissingRowsAreLeftOutAndMaterialRowsDisabled) {
  OutlineThing* thing = AddOutline();
  // Capturing starts before the page exists, because its creation may already look for the missing
  // rows.
  LogCapture log;
  auto page =
      std::make_unique<ShapePropDlg>(std::vector<Object*>{thing}, kOutlinePlanLook, -1, 77, 78, 79);
  page->Create(frame_.get(), {0, 0, 300, 500});
  page->UpdateControls();
  page->OnButton(77);
  // Each missing row is said once, however often the page looks for it.
  for (const char* id : {"77", "78", "79"}) {
    int lines = 0;
    // The comparison adds 1 for a line that names the id and 0 for any other.
    for (const std::string& line : log.Lines())
      lines += line.find(std::string("has no control ") + id) != std::string::npos;
    EXPECT_EQ(lines, 1) << id;
  }
  // The plan-look row stays disabled through refreshes.
  EXPECT_FALSE(page->FindControl(kOutlinePlanLook)->IsEnabled());
  // The width row shows that only the plan-look row is disabled, not the whole page.
  EXPECT_TRUE(page->FindControl(kOutlineWidth)->IsEnabled());
  page->OnViewChanged(2);
  EXPECT_FALSE(page->FindControl(kOutlinePlanLook)->IsEnabled());
  // 77 is the page's edit-points id, yet OnButton(77) must not switch the mode when the row has no
  // control.
  EXPECT_FALSE(scene().SubObjectMode());
}

}  // namespace
}  // namespace caldrix
