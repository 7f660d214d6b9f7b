#include "view/tools/offsettool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/geometryservices.h"
#include "outline/outlinegeometryservices.h"
#include "outline/shape.h"
#include "panels/lengthrange.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "transformfixture.h"
#include "typedentry.h"
#include "view/tools/offsetdlg.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

// A 100-inch square with a notch 10 inches wide and 5 deep in its far side: growing it by
// more than 5 inches closes the notch, so the offset removes corners.
const std::vector<Point3> kNotchedSquare = {{450, 0, 450}, {550, 0, 450}, {550, 0, 550},
                                            {505, 0, 550}, {505, 0, 545}, {495, 0, 545},
                                            {495, 0, 550}, {450, 0, 550}};

std::vector<Point3> Positions(const Shape& shape) {
  std::vector<Point3> out;
  for (const CurvePoint& point : shape.curves[0]->points) out.push_back(point.position);
  return out;
}

Box3 OutlineBox(const Shape& shape) {
  Box3 box;
  for (const Point3& p : Positions(shape)) box.AddPoint(p);
  return box;
}

// A fixture object with an editable outline; picks still meet its box.
class BedObject : public MovableObject {
 public:
  explicit BedObject(const ObjectRef& handle) : MovableObject(handle, kPatioTypeId) {}
  Shape* GetShape() override { return &shape; }
  Shape shape;
};

// One bed with the notched outline, selected, under the offset tool.
class OffsetToolTest : public TransformToolTest {
 protected:
  void SetUp() override {
    TransformToolTest::SetUp();
    SetGeometryServices(&geometry);
    ASSERT_TRUE(registry.AttachFactory(kPatioTypeId, &bedCreator));
    bed = static_cast<BedObject*>(table.CreateObject(kPatioTypeId));
    ASSERT_TRUE(bed->shape.SetFromPoints(Matrix::Identity, kNotchedSquare,
                                         std::vector<int32_t>(kNotchedSquare.size(), 0), true));
    start = Positions(bed->shape);
    Place(bed, MakeBox(450, 0, 450, 550, 10, 550), Object::kDefaultRenderPriority);
    bed->SetSelected(true);
    manager->SetTool(OffsetTool::kToolIndex, 0);
    ASSERT_EQ(manager->currentIndex(), OffsetTool::kToolIndex);
    at = ScreenOf({470, 10, 470});
  }
  void TearDown() override {
    TransformToolTest::TearDown();
    SetGeometryServices(nullptr);
  }
  OffsetTool& Tool() { return static_cast<OffsetTool&>(*manager->currentTool()); }
  // A press on the bed, a first step out of the dead zone and the pointer `rise` pixels
  // above the press.
  void DragUp(int rise) {
    Press(at);
    MoveTo({at.x, at.y - 3});
    MoveTo({at.x, at.y - rise});
  }
  // Enter, with `typed` in the dialog's field confirmed by Return.
  void Type(const std::string& typed) { EnterTyped(*manager, OffsetDlg::kDistanceId, typed); }

  OutlineGeometryServices geometry;
  TestCreatorOf<BedObject> bedCreator{kPatioTypeId};
  BedObject* bed = nullptr;
  // The bed's outline as made (turned to face up).
  std::vector<Point3> start;
  WindowPoint at;
};

// Half an inch per pixel: up grows every side, down shrinks it, and a single pixel already
// counts; the release files one step.
TEST_F(OffsetToolTest, DraggingUpGrowsAndDownShrinksByHalfAnInchAPixel) {
  const struct {
    int rise;
    float distance;
  } cases[] = {{48, 24.0f}, {-48, -24.0f}, {1, 0.5f}};
  for (const auto& c : cases) {
    DragUp(c.rise);
    EXPECT_FLOAT_EQ(Tool().currentDistance(), c.distance) << c.rise;
    const Box3 box = OutlineBox(bed->shape);
    EXPECT_NEAR(box.minX, 450 - c.distance, 1e-2f) << c.rise;
    EXPECT_NEAR(box.maxX, 550 + c.distance, 1e-2f) << c.rise;
    EXPECT_NEAR(box.minZ, 450 - c.distance, 1e-2f) << c.rise;
    Release({at.x, at.y - c.rise});
    ASSERT_EQ(undoHost.undo.Count(), 1) << c.rise;
    ASSERT_TRUE(undoHost.undo.Undo());
    EXPECT_EQ(Positions(bed->shape), start) << c.rise;
    undoHost.undo.Clear();
  }
  EXPECT_EQ(OffsetTool::DistanceOfRise(0), 0.0f);
}

// Every step starts again from the outline at the press, and Undo gives back the exact
// outline even where the offset closed the notch and its corners went.
TEST_F(OffsetToolTest, UndoRestoresCornersTheOffsetRemoved) {
  DragUp(48);
  MoveTo({at.x, at.y - 10});
  MoveTo({at.x, at.y - 48});
  Release({at.x, at.y - 48});
  EXPECT_LT(bed->shape.curves[0]->points.size(), start.size());
  EXPECT_NEAR(OutlineBox(bed->shape).maxZ, 574.0f, 1e-2f);
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_EQ(Positions(bed->shape), start);
  ASSERT_TRUE(undoHost.undo.Redo());
  EXPECT_NEAR(OutlineBox(bed->shape).maxZ, 574.0f, 1e-2f);
}

// Esc during a drag gives back the outline at the press.
TEST_F(OffsetToolTest, EscapeRevertsTheDrag) {
  DragUp(20);
  manager->OnKeyDown(Vk::kEscape);
  EXPECT_EQ(Positions(bed->shape), start);
  EXPECT_EQ(undoHost.undo.Count(), 0);
}

// A typed distance offsets the outlines as one step; 0 and unreadable text file nothing;
// distances beyond ±36000 inches are clamped.
TEST_F(OffsetToolTest, TypedDistancesAreClampedAndZeroMakesNoCommand) {
  for (const char* typed : {"0", "abc", "", "0.000001"}) {
    Type(typed);
    EXPECT_EQ(undoHost.undo.Count(), 0) << typed;
    EXPECT_EQ(Positions(bed->shape), start) << typed;
  }
  const float ten = ReadLengthText("10");
  Type("10");
  ASSERT_EQ(undoHost.undo.Count(), 1);
  EXPECT_NEAR(OutlineBox(bed->shape).minX, 450 - ten, 1e-2f);
  ASSERT_TRUE(undoHost.undo.Undo());
  undoHost.undo.Clear();

  EXPECT_EQ(OffsetDlg::CorrectText("100000"), OffsetDlg::CorrectText("36000"));
  EXPECT_EQ(OffsetDlg::CorrectText("-100000"), OffsetDlg::CorrectText("-36000"));
  EXPECT_EQ(OffsetDlg::CorrectText("abc"), OffsetDlg::CorrectText("0"));
  Type("100000");
  ASSERT_EQ(undoHost.undo.Count(), 1);
  EXPECT_NEAR(OutlineBox(bed->shape).minX, 450.0f - OffsetDlg::kMaxDistance, 1.0f);
}

// A selection holding an object without an outline hands over to the move tool at the next
// tick; system objects do not count.
TEST_F(OffsetToolTest, AnObjectWithoutAnOutlineReturnsToTheMoveTool) {
  MovableObject* rock = Add(MakeBox(100, 0, 100, 150, 10, 150));
  rock->flags |= Object::kSystemObject;
  rock->SetSelected(true);
  manager->Tick();
  EXPECT_EQ(manager->currentIndex(), OffsetTool::kToolIndex);
  rock->flags &= ~Object::kSystemObject;
  manager->Tick();
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
}

}  // namespace
}  // namespace caldrix::test
