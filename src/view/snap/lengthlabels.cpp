/*
 * Turns lengths into label texts and places those texts on the screen. The functions that label
 * many segments project the ends of each one, drop it when an end is behind the eye or the segment
 * is too short on the screen, convert the world offset into a pixel gap and hand two screen points
 * to DrawSegmentLabel. That function works out the side, the angle and the corner of the text, and
 * DrawLabelText queues it on the canvas. The pass, its scale and the text measurements come from
 * the SnapCanvas, while default font, colours and sizes come from the settings.
 */
#include "view/snap/lengthlabels.h"

#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "outline/shapecanvas.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "platform/text.h"
#include "render/device/device.h"
#include "ui/dpiscale.h"
#include "view/snap/snapcanvas.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr uint32_t kSecondLineText = 10825;
constexpr uint32_t kTrueLengthText = 10826;
constexpr uint32_t kLabelShadowBlack = 0xFF000000u;
// Segments up to this squared screen length (50 pixels) get no label; in author mode, whose
// window is small and fixed, up to about 35 pixels.
constexpr float kMinLabelledLength2 = 2500.0f;
// The limits are squared so that the test needs no square root; the root of 1250 is about 35.4.
constexpr float kMinLabelledLength2Author = 1250.0f;
// Gaps between the segment line and the label's near edge, below and above it.
constexpr float kLabelGapBelow = 6.0f;
constexpr float kLabelGapAbove = 3.0f;

float MinLabelledLength2() {
  return GetStartupOptions().AuthorMode ? kMinLabelledLength2Author : kMinLabelledLength2;
}

// Projects through the canvas's pass; false for a point behind the eye.
bool ProjectLabelPoint(const ScreenView& view, const Point3& p, Point2& screen) {
  // Only the near-plane flag counts. A point beyond the side of the view still gets its screen
  // position, so a segment that runs off the screen keeps its label.
  return (ProjectToScreen(p, screen, view.viewRect, view.viewProjection) & kClipNear) == 0;
}

// The screen distance between the projections of `mid` and of `mid` moved `offset` world
// units across the ground direction `dir`; 0 when either lies behind the eye.
float LabelScreenGap(const ScreenView& view, const Point3& mid, const Point3& dir, float offset) {
  // Measured at the segment's middle, so in perspective a far segment gets a smaller gap than a
  // near one. The result is a distance without a sign; which side the label takes is decided by
  // the sign the caller hands on to DrawSegmentLabel.
  Point2 centre;
  Point2 aside;
  if (!ProjectLabelPoint(view, mid, centre) ||
      !ProjectLabelPoint(view, mid + Point3{-dir.z, dir.y, dir.x} * offset, aside))
    return 0.0f;
  return std::hypot(aside.x - centre.x, aside.y - centre.y);
}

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

std::string FormatMeasuredValue(std::string_view text, float length, bool withUnits,
                                int measureUnit, bool metric) {
  std::string value;
  if (withUnits) {
    value = FormatUnitValue(MeasureUnitKind(measureUnit), length, 0);
  } else {
    // Whole metres or whole feet; std::lround rounds half away from zero.
    const double whole = metric ? static_cast<double>(length) * 0.0254 : length / 12.0;
    // 100 inches is 2.54 m and gives "3", or 8.33 feet and gives "8".
    value = std::to_string(std::lround(whole));
  }
  std::string out;
  size_t from = 0;
  // The search continues in `text` behind the marker and not in the output, so an inserted value
  // is never searched again. A text without a marker comes back unchanged.
  for (size_t at = text.find("<>"); at != std::string_view::npos; at = text.find("<>", from)) {
    out.append(text.substr(from, at - from));
    out += value;
    from = at + 2;
  }
  out.append(text.substr(from));
  return out;
}

std::string FormatMeasuredText(std::string_view text, float length, int measureUnit) {
  // The `metric` argument has no effect here, because it is read only when the value is written
  // without units.
  return FormatMeasuredValue(text, length, true, measureUnit, false);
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
      // The formatted texts are compared, not the lengths: a slope too slight to show after
      // rounding gives a single line.
      if (platform::EqualsNoCase(plan, full)) return plan;
      return plan + GetResString(kSecondLineText) + "\n" + full + GetResString(kTrueLengthText);
    }
    default:
      return {};
  }
}

uint32_t ResolveLabelColour(uint32_t colour, const Settings& settings, int viewKind) {
  // Resolving a colour twice with the same settings and view gives the same result, so callers may
  // resolve it before DrawSegmentLabel does so again.
  if (colour != kLabelSettingsColour) return colour;
  return viewKind == View::kPerspective ? settings.AutoDimColor : settings.PlanAutoDimColor;
}

float LabelTextSize(const Settings& settings) {
  const RenderDevice* device = Device();
  if (device && device->highQualityMode)
    return static_cast<float>(device->outputResolution) * settings.PrintDimTextHeight;
  return static_cast<float>(settings.AutoDimFontSize) * UiScaleFactor();
}

void DrawLabelText(SnapCanvas& canvas, std::string_view text, int font, float size, int style,
                   const Point2& pos, uint32_t colour, float angle) {
  // Callers in this file pass the resolved colour, so a settings colour of opaque white gets the
  // shadow too. The black copy is queued first because the white one has to lie over it.
  if (colour == kLabelShadowed) {
    canvas.DrawText(text, font, size, style, pos, kLabelShadowBlack, angle);
    canvas.DrawText(text, font, size, style, {pos.x - 1.0f, pos.y - 1.0f}, kLabelShadowed, angle);
    return;
  }
  canvas.DrawText(text, font, size, style, pos, colour, angle);
}

void DrawScreenLabel(SnapCanvas& canvas, const Settings& settings, const Point3& point,
                     std::string_view text, uint32_t colour, const Point2& offset) {
  if (text.empty()) return;
  Point2 screen;
  if (!ProjectLabelPoint(canvas.GetView(), point, screen)) return;
  colour = ResolveLabelColour(colour, settings, canvas.ViewKind());
  const int font = settings.AutoDimFontIndex;
  const float size = static_cast<float>(settings.AutoDimFontSize) * UiScaleFactor();
  // DrawText takes the left edge of the text, so half the measured width is subtracted to centre
  // it under the point.
  const float width = canvas.MeasureText(text, font, size, 0).x;
  DrawLabelText(canvas, text, font, size, 0, {screen.x - width / 2 + offset.x, screen.y + offset.y},
                colour, 0.0f);
}

void DrawSegmentLabel(SnapCanvas& canvas, const Settings& settings, std::string_view text,
                      const Point2& a, const Point2& b, uint32_t colour, float offset, int font,
                      float size, int style, bool centred) {
  if (text.empty()) return;
  const int viewKind = canvas.ViewKind();
  colour = ResolveLabelColour(colour, settings, viewKind);
  if (font == -1) font = settings.AutoDimFontIndex;
  // A world height is divided by the world units per pixel: 12 units at 0.5 units per pixel are 24
  // pixels. In perspective there is no single scale for that, so the settings' size is used, as it
  // is for view kind -1.
  if (size == 0.0f || viewKind == View::kPerspective || viewKind == -1) {
    size = LabelTextSize(settings);
  } else {
    size /= canvas.PixelSize();
  }
  Point2 d{b.x - a.x, b.y - a.y};
  const float length = std::hypot(d.x, d.y);
  // Two equal points leave `d` at zero. The shifts along and across the segment below then vanish,
  // and the text starts at the point itself.
  if (length != 0.0f) d = {d.x / length, d.y / length};
  const Point2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
  if (centred) {
    DrawLabelText(canvas, text, font, size, style, {m.x + offset / 2, m.y}, colour, 0.0f);
    return;
  }
  float heading = GetHeadingXZ(Point3{d.x, 0.0f, d.y});
  // Brings the heading into the range from 0 to a full turn that the next test expects. For
  // example, -120 degrees becomes 240, counts as flipped and ends as 60.
  if (heading < 0.0f) heading += kTwoPiF;
  // A label along a segment that points left would read upside down: it runs the other way.
  const bool flipped = heading > kHalfPiF && heading < 3 * kHalfPiF;
  if (flipped) {
    heading -= kPiF;
    d = {-d.x, -d.y};
  }
  const Point2 extent = canvas.MeasureText(text, font, size, style);
  const float gap = std::fabs(offset) / 2;
  // Flipping reverses `d` and with it the meaning of above and below. Comparing the sign of the
  // offset with `flipped` keeps the label on the same side of a -> b either way.
  const bool below = (offset >= 0.0f) == flipped;
  Point2 at{m.x - d.x * extent.x / 2, m.y - d.y * extent.x / 2};
  if (below) {
    at = {at.x - d.y * (gap + kLabelGapBelow), at.y + d.x * (gap + kLabelGapBelow)};
  } else {
    // The position is the text's top left corner, so above the line the text's own height has to
    // be added. With a = (0, 100), b = (200, 100), offset 20 and a text of 60 by 12 pixels, the
    // gap is 10, `across` is 25 and the corner lands at (70, 75); the bottom edge is then 13
    // pixels from the line.
    const float across = gap + extent.y + kLabelGapAbove;
    at = {at.x + d.y * across, at.y - d.x * across};
  }
  DrawLabelText(canvas, text, font, size, style, at, colour, -heading);
}

void DrawSegmentLengths(SnapCanvas& canvas, const Settings& settings,
                        const std::vector<Point3>& points, bool flatten, uint32_t colour,
                        float offset, const std::vector<std::string>* texts, float size,
                        bool centred) {
  colour = ResolveLabelColour(colour, settings, canvas.ViewKind());
  // Flattening works on a copy, which then supplies both the projected ends and the measured
  // length, so label and position agree with the plan.
  std::vector<Point3> copy = points;
  if (flatten)
    for (Point3& p : copy) p.y = 0.0f;
  const ScreenView view = canvas.GetView();
  for (size_t k = 0; k + 1 < copy.size(); ++k) {
    const Point3& p0 = copy[k];
    const Point3& p1 = copy[k + 1];
    Point2 a;
    Point2 b;
    if (!ProjectLabelPoint(view, p0, a) || !ProjectLabelPoint(view, p1, b)) continue;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // Exactly 50 pixels is still too short. Written as a negated comparison so that a position
    // that is not a number is skipped as well.
    if (!(dx * dx + dy * dy > MinLabelledLength2())) continue;
    const Point3 delta = p1 - p0;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    const Point3 dir = length != 0.0f ? delta * (1.0f / length) : delta;
    const float gap = LabelScreenGap(view, (p0 + p1) * 0.5f, dir, offset);
    // A list shorter than the number of segments is allowed: the remaining segments show their own
    // length. An empty entry suppresses the label of its segment.
    const std::string text =
        texts && k < texts->size() ? (*texts)[k] : FormatUnitValue(kUnitLength, length, 0);
    DrawSegmentLabel(canvas, settings, text, a, b, colour, gap, -1, size, 0, centred);
  }
}

void DrawSegmentLengthsByMode(SnapCanvas& canvas, const std::vector<SegmentLengthLabel>& labels,
                              const Settings& settings, uint32_t colour, float offset, int font,
                              float size, int style, int measureUnit) {
  const ScreenView view = canvas.GetView();
  for (const SegmentLengthLabel& label : labels) {
    const Point3& mid = label.position;
    const Point3& dir = label.direction;
    // The label holds a middle, a direction and a plan length; the ends are rebuilt from these
    // just to test visibility and screen length.
    const Point3 half = dir * (label.planLength / 2);
    Point2 a;
    Point2 b;
    if (!ProjectLabelPoint(view, mid - half, a) || !ProjectLabelPoint(view, mid + half, b))
      continue;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    if (!(dx * dx + dy * dy > MinLabelledLength2())) continue;
    const float gap = LabelScreenGap(view, mid, dir, offset);
    Point2 along0;
    Point2 along1;
    // The text is aligned to a short span around the middle and not to the ends, because in
    // perspective the point halfway between two projected ends is not the projection of the
    // middle.
    if (!ProjectLabelPoint(view, mid - dir, along0) || !ProjectLabelPoint(view, mid + dir, along1))
      continue;
    const std::string text =
        BuildLengthLabelText(settings.AutoDimMode, label.planLength, label.length3D, measureUnit);
    DrawSegmentLabel(canvas, settings, text, along0, along1, colour, gap, font, size, style, false);
    // The bearing does not depend on the dimension mode: a mode that gives an empty length text
    // still shows it. The negated gap puts it across the line from the length.
    if (!label.bearing.empty())
      DrawSegmentLabel(canvas, settings, label.bearing, along0, along1, colour, -gap, font, size,
                       style, false);
  }
}

}  // namespace caldrix
