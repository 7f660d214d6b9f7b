// SnapEngine: the tip naming the snap kind next to the cursor, the aid drawn at the snap and
// the highlighted outline the point came from.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/curves/arcs.h"
#include "foundation/math/projection.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "view/snap/snapcanvas.h"
#include "view/snap/snapengine.h"
#include "view/snap/snapenvironment.h"
#include "view/snap/snappasscanvas.h"

namespace caldrix {

namespace {

constexpr std::string_view kWhiteTexture = "data\\default\\default_white.dds";
constexpr std::string_view kLineTexture = "data\\ui\\litline.dds";
constexpr std::string_view kMarkerTexture = "data\\ui\\grayctrlpoint.dds";
constexpr uint32_t kTipBorderColour = 0xFF5C5C5C;
constexpr uint32_t kTipFillColour = 0xFFFFFFFF;
constexpr uint32_t kTipTextColour = 0xFF1C1C80;
constexpr uint32_t kAidColour = 0xFFFFFFFF;
constexpr uint32_t kMarkFillColour = 0xC0FFDBB8;
constexpr uint32_t kArcColour = 0xC0FFFFFF;
// Between 2^23 and 2^24 a float can only step by whole units, so the difference of 1 between the
// tip and marker depths is the smallest that survives at this size.
constexpr float kTipDepth = -10000000.0f;
constexpr float kMarkerDepth = -9999999.0f;
constexpr float kAidWidth = 2.0f;
constexpr double kAidLength = 240.0;
constexpr double kCrossHalf = 24.0;

Point3 P(const DPoint3& p) { return ToPoint3(p); }

void AidLine(SnapCanvas& canvas, const DPoint3& a, const DPoint3& b) {
  canvas.DrawWidePolyline({P(a), P(b)}, false, kAidWidth, kLineTexture, kAidColour);
}

// The unit ground direction of `u`; false when it is 0.5 long or shorter.
bool AidDirection(const DPoint3& u, DPoint3& out) {
  // The comparisons are negated so that a NaN length is refused as well, and refusing short
  // vectors first keeps zero out of the division. The vector (3, 0, 4) has length 5 and gives
  // (0.6, 0, 0.8).
  const double length = std::sqrt(Dot(u, u));
  if (!(length > 1e-5) || !(length > 0.5)) return false;
  out = u * (1.0 / length);
  return true;
}

}  // namespace

void SnapEngine::Render(int x, int y) {
  SnapPassCanvas canvas;
  Render(canvas, x, y);
}

// Draws the tip first, then the aid for the winning snap kind, then the source outline. Nothing is
// drawn without settings, without a snap, with snapping off or in a pass whose mode mask is not 1.
// The tip and the aids have separate switches, so either can appear alone.
void SnapEngine::Render(SnapCanvas& canvas, int x, int y) {
  SnapEnvironment& env = GetSnapEnvironment();
  const Settings* settings = env.GetSettings();
  if (!settings || canvas.ModeMask() != 1 || bestKind_ == 0 || !settings->SnapEnabled) return;
  const float scale = env.InterfaceScale();
  if (settings->ShowSnapTips) {
    const int index = SnapTipIndex(bestKind_);
    const std::vector<std::string>& names = SnapTipNames();
    // A kind without a name in the list only loses its tip; its aid and outline are still drawn
    // below.
    if (index >= 0 && static_cast<size_t>(index) < names.size()) {
      const std::string& text = names[static_cast<size_t>(index)];
      // Every tip measure derives from the text size. At scale 1, s is 16, so the box starts 48
      // pixels right of and 32 below the cursor with 4 pixels of padding; a text measuring 60 by
      // 16 gives an inner box of 68 by 24.
      const float s = 16.0f * scale;
      const Point2 size = canvas.MeasureText(text, SnapTipFont(), s, 0);
      const float x0 = static_cast<float>(x) + 3.0f * s;
      const float y0 = static_cast<float>(y) + 2.0f * s;
      const float p = s / 4.0f;
      const Box2 inner{x0, y0, x0 + size.x + 2.0f * p, y0 + size.y + 2.0f * p};
      // Truncation keeps the border a whole number of pixels and the maximum keeps it visible:
      // scales 0.8 and 1.5 both give 1, and 2.5 gives 2.
      const float border = std::max(1.0f, std::trunc(scale));
      Box2 outer{inner.minX - border, inner.minY - border, inner.maxX + border,
                 inner.maxY + border};
      if (outer.IsEmpty()) outer = inner;
      canvas.DrawScreenQuad(outer, kWhiteTexture, kTipBorderColour, kTipDepth);
      // The fill follows the larger border quad at the same depth, so only a rim as wide as the
      // border stays visible.
      canvas.DrawScreenQuad(inner, kWhiteTexture, kTipFillColour, kTipDepth);
      canvas.DrawText(text, SnapTipFont(), s, 0, {x0 + p, y0 + p}, kTipTextColour, 0.0f);
    }
  }
  // Turning the aids off also drops the outline highlight at the end of the method.
  if (!settings->ShowSnapAids) return;
  switch (bestKind_) {
    case kSnapTangent:
      DrawTangentAid(canvas);
      break;
    case kSnapExtension:
      DrawExtensionAid(canvas);
      break;
    case kSnapPerpendicular:
      if (bestSubkind_ == kSubPerpOrigin) {
        DrawOutsidePerpendicularAid(canvas);
      } else {
        DrawPerpendicularAid(canvas, {anchor_.x, anchorHeight_, anchor_.z}, lineDirection_,
                             lineExtra_);
      }
      break;
    case kSnapMidpoint:
      DrawMidpointAid(canvas);
      break;
    case kSnapCenter:
      DrawCenterAid(canvas);
      break;
    case kSnapArc: {
      std::vector<Point3> circle;
      BuildArcPolyline(P(arcCentre_), circle, 0.0f, 6.28318530717959f,
                       static_cast<float>(arcRadius_), 32);
      canvas.DrawWidePolyline(circle, true, kAidWidth, kLineTexture, kArcColour);
      break;
    }
    default:
      break;
  }
  // This runs for kinds without an aid of their own too, and is skipped when the snap has no
  // source shape.
  if (const Shape* shape = source()) canvas.DrawHighlightedOutline(shape->outline);
}

// Builds a corner mark at `o` from the two directions `a` and `e`. They are used as given, so the
// mark is a true square only if they are perpendicular unit vectors. In view kind 2 its side is a
// fixed 12 units; elsewhere it follows the pixel size, so a pixel size of 0.5 also gives 12. The
// two filled triangles share the diagonal from `o` to `p2`.
void SnapEngine::DrawPerpendicularAid(SnapCanvas& canvas, const DPoint3& o, const DPoint3& a,
                                      const DPoint3& e) {
  const double size =
      canvas.ViewKind() == 2 ? 12.0 : 24.0 * static_cast<double>(canvas.PixelSize());
  const DPoint3 p1 = o + a * size;
  const DPoint3 p2 = p1 + e * size;
  const DPoint3 p3 = o + e * size;
  canvas.DrawTriangles({P(o), P(p1), P(p2), P(p2), P(p3), P(o)}, kMarkFillColour);
  canvas.DrawPolyline({P(o), P(p1), P(p2), P(p3)}, true, kAidColour);
}

void SnapEngine::DrawOutsidePerpendicularAid(SnapCanvas& canvas) {
  // Both ends of the line take the anchor's height, so it stays level even if the result lies at
  // another height.
  const DPoint3 o{lineOrigin_.x, anchorHeight_, lineOrigin_.z};
  DrawPerpendicularAid(canvas, o, lineDirection_, lineExtra_);
  AidLine(canvas, o, {result_.x, anchorHeight_, result_.z});
}

void SnapEngine::DrawExtensionAid(SnapCanvas& canvas) {
  DPoint3 u;
  // With the result almost on the anchor there is no usable direction and no aid. Otherwise the
  // line runs onward from the result: anchor x = 0 and result x = 10 give a line from 10 to 250.
  if (!AidDirection(result_ - anchor_, u)) return;
  AidLine(canvas, result_, result_ + u * kAidLength);
}

void SnapEngine::DrawTangentAid(SnapCanvas& canvas) {
  // On an arc the line is centred on the point of tangency, 120 units to each side, and
  // `lineDirection_` must have unit length for that to hold.
  if (bestSubkind_ == kSubArc) {
    AidLine(canvas, tangencyPoint_ - lineDirection_ * (kAidLength / 2.0),
            tangencyPoint_ + lineDirection_ * (kAidLength / 2.0));
    return;
  }
  DPoint3 u;
  if (!AidDirection(result_ - anchor_, u)) return;
  // The tangent continued behind the anchor.
  AidLine(canvas, anchor_, anchor_ - u * kAidLength);
}

void SnapEngine::DrawCenterAid(SnapCanvas& canvas) {
  const DPoint3& r = result_;
  AidLine(canvas, {r.x, r.y, r.z - kCrossHalf}, {r.x, r.y, r.z + kCrossHalf});
  AidLine(canvas, {r.x - kCrossHalf, r.y, r.z}, {r.x + kCrossHalf, r.y, r.z});
}

void SnapEngine::DrawMidpointAid(SnapCanvas& canvas) {
  // A segment whose ends coincide within 1e-5 on all three axes has no two ends to mark.
  if (std::fabs(segmentStart_.x - segmentEnd_.x) < 1e-5 &&
      std::fabs(segmentStart_.y - segmentEnd_.y) < 1e-5 &&
      std::fabs(segmentStart_.z - segmentEnd_.z) < 1e-5) {
    return;
  }
  const ScreenView view = canvas.GetView();
  // The markers are sized in pixels after projection, so they stay 14 pixels wide at scale 1
  // whatever the zoom.
  const float half = 7.0f * GetSnapEnvironment().InterfaceScale();
  for (const DPoint3& end : {segmentStart_, segmentEnd_}) {
    Point2 screen;
    // An end that cannot be projected is skipped alone; the other end still gets its marker.
    if (ProjectToScreen(P(end), screen, view.viewRect, view.viewProjection) != 0) continue;
    canvas.DrawSprite(kMarkerTexture, screen, half, 0xFFFFFFFF, kMarkerDepth);
  }
}

}  // namespace caldrix
