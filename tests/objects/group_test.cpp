/*
 * Checks groups, objects that hold handles to their members and keep a box around them. Membership
 * is stored on both sides, in the group's list and in the member's own group reference, and the
 * tests cover what happens when the two disagree or a member is deleted. Others follow a group
 * through saving and loading and check the place of its property template. The templates, the
 * current table and the scene services are global, so the fixture sets them up and clears them
 * around each test.
 */
#include "objects/group.h"

#include <gtest/gtest.h>

#include "objects/objectblock.h"
#include "objectsfixture.h"

namespace caldrix::test {
namespace {

class GroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A static local, so the strings are loaded once for the whole run and later tests reuse the
    // result.
    static const bool stringsLoaded = LoadStringTable(CALDRIX_SOURCE_DIR);
    ASSERT_TRUE(stringsLoaded);
    ClearPropTemplates();
    ASSERT_TRUE(RegisterObjectTypes(registry));
    ASSERT_TRUE(registry.AttachFactory(kGroupTypeId, &GetCreatorGroup()));
    ASSERT_TRUE(registry.AttachFactory(kPlantTypeId, &plantCreator));
    SetObjectTable(&table);
    SetSceneServices(&scene);
  }
  void TearDown() override {
    SetObjectTable(nullptr);
    SetSceneServices(nullptr);
    ClearPropTemplates();
  }

  TestObject* MakePlant(float x) {
    auto* plant = static_cast<TestObject*>(table.CreateObject(kPlantTypeId));
    plant->xform.TranslateXYZ(x, 0, 0);
    return plant;
  }
  // The list is filled first, because AttachMembers works on the handles already in it.
  Group* MakeGroup(const std::vector<Object*>& members) {
    auto* group = static_cast<Group*>(table.CreateObject(kGroupTypeId));
    for (Object* member : members) group->members.push_back(member->handle);
    group->AttachMembers();
    return group;
  }

  CreatorRegistry registry;
  ObjectTable table{registry};
  BasicSceneServices scene;
  TestCreator plantCreator{kPlantTypeId};
};

TEST_F(GroupTest, FactoryMakesAnEmptyGroupWithTheZeroBox) {
  auto* group = static_cast<Group*>(table.CreateObject(kGroupTypeId));
  EXPECT_TRUE(group->IsKindOf(kGroupTypeId));
  EXPECT_TRUE(group->IsKindOf(kObjectTypeId));
  EXPECT_EQ(group->GetTypeName(), std::string("Group"));
  EXPECT_EQ(group->flags & Group::kClearedFlags, 0u);
  EXPECT_TRUE(group->IsLayered());
  EXPECT_EQ(group->GetBox3().maxX, 0.0f);
  // The zero box is a box at the origin and does not count as empty, so a test for emptiness
  // cannot tell that a group has no members.
  EXPECT_FALSE(group->GetBox3().IsEmpty());
  EXPECT_FALSE(group->IsValidAfterLoad());
}

// The group's own factory keeps the group's record in the [DefaultProps] block, in the place
// the table gives it, with its own title row.
TEST_F(GroupTest, TemplateTakesItsPlaceAmongTheDefaults) {
  // Rebuilds the global templates from one registry and returns their type ids in table order, so
  // two registries can be compared for order as well as content.
  auto recordIds = [](const CreatorRegistry& source) {
    ClearPropTemplates();
    BuildPropTemplates(source);
    std::vector<int32_t> ids;
    for (const PropTemplateRecord& record : GetPropTemplateTable()) ids.push_back(record.typeId);
    return ids;
  };
  // No group factory is attached here, so this gives the order that attaching one must not
  // disturb.
  CreatorRegistry tableOnly;
  ASSERT_TRUE(RegisterObjectTypes(tableOnly));
  const std::vector<int32_t> expected = recordIds(tableOnly);
  CreatorRegistry withGroup;
  ASSERT_TRUE(RegisterObjectTypes(withGroup));
  ASSERT_TRUE(withGroup.AttachFactory(kGroupTypeId, &GetCreatorGroup()));
  EXPECT_EQ(recordIds(withGroup), expected);
  EXPECT_EQ(expected.size(), 118u);

  const std::vector<Prop>& props = GetPropTemplate(kGroupTypeId);
  ASSERT_EQ(props.size(), GetPropTemplate(kObjectTypeId).size());
  EXPECT_EQ(props[0].id, 11);
  EXPECT_EQ(props[0].type, Prop::kTitle);
  EXPECT_EQ(props[0].value, "Přidat objekt: Sloučit objekty");
  // Building again adds nothing.
  GetCreatorGroup().BuildPropTemplate();
  EXPECT_EQ(GetPropTemplateTable().size(), expected.size());
}

TEST_F(GroupTest, UpdateDropsLeaversAndBoundsTheRest) {
  TestObject* a = MakePlant(0);
  TestObject* b = MakePlant(10);
  TestObject* leaver = MakePlant(100);
  Group* group = MakeGroup({a, b, leaver});
  Group* other = MakeGroup({});
  // The leaver now refers to the other group while the first group's list still holds its handle.
  // Update goes by the member's own reference.
  leaver->SetGroup(other);
  group->Update();
  ASSERT_EQ(group->members.size(), 2u);
  // The plants at 0 and 10 reach 1 to either side, which gives -1 to 11. Had the leaver at 100
  // stayed, the maximum would be far larger.
  EXPECT_FLOAT_EQ(group->GetBox3().minX, -1);
  EXPECT_FLOAT_EQ(group->GetBox3().maxX, 11);
  // A member that was deleted is dropped; with none left the box is the zero box.
  table.QueueDelete(a);
  table.QueueDelete(b);
  group->Update();
  EXPECT_TRUE(group->members.empty());
  EXPECT_EQ(group->GetBox3().minX, 0.0f);
}

TEST_F(GroupTest, NestedGroupsCollectDepthFirst) {
  TestObject* a = MakePlant(0);
  TestObject* b = MakePlant(1);
  TestObject* c = MakePlant(2);
  Group* inner = MakeGroup({a, b});
  Group* outer = MakeGroup({inner, c});
  std::vector<Object*> all;
  Group::CollectMembers(outer->members, all);
  // A nested group comes before its own members, and c follows once inner is exhausted.
  EXPECT_EQ(all, (std::vector<Object*>{inner, a, b, c}));
  // Highlighting any member lights up the whole nesting.
  a->SetHighlighted(true);
  EXPECT_TRUE(c->flags & Object::kHighlighted);
  EXPECT_TRUE(outer->flags & Object::kHighlighted);
}

TEST_F(GroupTest, SavedMembersPointAtTheLoadedObjects) {
  TestObject* a = MakePlant(0);
  TestObject* b = MakePlant(5);
  Group* group = MakeGroup({a, b});
  DynMemStream stream;
  {
    PersistStream writer(&stream, PersistStream::kWrite);
    WriteObjectBlock(writer, {a, b, group});
  }
  const std::vector<std::string> lines = LinesOf(stream);
  auto count = std::find(lines.begin(), lines.end(), "Count=2");
  ASSERT_NE(count, lines.end());
  // The line after the count holds the table index of the first member's handle.
  EXPECT_EQ(*(count + 1), "Index=" + std::to_string(a->handle.Index));
  stream.Seek(0);
  PersistStream reader(&stream, PersistStream::kRead);
  // The originals are still alive in this table, so the loaded objects have handles of their own.
  // The checks below therefore show that the saved member references were translated to the
  // copies.
  std::vector<Object*> loaded = ReadObjectBlock(reader, table);
  ASSERT_EQ(loaded.size(), 3u);
  auto* copy = dynamic_cast<Group*>(loaded[2]);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->members.size(), 2u);
  EXPECT_EQ(copy->members[0], loaded[0]->handle);
  EXPECT_EQ(copy->members[1], loaded[1]->handle);
}

// A group that lost every member is still saved, with "Count" 0, and dropped at the next load.
TEST_F(GroupTest, AGroupSavedWithoutMembersIsDroppedOnLoad) {
  auto stream = StreamOf({"[SceneObjects]=0", "[Class]=Group", "Index=5", "Magic=9", "Count=0",
                          "[Class]=END_OBJECTS"});
  PersistStream reader(stream.get(), PersistStream::kRead);
  EXPECT_TRUE(ReadObjectBlock(reader, table).empty());
}

TEST_F(GroupTest, AnAbsurdMemberCountIsRefused) {
  auto stream = StreamOf({"Count=2000000000", "Index=1", "Magic=1"});
  PersistStream reader(stream.get(), PersistStream::kRead);
  auto* group = static_cast<Group*>(table.CreateObject(kGroupTypeId));
  group->Load(reader);
  // The one entry that is present is not taken either; a refused count leaves the list empty.
  EXPECT_TRUE(group->members.empty());
}

}  // namespace
}  // namespace caldrix::test
