#include "view/tools/fillethandles.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "foundation/math/angles.h"
#include "foundation/math/projection.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "slabfixture.h"
#include "view/snap/snapenvironment.h"
#include "view/snap/snapfixture.h"
#include "view/tools/filletcmd.h"

namespace caldrix::test {
namespace {

// Two selected slabs, the first with its corner (550, 0, 450) rounded by 20 inches and the
// second with two corners rounded by 10 and 12.
class FilletHandlesTest : public SlabToolTest {
 protected:
  void SetUp() override {
    SlabToolTest::SetUp();
    first = AddSlab(450, 550, 10);
    second = AddSlab(100, 200, 10);
    first->SetSelected(true);
    second->SetSelected(true);
    Round(*first, {PointAt(*first, 550, 450)}, 20.0f);
    Round(*second, {PointAt(*second, 100, 100)}, 10.0f);
    Round(*second, {PointAt(*second, 200, 200)}, 12.0f);
    first->ClearSubSelection();
    second->ClearSubSelection();
    ASSERT_TRUE(GetSnapEnvironment().GetScreenView(view));
  }
  void Round(OutlineKind& slab, const std::vector<int32_t>& points, float radius) {
    slab.ClearSubSelection();
    for (int32_t id : points) slab.SelectSubObject(id, true);
    FilletCmd(Records(slab), {}, radius, false, false).Do();
  }
  static std::vector<FilletRecord> Records(OutlineKind& slab) {
    std::vector<FilletRecord> records;
    records.push_back(MakeFilletRecord(slab));
    return records;
  }
  // The handle of `slab` (the first of its own).
  const FilletHandle* HandleOf(const OutlineKind* slab) {
    for (const FilletHandle& handle : handles.list()) {
      if (handle.object == slab) return &handle;
    }
    return nullptr;
  }
  WindowPoint CentreOf(const FilletHandle& handle) {
    Point2 screen;
    ProjectToScreen(handle.centre, screen, view.viewRect, view.viewProjection);
    return {static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y))};
  }

  OutlineKind* first = nullptr;
  OutlineKind* second = nullptr;
  ScreenView view;
  FilletHandles handles;
};

// Every rounded corner of the selected outlines is a handle holding the corner point and its
// two neighbours, the one before first; unselected or hidden objects offer none.
TEST_F(FilletHandlesTest, EveryRoundedCornerOfTheSelectedOutlinesIsAHandle) {
  handles.Refresh(*scene, View::kPlan);
  ASSERT_EQ(handles.list().size(), 3u);
  ASSERT_NE(HandleOf(first), nullptr);
  const FilletHandle& corner = *HandleOf(first);
  ASSERT_EQ(corner.ids.size(), 3u);
  const int middle = SubObjectId::PointIndex(corner.ids[1]);
  EXPECT_EQ(corner.ids, (std::vector<int32_t>{Pt(middle - 1), Pt(middle), Pt(middle + 1)}));
  EXPECT_EQ(corner.firstId, corner.ids[0]);
  EXPECT_NEAR(corner.radius, 20.0f, 1e-3f);
  EXPECT_NEAR(corner.centre.x, 530.0f, 1e-3f);
  EXPECT_NEAR(corner.centre.z, 470.0f, 1e-3f);
  EXPECT_NEAR(corner.sweep, kPiF / 2, 1e-3f);

  second->SetSelected(false);
  handles.Refresh(*scene, View::kPlan);
  EXPECT_EQ(handles.list().size(), 1u);
  first->flags |= Object::kHidden;
  handles.Refresh(*scene, View::kPlan);
  EXPECT_TRUE(handles.list().empty());
}

// A handle is hit within the square of half side 8 pixels (at 96 dpi) about its centre, the
// right and bottom edges outside; the first in list order wins.
TEST_F(FilletHandlesTest, AHandleIsHitInsideItsSquare) {
  EXPECT_EQ(FilletHandles::HitHalfSize(1.0f), 8);
  EXPECT_EQ(FilletHandles::HitHalfSize(1.25f), 10);
  handles.Refresh(*scene, View::kPlan);
  const FilletHandle& corner = *HandleOf(first);
  const WindowPoint c = CentreOf(corner);
  const struct {
    int dx, dy;
    bool hit;
  } cases[] = {{0, 0, true},  {-8, -8, true}, {7, 7, true},
               {8, 0, false}, {0, 8, false},  {-9, 0, false}};
  for (const auto& k : cases) {
    const FilletHandle* hit = handles.HitTest({c.x + k.dx, c.y + k.dy}, view, 1.0f);
    EXPECT_EQ(hit == &corner, k.hit) << k.dx << "," << k.dy;
  }
}

// The common radius is that of the handles whose first point is selected, when they agree.
TEST_F(FilletHandlesTest, TheCommonRadiusNeedsAgreeingSelectedHandles) {
  handles.Refresh(*scene, View::kPlan);
  float radius = -1;
  EXPECT_FALSE(handles.CommonRadius(radius));
  first->SelectSubObject(HandleOf(first)->firstId, true);
  ASSERT_TRUE(handles.CommonRadius(radius));
  EXPECT_NEAR(radius, 20.0f, 1e-3f);
  second->SelectSubObject(HandleOf(second)->firstId, true);
  EXPECT_FALSE(handles.CommonRadius(radius));
}

// Each handle draws its circle; a handle in view adds the radius line, the centre marker and
// its label "R <radius>" centred above the centre, black under white without a colour.
TEST_F(FilletHandlesTest, HandlesDrawCircleLineMarkerAndLabel) {
  second->SetSelected(false);
  handles.Refresh(*scene, View::kPlan);
  RecordingSnapCanvas canvas;
  canvas.view = view;
  settings.PlanAutoDimColor = 0xFFFFFFFFu;
  handles.Draw(canvas, &settings, 1.0f);
  ASSERT_EQ(canvas.Kinds(), (std::vector<std::string>{"wide", "line", "sprite", "text", "text"}));
  EXPECT_EQ(canvas.calls[0].text, "data\\ui\\litline.dds");
  EXPECT_EQ(canvas.calls[0].colour, FilletHandles::kCircleColour);
  EXPECT_EQ(canvas.calls[1].colour, SrgbToLinearColor(FilletHandles::kRadiusLineColour));
  EXPECT_EQ(canvas.calls[2].text, "data\\ui\\tanpoint.dds");
  const std::string label = "R " + FormatUnitValue(kUnitLength, 20.0f, 0);
  EXPECT_EQ(canvas.calls[3].text, label);
  EXPECT_EQ(canvas.calls[3].colour, 0xFF000000u);
  EXPECT_EQ(canvas.calls[4].colour, 0xFFFFFFFFu);
  const WindowPoint c = CentreOf(handles.list()[0]);
  const float size = static_cast<float>(settings.AutoDimFontSize);
  const float width = static_cast<float>(label.size()) * size / 2.0f;
  EXPECT_FLOAT_EQ(canvas.calls[3].values[1], static_cast<float>(c.x) - width / 2.0f);
  EXPECT_FLOAT_EQ(canvas.calls[3].values[2], static_cast<float>(c.y) - 1.1f * size);

  settings.PlanAutoDimColor = 0xFF112233u;
  canvas.calls.clear();
  handles.Draw(canvas, &settings, 1.0f);
  EXPECT_EQ(canvas.Kinds().back(), "text");
  EXPECT_EQ(canvas.calls.back().colour, 0xFF112233u);
}

}  // namespace
}  // namespace caldrix::test
