/*
 * Checks how the object table hands out, resolves and frees handles, and how its ways of creating
 * objects fail. A handle is a slot index plus a serial that goes up across the whole table, so a
 * reused slot never brings an old handle back to life. Deletion has two steps: QueueDelete makes
 * the object unresolvable at once, and FlushDeletes later frees its slot, while DiscardNow does
 * both immediately. Exact slot and serial numbers can be expected because each test starts with an
 * empty table.
 */
#include "objects/objecttable.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/log.h"
#include "objectsfixture.h"

namespace caldrix {
namespace {

using test::ObjectsTest;
using test::TestObject;

using ObjectTableTest = ObjectsTest;

// The serials do not count per slot: three bare handles take 1 to 3, x and y take 4 and 5, and the
// reused slots go on with 6 and 7. The slot freed last, 3, is the first to be handed out again.
TEST_F(ObjectTableTest, HandlesReuseTheLastFreedSlotWithANewSerial) {
  const ObjectRef a = table.AllocHandle();
  const ObjectRef b = table.AllocHandle();
  const ObjectRef c = table.AllocHandle();
  EXPECT_EQ(a, (ObjectRef{0, 1}));
  EXPECT_EQ(b, (ObjectRef{1, 2}));
  EXPECT_EQ(c, (ObjectRef{2, 3}));
  TestObject* x = Make();  // slot 3
  TestObject* y = Make();  // slot 4
  table.QueueDelete(x);
  table.QueueDelete(y);
  table.FlushDeletes();  // newest first: 4 freed, then 3
  EXPECT_EQ(table.AllocHandle(), (ObjectRef{3, 6}));
  EXPECT_EQ(table.AllocHandle(), (ObjectRef{4, 7}));
}

TEST_F(ObjectTableTest, ADeadHandleNeverResolvesEvenAfterItsSlotIsReused) {
  TestObject* first = Make();
  const ObjectRef old = first->handle;
  EXPECT_EQ(table.Resolve(old, kPlantTypeId), first);
  table.QueueDelete(first);
  // Dead at once, before the frame deletes it.
  EXPECT_EQ(table.Resolve(old, kPlantTypeId), nullptr);
  EXPECT_EQ(table.PendingDeletes(), 1u);
  table.FlushDeletes();
  TestObject* second = Make();
  // Makes sure the slot really was reused; otherwise the old handle would fail for a lesser
  // reason.
  EXPECT_EQ(second->handle.Index, old.Index);
  EXPECT_NE(second->handle.Magic, old.Magic);
  EXPECT_EQ(table.Resolve(old, kPlantTypeId), nullptr);
  EXPECT_EQ(table.Resolve(second->handle, kPlantTypeId), second);
}

TEST_F(ObjectTableTest, ResolvesOnlyLiveObjectsOfTheExpectedKind) {
  TestObject* plant = Make();
  TestObject* group = Make(kGroupTypeId);
  // A plant also resolves as the more general kinds Object and Control, but not as its sibling
  // Group.
  EXPECT_EQ(table.Resolve(plant->handle, kObjectTypeId), plant);
  EXPECT_EQ(table.Resolve(plant->handle, kControlTypeId), plant);
  EXPECT_EQ(table.Resolve(plant->handle, kGroupTypeId), nullptr);
  EXPECT_EQ(table.ResolveObject(group->handle), group);
  // In turn: no handle, the plant's own slot 0 with serial 0, an index far past the table, and the
  // plant's slot with a serial it never had.
  const ObjectRef none[] = {{-1, 0}, {0, 0}, {5000, 1}, {plant->handle.Index, 999}};
  for (const ObjectRef& ref : none) EXPECT_EQ(table.Resolve(ref, kControlTypeId), nullptr);
}

TEST_F(ObjectTableTest, AbstractKindsCreateNothingSilently) {
  LogCapture log;
  for (int32_t id : {1, 10, 16, 36, 51, 58, 72, 88, 93, 135}) {
    EXPECT_EQ(table.CreateObject(id), nullptr) << id;
  }
  EXPECT_EQ(log.Count(), 0u);
  // The slot went back to the free list.
  const size_t size = table.Size();
  // Takes the slot given back by the failed creations; had they leaked it, the table would grow
  // here.
  Make();
  EXPECT_EQ(table.Size(), size);
}

// Deck is in the type table but has no factory. That gives null and one log line, where an id
// missing from the table ends the program.
TEST_F(ObjectTableTest, KindsNotInThisBuildRefuseCreationWithALogLine) {
  LogCapture log;
  EXPECT_EQ(table.CreateObject(kDeckTypeId), nullptr);
  EXPECT_TRUE(log.Contains("Deck"));
  EXPECT_EQ(log.Count(), 1u);
}

TEST_F(ObjectTableTest, CreatesByIdAndByName) {
  Control* byId = table.CreateObject(kPlantTypeId);
  ASSERT_NE(byId, nullptr);
  EXPECT_EQ(byId->GetTypeId(), 96);
  EXPECT_STREQ(byId->GetTypeName(), "Plant");
  // Names match without regard to case.
  for (const char* name : {"plant", "PLANT"}) {
    Control* byName = table.CreateObjectByName(name);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetTypeId(), kPlantTypeId);
    EXPECT_EQ(table.At(byName->handle.Index), byName);
  }
}

// Names read from a file may be anything, so each bad one gives null and one log line, even
// "NoSuchThing", a sort of name that is fatal to CreateObjectByName.
TEST_F(ObjectTableTest, DesignObjectsFromFilesSkipWhatCannotBeMade) {
  struct Case {
    const char* name;
    const char* logged;
  };
  const Case cases[] = {{"NoSuchThing", "NoSuchThing"},
                        {"Object", "Object"},
                        {"Accent", "Accent"},
                        {"Scene", "Scene"},
                        {"FireEffect", "FireEffect"},
                        {"ToolMgr", "ToolMgr"},
                        {"Deck", "Deck"},
                        {"", "''"}};
  for (const Case& c : cases) {
    // A fresh capture for each name, so the count of 1 applies to that name alone.
    LogCapture log;
    EXPECT_EQ(table.CreateDesignObject(c.name), nullptr) << c.name;
    EXPECT_EQ(log.Count(), 1u) << c.name;
    EXPECT_TRUE(log.Contains(c.logged)) << c.name;
  }
  Object* plant = table.CreateDesignObject("plant");
  ASSERT_NE(plant, nullptr);
  EXPECT_EQ(plant->GetTypeId(), kPlantTypeId);
}

// A control queued twice (two commands both handing it over) is deleted once; the slot of a
// queued one that is discarded at once goes free once, and the flush leaves it alone.
TEST_F(ObjectTableTest, AControlQueuedTwiceIsDeletedOnce) {
  TestObject* twice = Make();
  TestObject* discarded = Make();
  TestObject* other = Make();
  const int32_t twiceIndex = twice->handle.Index;
  table.QueueDelete(twice);
  table.QueueDelete(twice);  // refused
  table.QueueDelete(discarded);
  table.QueueDelete(other);
  // Three, not four: the second request for the same object added nothing.
  EXPECT_EQ(table.PendingDeletes(), 3u);
  // Read before the discard, since the object must not be touched afterwards.
  const int32_t discardedIndex = discarded->handle.Index;
  table.DiscardNow(discarded);
  EXPECT_EQ(table.PendingDeletes(), 2u);
  // Already includes the discarded object's slot, so the flush may add only two more, those of
  // twice and other.
  const size_t freeBefore = table.freeIndices().size();
  table.FlushDeletes();
  EXPECT_EQ(table.PendingDeletes(), 0u);
  EXPECT_EQ(table.At(twiceIndex), nullptr);
  EXPECT_EQ(table.freeIndices().size(), freeBefore + 2);
  // A slot listed twice as free would later be handed to two objects at once.
  EXPECT_EQ(std::count(table.freeIndices().begin(), table.freeIndices().end(), discardedIndex), 1);
  EXPECT_EQ(std::count(table.freeIndices().begin(), table.freeIndices().end(), twiceIndex), 1);
}

TEST_F(ObjectTableTest, DiscardNowFreesTheSlotAtOnce) {
  TestObject* object = Make();
  const int32_t index = object->handle.Index;
  table.QueueDelete(object);
  table.DiscardNow(object);  // also leaves the deletion list
  EXPECT_EQ(table.PendingDeletes(), 0u);
  EXPECT_EQ(table.At(index), nullptr);
  // At the back of the list, the slot is the next to be reused.
  EXPECT_EQ(table.freeIndices().back(), index);
  // Had the entry stayed queued, this flush would work on an object that is already gone.
  table.FlushDeletes();
}

using ObjectTableDeathTest = ObjectsTest;

// EXPECT_DEATH runs its statement in a child process, so the test itself survives three fatal
// calls. GoogleTest runs suites whose names end in DeathTest ahead of the others.
TEST_F(ObjectTableDeathTest, UnknownIdsAndNamesAreFatal) {
  EXPECT_DEATH(table.CreateObject(0), "Control class 0 not found");
  EXPECT_DEATH(table.CreateObject(139), "Control class 139 not found");
  EXPECT_DEATH(table.CreateObjectByName("Nonsense"), "Control class Nonsense not found");
}

}  // namespace
}  // namespace caldrix
