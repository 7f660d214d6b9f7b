/*
 * Checks that a selection change, recorded after it has happened, becomes one undo step that swaps
 * the old and new selections and leaves the scene's modified flag as it was.
 */
#include "scene/commands/selectcmd.h"

#include <gmock/gmock.h>

#include "commandfixture.h"

namespace caldrix::test {
namespace {

using ::testing::UnorderedElementsAre;
using SelectCmdTest = CommandTest;

TEST_F(SelectCmdTest, SelectionChangesUndoExactlyWithoutMarkingTheDesign) {
  Thing* a = Add("a");
  Thing* b = Add("b");
  Thing* c = Add("c");
  Select({a, b});
  // Must be taken before the next Select, because the recording call is handed the old selection
  // {a, b}.
  const std::vector<Object*> previous = Selection();
  // The caller changes the selection, then the scene records the step.
  Select({c});
  ASSERT_TRUE(scene->RecordSelectionChange(previous));
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_EQ(undo.UndoMenuText(), "&Zpět Vybrat\tCtrl+Z");
  undo.Undo();
  EXPECT_THAT(Selection(), UnorderedElementsAre(a, b));
  undo.Redo();
  EXPECT_THAT(Selection(), UnorderedElementsAre(c));
  EXPECT_FALSE(scene->modified);
  // An unchanged selection records nothing.
  EXPECT_FALSE(scene->RecordSelectionChange(Selection()));
  EXPECT_EQ(undo.Count(), 1);
}

TEST_F(SelectCmdTest, UndoOfASelectionLeavesAModifiedDesignModified) {
  Thing* a = Add("a");
  scene->modified = true;
  Select({a});
  // The empty list stands for nothing selected beforehand, so undo has to deselect a.
  ASSERT_TRUE(scene->RecordSelectionChange({}));
  undo.Undo();
  EXPECT_TRUE(scene->modified);
  EXPECT_TRUE(Selection().empty());
}

}  // namespace
}  // namespace caldrix::test
