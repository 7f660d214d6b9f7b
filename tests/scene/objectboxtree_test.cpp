#include "scene/objectboxtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace caldrix::test {
namespace {

// The tree only files and hands back object addresses: distinct addresses of slots stand in
// for objects.
class ObjectBoxTreeTest : public ::testing::Test {
 protected:
  static constexpr int kSlots = 4000;
  Object* Slot(int i) { return reinterpret_cast<Object*>(&slots_[static_cast<size_t>(i)]); }

  // The slots whose boxes in `boxes` the segment meets, tested one by one.
  std::vector<Object*> Expected(const std::vector<std::pair<int, Box3>>& boxes, const Point3& start,
                                const Point3& end) {
    std::vector<Object*> met;
    ObjectBoxTree single;
    for (const auto& [slot, box] : boxes) {
      single.Clear();
      single.Set(Slot(slot), box);
      std::vector<Object*> one;
      single.Query(start, end, one);
      if (!one.empty()) met.push_back(Slot(slot));
    }
    std::sort(met.begin(), met.end());
    return met;
  }
  static std::vector<Object*> Sorted(std::vector<Object*> objects) {
    std::sort(objects.begin(), objects.end());
    return objects;
  }

 private:
  std::vector<char> slots_ = std::vector<char>(kSlots);
};

Box3 BoxAt(float x, float z, float size) {
  Box3 box;
  box.AddPoint({x, 0, z});
  box.AddPoint({x + size, size, z + size});
  return box;
}

// A mass placement files its objects one at a time and picks the ground before each: the tree
// grows with its rebuilds, so they stay few (it was rebuilt after every 33 objects, some sixty
// whole trees for two thousand objects), and every pick still finds the object just filed.
TEST_F(ObjectBoxTreeTest, FilingOneAtATimeBetweenPicksRebuildsAFewTimes) {
  ObjectBoxTree tree;
  constexpr int kPlaced = 2000;
  for (int i = 0; i < kPlaced; ++i) {
    const float x = static_cast<float>(i % 50) * 100;
    const float z = static_cast<float>(i / 50) * 100;
    tree.Set(Slot(i), BoxAt(x, z, 50));
    std::vector<Object*> met;
    tree.Query({x + 25, 1000, z + 25}, {x + 25, -1000, z + 25}, met);
    ASSERT_EQ(met, std::vector<Object*>{Slot(i)}) << "object " << i;
  }
  EXPECT_LE(tree.Rebuilds(), 14u);
  EXPECT_GE(tree.Rebuilds(), 1u);
}

// A large design's objects filed one at a time, each followed by a query (its plants picking
// the ground under them while it opens): what the queries test one by one of the boxes filed
// since the last rebuild stays near the square root of the tree's size per query. Rebuilt only
// when half as many again had come, a query would test a sixth of the tree on average, and the
// open would grow with the square of the design.
TEST_F(ObjectBoxTreeTest, QueriesBetweenFilingsTestFewBoxesOneByOne) {
  ObjectBoxTree tree;
  constexpr int kPlaced = 30000;
  std::vector<char> slots(kPlaced);
  for (int i = 0; i < kPlaced; ++i) {
    const float x = static_cast<float>(i % 200) * 100;
    const float z = static_cast<float>(i / 200) * 100;
    Object* object = reinterpret_cast<Object*>(&slots[static_cast<size_t>(i)]);
    tree.Set(object, BoxAt(x, z, 50));
    std::vector<Object*> met;
    tree.Query({x + 25, 1000, z + 25}, {x + 25, -1000, z + 25}, met);
    ASSERT_EQ(met, std::vector<Object*>{object}) << "object " << i;
  }
  EXPECT_LT(tree.LooseTests() / kPlaced, 1800u);
  EXPECT_LE(tree.Rebuilds(), 60u);
}

// Whatever mix of built, newly filed, moved and removed boxes the tree holds, a query meets
// exactly the boxes the segment meets, also a segment flat along some axes.
TEST_F(ObjectBoxTreeTest, QueriesMeetExactlyTheBoxesAmongFiledMovedAndRemovedOnes) {
  std::mt19937 random(85);
  std::uniform_real_distribution<float> place(0, 5000);
  std::uniform_real_distribution<float> size(1, 200);
  ObjectBoxTree tree;
  std::vector<std::pair<int, Box3>> filed;
  int next = 0;
  for (int round = 0; round < 60; ++round) {
    // Some objects come, a few move, a few go, in numbers that cross the rebuild limits.
    const int come = round % 7 == 0 ? 150 : 20;
    for (int i = 0; i < come && next < kSlots; ++i, ++next) {
      const Box3 box = BoxAt(place(random), place(random), size(random));
      tree.Set(Slot(next), box);
      filed.emplace_back(next, box);
    }
    for (int i = 0; i < 5 && !filed.empty(); ++i) {
      auto& entry = filed[random() % filed.size()];
      entry.second = BoxAt(place(random), place(random), size(random));
      tree.Set(Slot(entry.first), entry.second);
    }
    for (int i = 0; i < (round % 5 == 0 ? 60 : 4) && !filed.empty(); ++i) {
      const size_t at = random() % filed.size();
      EXPECT_TRUE(tree.Remove(Slot(filed[at].first)));
      filed.erase(filed.begin() + static_cast<std::ptrdiff_t>(at));
    }
    ASSERT_EQ(tree.Size(), filed.size());
    for (int ray = 0; ray < 8; ++ray) {
      Point3 start{place(random), 500, place(random)};
      Point3 end{place(random), -100, place(random)};
      // Flat along some axes: straight down, and level along x or along z.
      if (ray == 4) end = {start.x, -100, start.z};
      if (ray == 5 || ray == 6) start.y = end.y = size(random);
      if (ray == 5) end.z = start.z;
      if (ray == 6) end.x = start.x;
      std::vector<Object*> met;
      tree.Query(start, end, met);
      ASSERT_EQ(Sorted(met), Expected(filed, start, end)) << "round " << round;
    }
  }
}

// Whichever way a segment runs along each axis, it meets a box it passes through and misses it
// when it stops short of the box or starts beyond it.
TEST_F(ObjectBoxTreeTest, SegmentsMeetBoxesInEveryDirection) {
  ObjectBoxTree tree;
  Box3 box;
  box.AddPoint({0, 0, 0});
  box.AddPoint({10, 10, 10});
  tree.Set(Slot(0), box);
  const Point3 centre{5, 5, 5};
  for (int signs = 0; signs < 8; ++signs) {
    const Point3 d{signs & 1 ? -1.0f : 1.0f, signs & 2 ? -0.5f : 0.5f, signs & 4 ? -0.25f : 0.25f};
    struct Case {
      float from;
      float to;
      bool meets;
    } cases[] = {
        {-20, 20, true},    // through the box
        {-20, -12, false},  // stops short of it
        {12, 20, false},    // starts beyond it
        {-20, 0, true},     // ends inside
        {0, 20, true},      // starts inside
    };
    for (const Case& c : cases) {
      std::vector<Object*> met;
      tree.Query(centre + d * c.from, centre + d * c.to, met);
      EXPECT_EQ(met.size(), c.meets ? 1u : 0u) << "direction " << d.x << " " << d.y << " " << d.z
                                               << ", from " << c.from << " to " << c.to;
    }
  }
}

}  // namespace
}  // namespace caldrix::test
