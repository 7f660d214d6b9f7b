/*
 * Shows when OwnedPtrVector deletes the objects it points to, by counting live Tracked instances.
 * The ownsItems flag decides what destruction does, Clear deletes either way, and a move carries
 * the flag along with the pointers.
 */
#include "foundation/ownedptrvector.h"

#include <gtest/gtest.h>

#include <utility>

namespace caldrix {
namespace {

// Counts live instances so the tests see exactly which items were deleted.
struct Tracked {
  explicit Tracked(int& live) : live_(live) { ++live_; }
  ~Tracked() { --live_; }
  // Refers to the test's own counter, which has to outlive the instance.
  int& live_;
};

TEST(OwnedPtrVector, DeletesItsItemsOnlyWhenItOwnsThem) {
  int live = 0;
  Tracked* borrowed = nullptr;
  {
    OwnedPtrVector<Tracked> list;
    borrowed = new Tracked(live);
    list.push_back(borrowed);
  }
  EXPECT_EQ(live, 1);  // a borrowing list leaves its items alive
  delete borrowed;
  {
    OwnedPtrVector<Tracked> list;
    list.ownsItems = true;
    list.push_back(new Tracked(live));
    // A null entry is allowed and must not disturb the deletion of the others.
    list.push_back(nullptr);
    list.push_back(new Tracked(live));
    EXPECT_EQ(live, 2);
  }
  EXPECT_EQ(live, 0);
}

TEST(OwnedPtrVector, ClearDeletesRegardlessOfTheFlagAndKeepsStorage) {
  int live = 0;
  OwnedPtrVector<Tracked> list;
  list.push_back(new Tracked(live));
  list.push_back(new Tracked(live));
  const size_t capacity = list.capacity();
  list.Clear();
  EXPECT_EQ(live, 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.capacity(), capacity);
}

TEST(OwnedPtrVector, MovingHandsOverOwnership) {
  int live = 0;
  OwnedPtrVector<Tracked> target;
  {
    OwnedPtrVector<Tracked> source;
    source.ownsItems = true;
    source.push_back(new Tracked(live));
    target = std::move(source);
  }
  // source is gone by now, so a count of 1 means it gave up its item.
  EXPECT_EQ(live, 1);
  EXPECT_TRUE(target.ownsItems);
  OwnedPtrVector<Tracked> moved(std::move(target));
  EXPECT_EQ(moved.size(), 1u);
  moved.Clear();
  EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace caldrix
