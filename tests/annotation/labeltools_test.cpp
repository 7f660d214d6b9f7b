#include <gtest/gtest.h>

#include <vector>

#include "annotation/annotationtoolfixture.h"
#include "annotation/arrowshapes.h"
#include "annotation/cad3dlabel.h"
#include "annotation/cad3dlabeltool.h"
#include "annotation/cadlabel.h"
#include "annotation/cadlabeltool.h"
#include "annotation/cadplantlabel.h"
#include "annotation/cadplantlabeltool.h"
#include "annotation/registertypes.h"
#include "foundation/text/fontlist.h"
#include "objects/cmd.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "plan/textprompt.h"
#include "platform/input.h"

namespace caldrix::test {
namespace {

using platform::Vk;

// The annotation tools' design with the installed fonts, whose editor questions the test
// answers.
class LabelToolTest : public AnnotationToolTest {
 protected:
  void SetUp() override {
    AnnotationToolTest::SetUp();
    BuildInstalledFontList();
  }

  TextPromptFolders folders;
};

// Clicks lay the leader, a right click ends it: the editor's text goes to the label, one undo
// step; Cancel drops it without a step; without the question the template's text is used.
TEST_F(LabelToolTest, TheLeaderLabelToolDrawsAskAndCommits) {
  const struct {
    const char* name;
    bool prompt, ok;
    const char* made;  // null: nothing is made
  } cases[] = {{"OK", true, true, "Pergola"},
               {"Cancel", true, false, nullptr},
               {"without asking", false, false, "Text"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folders.Ask(c.prompt);
    const int steps = undo.Count();
    auto* tool = Use<AddCadLabelTool>();
    ASSERT_NE(tool, nullptr);
    Click(ScreenOf({0, 0, 0}));
    ASSERT_NE(tool->preview(), nullptr) << "the first point makes the live label";
    Move(ScreenOf({200, 0, 100}));
    manager->Tick();
    auto* live = dynamic_cast<CadLabel*>(tool->preview());
    ASSERT_NE(live, nullptr);
    ASSERT_FALSE(live->outline.curves.empty());
    EXPECT_EQ(live->outline.curves[0]->points.size(), 2u) << "the tip and the cursor";
    Click(ScreenOf({200, 0, 100}));
    bool asked = false;
    if (c.prompt) TextPromptFolders::AnswerNextEditor(u"Pergola", c.ok, asked);
    RightClick(ScreenOf({400, 0, 100}));
    EXPECT_EQ(asked, c.prompt);
    const std::vector<Object*> made = Selection();
    if (!c.made) {
      EXPECT_TRUE(made.empty());
      EXPECT_EQ(undo.Count(), steps);
      EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
      continue;
    }
    ASSERT_EQ(made.size(), 1u);
    auto* label = dynamic_cast<CadLabel*>(made.front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text.GetPlainText(), c.made);
    ASSERT_EQ(label->outline.curves[0]->points.size(), 3u);
    for (const CurvePoint& p : label->outline.curves[0]->points)
      EXPECT_FLOAT_EQ(p.position.y, 0.0f);
    EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(AddCadLabelTool::kCommandId));
    undo.Undo();
    EXPECT_TRUE(Selection().empty());
  }
}

// Backspace down to no point drops the live label; Esc while drawing leaves the tool and adds
// nothing; a right click on the first point alone makes nothing.
TEST_F(LabelToolTest, BackspaceEscAndTooFewPointsLeaveNothing) {
  folders.Ask(false);
  auto* tool = Use<AddCadLabelTool>();
  Click(ScreenOf({0, 0, 0}));
  Object* first = tool->preview();
  ASSERT_NE(first, nullptr);
  RightClick(ScreenOf({0, 0, 0}));
  EXPECT_EQ(tool->points().size(), 1u) << "a right click on the same spot neither adds nor ends";
  EXPECT_EQ(undo.Count(), 0);
  Key(Vk::kBack);
  EXPECT_EQ(tool->preview(), nullptr);
  EXPECT_FALSE(Contains(first));
  Click(ScreenOf({0, 0, 0}));
  Click(ScreenOf({300, 0, 0}));
  Object* second = tool->preview();
  Key(Vk::kEscape);
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  EXPECT_FALSE(Contains(second));
  EXPECT_EQ(undo.Count(), 0);
}

// The 3D label takes a camera point 24 units from the tip toward -z, from the first point on;
// Cancel in its editor keeps the label and its text.
TEST_F(LabelToolTest, TheThreeDLabelToolKeepsItsLabelOnCancel) {
  folders.Ask(true);
  auto* tool = Use<AddCad3DLabelTool>();
  ASSERT_NE(tool, nullptr);
  Click(ScreenOf({100, 0, 100}));
  auto* live = dynamic_cast<Cad3DLabel*>(tool->preview());
  ASSERT_NE(live, nullptr);
  const std::vector<CurvePoint>& points = live->outline.curves[0]->points;
  ASSERT_EQ(points.size(), 3u);
  EXPECT_NEAR(points.back().position.z, points.front().position.z - 24.0f, 1e-3f);
  Click(ScreenOf({400, 0, 300}));
  bool asked = false;
  TextPromptFolders::AnswerNextEditor(u"Pohled", false, asked);
  RightClick(ScreenOf({400, 0, 300}));
  EXPECT_TRUE(asked);
  const std::vector<Object*> made = Selection();
  ASSERT_EQ(made.size(), 1u);
  auto* label = dynamic_cast<Cad3DLabel*>(made.front());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text.GetPlainText(), "Text");
  EXPECT_EQ(label->outline.curves[0]->points.size(), 3u);
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(AddCad3DLabelTool::kCommandId));
}

// The plant label asks for no text: a right click makes it with the two names, one undo step;
// Esc while drawing leaves nothing.
TEST_F(LabelToolTest, ThePlantLabelToolDrawsTheSettingsPlant) {
  folders.Ask(true);
  auto* tool = Use<AddCadPlantLabelTool>();
  ASSERT_NE(tool, nullptr);
  Click(ScreenOf({0, 0, 0}));
  Click(ScreenOf({300, 0, 100}));
  Key(Vk::kEscape);
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_TRUE(Selection().empty());
  tool = Use<AddCadPlantLabelTool>();
  Click(ScreenOf({0, 0, 0}));
  Click(ScreenOf({300, 0, 100}));
  bool asked = false;
  TextPromptFolders::AnswerNextEditor(u"never asked", true, asked);
  RightClick(ScreenOf({300, 0, 100}));
  EXPECT_FALSE(asked);
  const std::vector<Object*> made = Selection();
  ASSERT_EQ(made.size(), 1u);
  auto* label = dynamic_cast<CadPlantLabel*>(made.front());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->path, CadPlantLabel::kDefaultPath);
  EXPECT_EQ(label->text.GetPlainText(), "<COM>\n<BOT>");
  for (const CurvePoint& p : label->outline.curves[0]->points) EXPECT_FLOAT_EQ(p.position.y, 0.0f);
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(AddCadPlantLabelTool::kCommandId));
}

}  // namespace
}  // namespace caldrix::test
