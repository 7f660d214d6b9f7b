#include "view/snap/lengthlabels.h"

#include <cmath>

#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "outline/shapecanvas.h"
#include "persist/settings.h"
#include "platform/text.h"
#include "view/snap/snapcanvas.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr uint32_t kSecondLineText = 10825;
constexpr uint32_t kTrueLengthText = 10826;
// Segments up to this squared screen length (50 pixels) get no label.
constexpr float kMinLabelledLength2 = 2500.0f;
// Gaps between the segment line and the label's near edge, below and above it.
constexpr float kGapBelow = 6.0f;
constexpr float kGapAbove = 3.0f;

}  // namespace

int MeasureUnitKind(int measureUnit) {
  switch (measureUnit) {
    case 1:
      return kUnitFeet;
    case 2:
      return kUnitInches;
    case 3:
      return kUnitImperialLength;
    case 4:
      return kUnitMetricLength;
    case 5:
      return kUnitMillimetres;
    case 6:
      return kUnitMillimetreNumber;
    default:
      return kUnitLength;
  }
}

std::string FormatMeasuredText(std::string_view text, float length, int measureUnit) {
  const std::string value = FormatUnitValue(MeasureUnitKind(measureUnit), length, 0);
  std::string out;
  size_t from = 0;
  for (size_t at = text.find("<>"); at != std::string_view::npos; at = text.find("<>", from)) {
    out.append(text.substr(from, at - from));
    out += value;
    from = at + 2;
  }
  out.append(text.substr(from));
  return out;
}

std::string BuildLengthLabelText(int mode, float planLength, float trueLength, int measureUnit) {
  const int kind = MeasureUnitKind(measureUnit);
  switch (mode) {
    case 0:
      return FormatUnitValue(kind, planLength, 0);
    case 1:
      return FormatUnitValue(kind, trueLength, 0);
    case 2: {
      const std::string plan = FormatUnitValue(kind, planLength, 0);
      const std::string full = FormatUnitValue(kind, trueLength, 0);
      if (platform::EqualsNoCase(plan, full)) return plan;
      return plan + GetResString(kSecondLineText) + "\n" + full + GetResString(kTrueLengthText);
    }
    default:
      return {};
  }
}

void DrawSegmentLabel(SnapCanvas& canvas, std::string_view text, const Point2& a, const Point2& b,
                      uint32_t colour, float offset, int font, float size, bool centred) {
  if (text.empty()) return;
  Point2 d{b.x - a.x, b.y - a.y};
  const float length = std::hypot(d.x, d.y);
  if (length != 0.0f) d = {d.x / length, d.y / length};
  const Point2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
  if (centred) {
    canvas.DrawText(text, font, size, m.x + offset / 2, m.y, colour);
    return;
  }
  // The left of a -> b as seen on the screen (y grows downward), or the right for a negative
  // offset; the label's box stands clear of the line by its extent across it.
  const Point2 side = offset >= 0.0f ? Point2{d.y, -d.x} : Point2{-d.y, d.x};
  const Point2 extent = canvas.MeasureText(text, font, size);
  const float across = std::fabs(side.x) * extent.x / 2 + std::fabs(side.y) * extent.y / 2;
  const float gap = std::fabs(offset) / 2 + (side.y > 0.0f ? kGapBelow : kGapAbove) + across;
  canvas.DrawText(text, font, size, m.x + side.x * gap - extent.x / 2,
                  m.y + side.y * gap - extent.y / 2, colour);
}

void DrawSegmentLengthsByMode(SnapCanvas& canvas, const std::vector<SegmentLengthLabel>& labels,
                              const Settings& settings, float offset, int font, float size,
                              int measureUnit) {
  const uint32_t colour =
      canvas.ViewKind() == View::kPlan ? settings.PlanAutoDimColor : settings.AutoDimColor;
  const ScreenView view = canvas.GetView();
  const auto project = [&view](const Point3& p, Point2& screen) {
    return (ProjectToScreen(p, screen, view.viewRect, view.viewProjection) & kClipNear) == 0;
  };
  for (const SegmentLengthLabel& label : labels) {
    const Point3& mid = label.position;
    const Point3& dir = label.direction;
    const Point3 half = dir * (label.planLength / 2);
    Point2 a;
    Point2 b;
    if (!project(mid - half, a) || !project(mid + half, b)) continue;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    if (!(dx * dx + dy * dy > kMinLabelledLength2)) continue;
    Point2 centre;
    Point2 aside;
    float gap = 0.0f;
    if (project(mid, centre) && project(mid + Point3{-dir.z, dir.y, dir.x} * offset, aside))
      gap = std::hypot(aside.x - centre.x, aside.y - centre.y) * (offset < 0.0f ? -1.0f : 1.0f);
    const std::string text =
        BuildLengthLabelText(settings.AutoDimMode, label.planLength, label.length3D, measureUnit);
    Point2 along0;
    Point2 along1;
    if (!project(mid - dir, along0) || !project(mid + dir, along1)) continue;
    DrawSegmentLabel(canvas, text, along0, along1, colour, gap, font, size, false);
  }
}

}  // namespace caldrix
