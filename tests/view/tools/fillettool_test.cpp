#include "view/tools/fillettool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/unitformat.h"
#include "outline/arcrecord.h"
#include "panels/chamferdlg.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "slabfixture.h"
#include "typedentry.h"
#include "view/snap/snapfixture.h"
#include "view/tools/filletdlg.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

// A selected 100-inch slab (450 .. 550) with a rock attached to it, under the rounding tool,
// in feet and inches.
class FilletToolTest : public SlabToolTest {
 protected:
  void SetUp() override {
    SlabToolTest::SetUp();
    saved = GetUnitSettings();
    UnitSettings feet = saved;
    feet.metric = false;
    SetUnitSettings(feet);
    // About an inch a pixel, so that a handle's square is smaller than a rounding.
    view.SetCamera(View::kPlan, {500, 300, 500}, {500, 0, 500.01f});
    slab = AddSlab(450, 550, 10);
    rock = Add(MakeBox(530, 0, 460, 540, 5, 470));
    rock->xform.Translate({3, 0, 4});
    placed = rock->xform;
    slab->attached = {rock};
    start = slab->Positions();
    corner = ScreenOf({550, 0, 450});
    Use(FilletTool::kRoundIndex);
  }
  void TearDown() override {
    SlabToolTest::TearDown();
    SetUnitSettings(saved);
  }
  void Use(int index) {
    manager->SetTool(ToolMgr::kDefaultTool, 0);
    manager->SetTool(index, 0);
    ASSERT_EQ(manager->currentIndex(), index);
  }
  FilletTool& Tool() { return static_cast<FilletTool&>(*manager->currentTool()); }
  std::vector<ArcRecord> Arcs(OutlineKind* object) {
    std::vector<ArcRecord> arcs;
    object->ListArcs(arcs, false);
    return arcs;
  }
  // A press at `from`, a first step out of the dead zone, then the pointer `dx` pixels right.
  void DragRight(WindowPoint from, int dx) {
    Press(from);
    MoveTo({from.x + 3, from.y});
    MoveTo({from.x + dx, from.y});
  }
  // Enter, with `typed` confirmed in the dialog's field.
  void Type(int fieldId, const std::string& typed) { EnterTyped(*manager, fieldId, typed); }

  UnitSettings saved;
  OutlineKind* slab = nullptr;
  MovableObject* rock = nullptr;
  Matrix placed;
  std::vector<Point3> start;
  WindowPoint corner;
};

// A press on a corner selects it; 40 pixels to the right round it with a radius of 20 inches
// live, back at the press it is sharp again, and the release files one step that undoes
// exactly, the attached rock keeping its place.
TEST_F(FilletToolTest, FortyPixelsRightRoundByTwentyAndBackIsSharp) {
  EXPECT_TRUE(Tool().supported());
  const int cornerIndex = SubObjectId::PointIndex(PointAt(*slab, 550, 450));
  Press(corner);
  EXPECT_EQ(SelectedPoints(slab), std::vector<int>{cornerIndex});
  MoveTo({corner.x + 3, corner.y});
  EXPECT_EQ(slab->Positions(), start);  // the first step rounds nothing
  MoveTo({corner.x + 40, corner.y});
  EXPECT_FLOAT_EQ(Tool().dragSize(), 20.0f);
  ASSERT_EQ(Arcs(slab).size(), 1u);
  EXPECT_NEAR(Arcs(slab)[0].radius, 20.0f, 1e-3f);
  EXPECT_TRUE(slab->IsInChange());
  MoveTo(corner);
  EXPECT_EQ(slab->Positions(), start);
  MoveTo({corner.x + 40, corner.y});
  rock->xform.Translate({7, 0, 0});  // the slab's rebuild moved what stands on it
  Release({corner.x + 40, corner.y});
  EXPECT_FALSE(slab->IsInChange());
  ASSERT_EQ(undoHost.undo.Count(), 1);
  EXPECT_EQ(undoHost.undo.UndoCommand()->name(), "Zaoblit rohy");
  EXPECT_NEAR(Arcs(slab)[0].radius, 20.0f, 1e-3f);
  EXPECT_EQ(rock->xform, placed);
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_EQ(slab->Positions(), start);
  EXPECT_EQ(rock->xform, placed);
  EXPECT_EQ(manager->currentIndex(), FilletTool::kRoundIndex);
  EXPECT_EQ(FilletTool::DragSizeOf(-41), -21.0f);
}

// Esc during the drag gives back the outline of the press and files nothing; the tool stays.
TEST_F(FilletToolTest, EscapeDuringADragRestoresTheCorner) {
  DragRight(corner, 30);
  ASSERT_FALSE(Arcs(slab).empty());
  manager->OnKeyDown(Vk::kEscape);
  EXPECT_EQ(slab->Positions(), start);
  EXPECT_FALSE(slab->IsInChange());
  EXPECT_FALSE(Tool().filletDrag());
  EXPECT_EQ(undoHost.undo.Count(), 0);
  EXPECT_EQ(manager->currentIndex(), FilletTool::kRoundIndex);
}

// Enter with 12 typed rounds every selected corner of every selected object in one step;
// Cancel changes nothing.
TEST_F(FilletToolTest, TypingTwelveRoundsEverySelectedCornerInOneStep) {
  OutlineKind* other = AddSlab(100, 200, 10);
  slab->SelectSubObject(PointAt(*slab, 550, 450), true);
  slab->SelectSubObject(PointAt(*slab, 450, 550), true);
  other->SelectSubObject(PointAt(*other, 100, 100), true);
  kit::App();
  kit::OnNextModal([](platform::Dialog& d) { d.SendCommand(platform::kIdCancel); });
  manager->OnKeyDown(Vk::kReturn);
  EXPECT_EQ(undoHost.undo.Count(), 0);

  Type(FilletDlg::kRadiusId, "12\"");
  ASSERT_EQ(undoHost.undo.Count(), 1);
  EXPECT_EQ(undoHost.undo.UndoCommand()->name(), "Zaoblit rohy");
  ASSERT_EQ(Arcs(slab).size(), 2u);
  ASSERT_EQ(Arcs(other).size(), 1u);
  for (const ArcRecord& arc : Arcs(slab)) EXPECT_NEAR(arc.radius, 12.0f, 1e-3f);
  EXPECT_NEAR(Arcs(other)[0].radius, 12.0f, 1e-3f);
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_EQ(slab->Positions(), start);
  EXPECT_TRUE(Arcs(other).empty());
}

// A click on the handle of a rounded corner selects all of its points; a drag then rounds
// that corner anew, its radius grown by the drag. While the drag runs the help bar shows the
// radius; the handle shows its circle and label.
TEST_F(FilletToolTest, AHandleClickSelectsTheRoundingAndADragReplacesIt) {
  slab->SelectSubObject(PointAt(*slab, 550, 450), true);
  Type(FilletDlg::kRadiusId, "20\"");
  slab->ClearSubSelection();
  manager->Tick();
  ASSERT_EQ(Tool().handles().list().size(), 1u);
  const FilletHandle handle = Tool().handles().list()[0];
  const WindowPoint centre = ScreenOf(handle.centre);
  Click(centre);
  EXPECT_EQ(SubSelection().size(), 3u);
  for (int32_t id : handle.ids) EXPECT_TRUE(slab->IsSubObjectSelected(id));

  DragRight(centre, 20);
  ASSERT_EQ(Arcs(slab).size(), 1u);
  EXPECT_NEAR(Arcs(slab)[0].radius, 30.0f, 1e-2f);
  RecordingSnapCanvas canvas;
  canvas.view = PlanCamera(1.0f);
  manager->Tick();
  Tool().RenderOn(canvas);
  EXPECT_EQ(helpHost.helpText, "Poloměr = " + FormatUnitValue(kUnitLength, 30.0f, 1));
  Release({centre.x + 20, centre.y});
  Tool().RenderOn(canvas);
  EXPECT_EQ(helpHost.helpText, "<tool help>");
  EXPECT_EQ(undoHost.undo.Count(), 2);
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_NEAR(Arcs(slab)[0].radius, 20.0f, 1e-2f);
}

// The bevelling tool shows no handles: a press where a rounding's handle would be selects
// nothing; its drag cuts the corner off and its Enter asks for the chamfer.
TEST_F(FilletToolTest, BevellingHasNoHandles) {
  slab->SelectSubObject(PointAt(*slab, 550, 450), true);
  Type(FilletDlg::kRadiusId, "45\"");
  slab->ClearSubSelection();
  // The rounding's points lie too far from its centre for a point pick there.
  ASSERT_GT(45.0f / InchesPerPixel(), 20.0f);
  Use(FilletTool::kBevelIndex);
  EXPECT_EQ(Tool().GetCommandId(), 1711);
  manager->Tick();
  EXPECT_TRUE(Tool().handles().list().empty());
  Click(ScreenOf({505, 0, 495}));
  EXPECT_TRUE(SubSelection().empty());

  undoHost.undo.Undo();
  undoHost.undo.Clear();
  DragRight(corner, 20);
  Release({corner.x + 20, corner.y});
  ASSERT_EQ(undoHost.undo.Count(), 1);
  EXPECT_EQ(undoHost.undo.UndoCommand()->name(), "Bevel Corners");
  EXPECT_EQ(slab->Positions().size(), 5u);
  EXPECT_TRUE(Arcs(slab).empty());
  Type(ChamferDlg::kSizeId, "5");
  EXPECT_EQ(undoHost.undo.Count(), 2);
}

// With an object that cannot take the operation selected, presses only select and Enter does
// nothing.
TEST_F(FilletToolTest, AnUnsupportedSelectionOnlySelects) {
  MovableObject* box = Add(MakeBox(100, 0, 100, 150, 10, 150));
  box->SetSelected(true);
  Use(FilletTool::kRoundIndex);
  EXPECT_FALSE(Tool().supported());
  Press(corner);
  EXPECT_TRUE(Tool().records().empty());
  Release(corner);
  EXPECT_EQ(SelectedPoints(slab).size(), 1u);
  DragRight(corner, 40);
  Release({corner.x + 40, corner.y});
  EXPECT_EQ(slab->Positions(), start);
  manager->OnKeyDown(Vk::kReturn);
  EXPECT_EQ(undoHost.undo.Count(), 0);
}

}  // namespace
}  // namespace caldrix::test
