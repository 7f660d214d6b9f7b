/*
 * Scales one selected box by dragging and by typing a percentage, and reads the result from the
 * first diagonal entry of its matrix. A drag goes from press through a small first step to the
 * final position, updating the box as it moves; the release files one command and Esc puts the
 * matrix back. The dialog path clamps to different limits than the drag.
 */
#include "view/tools/scaletool.h"

#include <gtest/gtest.h>

#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "transformfixture.h"
#include "view/tools/scaledlg.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

class ScaleToolTest : public TransformToolTest {
 protected:
  void SetUp() override {
    TransformToolTest::SetUp();
    a = Add(MakeBox(480, 0, 480, 520, 10, 520));
    a->SetSelected(true);
    manager->SetTool(ScaleTool::kToolIndex, 0);
    ASSERT_EQ(manager->currentIndex(), ScaleTool::kToolIndex);
    at = ScreenOf({500, 10, 500});
  }
  ScaleTool& Tool() { return static_cast<ScaleTool&>(*manager->currentTool()); }
  MovableObject* a = nullptr;
  WindowPoint at;
};

// The factor is 1 + rise / 75, measured from the press: 150 pixels up give 3. At 75 down the
// formula reaches 0 and at 300 down it gives -3, so both stop at 0.01.
TEST_F(ScaleToolTest, SeventyFivePixelsUpDoubleAndDownReachTheSmallestFactor) {
  const struct {
    int rise;
    float factor;
    const char* label;
  } cases[] = {
      {75, 2.0f, "200.0%"}, {-75, 0.01f, "1.0%"}, {-300, 0.01f, "1.0%"}, {150, 3.0f, "300.0%"}};
  for (const auto& c : cases) {
    // The release leaves the scale in the matrix, so without this the next drag would start from
    // an already scaled box.
    a->xform = Matrix::Identity;
    Press(at);
    MoveTo({at.x, at.y - 3});
    MoveTo({at.x, at.y - c.rise});
    EXPECT_NEAR(Tool().currentFactor(), c.factor, 1e-6f) << c.rise;
    EXPECT_EQ(ScaleTool::ScaleLabel(Tool().currentFactor()), c.label);
    EXPECT_NEAR(a->xform.m[0][0], c.factor, 1e-6f) << c.rise;
    Release({at.x, at.y - c.rise});
  }
  EXPECT_EQ(undoHost.undo.Count(), 4);
}

TEST_F(ScaleToolTest, ACursorWrapLeavesNoJumpInTheFactor) {
  Press(at);
  MoveTo({at.x, at.y - 3});
  MoveTo({at.x, at.y - 30});
  const float before = Tool().currentFactor();
  // The cursor left the top and came back 500 pixels lower.
  viewport.jump = {0, 500};
  // The pointer position is the same as before, so the factor must stay at 1 + 30 / 75 = 1.4.
  // Counting the 500 pixels as a downward drag would drop it to the 0.01 limit.
  MoveTo({at.x, at.y - 30});
  viewport.jump = {};
  EXPECT_FLOAT_EQ(Tool().currentFactor(), before);
  manager->OnKeyDown(Vk::kEscape);
  EXPECT_FLOAT_EQ(a->xform.m[0][0], 1.0f);
}

TEST_F(ScaleToolTest, TypedPercentagesAreClampedAndUnreadableTextKeepsTheField) {
  kit::App();
  const struct {
    const char* typed;
    float factor;
  } cases[] = {{"50", 0.5f}, {"10000", 50.0f}, {"0", 0.001f}, {"abc", 1.0f}};
  for (const auto& c : cases) {
    a->xform = Matrix::Identity;
    // The handler has to be in place before Return reaches the tool, because that key opens the
    // dialog.
    kit::OnNextModal([&c](platform::Dialog& d) {
      auto* edit = d.Item<platform::EditBox>(ScaleDlg::kPercentId);
      edit->SetFocus();
      edit->SetText(c.typed);
      kit::Key(Vk::kReturn);
    });
    manager->OnKeyDown(Vk::kReturn);
    EXPECT_NEAR(a->xform.m[0][0], c.factor, 1e-5f) << c.typed;
  }
  // The second argument is the text to fall back on when the first is no usable number; "nan" is
  // refused too, although standard float parsing accepts it.
  EXPECT_EQ(ScaleDlg::CorrectText("abc", "250"), ScaleDlg::CorrectText("250", "100"));
  EXPECT_EQ(ScaleDlg::CorrectText("nan", "40"), ScaleDlg::CorrectText("40", "100"));
}

}  // namespace
}  // namespace caldrix::test
