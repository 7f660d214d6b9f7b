// Shape: drawing the outline in the plan view, its edit markers, tangent handles and segment
// length labels, queued through a ShapeCanvas.

#include <algorithm>
#include <cmath>

#include "foundation/curves/subobjectid.h"
#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/text/timetext.h"
#include "objects/sceneservices.h"
#include "outline/shape.h"
#include "outline/shapecanvas.h"
#include "outline/shapeeditsettings.h"

namespace caldrix {

namespace {

// The unit ground-plane direction from a to b; zero when they coincide in x and z.
Point3 GroundDirection(const Point3& a, const Point3& b) {
  // The y of both points is left out, so two points straight above each other have length zero and
  // yield the zero vector instead of a division by zero.
  Point3 d{b.x - a.x, 0.0f, b.z - a.z};
  const float length = std::sqrt(Dot(d, d));
  return length > 0.0f ? d * (1.0f / length) : Point3{};
}

}  // namespace

// Queues the outline first, then the optional edit markers and lengths. Labels need the caller's
// flag, the design setting and either alwaysShowLengths or sub-object mode together. They are
// queued here without bearings, so the compass angle of 0 has no effect.
void Shape::Draw(ShapeCanvas& canvas, bool points, bool lengths, bool highlighted, uint32_t color,
                 float labelOffset) const {
  canvas.DrawOutline(outline, highlighted, color);
  if (points) DrawEditPoints(canvas);
  if (lengths && canvas.ShowsAutoDimensions() &&
      (alwaysShowLengths || GetSceneServices().GetSubObjectMode())) {
    DrawSegmentLengths(canvas, labelOffset, false, 0.0f, 0, 0);
  }
}

void Shape::DrawEditPoints(ShapeCanvas& canvas) const {
  const ScreenView& view = canvas.GetView();
  const float half = GetShapeEditSettings().markerHalfSize;
  const bool handles = GetSceneServices().GetShowTangentHandles();
  for (size_t c = 0; c < curves.size(); ++c) {
    // The loop indices c and j become the curve and point index of the sub-object id, which is how
    // a drawn point is matched with the selection.
    const Curve& curve = *curves[c];
    for (size_t j = 0; j < curve.points.size(); ++j) {
      const CurvePoint& p = curve.points[j];
      const Point3 position = ToWorld(p.position);
      const int k = static_cast<int>(j);
      const bool selected = IsSelected(SubObjectId::Make(k, static_cast<int>(c), shapeIndex));
      // The range test on lockedSlot has to come before the array read, since a negative or too
      // large slot means that no point counts as locked.
      const bool locked =
          lockedSlot >= 0 && lockedSlot < CurvePoint::kDataCount && p.data[lockedSlot] > 1e-5f;
      Point2 screen;
      // A result of 0 means the point can be drawn. For any other result screen is not used.
      const bool inView =
          ProjectToScreen(position, screen, view.viewRect, view.viewProjection) == 0;
      if (!selected) {
        if (inView) {
          canvas.DrawSprite(locked ? kLockedPointTexture : kPointTexture, screen, half,
                            kMarkerColor);
        }
        // Tangent handles belong to selected points, so an unselected one is finished here,
        // whether or not its marker was in view.
        continue;
      }
      // This does not depend on inView: a handle can still be on screen when its point is not.
      if (handles && (p.type == CurvePoint::kSmoothCubic || p.type == CurvePoint::kFreeCubic ||
                      p.type == CurvePoint::kArc)) {
        Point3 in = ToWorld(p.handleIn);
        Point3 out = ToWorld(p.handleOut);
        Point2 inScreen, outScreen;
        const bool showIn =
            PlaceHandleMarker(view, position, in, -1, inScreen) && HandleShown(curve, k, -1);
        const bool showOut =
            PlaceHandleMarker(view, position, out, 1, outScreen) && HandleShown(curve, k, 1);
        // An arc point gets handle markers but no connecting line. For the cubic types the line
        // runs in, point, out, so it bends at the point. With one handle hidden it is a single
        // leg, and with both hidden only the point is left and nothing is queued.
        if (p.type != CurvePoint::kArc) {
          std::vector<Point3> line;
          if (showIn) line.push_back(in);
          line.push_back(position);
          if (showOut) line.push_back(out);
          if (line.size() >= 2)
            canvas.DrawWideLine(kHandleLineTexture, line, 4.0f, kHandleLineColor);
        }
        if (showIn) canvas.DrawSprite(kHandleTexture, inScreen, half, kMarkerColor);
        if (showOut) canvas.DrawSprite(kHandleTexture, outScreen, half, kMarkerColor);
      }
      // The point's own marker is queued after its line and handle markers.
      if (inView) {
        canvas.DrawSprite(locked ? kSelectedLockedPointTexture : kSelectedPointTexture, screen,
                          half, kMarkerColor);
      }
    }
  }
}

// Draws the points of all curves with one texture, regardless of selection or lock state, and
// without handles.
void Shape::DrawGrayPoints(ShapeCanvas& canvas) const {
  const ScreenView& view = canvas.GetView();
  const float half = GetShapeEditSettings().markerHalfSize;
  for (const Curve* curve : curves.curves) {
    for (const CurvePoint& p : curve->points) {
      Point2 screen;
      if (ProjectToScreen(ToWorld(p.position), screen, view.viewRect, view.viewProjection) == 0) {
        canvas.DrawSprite(kGrayPointTexture, screen, half, kMarkerColor);
      }
    }
  }
}

void Shape::DrawSegmentLengths(ShapeCanvas& canvas, float labelOffset, bool bearings,
                               float compassAngle, int style, int color) const {
  std::vector<SegmentLengthLabel> labels;
  CollectSegmentLengthLabels(bearings, compassAngle, labels);
  canvas.DrawLengthLabels(labels, labelOffset, style, color);
}

void Shape::CollectSegmentLengthLabels(bool bearings, float compassAngle,
                                       std::vector<SegmentLengthLabel>& out) const {
  out.clear();
  // Both lists are copied because a closed outline gets an extra vertex below, which must not
  // reach the outline itself.
  std::vector<Point3> points = outline.points;
  std::vector<PolylineVertexInfo> infos = outline.vertexInfo;
  if (points.empty() || infos.size() != points.size()) return;
  // The closing segment forms a run of its own.
  if (outline.closed) {
    // Repeating the first vertex gives the last source an end point. With four corners of sources
    // 0 to 3, the runs are 0-1, 1-2, 2-3 and 3-0; the repeated vertex then starts a run of one
    // point, which is skipped.
    points.push_back(points.front());
    infos.push_back(infos.front());
  }
  Point3 north{0, 0, 1};
  if (bearings) {
    Matrix turn;
    // The angle arrives in degrees and is turned into radians, with its sign reversed, before
    // north is rotated about the vertical axis.
    turn.RotateY(-compassAngle * 3.14159265358979f / 180.0f);
    turn.TransformNormal(north, true);
  }
  const size_t n = points.size();
  for (size_t i = 0; i < n;) {
    const int32_t source = infos[i].sourceId;
    if (source == -1) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < n && infos[end].sourceId == source) ++end;
    // The run, followed by the first vertex of the next source.
    std::vector<Point3> run(points.begin() + static_cast<ptrdiff_t>(i),
                            points.begin() + static_cast<ptrdiff_t>(std::min(end + 1, n)));
    // Continuing at end makes the vertex shared by two runs both the end of this one and the start
    // of the next. It must be set before the continue statements below, or the loop would not
    // advance.
    i = end;
    if (run.size() < 2) continue;
    float length = 0.0f;
    float planLength = 0.0f;
    for (size_t k = 1; k < run.size(); ++k) {
      const Point3 d = run[k] - run[k - 1];
      length += std::sqrt(Dot(d, d));
      planLength += std::sqrt(d.x * d.x + d.z * d.z);
    }
    if (length <= 0.1f) continue;
    SegmentLengthLabel label;
    // The label stands halfway along the run, on the segment where 49% of it is reached: a
    // vertex would put the label of a straight side at its corner.
    float walked = 0.0f;
    size_t at = run.size() - 1;
    float before = 0.0f;
    for (size_t k = 1; k < run.size(); ++k) {
      const Point3 d = run[k] - run[k - 1];
      before = walked;
      walked += std::sqrt(Dot(d, d));
      if (walked >= 0.49f * length) {
        at = k;
        break;
      }
    }
    const float segment = walked - before;
    // For segments of 4 and 6 the length is 10, so 4.9 is reached on the second one and t is (5 -
    // 4) / 6, about 0.17. With 4.95 and 5.05 the first segment is chosen and t, slightly above 1,
    // is clamped to its end.
    const float t =
        segment > 0.0f ? std::clamp((0.5f * length - before) / segment, 0.0f, 1.0f) : 1.0f;
    label.position = run[at - 1] + (run[at] - run[at - 1]) * t;
    label.direction = GroundDirection(run[at - 1], run[at]);
    label.planLength = planLength;
    label.length3D = length;
    if (bearings) {
      // Straightness is judged in plan: heights are flattened on a copy, and a run that simplifies
      // to its two end points gets a bearing. A bent run keeps an empty one.
      std::vector<Point3> flat = run;
      for (Point3& p : flat) p.y = 0.0f;
      SimplifyPolyline(flat, false, nullptr, 0.005f, Polyline::kNoValue);
      if (flat.size() == 2) label.bearing = FormatBearing(GroundDirection(flat[0], flat[1]), north);
    }
    out.push_back(std::move(label));
  }
}

}  // namespace caldrix
