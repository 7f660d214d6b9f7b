#include "objects/opaqueobject.h"

#include <gtest/gtest.h>

#include "objects/objectblock.h"
#include "objectsfixture.h"

namespace caldrix {
namespace {

using test::LinesOf;
using test::ObjectsTest;
using test::StreamOf;

using OpaqueObjectTest = ObjectsTest;

// The block of a design holding two objects of kinds this build cannot make, one of them in a
// group of a kind it can, and of a kind it can: lines of a later version, non-ASCII text, a
// reference from one kept object to another and keys of the base that one kind writes after
// its own.
const std::vector<std::string> kBlock = {
    "[SceneObjects]=0",
    "[Class]=Group",
    "Index=3",
    "Magic=30",
    "Index=-1",
    "Magic=0",
    "Layer=0",
    "AdvFlags=4294966207",
    "PlanShadowOffset=6",
    "Size=1",
    "[Class]=Deck",
    "Index=12",
    "Magic=120",
    "Index=3",
    "Magic=30",
    "#101#Version=7",
    "Layer=1",
    "AdvFlags=4294966207",
    "PlanShadowOffset=6",
    "Name=Terasa u domu – jih",
    "#304#BoardWidth=5.5",
    "Texture=Custom Data\\Textures\\prkna.jpg",
    "[Class]=DeckStairs",
    "Index=13",
    "Magic=130",
    "Version=3",
    "Index=12",
    "Magic=120",
    "Layer=1",
    "[Class]=END_OBJECTS",
};

std::vector<std::string> Written(const std::vector<Object*>& objects) {
  DynMemStream out;
  {
    PersistStream writer(&out, PersistStream::kWrite);
    WriteObjectBlock(writer, objects);
  }
  return LinesOf(out);
}

TEST_F(OpaqueObjectTest, KeptObjectsWriteTheirBlocksBackAsReadUnderTheirHandles) {
  scene.layers.AddLayer("Terasy");
  auto stream = StreamOf(kBlock);
  PersistStream reader(stream.get(), PersistStream::kRead);
  std::vector<Object*> objects = ReadObjectBlock(reader, table);
  ASSERT_EQ(objects.size(), 3u);
  auto* deck = dynamic_cast<OpaqueObject*>(objects[1]);
  auto* stairs = dynamic_cast<OpaqueObject*>(objects[2]);
  ASSERT_TRUE(deck && stairs);
  // The handles they were saved with, so that the stairs' reference still names the deck.
  EXPECT_EQ(deck->handle, (ObjectRef{12, 120}));
  EXPECT_EQ(stairs->handle, (ObjectRef{13, 130}));
  // The deck is in the group, on its layer; the stairs' base keys stand after a key of their
  // own, where the base reader does not find them.
  EXPECT_EQ(deck->group, objects[0]->handle);
  EXPECT_EQ(deck->layer, 1);
  EXPECT_EQ(stairs->layer, 0);
  EXPECT_EQ(deck->GetTypeId(), kDeckTypeId);
  EXPECT_STREQ(deck->GetTypeName(), "Deck");
  // No code may take it for a deck, or for anything but a design object.
  EXPECT_FALSE(deck->IsKindOf(kDeckTypeId));
  EXPECT_TRUE(deck->IsKindOf(kObjectTypeId));
  EXPECT_EQ(table.Resolve(deck->handle, kDeckTypeId), nullptr);
  EXPECT_EQ(table.ResolveObject(deck->handle), deck);

  // The group came back under another handle: only the deck's group lines follow it.
  std::vector<std::string> expected = kBlock;
  expected[2] = "Index=" + std::to_string(objects[0]->handle.Index);
  expected[3] = "Magic=" + std::to_string(objects[0]->handle.Magic);
  expected[13] = expected[2];
  expected[14] = expected[3];
  EXPECT_EQ(Written(objects), expected);

  // A changed layer rewrites its line only; the serials go on after the kept ones.
  deck->layer = 0;
  expected[16] = "Layer=0";
  EXPECT_EQ(Written(objects), expected);
  Object* later = Make();
  EXPECT_GT(later->handle.Magic, 130u);
  EXPECT_NE(later->handle.Index, 12);
  EXPECT_NE(later->handle.Index, 13);
}

TEST_F(OpaqueObjectTest, ATakenOrImpossibleHandleGivesAFreshOne) {
  Object* live = Make();
  const struct {
    ObjectRef saved;
    bool kept;
  } cases[] = {
      {live->handle, false},  // the slot holds a live object
      {{live->handle.Index, 99}, false},
      {{-1, 5}, false},           // no handle
      {{40, 0}, false},           // no serial
      {{2000000000, 7}, false},   // far beyond the table
      {{8, 0xFFFFFFF0u}, false},  // at the end of the serials
      {{9, 77}, true},
  };
  for (const auto& c : cases) {
    Object* kept = table.CreateOpaqueObject("Fence", c.saved);
    EXPECT_EQ(kept->handle == c.saved, c.kept) << c.saved.Index << " " << c.saved.Magic;
    EXPECT_EQ(table.ResolveObject(kept->handle), kept);
  }
  // The slot of the kept handle is not handed out again while it lives.
  for (int i = 0; i < 20; ++i) EXPECT_NE(Make()->handle.Index, 9);
}

// A line too long for a design file cannot be kept whole; the object says so, and an empty
// line (no save writes one) is dropped.
TEST_F(OpaqueObjectTest, ALineTooLongMarksTheObjectIncomplete) {
  auto stream = StreamOf({"[SceneObjects]=0", "[Class]=Fence", "Index=1", "Magic=1", "A=1", "",
                          "B=" + std::string(40000, 'x'), "[Class]=Fence", "Index=2", "Magic=2",
                          "C=1", "[Class]=END_OBJECTS"});
  ASSERT_FALSE(OpaqueObject::AnyIncomplete());
  PersistStream reader(stream.get(), PersistStream::kRead);
  std::vector<Object*> objects = ReadObjectBlock(reader, table);
  ASSERT_EQ(objects.size(), 2u);
  auto* first = static_cast<OpaqueObject*>(objects[0]);
  auto* second = static_cast<OpaqueObject*>(objects[1]);
  EXPECT_TRUE(first->incomplete());
  ASSERT_EQ(first->lines().size(), 2u);
  EXPECT_EQ(first->lines()[0], "A=1");
  EXPECT_FALSE(second->incomplete());
  EXPECT_EQ(second->lines(), std::vector<std::string>{"C=1"});
  // A save asks only while an incomplete one exists.
  EXPECT_TRUE(OpaqueObject::AnyIncomplete());
  table.QueueDelete(second);
  table.FlushDeletes();
  EXPECT_TRUE(OpaqueObject::AnyIncomplete());
  table.QueueDelete(first);
  table.FlushDeletes();
  EXPECT_FALSE(OpaqueObject::AnyIncomplete());
}

}  // namespace
}  // namespace caldrix
