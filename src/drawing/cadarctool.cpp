/*
 * Turns three clicked points into an open arc for the preview, the labels and the finished shape.
 * ArcOf picks the centre or three-point construction from the page setting and gives a circle with
 * rising start and end angles; Outline turns that into curve points, which BuildPreviewShape
 * displays and FillFromPoints puts into the CadShape. In the centre way the preview updates
 * reversed_ through TrackDirection, and the labels and the finished arc read it, so they follow
 * the direction the latest preview found.
 */
#include "drawing/cadarctool.h"

#include <climits>
#include <cmath>

#include "drawing/cadarc.h"
#include "drawing/cadshape.h"
#include "drawing/shapefeedback.h"
#include "foundation/curves/arcs.h"
#include "foundation/curves/curve.h"
#include "foundation/curves/figures.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "view/snap/lengthlabels.h"
#include "view/tools/pointentry.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {
namespace {

// Serves as the smallest usable radius in CentreArc and as the dead band around zero turn in
// TrackDirection.
constexpr double kTinyRadius = 9.999999747378752e-06;
constexpr double kFullTurn = 6.2831854820251465;
// The cursor must lie within about 26 degrees of the start direction for a crossing to count.
constexpr double kNearStart = 0.9;

// The labels' texts and the radius line of the feedback.
constexpr uint32_t kAngleText = 6569;
constexpr uint32_t kDiameterText = 6213;
// Nearly collinear points give enormous circles; from this radius on the three-point way draws no
// centre marker, diameter or radius line.
constexpr double kLargestLabelledRadius = 36000.0;
constexpr double kDegreesPerRadian = 57.29577951308232;

DPoint3 ToD(const Point3& p) { return {p.x, p.y, p.z}; }
Point3 ToF(const DPoint3& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

}  // namespace

// The result lies between -pi and pi, so the arc constructions shift one angle by a full turn
// where needed to make the end follow the start.
double ArcAngleOf(const DPoint3& v) { return std::atan2(v.x, v.z); }

AddCadArcTool::AddCadArcTool(int toolIndex)
    : AddCadArcTool(toolIndex, kCommandText, kCursorEntry) {}

AddCadArcTool::AddCadArcTool(int toolIndex, int32_t commandText, int cursorEntry)
    : AddOutlineTool(toolIndex, {commandText, cursorEntry, 0, CadShape::TypeId,
                                 CadShape::kCurveTypeProp, 2, 0}) {}

std::vector<Prop>& AddCadArcTool::GetDefaultProps() { return KindTemplate<CadArc>(); }

int32_t AddCadArcTool::GetPageTypeId() { return CadArc::TypeId; }

bool AddCadArcTool::CentreMode() { return SettingNumber(kThreePointOption, 0.0) < 1.0; }

bool AddCadArcTool::CentreArc(const std::vector<Point3>& points, bool reversed, Arc& arc) {
  if (points.size() < 3) return false;
  const DPoint3 centre = ToD(points[0]);
  DPoint3 s = ToD(points[1]) - centre;
  DPoint3 t = ToD(points[2]) - centre;
  // Normalize gives the length before scaling, so the second point sets the radius while the third
  // contributes its direction alone. The negated comparison below also rejects a NaN radius.
  const double radius = s.Normalize();
  if (!(radius > kTinyRadius)) return false;
  t.Normalize();
  double start = ArcAngleOf(s), end = ArcAngleOf(t);
  // With the start along +x (pi/2) and the end along +z (0), the end is raised to 2pi and the
  // sweep is three quarters of a turn. Reversed, the angles swap to 0 and pi/2, leaving the other
  // quarter. Equal angles give an empty sweep and false.
  if (reversed) std::swap(start, end);
  if (end < start) end += kFullTurn;
  arc = {centre, radius, start, end};
  return end > start;
}

void AddCadArcTool::TrackDirection(const std::vector<Point3>& points) {
  if (points.size() < 3) return;
  const DPoint3 centre = ToD(points[0]);
  DPoint3 s = ToD(points[1]) - centre;
  DPoint3 t = ToD(points[2]) - centre;
  s.Normalize();
  t.Normalize();
  // For level unit vectors this is the sine of the angle from the start ray to the cursor,
  // positive on the side where angles grow: start +z and cursor +x give 1.
  const double turn = t.x * s.z - t.z * s.x;
  const int side = turn < -kTinyRadius ? -1 : (turn > kTinyRadius ? 1 : 0);
  const double angle = ArcAngleOf(t);
  // The sine also changes sign behind the centre, so the dot product restricts the decision to the
  // start's side. The direction then comes from the cursor's latest move, its angle against
  // previousEnd_. As previousSide_ begins at 0, the first approach to the start ray counts too.
  if (side != 0 && s.x * t.x + s.y * t.y + s.z * t.z > kNearStart && side != previousSide_) {
    reversed_ = GetAngleDeltaDouble(angle, previousEnd_) > 0.0;
    previousSide_ = side;
  }
  // Updated even when no crossing is found, so the next crossing is judged against the immediately
  // preceding cursor direction.
  previousEnd_ = angle;
}

bool AddCadArcTool::ThreePointArc(const std::vector<Point3>& points, Arc& arc) const {
  if (points.size() < 3) return false;
  const DPoint3 p0 = ToD(points[0]), p1 = ToD(points[1]), p2 = ToD(points[2]);
  DPoint3 centre;
  const double radius = CircleThroughPointsDouble(p0, p1, p2, &centre);
  if (!(radius > 0.0)) return false;
  double start = ArcAngleOf(p0 - centre), end = ArcAngleOf(p1 - centre);
  if (end < start) start -= kFullTurn;
  // The edge point on the other side of the chord: the arc goes the long way round.
  if ((p2.x - p0.x) * (p1.z - p0.z) - (p2.z - p0.z) * (p1.x - p0.x) > 0.0) {
    // Exchanges the ends to take the complementary arc. On a unit circle with p0 at +x, p1 at +z
    // and p2 midway between them, start is -3pi/2 and end 0 before this step; they become 0 and
    // pi/2, the quarter that holds p2.
    const double from = end;
    end = start + kFullTurn;
    start = from;
  }
  arc = {centre, radius, start, end};
  return end > start;
}

std::vector<CurvePoint> AddCadArcTool::Outline(const Arc& arc) const {
  std::vector<CurvePoint> points;
  const Point3 centre{static_cast<float>(arc.centre.x), static_cast<float>(arc.centre.y),
                      static_cast<float>(arc.centre.z)};
  BuildArcCurve(centre, arc.radius, arc.start, arc.end, points, INT_MAX);
  return points;
}

bool AddCadArcTool::ClosedOutline(size_t /*pointCount*/) const { return false; }

bool AddCadArcTool::ArcOf(const std::vector<Point3>& points, Arc& arc) {
  return CentreMode() ? CentreArc(points, reversed_, arc) : ThreePointArc(points, arc);
}

void AddCadArcTool::OnPointAdded() {
  // Points that give no arc stay until Backspace takes them back.
  if (points_.size() >= 3) Finish(false);
}

void AddCadArcTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                      const std::vector<int32_t>& types) {
  if (points.size() == 2) {
    AddOutlineTool::BuildPreviewShape(shape, points, types);
    return;
  }
  if (points.size() < 3) return;
  // Tracking comes before ArcOf so that this preview already uses a direction changed by the
  // current cursor position.
  if (CentreMode()) TrackDirection(points);
  Arc arc;
  if (!ArcOf(points, arc)) return;
  const std::vector<CurvePoint> outline = Outline(arc);
  if (outline.size() < 2) return;
  Curve curve;
  curve.points.assign(outline.begin(), outline.end());
  curve.closed = ClosedOutline(outline.size());
  shape.SetFromCurve(Matrix::Identity, curve, curve.closed, 1);
  shape.UpdatePolyline(0, 0.0f);
}

void AddCadArcTool::DrawFeedback(SnapCanvas& canvas, const Shape& /*shape*/,
                                 const std::vector<Point3>& points) {
  if (points.size() < 2) return;
  DrawPointMarker(canvas, points[0]);
  DrawPointMarker(canvas, points[1]);
  const Settings* settings = ViewSettings();
  if (!settings || !settings->AutoDim) return;
  if (points.size() == 2) {
    DrawSegmentLengths(canvas, *settings, points, false, kLabelSettingsColour, 0.0f, nullptr,
                       0.0f, false);
    return;
  }
  Arc arc;
  if (CentreMode()) {
    if (!CentreArc(points, reversed_, arc)) return;
    const std::string text =
        GetResString(kAngleText) + ": " +
        FormatUnitValue(kUnitAngle, static_cast<float>((arc.end - arc.start) * kDegreesPerRadian),
                        0);
    DrawScreenLabel(canvas, *settings, points[0], text, kLabelSettingsColour, {0.0f, 0.0f});
    // The cursor as the arc takes it: on the circle, in its direction from the centre.
    DPoint3 toward = ToD(points[2]) - arc.centre;
    toward.Normalize();
    const double angle = ArcAngleOf(toward);
    // Sine goes with x and cosine with z because angle 0 points along +z; radius 2 at pi/2 lands 2
    // units along +x from the centre.
    const DPoint3 onCircle{arc.centre.x + arc.radius * std::sin(angle), arc.centre.y,
                           arc.centre.z + arc.radius * std::cos(angle)};
    DrawGuideLine(canvas, {points[0], ToF(onCircle)});
    return;
  }
  if (!ThreePointArc(points, arc) || !(arc.radius < kLargestLabelledRadius)) return;
  const Point3 centre = ToF(arc.centre);
  DrawPointMarker(canvas, centre);
  const std::string text = GetResString(kDiameterText) + ": " +
                           FormatUnitValue(kUnitLength, static_cast<float>(2.0 * arc.radius), 0);
  DrawScreenLabel(canvas, *settings, centre, text, kLabelSettingsColour, {0.0f, 0.0f});
  if (DrawsThreePointRadius()) DrawGuideLine(canvas, {centre, points.back()});
}

bool AddCadArcTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* shape = dynamic_cast<CadShape*>(&made);
  if (!shape || points_.size() < 3) return false;
  // The arc depends on the first three points, so further ones are left out.
  const std::vector<Point3> first(points_.begin(), points_.begin() + 3);
  Arc arc;
  if (!ArcOf(first, arc)) return false;
  const std::vector<CurvePoint> outline = Outline(arc);
  if (outline.size() < 2) return false;
  shape->InitFromCurve(outline, ClosedOutline(outline.size()),
                       static_cast<float>(SettingNumber(CadShape::kTransparencyProp, 0.0)),
                       GetDefaultProps());
  return true;
}

}  // namespace caldrix
