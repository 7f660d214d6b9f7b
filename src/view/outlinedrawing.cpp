/*
 * Draws object outlines in the current render pass and picks them with a ray. The drawing
 * functions each make a short-lived canvas that forwards a shape's drawing calls to the snap
 * drawing, so the shape decides what is drawn and the canvas how. The picking functions add their
 * hits to the caller's record: one accepts a ray that passes near the outline's edge, the other a
 * ray that crosses the flat area inside it.
 */
#include "view/outlinedrawing.h"

#include <cmath>
#include <string>
#include <vector>

#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/unitformat.h"
#include "objects/object.h"
#include "objects/sceneservices.h"
#include "outline/shape.h"
#include "outline/shapecanvas.h"
#include "outline/shapeeditsettings.h"
#include "persist/settings.h"
#include "render/device/renderpass.h"
#include "view/snap/lengthlabels.h"
#include "view/snap/snappasscanvas.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

constexpr std::string_view kLineTexture = "data\\ui\\litline.dds";
constexpr float kLineWidth = 2.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The shape drawing of the running program, over the snap drawing of the current pass.
class PassShapeCanvas : public ShapeCanvas {
 public:
  PassShapeCanvas() : view_(pass_.GetView()) {}

  const ScreenView& GetView() const override { return view_; }
  bool ShowsAutoDimensions() const override {
    const Settings* settings = ViewSettings();
    return settings && settings->AutoDim;
  }
  void DrawOutline(const Polyline& outline, bool highlighted, uint32_t color) override {
    // A highlighted outline ignores the passed colour. Otherwise colour 0 stands for white, so a
    // fully zero colour cannot be used to draw an invisible line.
    if (highlighted) {
      pass_.DrawHighlightedOutline(outline);
      return;
    }
    pass_.DrawWidePolyline(outline.points, outline.closed, kLineWidth, kLineTexture,
                           color ? color : kWhite);
  }
  void DrawSprite(std::string_view texture, const Point2& screen, float halfSize,
                  uint32_t color) override {
    pass_.DrawSprite(texture, screen, halfSize, color, 0.0f);
  }
  void DrawWideLine(std::string_view texture, const std::vector<Point3>& points, float width,
                    uint32_t color) override {
    pass_.DrawWidePolyline(points, false, width, texture, color);
  }
  void DrawLengthLabels(const std::vector<SegmentLengthLabel>& labels, float offset, int style,
                        int color) override {
    const Settings* settings = ViewSettings();
    if (settings)
      DrawSegmentLengthsByMode(pass_, labels, *settings, static_cast<uint32_t>(color), offset, -1,
                               0.0f, style, 0);
  }

 private:
  // Must stay declared before view_, which is initialised from it; members are built in
  // declaration order.
  SnapPassCanvas pass_;
  ScreenView view_;
};

}  // namespace

void DrawOutline(Object& object, const Shape& shape, bool markers, uint32_t color, bool lengths) {
  PassShapeCanvas canvas;
  const bool selected = object.IsSelected();
  // Edit markers need all three: the caller's request, a selected object and an active sub-object
  // mode. Lengths need only the request and the selection.
  const bool editing = markers && selected && GetSceneServices().GetSubObjectMode();
  shape.Draw(canvas, editing, lengths && selected, (object.flags & Object::kHighlighted) != 0,
             color, 0.0f);
}

void DrawEditMarkers(const Shape& shape) {
  PassShapeCanvas canvas;
  shape.DrawEditPoints(canvas);
}

void DrawGrayOutline(const Shape& shape, uint32_t color) {
  PassShapeCanvas canvas;
  canvas.DrawOutline(shape.outline, false, color);
  shape.DrawGrayPoints(canvas);
}

void PickNearOutline(PickRecord& pick, Object& owner, const Polyline& outline, float inFront,
                     int32_t subObject) {
  const RenderPass* pass = CurrentPass();
  // The tolerance is applied through the pass's screen view, so without a pass nothing can be
  // picked.
  if (!pass) return;
  const ScreenView view = ScreenViewOf(*pass);
  Point3 hit;
  int segment = -1;
  const int tolerance = static_cast<int>(GetShapeEditSettings().outlinePickTolerance2);
  // A result of kNoValue or more means that no part of the outline was near enough.
  if (outline.PickNearest(pick.start, pick.end, &hit, &segment, tolerance, &view) >=
      Polyline::kNoValue)
    return;
  // The hit lies as far along the ray as the outline point: what PickNearest returns is the gap
  // between ray and outline, which would rank the edge before everything and, less `inFront`,
  // fall below zero and be refused.
  pick.AddHit(&owner, hit, {0, 1, 0}, Dot(hit - pick.start, pick.direction) - inFront, subObject);
}

void PickFlatTop(PickRecord& pick, Object& owner, const Polyline& outline, float height) {
  const float dy = pick.end.y - pick.start.y;
  // A ray running level never crosses the horizontal plane, or lies in it, and would divide by
  // almost zero.
  if (std::fabs(dy) < 1e-9f) return;
  // Fraction of the ray at which it reaches the height. From y 10 down to y -10 with height 5, t
  // is -5 / -20 = 0.25; values outside 0 to 1 lie before the start or beyond the end.
  const float t = (height - pick.start.y) / dy;
  if (t < 0.0f || t > 1.0f) return;
  const Point3 at = pick.start + (pick.end - pick.start) * t;
  // Fewer than three points enclose no area. The test ignores the outline's own heights and uses x
  // and z alone.
  if (outline.points.size() < 3 || !IsPointInPolygonXZ(outline, {at.x, at.z})) return;
  pick.AddHit(&owner, {at.x, height, at.z}, {0, 1, 0}, t * pick.length);
}

}  // namespace caldrix
