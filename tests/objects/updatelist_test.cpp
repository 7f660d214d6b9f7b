#include "objects/updatelist.h"

#include <gtest/gtest.h>

#include <memory>

#include "objectsfixture.h"

namespace caldrix {
namespace {

using test::ObjectsTest;
using test::TestObject;

class UpdateListTest : public ObjectsTest {
 protected:
  std::unique_ptr<TestObject> New() {
    return std::make_unique<TestObject>(ObjectRef{}, kPlantTypeId);
  }
  std::unique_ptr<TestObject> NewClean() {
    auto object = New();
    object->ClearDirtyBits(~0u);
    return object;
  }
  using Objects = std::vector<Object*>;
};

TEST_F(UpdateListTest, AnAttachedObjectFilesItsFirstRequestOnce) {
  UpdateList list;
  auto born = New();  // new objects are dirty
  auto clean = NewClean();
  list.Attach(*born);
  list.Attach(*clean);
  EXPECT_EQ(list.Dirty(), (Objects{born.get()}));
  EXPECT_EQ(list.AttachedCount(), 2u);

  const int reports = scene.dirtyRegionCount;
  clean->MarkDirty(0);  // no request: reported, not filed
  EXPECT_EQ(list.Dirty(), (Objects{born.get()}));
  clean->MarkDirty(4);
  clean->MarkDirty(1);
  EXPECT_EQ(scene.dirtyRegionCount, reports + 2);  // the box is reported while clean only
  EXPECT_EQ(clean->GetDirtyBits(), 5u);
  EXPECT_EQ(list.Dirty(), (Objects{born.get(), clean.get()}));

  // The scene's own requests file the object too, and only once.
  auto reached = NewClean();
  list.Attach(*reached);
  UpdateList::AddDirtyBits(*reached, 0x40000);
  UpdateList::AddDirtyBits(*reached, 0x20000);
  EXPECT_EQ(reached->GetDirtyBits(), 0x60000u);
  EXPECT_EQ(list.Dirty().size(), 3u);
  EXPECT_EQ(scene.dirtyRegionCount, reports + 2);

  // The count of filings moves with each new entry only (a walk over the list relies on it),
  // also when a change bracket opens.
  const uint64_t filings = list.Filings();
  clean->MarkDirty(2);
  UpdateList::AddDirtyBits(*reached, 1);
  EXPECT_EQ(list.Filings(), filings);
  auto another = NewClean();
  list.Attach(*another);
  another->MarkDirty(1);
  EXPECT_EQ(list.Filings(), filings + 1);
  another->BeginChange();
  EXPECT_EQ(list.Filings(), filings + 2);
  another->EndChange();
  EXPECT_EQ(list.Filings(), filings + 2);
}

TEST_F(UpdateListTest, CleanedObjectsAreDroppedAndFiledAgainWhenDirty) {
  UpdateList list;
  auto a = New();
  auto b = New();
  auto c = New();
  for (TestObject* o : {a.get(), b.get(), c.get()}) list.Attach(*o);
  a->ClearDirtyBits(~0u);
  c->ClearDirtyBits(Object::kDirtyFull);
  list.DropClean();
  EXPECT_EQ(list.Dirty(), (Objects{b.get()}));
  a->MarkDirty(1);
  EXPECT_EQ(list.Dirty(), (Objects{b.get(), a.get()}));
  list.Detach(*b);  // taken out of the middle of the list
  EXPECT_EQ(list.Dirty(), (Objects{a.get()}));
  c->MarkDirty(1);
  EXPECT_EQ(list.Dirty(), (Objects{a.get(), c.get()}));
}

TEST_F(UpdateListTest, ChangeBracketsFileTheOutermostOnly) {
  UpdateList list;
  auto dragged = NewClean();
  auto other = NewClean();
  list.Attach(*dragged);
  list.Attach(*other);
  dragged->BeginChange();
  dragged->BeginChange();
  other->BeginChange();
  EXPECT_EQ(list.Changing(), (Objects{dragged.get(), other.get()}));
  EXPECT_EQ(list.Dirty(), (Objects{dragged.get(), other.get()}));  // the first open marks
  EXPECT_EQ(dragged->EndChange(), 1);
  EXPECT_EQ(list.Changing().size(), 2u);
  EXPECT_EQ(dragged->EndChange(), 0);
  EXPECT_EQ(dragged->EndChange(), 0);
  EXPECT_EQ(list.Changing(), (Objects{other.get()}));

  // A preview already in a change when it joins is filed as changing at once.
  auto preview = NewClean();
  preview->BeginChange();
  list.Attach(*preview);
  EXPECT_EQ(list.Changing(), (Objects{other.get(), preview.get()}));
  list.Detach(*preview);
  EXPECT_EQ(list.Changing(), (Objects{other.get()}));
  EXPECT_TRUE(preview->IsInChange());
}

TEST_F(UpdateListTest, NothingOutsideTheListIsFiled) {
  UpdateList list;
  auto loose = NewClean();
  loose->MarkDirty(1);
  loose->BeginChange();
  EXPECT_TRUE(list.Dirty().empty());
  EXPECT_TRUE(list.Changing().empty());
  EXPECT_FALSE(list.IsAttached(*loose));

  // Detached, an object stays as dirty as it was and files itself nowhere.
  auto left = New();
  list.Attach(*left);
  list.Detach(*left);
  list.Detach(*left);
  left->ClearDirtyBits(~0u);
  left->MarkDirty(1);
  EXPECT_TRUE(list.Dirty().empty());
  EXPECT_EQ(list.AttachedCount(), 0u);
}

TEST_F(UpdateListTest, AnObjectBelongsToOneListAndLeavesWhenDestroyed) {
  UpdateList first;
  auto moved = New();
  auto gone = New();
  auto kept = New();
  first.Attach(*moved);
  first.Attach(*gone);
  first.Attach(*kept);
  {
    UpdateList second;
    second.Attach(*moved);
    EXPECT_FALSE(first.IsAttached(*moved));
    EXPECT_EQ(first.Dirty(), (Objects{kept.get(), gone.get()}));
    EXPECT_EQ(second.Dirty(), (Objects{moved.get()}));
  }
  // The list that went detached what it still held: the object files nowhere now.
  EXPECT_FALSE(first.IsAttached(*moved));
  moved->ClearDirtyBits(~0u);
  moved->MarkDirty(1);

  gone.reset();
  EXPECT_EQ(first.Dirty(), (Objects{kept.get()}));
  EXPECT_EQ(first.AttachedCount(), 1u);
}

}  // namespace
}  // namespace caldrix
