/*
 * Checks that combining two selected outlines replaces the originals with new copies, or keeps
 * some of them, as one undoable command. Square builds closed rectangles and OutlineArea measures
 * what comes out, so the expected figures are plain rectangle arithmetic. SelectionOrder decides
 * which square is the first operand, and results are read back from the selection. The recorded
 * messages tell quiet refusals from reported failures.
 */
#include "scene/commands/booleancmd.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "commandfixture.h"
#include "outline/outlineboolean.h"
#include "persist/appservices.h"

namespace caldrix::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A region that keeps its outline when copied, as the real outline kinds do.
class OutlineThing : public Thing {
 public:
  using Thing::Thing;
  void Save(PersistStream& stream) override {
    Thing::Save(stream);
    shape.SaveCurves(stream);
  }
  void Load(PersistStream& stream) override {
    Thing::Load(stream);
    // Curves are read after the base fields because Save writes them in that order. While hasShape
    // is false GetShape returns null, so a copy would have no outline to measure.
    hasShape = shape.LoadCurves(stream);
  }
};

class BooleanCmdTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The fixture's own creators do not cover this type, and Square needs it. The base SetUp runs
    // first because it registers the object types.
    ASSERT_TRUE(registry.AttachFactory(kPatioTypeId, &outlineCreator));
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      return kAnswerOk;
    });
  }
  void TearDown() override {
    // The presenter captures this fixture, so it is removed before the fixture goes away.
    SetMessagePresenter({});
    CommandTest::TearDown();
  }
  // A region whose closed outline is the ground rectangle x0..x1, z0..z1.
  Thing* Square(const std::string& tag, float x0, float z0, float x1, float z1) {
    Thing* thing = Add(tag, kPatioTypeId);
    thing->SetPoints({{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}});
    thing->shape.curves[0]->closed = true;
    return thing;
  }
  // The plan area of an object's outline: the outer curve less its holes.
  static double OutlineArea(Object* object) {
    double area = 0;
    const Shape& shape = *object->GetShape();
    for (size_t c = 0; c < shape.curves.size(); ++c) {
      const std::vector<CurvePoint>& points = shape.curves[c]->points;
      double twice = 0;
      for (size_t i = 0; i < points.size(); ++i) {
        const Point3& p = points[i].position;
        const Point3& q = points[(i + 1) % points.size()].position;
        // The edges sum to twice the signed area; the modulo joins the last point to the first.
        // For the square 0..100 they give 0, 10000, 10000 and 0, so the area is 10000. Taking the
        // absolute value below makes the winding irrelevant.
        twice += static_cast<double>(p.x) * q.z - static_cast<double>(q.x) * p.z;
      }
      area += (c == 0 ? 1 : -1) * std::abs(twice) / 2;
    }
    return area;
  }
  std::vector<std::string> messages;
  ThingCreator<OutlineThing> outlineCreator{kPatioTypeId};
};

TEST_F(BooleanCmdTest, AddingTwoSquaresGivesOneCopyOfTheFirstAndUndoRestoresBoth) {
  Thing* a = Square("a", 0, 0, 100, 100);
  Thing* b = Square("b", 50, 50, 150, 150);
  a->SelectionOrder = 1;
  b->SelectionOrder = 2;
  Select({a, b});
  CheckUndoRedo({[&] { ASSERT_TRUE(BooleanSelectedOutlines(*scene, kBooleanAdd, 1239, false)); }});
  std::vector<Object*> now = InScene();
  ASSERT_EQ(now.size(), 1u);
  Thing* result = static_cast<Thing*>(now[0]);
  EXPECT_EQ(result->tag, "a");
  // The 50 by 50 overlap counts once: 10000 + 10000 - 2500 = 17500. CheckUndoRedo ends with a
  // redo, so the redone result is measured.
  EXPECT_NEAR(OutlineArea(result), 2 * 10000 - 2500, 1e-2);
  EXPECT_THAT(Selection(), ElementsAre(result));
  EXPECT_EQ(undo.Count(), 1);
  undo.Undo();
  EXPECT_THAT(InScene(), UnorderedElementsAre(a, b));
  EXPECT_THAT(Selection(), UnorderedElementsAre(a, b));
  EXPECT_NEAR(OutlineArea(a), 10000, 1e-6);
  EXPECT_EQ(host.tools.back(), 5);
}

struct KeepCase {
  const char* name;
  int32_t operation;
  bool keep;
  bool firstStays;
  bool secondStays;
  int results;
  double area;  // of all results together
};

TEST_F(BooleanCmdTest, OperationsAndCtrlDecideWhatStays) {
  // The squares are 10000 each and share 2500, which gives 7500, 2500 and 17500. With Ctrl,
  // intersecting keeps both originals, while subtracting and adding keep the second and let the
  // result replace the first.
  const KeepCase cases[] = {
      {"subtract", kBooleanSubtract, false, false, false, 1, 7500},
      {"subtract, Ctrl", kBooleanSubtract, true, false, true, 1, 7500},
      {"intersect", kBooleanIntersect, false, false, false, 1, 2500},
      {"intersect, Ctrl", kBooleanIntersect, true, true, true, 1, 2500},
      {"add, Ctrl", kBooleanAdd, true, false, true, 1, 17500},
  };
  for (const KeepCase& c : cases) {
    SCOPED_TRACE(c.name);
    Thing* a = Square("a", 0, 0, 100, 100);
    Thing* b = Square("b", 50, 50, 150, 150);
    a->SelectionOrder = 1;
    b->SelectionOrder = 2;
    // Although b is listed first, a must act as the first operand; the rows where b alone stays
    // depend on it.
    Select({b, a});
    ASSERT_TRUE(BooleanSelectedOutlines(*scene, c.operation, 1239 + c.operation, c.keep));
    EXPECT_EQ(Contains(a), c.firstStays);
    EXPECT_EQ(Contains(b), c.secondStays);
    const std::vector<Object*> results = Selection();
    ASSERT_EQ(static_cast<int>(results.size()), c.results);
    double area = 0;
    for (Object* result : results) area += OutlineArea(result);
    EXPECT_NEAR(area, c.area, 1e-2);
    undo.Undo();
    EXPECT_TRUE(Contains(a) && Contains(b));
    // Undo has brought the originals back, so this empties the scene for the next row.
    DeleteSceneObjects();
  }
}

TEST_F(BooleanCmdTest, ASubtractionThatSplitsTheFirstMakesTwoCopies) {
  Thing* a = Square("a", 0, 0, 300, 100);
  // The strip covers x 100..200 and overshoots a at both ends in z, leaving two separate 100 by
  // 100 pieces, 20000 in total.
  Thing* b = Square("b", 100, -50, 200, 150);
  a->SelectionOrder = 1;
  b->SelectionOrder = 2;
  Select({a, b});
  ASSERT_TRUE(BooleanSelectedOutlines(*scene, kBooleanSubtract, 1240, false));
  const std::vector<Object*> results = Selection();
  ASSERT_EQ(results.size(), 2u);
  // The outline boolean may nudge the first outline by 0.1 where crossings meet corners.
  EXPECT_NEAR(OutlineArea(results[0]) + OutlineArea(results[1]), 20000, 1.0);
  EXPECT_THAT(InScene(), UnorderedElementsAre(results[0], results[1]));
}

TEST_F(BooleanCmdTest, DependentsFollowTheResultOrLeaveAndComeBackOnUndo) {
  Thing* a = Square("a", 0, 0, 100, 100);
  // Covers the right half of a, so x 0..50 remains. The door at x 10 lies in the result's box and
  // gets it as host; the gate at x 90 finds no host and leaves the scene.
  Thing* b = Square("b", 50, -50, 150, 150);
  a->SelectionOrder = 1;
  b->SelectionOrder = 2;
  Thing* kept = Add("door", kDoorTypeId);
  kept->attachPoint = {10, 0, 10};
  kept->host = a;
  Thing* cutAway = Add("gate", kDoorTypeId);
  cutAway->attachPoint = {90, 0, 50};
  cutAway->host = a;
  a->attached = {kept, cutAway};
  Select({a, b});
  ASSERT_TRUE(BooleanSelectedOutlines(*scene, kBooleanSubtract, 1240, false));
  const std::vector<Object*> results = Selection();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(kept->host, results[0]);
  EXPECT_TRUE(Contains(kept));
  EXPECT_FALSE(Contains(cutAway));
  undo.Undo();
  EXPECT_TRUE(Contains(cutAway));
  EXPECT_EQ(kept->host, a);
  EXPECT_EQ(cutAway->host, a);
  // Dropped while undone: the copy goes, the dependents stay.
  undo.Clear();
  EXPECT_TRUE(Contains(kept) && Contains(cutAway));
}

TEST_F(BooleanCmdTest, RefusedSelectionsAndFailuresChangeNothing) {
  Thing* a = Square("a", 0, 0, 100, 100);
  Thing* b = Square("b", 50, 50, 150, 150);
  Thing* c = Square("c", 500, 500, 600, 600);
  Select({a, b, c});
  EXPECT_FALSE(BooleanSelectedOutlines(*scene, kBooleanAdd, 1239, false));
  Select({a});
  EXPECT_FALSE(BooleanSelectedOutlines(*scene, kBooleanAdd, 1239, false));
  Select({a, b});
  scene->SetSubObjectMode(true);
  EXPECT_FALSE(BooleanSelectedOutlines(*scene, kBooleanAdd, 1239, false));
  scene->SetSubObjectMode(false);
  b->shape.curves[0]->closed = false;
  EXPECT_FALSE(BooleanSelectedOutlines(*scene, kBooleanAdd, 1239, false));
  EXPECT_TRUE(messages.empty());
  // A closed outline of one point cannot be combined: reported, nothing filed.
  b->SetPoints({{60, 0, 60}});
  // Left open, the curve would be refused quietly, as above, and no message would appear.
  b->shape.curves[0]->closed = true;
  EXPECT_FALSE(BooleanSelectedOutlines(*scene, kBooleanAdd, 1239, false));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_THAT(InScene(), UnorderedElementsAre(a, b, c));
}

}  // namespace
}  // namespace caldrix::test
