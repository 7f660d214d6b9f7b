#include "view/tools/transformtool.h"

#include <gtest/gtest.h>

#include "foundation/polylines/polyline.h"
#include "objects/group.h"
#include "render/device/renderpass.h"
#include "transformfixture.h"
#include "view/outlinedrawing.h"

namespace caldrix::test {
namespace {

using platform::Vk;

// Three boxes stacked over the point (500, 500): low, middle and high.
class StackTest : public TransformToolTest {
 protected:
  void SetUp() override {
    TransformToolTest::SetUp();
    low = Add(MakeBox(480, 0, 480, 520, 10, 520));
    middle = Add(MakeBox(470, 0, 470, 530, 20, 530));
    high = Add(MakeBox(460, 0, 460, 540, 30, 540));
    spot = ScreenOf({500, 30, 500});
  }
  MovableObject* low = nullptr;
  MovableObject* middle = nullptr;
  MovableObject* high = nullptr;
  WindowPoint spot;
};

TEST_F(StackTest, TheMoveToolIsCurrentAndTheNearestObjectComesFirst) {
  ASSERT_EQ(manager->currentIndex(), 5);
  std::vector<PickHit> hits;
  PickCounts counts;
  PickObjectsAt(spot, hits, &counts);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].object, high);
  EXPECT_EQ(hits[1].object, middle);
  EXPECT_EQ(hits[2].object, low);
  EXPECT_EQ(counts.unselected, 3);
  EXPECT_EQ(counts.locked, 0);
}

TEST_F(StackTest, ClicksAtOneSpotCycleThroughTheStackAndWrap) {
  Click(spot);
  EXPECT_EQ(Selected(), std::vector<Object*>{high});
  const WindowPoint nearby{spot.x + 2, spot.y - 2};
  std::vector<Object*> order;
  for (int i = 0; i < 3; ++i) {
    Click(nearby);
    ASSERT_EQ(Selected().size(), 1u);
    order.push_back(Selected().front());
  }
  EXPECT_EQ(order, (std::vector<Object*>{middle, low, high}));
  // Every change was one step; each selection numbered later than the one before.
  EXPECT_EQ(host.steps.size(), 4u);
  EXPECT_GT(high->SelectionOrder, low->SelectionOrder);
  EXPECT_EQ(middle->SelectionOrder, 0);
}

TEST_F(StackTest, AWiggleOfTwoPixelsIsAClickAndThreeStartAMoveThatFirstMovesNothing) {
  Click(spot);
  ASSERT_EQ(Selected(), std::vector<Object*>{high});
  Press(spot);
  MoveTo({spot.x + 2, spot.y + 2});
  EXPECT_FALSE(Current().transforming());
  Release({spot.x + 2, spot.y + 2});
  EXPECT_EQ(Selected(), std::vector<Object*>{middle});
  EXPECT_EQ(undoHost.undo.Count(), 0);

  Press(spot);
  MoveTo({spot.x + 3, spot.y});
  EXPECT_TRUE(Current().transforming());
  EXPECT_EQ(middle->Position(), Point3{});
  MoveTo({spot.x + 13, spot.y});
  EXPECT_GT(middle->Position().x, 0.0f);
  Release({spot.x + 13, spot.y});
  EXPECT_EQ(undoHost.undo.Count(), 1);
  EXPECT_EQ(Selected(), std::vector<Object*>{middle});
}

TEST_F(StackTest, ShiftNeverMovesAndCtrlDragMoves) {
  Click(spot);
  Hold(Vk::kShift);
  Drag(spot, {spot.x + 40, spot.y});
  EXPECT_EQ(high->Position(), Point3{});
  EXPECT_EQ(undoHost.undo.Count(), 0);
  Let(Vk::kShift);
  high->SetSelected(true);
  Hold(Vk::kControl);
  Drag(spot, {spot.x + 40, spot.y});
  EXPECT_NEAR(high->Position().x, 40.0f * InchesPerPixel(), 0.01f);
  EXPECT_EQ(undoHost.undo.Count(), 1);
}

TEST_F(StackTest, ShiftOrCtrlClickAddsTheFirstUnselectedHitOrRemovesTheTopOne) {
  for (int key : {static_cast<int>(Vk::kShift), static_cast<int>(Vk::kControl)}) {
    scene->ClearSelection();
    Hold(key);
    Click(spot);
    Click(spot);
    Click(spot);
    EXPECT_EQ(Selected().size(), 3u) << key;
    Click(spot);
    EXPECT_FALSE(high->IsSelected()) << key;
    EXPECT_TRUE(middle->IsSelected() && low->IsSelected()) << key;
    Let(key);
  }
}

TEST_F(StackTest, AClickOnEmptyGroundClearsButAnUnchangedSelectionRecordsNothing) {
  Click(spot);
  const size_t steps = host.steps.size();
  Click({10, 10});
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(host.steps.size(), steps + 1);
  Click({10, 10});
  EXPECT_EQ(host.steps.size(), steps + 1);
  Hold(Vk::kShift);
  Click(spot);
  Click({10, 10});
  EXPECT_EQ(Selected(), std::vector<Object*>{high});
}

TEST_F(StackTest, EscapeMidDragRevertsEveryRecord) {
  high->SetSelected(true);
  low->SetSelected(true);
  Press(spot);
  MoveTo({spot.x + 30, spot.y});
  MoveTo({spot.x + 60, spot.y + 20});
  ASSERT_NE(high->Position(), Point3{});
  manager->OnKeyDown(Vk::kEscape);
  EXPECT_EQ(high->Position(), Point3{});
  EXPECT_EQ(low->Position(), Point3{});
  EXPECT_FALSE(high->IsInChange());
  EXPECT_EQ(undoHost.undo.Count(), 0);
}

TEST_F(TransformToolTest, HitOrderRanksPlanObjectsPoolPartsPriorityThenDistance) {
  MovableObject* a = Add(MakeBox(0, 0, 0, 1, 1, 1));
  MovableObject* b = Add(MakeBox(0, 0, 0, 1, 1, 1));
  PlanObject* plan = AddPlan(MakeBox(0, 0, 0, 1, 1, 1));
  auto hit = [](Object* o, float d, bool planObject = false, bool pool = false, bool low = false) {
    PickHit h;
    h.object = o;
    h.distance = d;
    h.planObject = planObject;
    h.poolPart = pool;
    h.lowBand = low;
    return h;
  };
  a->renderPriority = 0x04000001;  // a ground area
  b->renderPriority = 0x04000001;
  // The plan object wins whatever the distances; equal priorities: the nearer.
  EXPECT_TRUE(PickHitLess(hit(plan, 900, true), hit(a, 1, false, false, true)));
  EXPECT_TRUE(PickHitLess(hit(a, 1), hit(b, 2)));
  EXPECT_FALSE(PickHitLess(hit(b, 2), hit(a, 1)));
  // A pool part beats a ground-level object.
  EXPECT_TRUE(PickHitLess(hit(b, 50, false, true), hit(a, 1, false, false, true)));
  // Band 3 ranks as 8, above band 7.
  a->renderPriority = 0x03000000;
  b->renderPriority = 0x07FFFFFF;
  EXPECT_TRUE(PickHitLess(hit(a, 10), hit(b, 1)));
}

TEST_F(TransformToolTest, APlanObjectOverAGroundAreaWinsTheClick) {
  MovableObject* area = Add(MakeBox(400, 0, 400, 600, 50, 600), 0x04000000);
  PlanObject* plan = AddPlan(MakeBox(450, 0, 450, 550, 1, 550));
  Click(ScreenOf({500, 0, 500}));
  EXPECT_EQ(Selected(), std::vector<Object*>{plan});
  EXPECT_FALSE(area->IsSelected());
}

// An object picked by its outline alone, as ground areas are: within the screen tolerance of
// the square 400 .. 600; its pick box is wide enough to offer it well outside.
class OutlineObject : public MovableObject {
 public:
  explicit OutlineObject(const ObjectRef& handle) : MovableObject(handle, kRegionTypeId) {
    outline.points = {{400, 0, 400}, {600, 0, 400}, {600, 0, 600}, {400, 0, 600}};
    outline.closed = true;
  }
  // Its edge a little in front of the ground it lies on, as ground areas offer theirs.
  void Pick(PickRecord& pick) override { PickNearOutline(pick, *this, outline, 2.0f); }
  Polyline outline;
};

class OutlinePickTest : public TransformToolTest {
 protected:
  void SetUp() override {
    TransformToolTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(kRegionTypeId, &outlineCreator));
  }
  TestCreatorOf<OutlineObject> outlineCreator{kRegionTypeId};
};

// Between frames another pass is current (the device's default one, with no camera); a click
// a few pixels outside an outline must still take it, and leave that pass current.
TEST_F(OutlinePickTest, AClickJustOutsideAnOutlineSelectsItBetweenFrames) {
  auto* area = static_cast<OutlineObject*>(table.CreateObject(kRegionTypeId));
  Place(area, MakeBox(200, 0, 200, 800, 1, 800), Object::kDefaultRenderPriority);
  const RenderPassScope restore;
  RenderPass between;
  RenderPass::InitDefault(between, kPassPlan, 64, 64);
  RenderPass::Apply(&between);
  const WindowPoint edge = ScreenOf({400, 0, 500});
  struct Case {
    int dx;
    bool selects;
  };
  for (const Case c : {Case{-5, true}, Case{5, true}, Case{-25, false}}) {
    scene->ClearSelection();
    Click({edge.x + c.dx, edge.y});
    EXPECT_EQ(area->IsSelected(), c.selects) << c.dx;
    EXPECT_EQ(CurrentPass(), &between) << c.dx;
  }
}

// Zoomed in so far that a click a few pixels outside lies closer to the outline than the
// allowance the edge is offered in front by: the hit still lies along the ray at the edge's
// depth, never behind the eye.
TEST_F(OutlinePickTest, AClickJustOutsideAnOutlineSelectsItCloseUp) {
  auto* area = static_cast<OutlineObject*>(table.CreateObject(kRegionTypeId));
  Place(area, MakeBox(200, 0, 200, 800, 1, 800), Object::kDefaultRenderPriority);
  view.SetCamera(View::kPlan, {400, 60, 500}, {400, 0, 500.01f});
  ASSERT_LT(5.0f * InchesPerPixel(), 2.0f) << "the gap must fall under the allowance";
  const WindowPoint edge = ScreenOf({400, 0, 500});
  for (const int dx : {-5, -1, 1, 5}) {
    scene->ClearSelection();
    Click({edge.x + dx, edge.y});
    EXPECT_TRUE(area->IsSelected()) << dx;
  }
}

TEST_F(TransformToolTest, AGroupMemberSelectsItsOutermostGroup) {
  MovableObject* member = Add(MakeBox(480, 0, 480, 520, 10, 520));
  Group* inner = MakeGroup();
  Group* outer = MakeGroup();
  scene->AddObject(inner);
  scene->AddObject(outer);
  member->SetGroup(inner);
  inner->SetGroup(outer);
  std::vector<PickHit> hits;
  PickObjectsAt(ScreenOf({500, 10, 500}), hits, nullptr);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].object, outer);
}

// A slanted ray in perspective crosses many cells and passes the ground: every object along
// it is met, nearest first, also one sunk below the ground beyond where the ray meets it;
// one beside the ray is not, and the ground is neither listed nor asked for its tiles.
TEST_F(TransformToolTest, APerspectivePickListsEveryObjectAlongTheRayPastTheGround) {
  view.SetCamera(View::kPerspective, {-100, 600, 500}, {500, 0, 500});
  view.SetViewKind(View::kPerspective, true);
  MovableObject* sunk = Add(MakeBox(600, -150, 480, 640, -90, 520));
  MovableObject* near = Add(MakeBox(180, 0, 480, 220, 400, 520));
  MovableObject* beside = Add(MakeBox(380, 0, 700, 420, 150, 740));
  MovableObject* middle = Add(MakeBox(380, 0, 480, 420, 150, 520));
  terrain->tilePicks.clear();
  terrain->groundPicks = 0;
  std::vector<PickHit> hits;
  PickCounts counts;
  PickObjectsAt(ScreenOf({500, 0, 500}), hits, &counts);
  std::vector<Object*> met;
  for (const PickHit& hit : hits) met.push_back(hit.object);
  EXPECT_EQ(met, (std::vector<Object*>{near, middle, sunk}));
  EXPECT_EQ(counts.unselected, 3);
  EXPECT_FALSE(beside->IsSelected());
  EXPECT_TRUE(terrain->tilePicks.empty());
  EXPECT_EQ(terrain->groundPicks, 0);
}

TEST_F(TransformToolTest, LockedObjectsAreNeverSelectedAndSayWhy) {
  scene->layers.Reset();
  scene->layers.AddLayer("Zahrada");
  MovableObject* object = Add(MakeBox(480, 0, 480, 520, 10, 520));
  object->flags |= Object::kSavedWithDesign;
  object->kindText = 6052;
  object->layer = 1;
  const WindowPoint at = ScreenOf({500, 10, 500});

  scene->disableInactiveLayers = true;
  scene->Objects().UpdateAllLayerStates(View::kPlan);
  MoveTo(at);
  EXPECT_EQ(helpHost.helpText,
            "Tento objekt nemůže být vybrán. Vrstva \"Zahrada\" není aktivní vrstvou.\"");
  Click(at);
  EXPECT_TRUE(Selected().empty());

  scene->disableInactiveLayers = false;
  scene->layers.layers[1].locked = true;
  scene->Objects().UpdateAllLayerStates(View::kPlan);
  MoveTo({at.x + 1, at.y});
  EXPECT_EQ(helpHost.helpText,
            "Tento objekt nemůže být vybrán jako aktivní. Vrstva \"Zahrada\" je zamčena.");

  scene->layers.layers[1].locked = false;
  scene->Objects().UpdateAllLayerStates(View::kPlan);
  MoveTo(at);
  EXPECT_EQ(helpHost.helpText, "Vybrat (Zahrada)");
  EXPECT_TRUE(object->flags & Object::kHighlighted);
}

TEST_F(TransformToolTest, ABandThatTouchesSelectsNothingAndOneThatEnclosesSelects) {
  MovableObject* object = Add(MakeBox(0, 0, 0, 10, 10, 10));
  object->planRect = {100, 100, 200, 160};
  Drag({90, 90}, {150, 150});
  EXPECT_TRUE(Selected().empty());
  EXPECT_TRUE(host.steps.empty());
  Drag({90, 90}, {201, 161});
  EXPECT_EQ(Selected(), std::vector<Object*>{object});
  EXPECT_EQ(host.steps.size(), 1u);
}

TEST_F(StackTest, EnterDoesNothingWithoutASelection) {
  manager->SetTool(6, 0);
  ASSERT_EQ(manager->currentIndex(), 6);
  EXPECT_TRUE(manager->OnKeyDown(Vk::kReturn));
  EXPECT_EQ(undoHost.undo.Count(), 0);
  manager->SetTool(5, 0);
  high->SetSelected(true);
  EXPECT_FALSE(manager->OnKeyDown(Vk::kReturn));
  EXPECT_EQ(undoHost.undo.Count(), 0);
}

}  // namespace
}  // namespace caldrix::test
