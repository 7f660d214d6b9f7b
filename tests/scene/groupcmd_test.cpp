/*
 * Exercises grouping, ungrouping and deleting groups through the undo list. FromSelection builds a
 * command from the selected objects, or returns null when there is nothing to work on, and Execute
 * files it. A group is an object itself: it has a layer, can be selected and can be a member of
 * another group, while members point to it through their group reference. The tests also follow
 * who owns the group object once commands are cleared.
 */
#include "scene/commands/groupcmd.h"

#include <gmock/gmock.h>

#include "commandfixture.h"
#include "scene/commands/deleteobjectscmd.h"

namespace caldrix::test {
namespace {

using ::testing::UnorderedElementsAre;

class GroupCmdTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Layer 0 exists already, so these three get the indices 1 to 3 that the tests use.
    for (const char* name : {"1", "2", "3"}) scene->layers.AddLayer(name);
  }
};

TEST_F(GroupCmdTest, MembersOnSeveralLayersMoveToTheCurrentLayerWhileGrouped) {
  Thing* a = Add("a");
  Thing* b = Add("b");
  a->SetLayer(1);
  b->SetLayer(2);
  // Layer 3 differs from both members' layers, 1 and 2, so arriving there can only come from the
  // current layer.
  scene->layers.current = 3;
  Select({a, b});
  CheckUndoRedo({[&] { Execute(GroupCmd::FromSelection(*scene)); }});
  EXPECT_EQ(a->layer, 3);
  EXPECT_EQ(b->layer, 3);
  Object* group = ResolveGroupRef(a->group);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(ResolveGroupRef(b->group), group);
  EXPECT_EQ(group->layer, 3);
  EXPECT_TRUE(group->IsSelected());
  undo.Undo();
  EXPECT_EQ(a->layer, 1);
  EXPECT_EQ(b->layer, 2);
  EXPECT_EQ(a->group.Index, -1);
}

TEST_F(GroupCmdTest, MembersOnOneLayerGiveTheGroupThatLayer) {
  Thing* a = Add("a");
  Thing* b = Add("b");
  a->SetLayer(2);
  b->SetLayer(2);
  // The current layer is set apart from the members' layer 2 to show that a shared layer wins over
  // it.
  scene->layers.current = 3;
  Select({a, b});
  Execute(GroupCmd::FromSelection(*scene));
  EXPECT_EQ(ResolveGroupRef(a->group)->layer, 2);
  EXPECT_EQ(a->layer, 2);
}

TEST_F(GroupCmdTest, FewerThanTwoEligibleObjectsBuildNothing) {
  Thing* a = Add("a");
  Thing* grouped = Add("b");
  Thing* unsaved = Add("c");
  unsaved->flags &= ~Object::kSavedWithDesign;
  Select({a, grouped});
  ASSERT_TRUE(GroupCmd::FromSelection(*scene));  // built, never executed: members let go
  EXPECT_EQ(a->group.Index, -1);
  // From here on a belongs to a group. Pairing it below with an object that lacks kSavedWithDesign
  // does not give enough for another group.
  Execute(GroupCmd::FromSelection(*scene));
  Select({a, unsaved});
  EXPECT_EQ(GroupCmd::FromSelection(*scene), nullptr);
  Select({});
  EXPECT_EQ(GroupCmd::FromSelection(*scene), nullptr);
  EXPECT_EQ(UngroupCmd::FromSelection(*scene), nullptr);
}

TEST_F(GroupCmdTest, NestedGroupsSelectAsOneAndUngroupDissolvesTheOuterOnly) {
  Thing* a = Add("a");
  Thing* b = Add("b");
  Thing* c = Add("c");
  Select({a, b});
  Execute(GroupCmd::FromSelection(*scene));
  Object* inner = ResolveGroupRef(a->group);
  // The inner group goes in as a member beside c. Its own members a and b keep pointing to inner,
  // not to outer.
  Select({inner, c});
  Execute(GroupCmd::FromSelection(*scene));
  Object* outer = ResolveGroupRef(c->group);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(ResolveGroupRef(inner->group), outer);

  // One member selects the whole nesting; deselecting any member deselects it.
  scene->ClearSelection();
  a->SetSelected(true);
  EXPECT_THAT(Selection(), UnorderedElementsAre(a, b, c, inner, outer));
  c->SetSelected(false);
  EXPECT_TRUE(Selection().empty());

  outer->SetSelected(true);
  CheckUndoRedo({[&] { Execute(UngroupCmd::FromSelection(*scene)); }});
  EXPECT_FALSE(Contains(outer));
  EXPECT_TRUE(Contains(inner));
  EXPECT_EQ(c->group.Index, -1);
  EXPECT_EQ(inner->group.Index, -1);
  EXPECT_EQ(ResolveGroupRef(a->group), inner);
}

TEST_F(GroupCmdTest, GroupsOwnedByCommandsReachDeferredDeletion) {
  Thing* a = Add("a");
  Thing* b = Add("b");
  Select({a, b});
  Execute(GroupCmd::FromSelection(*scene));
  // The handle is taken while the group can still be reached through a; ungrouping resets that
  // reference.
  const ObjectRef groupRef = ResolveGroupRef(a->group)->handle;
  Execute(UngroupCmd::FromSelection(*scene));
  undo.Clear();  // the ungroup was done: its group goes
  EXPECT_EQ(table.ResolveObject(groupRef), nullptr);
  EXPECT_EQ(table.PendingDeletes(), 1u);
  EXPECT_TRUE(Contains(a));

  // The ungrouping has freed both members, so they can form a second group.
  Select({a, b});
  Execute(GroupCmd::FromSelection(*scene));
  const ObjectRef second = ResolveGroupRef(a->group)->handle;
  undo.Undo();
  undo.Clear();  // the grouping was undone: its group goes
  EXPECT_EQ(table.ResolveObject(second), nullptr);
  EXPECT_EQ(a->group.Index, -1);
}

TEST_F(GroupCmdTest, DeletingAGroupDeletesItsSelectedMembersWithIt) {
  Thing* a = Add("a");
  Thing* b = Add("b");
  Thing* c = Add("c");
  Select({a, b});
  Execute(GroupCmd::FromSelection(*scene));
  // Nothing is selected anew after the grouping: the delete works from the selection that GroupCmd
  // leaves behind. Only c remains, so the group object has to go along with a and b.
  CheckUndoRedo({[&] { Execute(DeleteObjectsCmd::FromSelection(*scene, 6046)); }});
  EXPECT_THAT(InScene(), UnorderedElementsAre(c));
}

}  // namespace
}  // namespace caldrix::test
