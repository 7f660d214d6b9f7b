/*
 * Drives the solids' creation tools through simulated mouse and keyboard input and checks the
 * objects, undo steps and current tool that result. A test selects a tool by its index, clicks at
 * screen positions computed from world points, and picks up the new object from the selection,
 * where the commit leaves it. Settings for new objects come from shared property templates, so a
 * test changes those before it draws. Draw wraps this path for the solids made with two clicks;
 * outlines and text are clicked step by step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/text/fontlist.h"
#include "objects/cmd.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "plan/textprompt.h"
#include "platform/input.h"
#include "solids/boxobj.h"
#include "solids/boxtool.h"
#include "solids/cylinder.h"
#include "solids/cylindertool.h"
#include "solids/extrusion.h"
#include "solids/extrusiontool.h"
#include "solids/lathe.h"
#include "solids/lathetool.h"
#include "solids/registertypes.h"
#include "solids/textobj.h"
#include "solids/texttool.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

using platform::Vk;

// The design of the creation-tool fixture with the solids attached and their tools in the
// tool manager.
class SolidToolTest : public CreationToolTest {
 protected:
  // The solids have to be registered before the tools are started, or the manager would have no
  // solid tools for the tests to select by index.
  void SetUp() override {
    CreationToolTest::SetUp();
    RegisterSolids(registry);
    StartToolsOfKinds();
  }
  // Undoes the set-up in reverse: the creation pages are reset before the base fixture goes down.
  void TearDown() override {
    ResetCreationPages();
    CreationToolTest::TearDown();
  }
  // Two clicks with the tool at `index`; the object they made (selected after the commit).
  Object* Draw(int index, const Point3& a, const Point3& b) {
    manager->SetTool(index, 0);
    EXPECT_EQ(manager->currentIndex(), index);
    // A click lands on a whole pixel, so the tool sees a point slightly off `a`. Going to the
    // screen and back gives the point it really gets, and the tests compare against that.
    first = WorldOf(ScreenOf(a));
    second = WorldOf(ScreenOf(b));
    Click(ScreenOf(a));
    Click(ScreenOf(b));
    const std::vector<Object*> made = Selection();
    // Null unless exactly one object is selected, so a draw that made nothing, or too much, fails
    // the caller's assertion.
    return made.size() == 1 ? made.front() : nullptr;
  }

  // World points of the latest Draw's clicks; the next Draw overwrites them.
  Point3 first;
  Point3 second;
};

TEST_F(SolidToolTest, TwoClicksMakeABoxAsTallAsItsLongerSide) {
  auto* box = dynamic_cast<BoxObj*>(Draw(AddBoxTool::kToolIndex, {0, 0, 0}, {120, 0, 48}));
  ASSERT_NE(box, nullptr);
  const float width = std::fabs(second.x - first.x);
  const float depth = std::fabs(second.z - first.z);
  // The tolerance covers the rounding to pixels; the checks after it use the rounded points and
  // can be strict.
  EXPECT_NEAR(width, 120.0f, 6.0f);
  // Width 120 and depth 48 give a height of about 120. Pos is the middle of the footprint, not the
  // first corner.
  EXPECT_EQ(box->Size, (Point3{width, std::max(width, depth), depth}));
  EXPECT_NEAR(box->Pos.x, (first.x + second.x) / 2, 1e-3f);
  EXPECT_NEAR(box->Pos.z, (first.z + second.z) / 2, 1e-3f);
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(AddBoxTool::kCommandText));
  // One box ends the tool unless Ctrl is held.
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  ASSERT_TRUE(undo.Undo());
  EXPECT_FALSE(Contains(box));
}

TEST_F(SolidToolTest, FootprintsAndSquares) {
  struct Case {
    Point3 a, b;
    bool square;
    float rect[4];
  } cases[] = {
      {{0, 0, 0}, {120, 0, 48}, false, {0, 0, 120, 48}},
      {{120, 0, 48}, {0, 0, 0}, false, {0, 0, 120, 48}},
      {{0, 0, 0}, {30, 0, 10}, true, {0, 0, 30, 30}},
      {{0, 0, 0}, {30, 0, -10}, true, {0, -30, 30, 0}},
      // Level in z: no depth at all (the build makes it 0.1).
      {{0, 0, 0}, {30, 0, 0}, true, {0, 0, 30, 0}},
  };
  // The rectangle is min x, min z, max x, max z whichever way the drag went. A square gives the
  // depth the width's size but keeps the drag's direction: from z 0 to -10 with width 30 it
  // reaches -30, so z runs from -30 to 0.
  for (const Case& c : cases) {
    float rect[4];
    AddBoxTool::Footprint(c.a, c.b, c.square, rect);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(rect[i], c.rect[i]) << i;
  }
}

TEST_F(SolidToolTest, CylindersFromACentreOrFromTwoRimPoints) {
  auto* made = dynamic_cast<Cylinder*>(Draw(AddCylinderTool::kToolIndex, {0, 0, 0}, {300, 0, 0}));
  ASSERT_NE(made, nullptr);
  const float radius = std::hypot(second.x - first.x, second.z - first.z);
  EXPECT_NEAR(radius, 300.0f, 6.0f);
  EXPECT_FLOAT_EQ(made->Radius1, radius);
  EXPECT_FLOAT_EQ(made->Radius2, radius);
  // The height equals the diameter: a radius of about 300 gives about 600.
  EXPECT_FLOAT_EQ(made->Height, 2 * radius);
  EXPECT_NEAR(made->Pos.x, first.x, 1e-3f);
  EXPECT_EQ(made->Sides, 24);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(AddCylinderTool::kCommandText));

  // This is a reference to the shared template, so the next cylinder drawn picks up the changed
  // rows.
  std::vector<Prop>& settings = GetPropTemplate(Cylinder::TypeId);
  SetPropValueInt(settings, Cylinder::kCentreModeRow, 0);
  SetPropValueInt(settings, Cylinder::kRimModeRow, 1);
  auto* rim = dynamic_cast<Cylinder*>(Draw(AddCylinderTool::kToolIndex, {0, 0, 0}, {300, 0, 0}));
  ASSERT_NE(rim, nullptr);
  // Now the two clicks span the diameter: the same 300 apart gives radius 150, height 300 and a
  // centre halfway between them. `radius` from the first draw still applies because the clicks are
  // the same.
  EXPECT_FLOAT_EQ(rim->Radius1, radius / 2);
  EXPECT_FLOAT_EQ(rim->Height, radius);
  EXPECT_NEAR(rim->Pos.x, (first.x + second.x) / 2, 1e-3f);
  EXPECT_EQ(undo.Count(), 2);
}

TEST_F(SolidToolTest, CtrlKeepsTheBoxToolForAnotherBox) {
  manager->SetTool(AddBoxTool::kToolIndex, 0);
  Click(ScreenOf({0, 0, 0}));
  // Ctrl counts at the click that finishes the box, so it is pressed only after the first corner.
  Hold(Vk::kControl);
  Click(ScreenOf({60, 0, 60}));
  Release(Vk::kControl);
  EXPECT_EQ(manager->currentIndex(), AddBoxTool::kToolIndex);
  manager->Tick();
  Click(ScreenOf({100, 0, 0}));
  Click(ScreenOf({160, 0, 30}));
  // The second box was drawn without selecting the tool again, and without Ctrl it hands back to
  // the default tool.
  EXPECT_EQ(undo.Count(), 2);
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
}

TEST_F(SolidToolTest, ExtrusionOutlinesCloseOnTheFirstPointOrEndOpen) {
  manager->SetTool(AddExtrusionTool::kToolIndex, 0);
  for (const Point3& p : {Point3{0, 0, 0}, Point3{400, 0, 0}, Point3{400, 0, 300}})
    Click(ScreenOf(p));
  // About 7 units from the first point, which is near enough to close the outline. The click adds
  // no point of its own, so three remain.
  Click(ScreenOf({5, 0, 5}));
  std::vector<Object*> made = Selection();
  // Has to stop the test here, since front() on an empty vector is undefined.
  ASSERT_EQ(made.size(), 1u);
  auto* closed = dynamic_cast<Extrusion*>(made.front());
  ASSERT_NE(closed, nullptr);
  ASSERT_EQ(closed->outline.curves.size(), 1u);
  EXPECT_TRUE(closed->outline.curves[0]->closed);
  EXPECT_EQ(closed->outline.curves[0]->points.size(), 3u);
  EXPECT_FLOAT_EQ(closed->Height, 12.0f);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(AddExtrusionTool::kCommandText));

  manager->SetTool(AddExtrusionTool::kToolIndex, 0);
  Click(ScreenOf({0, 0, 600}));
  // A right click ends the outline without joining it to its start.
  RightClick(ScreenOf({400, 0, 600}));
  made = Selection();
  ASSERT_EQ(made.size(), 1u);
  auto* open = dynamic_cast<Extrusion*>(made.front());
  ASSERT_NE(open, nullptr);
  EXPECT_FALSE(open->outline.curves[0]->closed);
  EXPECT_EQ(undo.Count(), 2);
}

TEST_F(SolidToolTest, LatheProfilesTakeTheTemplate) {
  // Set before the tool is selected, so the lathe it makes takes the 180 degree sweep.
  SetPropValueFloat(GetPropTemplate(Lathe::TypeId), Lathe::kSweepRow, 180.0f);
  manager->SetTool(AddLatheTool::kToolIndex, 0);
  Click(ScreenOf({0, 0, 0}));
  RightClick(ScreenOf({0, 0, 400}));
  const std::vector<Object*> made = Selection();
  ASSERT_EQ(made.size(), 1u);
  auto* lathe = dynamic_cast<Lathe*>(made.front());
  ASSERT_NE(lathe, nullptr);
  EXPECT_FALSE(lathe->IsOutlineClosed());
  EXPECT_FLOAT_EQ(lathe->SweepAngle, 180.0f);
  EXPECT_EQ(lathe->outline.curves[0]->points[0].type, 1);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(AddLatheTool::kCommandText));
}

// The 3D text tool places the text it asks for at the click: OK adds one text there with the
// page's settings, undoably; Cancel adds nothing and leaves the tool; with the "PromptText"
// option at 0 the page's text is placed at once. Esc before the click drops the preview.
TEST_F(SolidToolTest, TheTextToolAsksForTheTextAndAddsItUndoably) {
  // Lettering looks its fonts up in this list, so it has to exist before a text is made.
  BuildInstalledFontList();
  TextPromptFolders folders;
  const struct {
    const char* name;
    bool prompt, ok;
    const char* made;  // null: nothing is made
  } cases[] = {{"OK", true, true, "Vjezd"},
               {"Cancel", true, false, nullptr},
               {"without asking", false, false, "3D text"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folders.Ask(c.prompt);
    manager->SetTool(AddTextTool::kToolIndex, 0);
    ASSERT_EQ(manager->currentIndex(), AddTextTool::kToolIndex);
    // The preview exists only once the cursor has moved over the plan, hence a move before the
    // click.
    Move(ScreenOf({150, 0, 90}));
    auto* tool = dynamic_cast<AddTextTool*>(manager->currentTool());
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->preview(), nullptr) << "the preview follows the cursor";
    bool asked = false;
    // Arranged before the click because the prompt opens and is answered while the click is
    // handled. `asked` stays false if no prompt appears.
    if (c.prompt) TextPromptFolders::AnswerNextEditor(u"Vjezd", c.ok, asked);
    Click(ScreenOf({150, 0, 90}));
    EXPECT_EQ(asked, c.prompt);
    const std::vector<Object*> made = Selection();
    if (!c.made) {
      EXPECT_TRUE(made.empty());
      EXPECT_NE(manager->currentIndex(), AddTextTool::kToolIndex) << "the tool is left";
      continue;
    }
    ASSERT_EQ(made.size(), 1u);
    auto* text = dynamic_cast<Text*>(made.front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text.GetPlainText(), c.made);
    EXPECT_NEAR(text->Pos.x, 150.0f, 1.0f);
    EXPECT_NEAR(text->Pos.z, 90.0f, 1.0f);
    EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(AddTextTool::kCommandId));
    // Takes the text out again and leaves the tool, so the next case starts from an empty
    // selection.
    undo.Undo();
    EXPECT_TRUE(Selection().empty());
    manager->SetTool(ToolMgr::kDefaultTool, 0);
  }
  // Esc while the preview follows the cursor leaves no text behind.
  manager->SetTool(AddTextTool::kToolIndex, 0);
  Move(ScreenOf({150, 0, 90}));
  Object* preview = dynamic_cast<AddTextTool*>(manager->currentTool())->preview();
  ASSERT_NE(preview, nullptr);
  Key(Vk::kEscape);
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  EXPECT_FALSE(Contains(preview));
}

}  // namespace
}  // namespace caldrix::test
