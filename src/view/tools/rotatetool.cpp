/*
 * Computes one angle per drag step from the cursor, writes it into the rotate records and shows it
 * as a label and in the help bar. OnTransformBegin clears drag_.begun, the update of the first
 * record runs ComputeDragAngle, and the other records and Render reuse drag_.lastAngle. Stored
 * angles have the opposite sign of the shown ones, so AngleLabel and EnterValues each negate.
 */
#include "view/tools/rotatetool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/math/angles.h"
#include "foundation/math/projection.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "objects/object.h"
#include "objects/transformobj.h"
#include "persist/settings.h"
#include "platform/screen.h"
#include "render/device/renderpass.h"
#include "ui/dpiscale.h"
#include "view/snap/lengthlabels.h"
#include "view/snap/snappasscanvas.h"
#include "view/tools/rotatedlg.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

// The angle snap's tolerance: fixed, neither stored nor edited.
constexpr float kAngleSnapTolerance = 5.0f * kPiF / 180.0f;
// The help-bar text of the angle feedback.
constexpr uint32_t kAngleText = 6569;

}  // namespace

void DrawFeedbackLabel(const Point3& centre, const std::string& text, bool centred) {
  View* view = View::Global();
  const Settings* settings = ViewSettings();
  if (!view || !CurrentPass() || !settings) return;
  SnapPassCanvas canvas;
  const ScreenView pass = canvas.GetView();
  Point2 screen;
  // Only the near clip flag stops the label; with any other clip result it is still drawn at the
  // projected position.
  if (ProjectToScreen(centre, screen, pass.viewRect, pass.viewProjection) & kClipNear) return;
  const float size = static_cast<float>(settings->AutoDimFontSize) * UiScaleFactor();
  const int font = settings->AutoDimFontIndex;
  const Point2 extent = canvas.MeasureText(text, font, size, 0);
  // With a text 20 pixels high, y lies 10 pixels above the projected point when centred and 10
  // below it otherwise.
  const float y = centred ? screen.y - extent.y / 2.0f : screen.y + extent.y / 2.0f;
  DrawLabelText(canvas, text, font, size, 0, {screen.x - extent.x / 2.0f, y},
                ResolveLabelColour(kLabelSettingsColour, *settings, view->ViewKind()), 0.0f);
}

float RotateTool::DegreesPerPixel(int width) {
  const int clamped = std::clamp(width, 1024, 4096);
  // Wider screens turn less per pixel: 3840 pixels give 0.15 degrees, while 800 counts as 1024 and
  // gives 0.5625.
  return kDegreesPerPixel * (1920.0f / static_cast<float>(clamped));
}

float RotateTool::SnapAngle(float angle, float step, float tolerance) {
  // Refuses zero, negative and NaN steps before the division below.
  if (!(step > 0.0f)) return angle;
  // Angle, step and tolerance must share a unit. In degrees, with step 15 and tolerance 5, 41
  // snaps to 45, which is 4 away, but 38 stays, as 45 is 7 away.
  const float n = std::round(angle / step);
  return std::fabs(n * step - angle) < tolerance ? n * step : angle;
}

float RotateTool::ComputeDragAngle(AngleDrag& drag, WindowPoint press, WindowPoint cursor,
                                   const Point3& centre) {
  View* view = View::Global();
  if (!view) return drag.lastAngle;
  Point3 delta;
  view->DragOnPlane(delta, cursor, centre, drag.start, drag.current, drag.plane, !drag.begun);
  drag.begun = true;
  float angle = 0.0f;
  if (drag.plane.b < 1.0f) {
    // Looking almost level the heading is unsteady: the screen movement turns instead.
    const int dy = press.y - cursor.y;
    const int dx = cursor.x - press.x;
    // The larger movement wins, with right and up positive. A cursor 60 pixels right of the press
    // and 20 above it gives a count of 60, so 18 degrees on a 1920 pixel screen before snapping.
    const int count = std::abs(dx) > std::abs(dy) ? dx : dy;
    const platform::Rect screen = platform::PrimaryScreenRect();
    const float degrees = static_cast<float>(count) * DegreesPerPixel(screen.right - screen.left);
    angle = degrees * kPiF / 180.0f;
  } else {
    // The same quarter turn is added to both headings, so it does not change their difference.
    const float a = GetHeadingXZ(drag.start - centre) + kHalfPiF;
    const float b = GetHeadingXZ(drag.current - centre) + kHalfPiF;
    angle = GetAngleDelta(a, b);
  }
  if (const Settings* settings = ViewSettings(); settings && settings->AngleSnap) {
    angle = SnapAngle(angle, settings->AngleSnapSize, kAngleSnapTolerance);
  }
  drag.lastAngle = angle;
  if (ViewHost* host = &view->host()) drag.frame = host->FrameNumber();
  return angle;
}

std::string RotateTool::AngleLabel(float angle) {
  // A stored -0.5236 is shown as 30 degrees.
  return FormatUnitValue(kUnitAngle, -angle * 180.0f / kPiF, 0);
}

void RotateTool::DrawAngleFeedback(const Point3& centre, float angle) {
  const std::string label = AngleLabel(angle);
  if (View* view = View::Global()) {
    view->host().SetHelpBarText(GetResString(kAngleText) + " = " + label);
  }
  DrawFeedbackLabel(centre, label, false);
}

void RotateTool::Render() {
  TransformTool::Render();
  if (transforming_ && !records_.empty()) DrawAngleFeedback(centre_, drag_.lastAngle);
}

void RotateTool::SetSelectedCursor() { SetCursorEntry(kCursorRotate); }

Point3 RotateTool::GetObjectPivot(Object& object) { return object.GetRotatePivot(); }

std::unique_ptr<TransformObj> RotateTool::CreateRecord(Object& object) {
  return std::unique_ptr<TransformObj>(object.NewRotateObj());
}

void RotateTool::UpdateRecord(TransformObj& record) {
  // One angle per drag step, shared by every record.
  if (&record == records_.front().get()) ComputeDragAngle(drag_, dragOrigin_, point_, centre_);
  // Records after the first rely on it having been updated earlier in the same step, or they would
  // take the previous step's angle.
  static_cast<RotateObj&>(record).deltaAngle = drag_.lastAngle;
}

bool RotateTool::EnterValues(std::vector<std::unique_ptr<TransformObj>>& records, int /*flags*/) {
  RotateDlg dialog;
  if (dialog.DoModal() != RotateDlg::kOk) return false;
  const float angle = -dialog.GetAngle();
  for (const std::unique_ptr<TransformObj>& record : records) {
    static_cast<RotateObj&>(*record).deltaAngle = angle;
  }
  return true;
}

}  // namespace caldrix
