/*
 * Runs blocks of saved objects, spelled out as text lines, through ReadObjectBlock and checks what
 * comes back, and does the reverse for WriteObjectBlock and CloneObject. A block starts at
 * "[SceneObjects]=0" and each object in it at a "[Class]" line. The first Index/Magic pair after
 * that line is the handle the object was saved under, and a second pair names its group, with -1/0
 * for none. Loaded plants and groups get handles from the table, so references are compared with
 * the handles of the returned objects, not with the saved numbers. The fixture gives each test a
 * fresh table that has factories for Group and Plant only.
 */
#include "objects/objectblock.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "objects/opaqueobject.h"
#include "objectsfixture.h"

namespace caldrix {
namespace {

using test::LinesOf;
using test::ObjectsTest;
using test::StreamOf;
using test::TestObject;

using ObjectBlockTest = ObjectsTest;

// Returns the loaded objects, but the reader and its map from saved to new handles end with the
// call. Tests that use FindMappedHandle afterwards therefore build their own PersistStream.
std::vector<Object*> Read(ObjectTable& table, const std::vector<std::string>& lines,
                          const ObjectBlockOptions& options = {},
                          ObjectBlockReport* report = nullptr) {
  auto stream = StreamOf(lines);
  PersistStream reader(stream.get(), PersistStream::kRead);
  return ReadObjectBlock(reader, table, options, report);
}

TEST_F(ObjectBlockTest, WritesSavedObjectsWithTheirOwnHandles) {
  TestObject* saved = Make();
  TestObject* system = Make();
  // Without this flag the object is left out of the block altogether, so one "[Class]" entry is
  // expected for two objects.
  system->flags &= ~Object::kSavedWithDesign;
  DynMemStream stream;
  {
    PersistStream writer(&stream, PersistStream::kWrite);
    WriteObjectBlock(writer, {saved, system});
  }
  // The first Index/Magic pair is the handle of the first object in an empty table, slot 0 with
  // serial 1; the second pair says it has no group. AdvFlags is written as an unsigned 32-bit
  // decimal. Size comes last because TestObject saves the base keys before its own.
  EXPECT_EQ(LinesOf(stream),
            (std::vector<std::string>{"[SceneObjects]=0", "[Class]=Plant", "Index=0", "Magic=1",
                                      "Index=-1", "Magic=0", "Layer=0", "AdvFlags=4294966207",
                                      "PlanShadowOffset=6", "Size=1", "[Class]=END_OBJECTS"}));
}

// The eight entries before the end line yield three objects. The stray "Unread=1" must not disturb
// the entry after it, and "After=1" stands past the end line, where it belongs to no object.
TEST_F(ObjectBlockTest, KeepsClassesItCannotMakeAsReadAndLoadsTheRest) {
  LogCapture log;
  ObjectBlockReport report;
  std::vector<Object*> objects = Read(table,
                                      {"[SceneObjects]=0",
                                       "[Class]=Plant",
                                       "Index=4",
                                       "Magic=4",
                                       "Size=2",
                                       "[Class]=Spaceship",
                                       "Index=5",
                                       "Magic=5",
                                       "Warp=9",
                                       "[Class]=Object",
                                       "Index=6",
                                       "Magic=6",
                                       "[Class]=Scene",
                                       "Index=7",
                                       "Magic=7",
                                       "[Class]=Deck",
                                       "Index=8",
                                       "Magic=8",
                                       "[Class]=CadULegend",
                                       "Index=9",
                                       "Magic=9",
                                       "[Class]=plant",
                                       "Index=10",
                                       "Magic=10",
                                       "Size=3",
                                       "Unread=1",
                                       "[Class]=spaceship",
                                       "Index=11",
                                       "Magic=11",
                                       "[Class]=END_OBJECTS",
                                       "After=1"},
                                      {}, &report);
  // A design object of the table that this build cannot make is kept as read and named once;
  // names that can come from no design (no kind, abstract, no design object) are skipped and
  // named once; the legend is left out on purpose.
  EXPECT_EQ(report.unopenedKinds, std::vector<std::string>{"Deck"});
  // "spaceship" comes later in another case and adds no second entry, so names are compared
  // without regard to case here, just as "plant" still makes a Plant.
  EXPECT_EQ(report.unknownKinds, (std::vector<std::string>{"Spaceship", "Object", "Scene"}));
  EXPECT_EQ(report.unopenedCount, 1u);
  EXPECT_TRUE(report.ended);
  // The result keeps the order of the block; skipped entries leave no null gaps.
  ASSERT_EQ(objects.size(), 3u);
  const char* kinds[] = {"Plant", "Deck", "Plant"};
  for (size_t i = 0; i < objects.size(); ++i) EXPECT_STREQ(objects[i]->GetTypeName(), kinds[i]);
  EXPECT_EQ(static_cast<TestObject*>(objects[0])->size, 2.0f);
  EXPECT_EQ(static_cast<TestObject*>(objects[2])->size, 3.0f);
  auto* deck = dynamic_cast<OpaqueObject*>(objects[1]);
  ASSERT_NE(deck, nullptr);
  // The entry holds nothing but its saved handle, and those two lines are not part of the kept
  // lines.
  EXPECT_TRUE(deck->lines().empty());
  // Slot 8 was not in use, so the kept object gets its saved handle unchanged.
  EXPECT_EQ(deck->handle, (ObjectRef{8, 8}));
  for (const char* name : {"Spaceship", "Object", "Scene", "Deck"})
    EXPECT_TRUE(log.Contains(name)) << name;

  // A block cut before its end says so.
  Read(table, {"[SceneObjects]=0", "[Class]=Plant", "Index=4", "Magic=4"}, {}, &report);
  // The same report served the previous read, so ended being false and the empty kind list also
  // show that each read starts the report afresh.
  EXPECT_FALSE(report.ended);
  EXPECT_TRUE(report.unopenedKinds.empty());
}

TEST_F(ObjectBlockTest, TranslatesGroupReferencesAndDropsCycles) {
  LogCapture log;
  // 1 is in group 2, 2 in group 3 and 3 in group 2: the last link closes a cycle.
  std::vector<Object*> objects =
      Read(table, {"[SceneObjects]=0", "[Class]=Plant",      "Index=1", "Magic=11", "Index=2",
                   "Magic=12",         "[Class]=Group",      "Index=2", "Magic=12", "Index=3",
                   "Magic=13",         "[Class]=Group",      "Index=3", "Magic=13", "Index=2",
                   "Magic=12",         "[Class]=Plant",      "Index=4", "Magic=14", "Index=99",
                   "Magic=99",         "[Class]=END_OBJECTS"});
  // Losing a group reference costs the membership only, never the object.
  ASSERT_EQ(objects.size(), 4u);
  // The plant stands before its group in the block, so the saved reference can be translated only
  // once the later entry has been read.
  EXPECT_EQ(objects[0]->group, objects[1]->handle);
  EXPECT_EQ(objects[3]->group, (ObjectRef{-1, 0}));  // its group is not in the block
  // Exactly one membership of the cycle is gone and no walk loops.
  const bool firstDropped = objects[1]->group.IsNone();
  // Either link may be the one dropped; the check does not depend on which end the cycle is cut
  // at.
  const bool secondDropped = objects[2]->group.IsNone();
  EXPECT_NE(firstDropped, secondDropped);
  // Two references are lost here, the cycle's link and the missing group 99, yet the whole read
  // logs one line.
  EXPECT_EQ(log.Count(), 1u);
  // With the link of the first group gone the walk stops at objects[1]; with the other gone it
  // goes on to objects[2]. If both had stayed, it would circle between the two.
  Object* top = GetOutermostGroup(objects[0]);
  EXPECT_TRUE(top == objects[1] || top == objects[2]);
}

TEST_F(ObjectBlockTest, TheStreamMapsSavedHandlesToTheLoadedObjects) {
  auto stream = StreamOf({"[SceneObjects]=0", "[Class]=Plant", "Index=5", "Magic=50",
                          "[Class]=Plant", "Index=6", "Magic=60", "Index=-1", "Magic=0", "Layer=0",
                          "AdvFlags=24", "PlanShadowOffset=6", "Size=-1", "[Class]=END_OBJECTS"});
  PersistStream reader(stream.get(), PersistStream::kRead);
  std::vector<Object*> objects = ReadObjectBlock(reader, table);
  // The second plant has Size=-1, which IsValidAfterLoad refuses.
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(reader.FindMappedHandle({5, 50}), objects[0]->handle);
  EXPECT_EQ(reader.FindMappedHandle({6, 60}), (ObjectRef{-1, 0}));  // dropped as invalid
}

// A damaged block may give two objects one saved handle: references follow the last one,
// and a refused object takes its handle with it, also from the one before.
TEST_F(ObjectBlockTest, ARepeatedSavedHandleFollowsItsLastObject) {
  // Six plants: two saved as 2/2, two as 3/3, then 4/4 in group 2/2 and 5/5 in group 3/3.
  auto stream =
      StreamOf({"[SceneObjects]=0", "[Class]=Plant", "Index=2",       "Magic=2",
                "[Class]=Plant",    "Index=2",       "Magic=2",       "[Class]=Plant",
                "Index=3",          "Magic=3",       "[Class]=Plant", "Index=3",
                "Magic=3",          "[Class]=Plant", "Index=4",       "Magic=4",
                "Index=2",          "Magic=2",       "[Class]=Plant", "Index=5",
                "Magic=5",          "Index=3",       "Magic=3",       "[Class]=END_OBJECTS"});
  PersistStream reader(stream.get(), PersistStream::kRead);
  ObjectBlockOptions options;
  int offered = 0;
  // Refuses the fourth plant offered, the second one saved as 3/3. The results are then plants 1,
  // 2, 3, 5 and 6, so objects[3] is the one saved as 4/4 and objects[4] the one saved as 5/5.
  options.accept = [&offered](Object&) { return ++offered != 4; };
  std::vector<Object*> objects = ReadObjectBlock(reader, table, options);
  ASSERT_EQ(objects.size(), 5u);
  // Plants 1 and 2 share the handle 2/2, and the reference goes to the later one.
  EXPECT_EQ(objects[3]->group, objects[1]->handle);
  EXPECT_TRUE(objects[4]->group.IsNone());
  EXPECT_EQ(reader.FindMappedHandle({2, 2}), objects[1]->handle);
  // The refused plant had taken over 3/3, so the handle now leads nowhere. It does not fall back
  // to objects[2], although that plant was loaded under it.
  EXPECT_TRUE(reader.FindMappedHandle({3, 3}).IsNone());
  EXPECT_EQ(reader.FindMappedHandle({4, 4}), objects[3]->handle);
}

TEST_F(ObjectBlockTest, DropsObjectsInvalidAfterLoadingAndHonoursTheFilter) {
  ObjectBlockOptions options;
  // The group goes by its kind and the first plant by its negative size, which leaves one plant of
  // three entries.
  options.skipTypeIds = {kGroupTypeId};
  std::vector<Object*> objects =
      Read(table,
           {"[SceneObjects]=0", "[Class]=Group", "Index=1", "Magic=1", "[Class]=Plant", "Index=2",
            "Magic=2", "Size=-1", "[Class]=Plant", "Index=3", "Magic=3", "[Class]=END_OBJECTS"},
           options);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->GetTypeId(), kPlantTypeId);
  // Slots in use are all slots less the free ones. A discarded object that kept its slot would
  // make this 2.
  EXPECT_EQ(table.Size() - table.freeIndices().size(), 1u);

  // With the kind filter emptied, the refusal below can come only from accept.
  options.skipTypeIds.clear();
  options.accept = [](Object&) { return false; };
  EXPECT_TRUE(
      Read(table, {"[SceneObjects]=0", "[Class]=Plant", "Index=2", "Magic=2"}, options).empty());
  // A stream without a "[SceneObjects]" line gives no objects and is not an error.
  EXPECT_TRUE(Read(table, {"FileVersion=416"}).empty());
}

TEST_F(ObjectBlockTest, LoadsIntoAnExistingObjectWhenAsked) {
  TestObject* terrain = Make();
  terrain->size = -5;  // not valid after loading, yet never discarded
  ObjectBlockOptions options;
  // Offers the terrain for the name "Plant", so the entry's keys are loaded into it and no new
  // object is made.
  options.existingObject = [&](std::string_view name) -> Object* {
    return name == "Plant" ? terrain : nullptr;
  };
  // No slot is free at this point, so even an object made and discarded again during the read
  // would grow the table and show up below.
  const size_t slots = table.Size();
  std::vector<Object*> objects =
      Read(table,
           {"[SceneObjects]=0", "[Class]=Plant", "Index=1", "Magic=1", "Index=-1", "Magic=0",
            "Layer=0", "AdvFlags=24", "PlanShadowOffset=6", "Size=-2", "[Class]=END_OBJECTS"},
           options);
  // Size=-2 would get a newly made plant dropped, but the caller's own object is returned all the
  // same.
  ASSERT_EQ(objects, (std::vector<Object*>{terrain}));
  EXPECT_EQ(terrain->advFlags, 24u);
  EXPECT_EQ(table.Size(), slots);
  EXPECT_EQ(table.ResolveObject(terrain->handle), terrain);
}

// The clone takes over the saved properties, but not the state tied to the original: its handle,
// its group membership and its selection.
TEST_F(ObjectBlockTest, ClonesKeepPropertiesGetNewHandlesAndLeaveTheirGroup) {
  TestObject* group = Make(kGroupTypeId);
  TestObject* source = Make();
  source->SetGroup(group);
  source->size = 4.5f;
  source->advFlags = 0x18;
  source->SetSelected(true);
  Object* clone = CloneObject(source);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetTypeId(), kPlantTypeId);
  EXPECT_NE(clone->handle, source->handle);
  EXPECT_EQ(table.ResolveObject(clone->handle), clone);
  EXPECT_EQ(static_cast<TestObject*>(clone)->size, 4.5f);
  EXPECT_EQ(clone->advFlags, 0x18u);
  EXPECT_TRUE(clone->group.IsNone());
  EXPECT_FALSE(clone->IsSelected());
  EXPECT_EQ(clone->GetDirtyBits(), 1u);

  // This is the flag that decides whether an object is written to a block. An object without it
  // cannot be cloned, so callers must be ready for null.
  source->flags &= ~Object::kSavedWithDesign;
  EXPECT_EQ(CloneObject(source), nullptr);
}

}  // namespace
}  // namespace caldrix
