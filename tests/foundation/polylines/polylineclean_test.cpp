/*
 * Tests the routines that thin out polylines: dropping near-duplicate points, reducing two
 * parallel lists together, simplifying one list, and the segment and copy helpers beside them.
 * Hand-written tables pin edge cases, while seeded random lists run through the library and
 * through a slower rule written out here or a sister routine, and the results must match. Removal
 * lists come in two forms, each with its own replay helper: RemoveNearDuplicatePoints and
 * ReducePolyline report positions in the shrinking list, SimplifyPolyline reports input positions
 * from highest to lowest.
 */
#include "foundation/polylines/polylineclean.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/polylines/polylinedetail.h"

namespace caldrix {
namespace {

// Replays a removal list in replay form on a copy of the input.
template <typename T>
std::vector<T> ReplayRemovals(std::vector<T> list, const std::vector<int32_t>& removed) {
  // Each index counts in the list as the earlier erasures left it, so the order matters. {1, 1}
  // drops the input's points 1 and 2, since point 2 has moved into slot 1 by the second step.
  for (int32_t index : removed) list.erase(list.begin() + index);
  return list;
}

// Removes the input-form indices (highest first) from a copy of the input.
template <typename T>
std::vector<T> EraseInputIndices(std::vector<T> list, const std::vector<int32_t>& removed) {
  // Erasing from the back leaves lower positions where they were, so input positions stay valid.
  // The strict comparison also catches an index listed twice.
  for (size_t k = 1; k < removed.size(); ++k) EXPECT_GT(removed[k - 1], removed[k]);
  for (int32_t index : removed) list.erase(list.begin() + index);
  return list;
}

TEST(RemoveNearDuplicatePointsTest, Cases) {
  struct Case {
    const char* name;
    std::vector<Point3> points;
    bool closed;
    std::vector<uint8_t> locks;  // empty: no lock flags
    std::vector<Point3> expected;
    std::vector<int32_t> removed;
  };
  // The tolerance for the whole table is 0.1. The first case shows a lock giving way: an open line
  // keeps its exact end, so the locked point at x = 10 goes in favour of the unlocked end at
  // 10.05.
  const std::vector<Case> cases = {
      {"open end stays, the locked point before it goes",
       {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10.05f, 0, 0}},
       false,
       {0, 0, 1, 0},
       {{0, 0, 0}, {5, 0, 0}, {10.05f, 0, 0}},
       {2}},
      {"following near points collapse onto the first",
       {{0, 0, 0}, {0.05f, 0, 0}, {0.08f, 0, 0}, {5, 0, 0}, {10, 0, 0}},
       false,
       {},
       {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}},
       {1, 1}},
      {"locked point keeps, its unlocked predecessor goes",
       {{0, 0, 0}, {5, 0, 0}, {5.05f, 0, 0}, {10, 0, 0}},
       false,
       {0, 0, 1, 0},
       {{0, 0, 0}, {5.05f, 0, 0}, {10, 0, 0}},
       {1}},
      {"two locked neighbours both stay",
       {{0, 0, 0}, {5, 0, 0}, {5.05f, 0, 0}, {10, 0, 0}},
       false,
       {0, 1, 1, 0},
       {{0, 0, 0}, {5, 0, 0}, {5.05f, 0, 0}, {10, 0, 0}},
       {}},
      {"closed: last point near the first goes",
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0.05f, 0, 0}},
       true,
       {},
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}},
       {3}},
      {"closed: three points shrink to two",
       {{0, 0, 0}, {10, 0, 0}, {0.05f, 0, 0}},
       true,
       {},
       {{0, 0, 0}, {10, 0, 0}},
       {2}},
      {"closed: a locked last point stays",
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0.05f, 0, 0}},
       true,
       {0, 0, 0, 1},
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0.05f, 0, 0}},
       {}},
      {"two points are left alone", {{0, 0, 0}, {0, 0, 0}}, false, {}, {{0, 0, 0}, {0, 0, 0}}, {}},
      {"empty", {}, true, {}, {}, {}},
      {"exact duplicates",
       {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
       false,
       {},
       {{1, 1, 1}, {1, 1, 1}},
       {1, 1}},
  };
  for (const Case& c : cases) {
    std::vector<Point3> points = c.points;
    // The stale 99 has to be gone afterwards, which shows that the list is replaced and not
    // appended to.
    std::vector<int32_t> removed = {99};
    const std::vector<uint8_t> locksBefore = c.locks;
    RemoveNearDuplicatePoints(points, c.closed, &removed,
                              c.locks.empty() ? nullptr : c.locks.data(), 0.1f);
    EXPECT_EQ(points, c.expected) << c.name;
    EXPECT_EQ(removed, c.removed) << c.name;
    EXPECT_EQ(ReplayRemovals(c.points, removed), points) << c.name;
    // The flags are pure input for this routine. They are not shortened along with the points,
    // unlike those handed to ReducePolyline.
    EXPECT_EQ(c.locks, locksBefore) << c.name;
  }
}

TEST(RemoveNearDuplicatePointsTest, BadToleranceRemovesNothing) {
  const std::vector<Point3> input = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
  // These distances switch removal off, even for the three identical points at the start. Squaring
  // -1 would give a usable limit of 1, so the sign has to be looked at before squaring.
  for (float distance : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    std::vector<Point3> points = input;
    RemoveNearDuplicatePoints(points, true, nullptr, nullptr, distance);
    EXPECT_EQ(points, input) << distance;
  }
  // NaN points are never near anything.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The difference of two NaN values is NaN and compares false with the limit, so even points 1
  // and 2 both stay.
  std::vector<Point3> points = {{0, 0, 0}, {nan, 0, 0}, {nan, 0, 0}, {1, 0, 0}};
  RemoveNearDuplicatePoints(points, false, nullptr, nullptr, 0.1f);
  EXPECT_EQ(points.size(), 4u);
}

// The removal rule written out point by point, as a reference for the one-pass version.
void RemoveNearDuplicatesReference(std::vector<Point3>& p, bool closed,
                                   std::vector<int32_t>& removed, const uint8_t* lockFlags,
                                   float d) {
  removed.clear();
  std::vector<uint8_t> locks;
  // A copy, since the flags must shrink in step with the points while the caller's array stays as
  // it was.
  if (lockFlags != nullptr) locks.assign(lockFlags, lockFlags + p.size());
  // The limit is exclusive: points exactly d apart are not near. A NaN coordinate makes the
  // comparison false, which also counts as not near.
  auto near = [d](const Point3& a, const Point3& b) {
    const Point3 v = b - a;
    return static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
               static_cast<double>(v.z) * v.z <
           static_cast<double>(d) * d;
  };
  auto erase = [&](size_t k) {
    p.erase(p.begin() + k);
    if (lockFlags != nullptr) locks.erase(locks.begin() + k);
    removed.push_back(static_cast<int32_t>(k));
  };
  size_t i = 0;
  // Stops once two points are left, however near they are. i moves on only when its successor is
  // kept, so a run is measured against one point: in 0, 0.05, 0.08, 5 both 0.05 and 0.08 are
  // compared with 0 and go.
  while (i + 1 < p.size() && p.size() >= 3) {
    const size_t j = i + 1;
    if (lockFlags != nullptr && locks[j] != 0) {
      // A locked successor cannot be dropped, so the unlocked point before it goes instead, and
      // two locked neighbours both stay. After the erasure the locked point sits at i and is
      // compared with what follows, not with what came before.
      if (locks[i] == 0 && near(p[i], p[j])) {
        erase(i);
        continue;
      }
    } else if (near(p[i], p[j])) {
      // An open line must keep its last point, so the earlier one goes, locked or not: x = 0, 5,
      // 5.05 becomes 0, 5.05. A closed line has no such fixed end and drops j.
      erase(!closed && j == p.size() - 1 ? i : j);
      continue;
    }
    ++i;
  }
  // The closing edge joins the last point to the first. At most one point goes here, and the first
  // point stays where it is.
  if (closed && p.size() >= 3 && (lockFlags == nullptr || locks.back() == 0) &&
      near(p.back(), p.front())) {
    erase(p.size() - 1);
  }
}

TEST(RemoveNearDuplicatePointsTest, AgreesWithPointByPointRemoval) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> coordinate(0, 3);
  std::uniform_int_distribution<int> coin(0, 3);
  for (int round = 0; round < 2000; ++round) {
    // Sizes run from 0 to 8, so empty lists and the two-point floor come up often. As 9 is a
    // multiple of 3, the lock flags fall on lists of 0, 3 and 6 points.
    const size_t n = static_cast<size_t>(round % 9);
    std::vector<Point3> input;
    std::vector<uint8_t> locks;
    for (size_t k = 0; k < n; ++k) {
      // Steps of 0.05 or 1 along x, so that runs of near points are common.
      const float x = (input.empty() ? 0.0f : input.back().x) + (coin(random) == 0 ? 1.0f : 0.05f);
      // z is one of 0, 0.04, 0.08 and 0.12. After a short x step of 0.05, a z change of 0.08 is
      // still near (about 0.094), while 0.12 is not (0.13).
      input.push_back({x, 0.0f, static_cast<float>(coordinate(random)) * 0.04f});
      locks.push_back(coin(random) == 0 ? 1 : 0);
    }
    const bool closed = round % 2 == 0;
    const bool withLocks = round % 3 == 0;
    std::vector<Point3> expected = input, actual = input;
    std::vector<int32_t> expectedRemoved, actualRemoved;
    RemoveNearDuplicatesReference(expected, closed, expectedRemoved,
                                  withLocks ? locks.data() : nullptr, 0.1f);
    RemoveNearDuplicatePoints(actual, closed, &actualRemoved, withLocks ? locks.data() : nullptr,
                              0.1f);
    ASSERT_EQ(actual, expected) << "round " << round;
    ASSERT_EQ(actualRemoved, expectedRemoved) << "round " << round;
  }
}

TEST(RemoveNearDuplicatePointsTest, TwoDimensional) {
  // The last point lies about 0.028 from the first across the closing edge, so it goes. On the
  // open line below, the end is fixed and the point before it goes.
  std::vector<Point2> points = {{0, 0}, {0.05f, 0}, {5, 0}, {5, 5}, {0.02f, 0.02f}};
  RemoveNearDuplicatePoints2D(points, true, 0.1f);
  EXPECT_EQ(points, (std::vector<Point2>{{0, 0}, {5, 0}, {5, 5}}));
  std::vector<Point2> open = {{0, 0}, {5, 0}, {5.05f, 0}};
  RemoveNearDuplicatePoints2D(open, false, 0.1f);
  EXPECT_EQ(open, (std::vector<Point2>{{0, 0}, {5.05f, 0}}));
}

TEST(ReducePolylineTest, StraightStripLosesItsMiddlePoints) {
  std::vector<Point3> a = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}};
  std::vector<Point3> b = {{0, 0, 1}, {2, 0, 1}, {4, 0, 1}, {6, 0, 1}, {8, 0, 1}};
  const auto a0 = a, b0 = b;
  std::vector<int32_t> removed;
  ReducePolyline(a, b, false, &removed, 0.01f, 9999999.0f, nullptr);
  EXPECT_EQ(a, (std::vector<Point3>{{0, 0, 0}, {8, 0, 0}}));
  EXPECT_EQ(b, (std::vector<Point3>{{0, 0, 1}, {8, 0, 1}}));
  EXPECT_EQ(ReplayRemovals(a0, removed), a);
  EXPECT_EQ(ReplayRemovals(b0, removed), b);
}

TEST(ReducePolylineTest, BothListsMustAllowARemoval) {
  // a is straight, b bends at point 2: point 2 stays in both.
  std::vector<Point3> a = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}};
  std::vector<Point3> b = {{0, 0, 1}, {2, 0, 2}, {4, 0, 3}, {6, 0, 2}, {8, 0, 1}};
  std::vector<int32_t> removed;
  // From point 0 the chord can reach point 2, as b's point 1 lies on it. Stretching it to point 3
  // would leave b's bend at (4, 3) off the chord, so the span ends at point 2. A new span starts
  // there and takes out point 3.
  ReducePolyline(a, b, false, &removed, 0.01f, 9999999.0f, nullptr);
  EXPECT_EQ(a, (std::vector<Point3>{{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}));
  EXPECT_EQ(b, (std::vector<Point3>{{0, 0, 1}, {4, 0, 3}, {8, 0, 1}}));
}

TEST(ReducePolylineTest, SpanLimitAndLocksKeepPoints) {
  const std::vector<Point3> a0 = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}};
  const std::vector<Point3> b0 = {{0, 0, 1}, {2, 0, 1}, {4, 0, 1}, {6, 0, 1}, {8, 0, 1}};
  {
    auto a = a0, b = b0;
    ReducePolyline(a, b, false, nullptr, 0.01f, 5.0f, nullptr);
    // Chords may not reach 5: spans 0-4 and 4-8.
    EXPECT_EQ(a, (std::vector<Point3>{{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}));
  }
  {
    auto a = a0, b = b0;
    std::vector<uint8_t> locks = {0, 0, 0, 1, 0};
    std::vector<int32_t> removed;
    ReducePolyline(a, b, false, &removed, 0.01f, 9999999.0f, &locks);
    EXPECT_EQ(a, (std::vector<Point3>{{0, 0, 0}, {6, 0, 0}, {8, 0, 0}}));
    // The flags shrink with the points: the lock of input point 3 sits in slot 1 once points 1 and
    // 2 are gone, so the caller can go on using it with the reduced lists.
    EXPECT_EQ(locks, (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(ReplayRemovals(a0, removed), a);
  }
}

TEST(ReducePolylineTest, NearPointsAndClosedEnds) {
  // Near points go from both lists; the closing point on the chord back to the start too. The
  // corner before the near pair stays although the pair's second point lay on its chord.
  std::vector<Point3> a = {{0, 0, 0},   {10, 0, 0}, {10.001f, 0, 0},
                           {10, 0, 10}, {0, 0, 10}, {0, 0, 5}};
  std::vector<Point3> b = {{1, 0, 1}, {9, 0, 1}, {9.001f, 0, 1}, {9, 0, 9}, {1, 0, 9}, {1, 0, 5}};
  const auto a0 = a;
  std::vector<int32_t> removed;
  // By the reference below, point 2 goes first, being 0.001 from point 1 in both lists. Point 1 is
  // then tested again with the chord to (10, 10), lies far from it and stays. Last, (0, 5) lies on
  // the closing chord from (0, 10) to (0, 0) and goes, which gives the removals {2, 4}.
  ReducePolyline(a, b, true, &removed, 0.01f, 9999999.0f, nullptr);
  EXPECT_EQ(a, (std::vector<Point3>{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}));
  EXPECT_EQ(b.size(), 4u);
  EXPECT_EQ(ReplayRemovals(a0, removed), a);
}

TEST(ReducePolylineTest, UnlockedFirstPointNearLockedSecondGoes) {
  std::vector<Point3> a = {{0, 0, 0}, {0.001f, 0, 0}, {5, 0, 3}, {10, 0, 0}};
  std::vector<Point3> b = a;
  std::vector<uint8_t> locks = {0, 1, 0, 0};
  std::vector<int32_t> removed;
  ReducePolyline(a, b, false, &removed, 0.01f, 9999999.0f, &locks);
  EXPECT_EQ(a, (std::vector<Point3>{{0.001f, 0, 0}, {5, 0, 3}, {10, 0, 0}}));
  EXPECT_EQ(removed, (std::vector<int32_t>{0}));
  EXPECT_EQ(locks, (std::vector<uint8_t>{1, 0, 0}));
}

TEST(ReducePolylineTest, MismatchedListsAreLeftAlone) {
  std::vector<Point3> a = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  std::vector<Point3> b = {{0, 0, 0}, {2, 0, 0}};
  std::vector<int32_t> removed = {7};
  // Lists of unequal length share no common index, so the points stay as they are. The removal
  // list is still emptied, or a caller could replay the stale 7.
  ReducePolyline(a, b, false, &removed, 0.01f, 9999999.0f, nullptr);
  EXPECT_EQ(a.size(), 3u);
  EXPECT_TRUE(removed.empty());
}

// ReducePolyline as it was written first, erasing point by point from the vectors and testing
// every inner point of a span against each new chord: the reference for the version that
// erases without moving the tails.
void ReducePolylineReference(std::vector<Point3>& a, std::vector<Point3>& b, bool closed,
                             std::vector<int32_t>* removed, float tolerance, float maxSpan,
                             std::vector<uint8_t>* lockFlags) {
  using detail::DistanceSquared;
  using detail::SegmentDistanceSquared;
  // Cleared before the early returns, so a rejected call reports no removals.
  if (removed != nullptr) removed->clear();
  if (a.size() != b.size()) return;
  if (lockFlags != nullptr && lockFlags->size() != a.size()) return;
  // A zero, negative or NaN tolerance becomes t = 0, and as no squared distance is below 0,
  // nothing counts as near. Double keeps large tolerances finite: 1e30 squared is 1e60, beyond the
  // range of float.
  const double t = tolerance > 0.0f ? static_cast<double>(tolerance) * tolerance : 0.0;
  // A NaN span fails this comparison and switches the limit off, as 9999999 does. A span of 0
  // leaves it on and makes each chord between finite points too long, so the walk can drop near
  // points but not straighten the line.
  const bool spanActive = maxSpan < 9999999.0f;
  const double span = static_cast<double>(maxSpan) * maxSpan;
  auto locked = [lockFlags](int k) { return lockFlags != nullptr && (*lockFlags)[k] != 0; };
  // Both lists and the flags lose the same slot, which keeps one index valid for them together. n
  // is not touched here, so code that goes on using it must lower it after the call.
  auto erase = [&](int index) {
    a.erase(a.begin() + index);
    b.erase(b.begin() + index);
    if (lockFlags != nullptr) lockFlags->erase(lockFlags->begin() + index);
    if (removed != nullptr) removed->push_back(index);
  };
  auto tooLong = [&](int anchor, int next) {
    return spanActive && (DistanceSquared(a[next], a[anchor]) >= span ||
                          DistanceSquared(b[next], b[anchor]) >= span);
  };
  int n = static_cast<int>(a.size());
  int i = 1;
  // Each pass grows a span from the anchor i - 1. The points i to j - 1 are those shown to lie
  // within tolerance of the chord from the anchor to j, and they go once the span can grow no
  // further. With j still at i, none go.
  while (i <= n - 1) {
    const int anchor = i - 1;
    int end = n - 1;
    int j = i;
    while (j < end) {
      // A locked point ends the span and becomes the next anchor.
      if (locked(j)) break;
      if (n >= 3 && DistanceSquared(a[j - 1], a[j]) < t && DistanceSquared(b[j - 1], b[j]) < t) {
        erase(j);
        --n;
        --end;
        // j had moved up because of a chord that ended at the point just erased. Stepping back
        // tests the previous point again with its new successor. At j == i there is nothing to
        // take back.
        if (j > i) --j;
        continue;
      }
      const int next = j + 1;
      if (tooLong(anchor, next)) break;
      bool deviates = false;
      // Moving the end swings the whole chord, so inner points accepted earlier are tested again.
      // A NaN distance does not deviate here and is not near above, because both comparisons are
      // false. A rewrite has to keep their direction.
      for (int k = i; k < next && !deviates; ++k) {
        deviates = SegmentDistanceSquared(a[k], a[anchor], a[next]) >= t ||
                   SegmentDistanceSquared(b[k], b[anchor], b[next]) >= t;
      }
      if (deviates) break;
      j = next;
    }
    // The tail moves down with each erasure, so the same slot is erased j - i times: five points
    // on a line give j = 4 and the removals {1, 1, 1}. The kept end then stands at i, and ++i
    // makes it the next anchor.
    for (int count = j - i; count > 0 && n >= 3; --count) {
      erase(i);
      --n;
    }
    ++i;
  }
  // On a closed line the last point lies inside the path from n - 2 over the closing edge to 0, so
  // it gets the same chord test, span limit and lock check as an inner point.
  if (closed && n >= 3 && !locked(n - 1) && !tooLong(n - 2, 0) &&
      SegmentDistanceSquared(a[n - 1], a[n - 2], a[0]) < t &&
      SegmentDistanceSquared(b[n - 1], b[n - 2], b[0]) < t) {
    erase(n - 1);
    --n;
  }
  // The walk starts at slot 1 and cannot drop a locked point there, so a near pair at the start is
  // settled here in favour of the locked one. This relies on n being current after the closing
  // step, or fewer than two points could remain.
  if (lockFlags != nullptr && n >= 3 && !locked(0) && locked(1) &&
      DistanceSquared(a[1], a[0]) < t && DistanceSquared(b[1], b[0]) < t) {
    erase(0);
  }
}

// The hand-written cases fill this by position, so the order of the fields is part of their
// meaning. An empty lock list makes ExpectSameReduction pass null rather than a pointer to an
// empty list.
struct ReduceInput {
  std::vector<Point3> a, b;
  bool closed = false;
  std::vector<uint8_t> locks;  // empty: no lock flags
  float tolerance = 0.1f;
  float maxSpan = 9999999.0f;
};

// Compares bytes rather than floats, so a NaN matches an identical NaN, while 0 and -0 differ. An
// empty vector may hand out a null pointer, which memcmp must not be given even for length zero.
bool SameBits(const std::vector<Point3>& x, const std::vector<Point3>& y) {
  return x.size() == y.size() &&
         (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(Point3)) == 0);
}

// Runs both versions on copies of the input (with and without a removal list) and compares
// every output.
void ExpectSameReduction(const ReduceInput& input, const std::string& name) {
  const bool withLocks = !input.locks.empty();
  std::vector<Point3> a = input.a, b = input.b, ra = input.a, rb = input.b;
  std::vector<uint8_t> locks = input.locks, rlocks = input.locks;
  std::vector<int32_t> removed = {-1}, rremoved;
  ReducePolyline(a, b, input.closed, &removed, input.tolerance, input.maxSpan,
                 withLocks ? &locks : nullptr);
  ReducePolylineReference(ra, rb, input.closed, &rremoved, input.tolerance, input.maxSpan,
                          withLocks ? &rlocks : nullptr);
  // ASSERT leaves this helper but not the test that called it, so a caller in a loop has to ask
  // HasFatalFailure before going on.
  ASSERT_TRUE(SameBits(a, ra)) << name;
  ASSERT_TRUE(SameBits(b, rb)) << name;
  ASSERT_EQ(locks, rlocks) << name;
  ASSERT_EQ(removed, rremoved) << name;
  std::vector<Point3> na = input.a, nb = input.b;
  std::vector<uint8_t> nlocks = input.locks;
  ReducePolyline(na, nb, input.closed, nullptr, input.tolerance, input.maxSpan,
                 withLocks ? &nlocks : nullptr);
  ASSERT_TRUE(SameBits(na, ra) && SameBits(nb, rb) && nlocks == rlocks) << name;
}

TEST(ReducePolylineTest, AgreesWithPointByPointErasureOnHandCases) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Point 1 lies about 0.075 from the chord between points 0 and 2: at x = 1 the chord has z =
  // -0.025. That passes a tolerance of 0.1 and fails 0.05.
  const std::vector<Point3> line = {{0, 0, 0}, {1, 0, 0.05f}, {2, 0, -0.05f}, {3, 0, 0},
                                    {4, 0, 0.05f}, {5, 0, 0}};
  auto shifted = [](std::vector<Point3> points, float dz) {
    for (Point3& p : points) p.z += dz;
    return points;
  };
  const std::vector<Point3> dups(6, Point3{1, 2, 3});
  const std::vector<Point3> nearDups = {{0, 0, 0}, {0.01f, 0, 0}, {0.02f, 0, 0}, {3, 0, 0},
                                        {3.01f, 0, 0}, {3.02f, 0, 1}, {6, 0, 0}};
  // The sides have midpoints, and the last point stops 0.01 short of the start. With no locks or
  // span limit, the walk takes the midpoints and the closing step the last point, which leaves the
  // four corners.
  const std::vector<Point3> square = {{0, 0, 0},   {5, 0, 0},   {10, 0, 0}, {10, 0, 5},
                                      {10, 0, 10}, {5, 0, 10},  {0, 0, 10}, {0, 0, 5},
                                      {0, 0, 0.01f}};
  const std::vector<Point3> withNan = {{0, 0, 0}, {1, 0, 0}, {nan, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  const std::vector<Point3> withInf = {{0, 0, 0}, {1, 0, 0}, {inf, 0, 0}, {3, 0, 0}, {-inf, 0, 0},
                                       {5, 0, 0}};
  const struct {
    const char* name;
    ReduceInput input;
  } cases[] = {
      {"empty", {{}, {}, false, {}, 0.1f, 9999999.0f}},
      {"one point", {{{1, 2, 3}}, {{1, 2, 3}}, true, {1}, 0.1f, 9999999.0f}},
      {"two near points", {{{0, 0, 0}, {0, 0, 0.01f}}, {{0, 0, 0}, {0, 0, 0}}, true, {}, 0.1f,
                           9999999.0f}},
      {"three on a line", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}},
                           false, {}, 0.1f, 9999999.0f}},
      {"three on a line, closed", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                                   {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}, true, {}, 0.1f, 9999999.0f}},
      {"all duplicates", {dups, dups, false, {}, 0.1f, 9999999.0f}},
      {"all duplicates, closed, locked", {dups, dups, true, {0, 1, 0, 0, 1, 0}, 0.1f, 9999999.0f}},
      {"near duplicates in a run", {nearDups, shifted(nearDups, 1), false, {}, 0.1f, 9999999.0f}},
      {"near duplicates, first unlocked before a locked one",
       {nearDups, nearDups, false, {0, 1, 0, 0, 0, 0, 0}, 0.1f, 9999999.0f}},
      {"jittered line", {line, shifted(line, 2), false, {}, 0.1f, 9999999.0f}},
      {"jittered line, tight tolerance", {line, shifted(line, 2), false, {}, 0.05f, 9999999.0f}},
      {"jittered line, span", {line, shifted(line, 2), false, {}, 0.1f, 2.5f}},
      {"jittered line, zero span", {line, shifted(line, 2), false, {}, 0.1f, 0.0f}},
      {"jittered line, locked run", {line, line, false, {0, 1, 1, 0, 1, 0}, 0.1f, 9999999.0f}},
      {"jittered line, b bends", {line, {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 1}, {4, 0, 0},
                                         {5, 0, 0}}, false, {}, 0.1f, 9999999.0f}},
      {"square, closed", {square, shifted(square, 0.5f), true, {}, 0.1f, 9999999.0f}},
      {"square, open", {square, square, false, {}, 0.1f, 9999999.0f}},
      {"square, closed, last locked",
       {square, square, true, {0, 0, 0, 0, 0, 0, 0, 0, 1}, 0.1f, 9999999.0f}},
      {"square, closed, span", {square, square, true, {}, 0.1f, 6.0f}},
      {"zero tolerance", {line, line, true, {}, 0.0f, 9999999.0f}},
      {"negative tolerance", {dups, dups, true, {}, -1.0f, 9999999.0f}},
      {"NaN tolerance", {dups, dups, true, {}, nan, 9999999.0f}},
      {"NaN span", {line, line, false, {}, 0.1f, nan}},
      {"huge tolerance", {square, square, true, {}, 1e30f, 9999999.0f}},
      {"NaN coordinate", {withNan, withNan, false, {}, 0.1f, 9999999.0f}},
      {"NaN coordinate, closed, span", {withNan, withNan, true, {}, 0.1f, 10.0f}},
      {"infinite coordinates", {withInf, withInf, false, {}, 0.1f, 9999999.0f}},
      {"infinite coordinates, closed, span", {withInf, withInf, true, {}, 0.1f, 10.0f}},
  };
  for (const auto& c : cases) ExpectSameReduction(c.input, c.name);
}

TEST(ReducePolylineTest, AgreesWithPointByPointErasureOnRandomStrips) {
  std::mt19937 random(2020);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Listing a value more than once makes it more likely: 0.1 stands three times among the eight
  // tolerances, so it comes up in about three rounds of eight.
  auto pick = [&](auto... values) {
    const float choices[] = {static_cast<float>(values)...};
    return choices[std::uniform_int_distribution<size_t>(0, sizeof...(values) - 1)(random)];
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (int round = 0; round < 4000; ++round) {
    ReduceInput input;
    input.tolerance = pick(0.1f, 0.1f, 0.1f, 0.5f, 0.001f, 0.0f, -1.0f, nan);
    input.maxSpan = pick(9999999.0f, 9999999.0f, 3.0f, 1.0f, 0.0f, 1e30f, nan);
    input.closed = unit(random) < 0.5f;
    const int n = round % 5 == 0 ? 400 : static_cast<int>(unit(random) * 40.0f);
    // Short steps and jitter need a positive size even when the tolerance under test is zero,
    // negative or NaN.
    const float tol = input.tolerance > 0.0f ? input.tolerance : 0.1f;
    // Straight runs (long ones, far from the origin, in any direction, bending slowly) with
    // jitter around the tolerance on all or a few points, turns, duplicates and near duplicates.
    const float angle0 = unit(random) * 6.2831853f;
    // Far from the origin rounding takes over: near -300000 adjacent floats are 0.03125 apart, so
    // jitter scaled to a tolerance of 0.001 mostly vanishes or snaps to a whole step.
    float x = pick(0.0f, 0.0f, 1000.0f, -3e5f), z = pick(0.0f, 7.3f, 1e4f);
    float dx = std::cos(angle0), dz = std::sin(angle0);
    const float turns = pick(0.1f, 0.01f, 0.0f);
    const float bend = pick(0.0f, 0.0f, 1e-3f, 1e-2f);
    const float jittered = pick(1.0f, 0.1f, 0.01f);
    const float width = pick(1.0f, 0.0f, 3.0f);
    const bool bOwnJitter = unit(random) < 0.5f;
    const bool withLocks = unit(random) < 0.4f;
    const float oddities = unit(random) < 0.1f ? 0.05f : 0.0f;
    for (int k = 0; k < n; ++k) {
      const float kind = unit(random);
      float step = kind < 0.15f ? 0.0f : kind < 0.3f ? tol * unit(random) : pick(0.5f, 1.0f, 2.0f);
      if (unit(random) < turns) {
        const float angle = unit(random) * 6.2831853f;
        dx = std::cos(angle);
        dz = std::sin(angle);
      }
      // Turns the direction by a small angle. Both new components need the old dx, hence the
      // temporary. The length grows slightly too: a bend of 0.01 over 400 points makes the steps
      // about 2 percent longer.
      const float turned = dx - bend * dz;
      dz += bend * dx;
      dx = turned;
      x += dx * step;
      z += dz * step;
      // The factors 0.999, 1 and 1.001 put points just inside, on and just outside the tolerance,
      // where strict and non-strict comparisons part ways.
      const float jitter = unit(random) >= jittered ? 0.0f
                           : tol * pick(0.0f, 0.5f, 0.9f, 0.999f, 1.0f, 1.001f, 1.1f, 2.0f) *
                                 (unit(random) < 0.5f ? -1.0f : 1.0f) *
                                 (unit(random) < 0.5f ? 1.0f : unit(random));
      // (-dz, dx) is at right angles to the direction of travel, so jitter changes the distance
      // from the line and not the progress along it. The point for b is set off along the same
      // normal, and a width of 0 puts it on a's point.
      Point3 p{x - dz * jitter, 0.0f, z + dx * jitter};
      if (unit(random) < 0.05f) p.y = tol * unit(random);
      if (unit(random) < oddities) p.x = pick(nan, inf, -inf);
      Point3 q{p.x - dz * width, p.y, p.z + dx * width};
      if (bOwnJitter) q.z += tol * pick(0.0f, 0.5f, 1.0f, 2.0f) * (unit(random) - 0.5f);
      input.a.push_back(p);
      input.b.push_back(q);
      if (withLocks) input.locks.push_back(unit(random) < 0.1f ? 1 : 0);
    }
    if (withLocks && n == 0 && unit(random) < 0.5f) input.locks.clear();
    ExpectSameReduction(input, "round " + std::to_string(round));
    if (HasFatalFailure()) return;
  }
}

TEST(SimplifyPolylineTest, Cases) {
  struct Case {
    const char* name;
    std::vector<Point3> points;
    bool closed;
    float maxSpan;
    std::vector<uint8_t> locks;
    std::vector<Point3> expected;
  };
  // An inner point is measured against the chord's line, not its segment: x = 10 lies beyond the
  // chord 0 to 5 and still goes. Point 0 of a closed line also has to lie between its neighbours:
  // 0 between -5 and 5 goes, 10 beyond 0 and 5 stays. With a span of 1.5 nothing goes, as skipping
  // a point needs a chord of length 2.
  const std::vector<Case> cases = {
      {"collinear middle points go",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0.001f}, {3, 0, 0}},
       false,
       9999999.0f,
       {},
       {{0, 0, 0}, {3, 0, 0}}},
      {"a point doubling back along the chord's line goes",
       {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5, 0, 5}},
       false,
       9999999.0f,
       {},
       {{0, 0, 0}, {5, 0, 0}, {5, 0, 5}}},
      {"corners stay",
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}},
       false,
       9999999.0f,
       {},
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}},
      {"a locked collinear point stays",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
       false,
       9999999.0f,
       {0, 1, 0, 0},
       {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}},
      {"a span limit keeps the line test off long chords",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
       false,
       1.5f,
       {},
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
      {"closed: point 0 on the closing chord goes",
       {{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {-5, 0, 5}, {-5, 0, 0}},
       true,
       9999999.0f,
       {},
       {{5, 0, 0}, {5, 0, 5}, {-5, 0, 5}, {-5, 0, 0}}},
      {"closed: point 0 doubling back beyond its neighbours stays",
       {{10, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 5}, {0, 0, 0}},
       true,
       9999999.0f,
       {},
       {{10, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 5}, {0, 0, 0}}},
      {"near neighbours go",
       {{0, 0, 0}, {0.005f, 0, 0}, {10, 0, 10}, {10, 0, 10.005f}, {20, 0, 0}},
       false,
       9999999.0f,
       {},
       {{0, 0, 0}, {10, 0, 10.005f}, {20, 0, 0}}},
      {"two points stay", {{0, 0, 0}, {0, 0, 0}}, false, 9999999.0f, {}, {{0, 0, 0}, {0, 0, 0}}},
      {"stops at two points",
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       true,
       9999999.0f,
       {},
       {{0, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<Point3> points = c.points;
    std::vector<int32_t> removed = {42};
    SimplifyPolyline(points, c.closed, &removed, 0.01f, c.maxSpan,
                     c.locks.empty() ? nullptr : &c.locks);
    EXPECT_EQ(points, c.expected) << c.name;
    // The helper also checks that the indices fall strictly, so this covers the order of the list
    // as well as its content.
    EXPECT_EQ(EraseInputIndices(c.points, removed), points) << c.name;
  }
}

TEST(SimplifyPolylineTest, TwinsAgreeWithTheFloatVersion) {
  // y is 0 throughout, so leaving it out changes no distance and the 2D twins must pick the same
  // indices. The indices are compared because the point types differ.
  const std::vector<Point3> points3 = {{0, 0, 0}, {1, 0, 0},      {2, 0, 0.001f}, {3, 0, 0},
                                       {3, 0, 3}, {3, 0, 3.001f}, {0, 0, 3}};
  for (bool closed : {false, true}) {
    std::vector<Point3> expected = points3;
    std::vector<int32_t> removed3;
    SimplifyPolyline(expected, closed, &removed3, 0.01f, 9999999.0f);

    std::vector<Point2> p2;
    CopyPointsXZ(points3, p2);
    std::vector<int32_t> removed2;
    SimplifyPolyline2D(p2, closed, &removed2, 0.01f, 9999999.0f);
    EXPECT_EQ(removed2, removed3) << closed;

    std::vector<DPoint2> d2;
    CopyPointsXZDouble(points3, d2);
    std::vector<int32_t> removedD;
    SimplifyPolyline2DDouble(d2, closed, &removedD, 0.01f, 9999999.0f);
    EXPECT_EQ(removedD, removed3) << closed;
    ASSERT_EQ(d2.size(), expected.size());
  }
}

// The simplifier of open polylines drops exactly the points SimplifyPolyline drops (with the
// second and next-to-last points locked when asked), bit for bit, on lists shaped like the
// tessellation's samples and on degenerate ones (repeated points, collinear runs, points a
// float step apart, coordinates that are not numbers or infinite, tiny and enormous scales).
TEST(OpenPolylineSimplifierTest, DropsWhatSimplifyPolylineDrops) {
  std::mt19937 random(20);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  // Squares of values near 1e20 reach about 1e40, past the largest float of about 3.4e38 but well
  // within double.
  const float scales[] = {1e-6f, 1e-3f, 1.0f, 25.0f, 4000.0f, 1e6f, 1e9f, 1e20f};
  const float tolerances[] = {0.005f, 0.01f, 0.5f, 0.0f, -1.0f};
  const float spans[] = {9999999.0f, 0.5f, 3.0f, 0.0f};
  OpenPolylineSimplifier simplifier;  // one object for every list: its buffers are reused
  for (int trial = 0; trial < 4000; ++trial) {
    // The settings cycle at different rates: scale after 8 trials, shape after 48, tolerance after
    // 5, span after 20 and lock after 3. The whole pattern repeats after 240 trials, each time
    // with fresh random points.
    const float scale = scales[trial % 8];
    const size_t n = std::uniform_int_distribution<size_t>(0, 300)(random);
    const Point3 a{unit(random) * scale, unit(random) * scale, unit(random) * scale};
    const Point3 b{unit(random) * scale, unit(random) * scale * 0.1f, unit(random) * scale};
    std::vector<Point3> points;
    const int shape = trial / 8 % 6;
    for (size_t k = 0; k < n; ++k) {
      const float t = n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) : 0.0f;
      Point3 p;
      switch (shape) {
        case 0:  // a straight segment drawn as a cubic with its handles on its ends
          // Even steps in t give uneven spacing that crowds at both ends: t from 0 to 0.1 covers
          // 0.028 of the length, t from 0.5 to 0.6 covers 0.148.
          p = a + (b - a) * (3.0f * t * t - 2.0f * t * t * t);
          break;
        case 1:  // a gentle bend
          p = a + (b - a) * t + Point3{0.0f, 0.0f, scale * 0.01f * t * (1.0f - t)};
          break;
        case 2:  // a random walk
          p = (k == 0 ? a : points.back()) +
              Point3{unit(random), unit(random), unit(random)} * (scale * 0.01f);
          break;
        case 4:  // a line with points that are not numbers or infinite
          p = a + (b - a) * t;
          if (k % 11 == 5) p.x = std::numeric_limits<float>::quiet_NaN();
          if (k % 13 == 7) p.z = std::numeric_limits<float>::infinity();
          break;
        case 3:  // coincident points and collinear runs
          // For k = 0 to 6 the points stand at 0, 0, 0, 0.75, 1, 0 and 0.25 of the way from a to
          // b: repeats, then a run that doubles back on one line.
          p = k % 7 < 3 ? a : a + (b - a) * static_cast<float>(k % 5) * 0.25f;
          break;
        default:  // near-coincident points a few float steps apart
          p = k == 0
                  ? a
                  : Point3{std::nextafter(points.back().x, 3e38f), points.back().y,
                           k % 3 == 0 ? std::nextafter(points.back().z, -3e38f) : points.back().z};
          break;
      }
      points.push_back(p);
    }
    const float tolerance = tolerances[trial % 5];
    const float span = spans[trial / 5 % 4];
    const bool lock = trial % 3 == 0;

    std::vector<Point3> expected = points;
    std::vector<uint8_t> flags;
    // With three points or fewer no flags are built, although the simplifier is still told to
    // lock, so such short lists must come out as if unlocked. With n = 4 all four points are
    // locked.
    if (lock && n > 3) {
      flags.assign(n, 0);
      flags[0] = flags[1] = flags[n - 2] = flags[n - 1] = 1;
    }
    std::vector<int32_t> removed;
    SimplifyPolyline(expected, false, &removed, tolerance, span, flags.empty() ? nullptr : &flags);
    std::vector<float> expectedIndex;
    for (size_t k = 0; k < n; ++k) expectedIndex.push_back(static_cast<float>(k));
    expectedIndex = EraseInputIndices(expectedIndex, removed);

    // Carries each point's input position through the simplifier, which has to drop entries in
    // step with the points. What is left names the survivors, so coincident points can be told
    // apart although their values are equal.
    std::vector<float> index;
    for (size_t k = 0; k < n; ++k) index.push_back(static_cast<float>(k));
    simplifier.Simplify(points, &index, tolerance, span, lock);
    ASSERT_EQ(index, expectedIndex) << "trial " << trial;
    // The sizes must match before the memcmp below, which reads points.size() entries from both
    // lists.
    ASSERT_EQ(points.size(), expected.size()) << "trial " << trial;
    // Bit for bit (an empty list has no data to compare).
    EXPECT_TRUE(points.empty() ||
                std::memcmp(points.data(), expected.data(), points.size() * sizeof(Point3)) == 0)
        << "trial " << trial;
  }
}

TEST(IsPointNearSegmentTest, Cases) {
  struct Case {
    const char* name;
    DPoint2 a, p, b;
    bool near;
  };
  // The point at 10.2 lies on the line but 0.2 past the end, so it is not near: the segment
  // counts, not its line. The last segment is about 0.07 long, shorter than the tolerance of 0.1,
  // and then even (50, 50) is accepted.
  const std::vector<Case> cases = {
      {"on the segment", {0, 0}, {5, 0.05}, {10, 0}, true},
      {"beside the segment", {0, 0}, {5, 0.2}, {10, 0}, false},
      {"beyond the end", {0, 0}, {10.2, 0}, {10, 0}, false},
      {"near the start", {0, 0}, {0.05, -0.05}, {10, 0}, true},
      {"short segment accepts every point", {0, 0}, {50, 50}, {0.05, 0.05}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPointNearSegment2D(c.a, c.p, c.b, 0.1), c.near) << c.name;
    // The 2D values go into x and z with the same height of 7, so height adds nothing and the
    // answer has to match the 2D one.
    EXPECT_EQ(IsPointNearSegment3D({c.a.x, 7, c.a.y}, {c.p.x, 7, c.p.y}, {c.b.x, 7, c.b.y}, 0.1),
              c.near)
        << c.name;
  }
  // In 3D a height difference counts.
  EXPECT_FALSE(IsPointNearSegment3D({0, 0, 0}, {5, 1, 0}, {10, 0, 0}, 0.1));
}

TEST(CopyPointsTest, Conversions) {
  const std::vector<Point3> p3 = {{1, 2, 3}, {4, 5, 6}};
  // Starts with three entries, so the copy has to shrink the list to two and not just overwrite or
  // append.
  std::vector<Point2> p2 = {{9, 9}, {9, 9}, {9, 9}};
  CopyPointsXZ(p3, p2);
  EXPECT_EQ(p2, (std::vector<Point2>{{1, 3}, {4, 6}}));
  std::vector<DPoint2> d2;
  CopyPointsXZDouble(p3, d2);
  EXPECT_EQ(d2, (std::vector<DPoint2>{{1, 3}, {4, 6}}));
  CopyPoints2ToDouble(p2, d2);
  EXPECT_EQ(d2, (std::vector<DPoint2>{{1, 3}, {4, 6}}));
  std::vector<DPoint3> d3;
  CopyPointsToDouble(p3, d3);
  EXPECT_EQ(d3, (std::vector<DPoint3>{{1, 2, 3}, {4, 5, 6}}));
  CopyDPoints3To2(d3, d2);
  EXPECT_EQ(d2, (std::vector<DPoint2>{{1, 3}, {4, 6}}));
  std::vector<Point3> back;
  // The 2D points hold no height to restore, so y comes back as 0 and the 2 and 5 of p3 are lost.
  CopyPointsFromXZ(p2, back);
  EXPECT_EQ(back, (std::vector<Point3>{{1, 0, 3}, {4, 0, 6}}));
}

}  // namespace
}  // namespace caldrix
