/*
 * Checks the command that applies a dialog of three-state boxes to the flags of the selected
 * objects. The constructor already works out the old and new flags as records, so some tests read
 * these without executing anything. Others execute the command and follow the flags, the selection
 * and the modified flag through Undo.
 */
#include "scene/commands/advobjectpropscmd.h"

#include <gmock/gmock.h>

#include "commandfixture.h"

namespace caldrix::test {
namespace {

using Adv = AdvObjectPropsCmd;

class AdvObjectPropsCmdTest : public CommandTest {
 protected:
  // Every box left as the dialog found it for objects that agree: mixed, changing nothing.
  static Adv::Choices Unchanged() {
    Adv::Choices choices;
    choices.boxes.fill(Adv::Check::kMixed);
    return choices;
  }
};

TEST_F(AdvObjectPropsCmdTest, UndoFollowsTheModifiedFlagProtocol) {
  Thing* a = Add("a");
  // The capability bit in flags marks the object as one that can have a plan shadow; advFlags then
  // holds whether it does.
  a->flags |= Object::kCapPlanShadow;
  a->advFlags &= ~Object::kAdvPlanShadow;
  Select({a});
  Adv::Choices choices = Unchanged();
  choices.boxes[Adv::kPlanShadow] = Adv::Check::kTicked;
  ASSERT_FALSE(scene->modified);
  CheckUndoRedo(
      {[&] { Execute(std::make_unique<Adv>(*scene, Adv::DialogObjects(*scene), choices)); }});
  EXPECT_TRUE(a->advFlags & Object::kAdvPlanShadow);
  undo.Undo();
  EXPECT_FALSE(scene->modified);  // clean before the command: clean again
  EXPECT_FALSE(a->advFlags & Object::kAdvPlanShadow);
  // Built while the design was modified, its Undo leaves it modified.
  scene->modified = true;
  // Redo comes before the next command, since executing that first would discard the undone one
  // and leave a count of 1. The second command changes nothing, yet it still takes its place in
  // the history.
  undo.Redo();
  Execute(std::make_unique<Adv>(*scene, Adv::DialogObjects(*scene), Unchanged()));
  EXPECT_EQ(undo.Count(), 2);
  undo.Undo();
  EXPECT_TRUE(scene->modified);
}

TEST_F(AdvObjectPropsCmdTest, MixedBoxesKeepEachObjectsOwnBit) {
  Thing* casting = Add("casting");
  Thing* plain = Add("plain");
  casting->flags |= Object::kCapPlanShadow;
  plain->flags |= Object::kCapPlanShadow;
  casting->advFlags |= Object::kAdvPlanShadow;
  plain->advFlags &= ~Object::kAdvPlanShadow;
  Select({casting, plain});
  Adv::Choices choices = Unchanged();
  choices.boxes[Adv::kCastShadows] = Adv::Check::kUnticked;
  Adv command(*scene, Adv::DialogObjects(*scene), choices);
  ASSERT_EQ(command.records().size(), 2u);
  for (const Adv::Record& record : command.records()) {
    // The two objects differ in this bit and the box is mixed, so one must keep it set and the
    // other clear, while the unticked box clears its bit in both.
    EXPECT_EQ(record.newAdvFlags & Object::kAdvPlanShadow,
              record.oldAdvFlags & Object::kAdvPlanShadow);
    EXPECT_FALSE(record.newAdvFlags & Object::kAdvCastShadows);
  }
  // Nothing changed: no records.
  EXPECT_TRUE(Adv(*scene, Adv::DialogObjects(*scene), Unchanged()).records().empty());
}

TEST_F(AdvObjectPropsCmdTest, AnObjectHiddenFromTheActiveViewIsDeselected) {
  Thing* a = Add("a");
  Select({a});
  Adv::Choices choices = Unchanged();
  choices.boxes[Adv::kShowInPlan] = Adv::Check::kUnticked;
  // Unticking both boxes would leave the object visible nowhere, so the command keeps it shown in
  // perspective.
  choices.boxes[Adv::kShowInPerspective] = Adv::Check::kUnticked;
  Execute(std::make_unique<Adv>(*scene, Adv::DialogObjects(*scene), choices));
  // Still shown somewhere: in perspective; the plan view (active) no longer shows it.
  EXPECT_TRUE(a->advFlags & Object::kAdvShowInPerspective);
  EXPECT_FALSE(a->advFlags & Object::kAdvShowInPlan);
  EXPECT_TRUE(Selection().empty());
  undo.Undo();
  EXPECT_THAT(Selection(), ::testing::UnorderedElementsAre(a));
}

}  // namespace
}  // namespace caldrix::test
