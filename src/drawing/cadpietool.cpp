/*
 * Turns the arc tool's results into a pie by fitting the three-point circle on the ground and
 * adding the centre as a last outline point.
 */
#include "drawing/cadpietool.h"

#include <cmath>

#include "drawing/cadpie.h"
#include "objects/proptemplates.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

AddCadPieTool::AddCadPieTool(int toolIndex)
    : AddCadArcTool(toolIndex, kCommandText, kCursorEntry) {}

std::vector<Prop>& AddCadPieTool::GetDefaultProps() { return KindTemplate<CadPie>(); }

int32_t AddCadPieTool::GetPageTypeId() { return CadPie::TypeId; }

bool AddCadPieTool::ThreePointArc(const std::vector<Point3>& points, Arc& arc) const {
  if (points.size() < 3) return false;
  // Flattens a copy, because the radius below still needs the first point's own height.
  std::vector<Point3> ground(points.begin(), points.begin() + 3);
  for (Point3& p : ground) p.y = 0.0f;
  if (!AddCadArcTool::ThreePointArc(ground, arc)) return false;
  arc.centre.y = 0.0;
  const double dx = points[0].x - arc.centre.x;
  const double dy = points[0].y;
  const double dz = points[0].z - arc.centre.z;
  // The height counts too: a first point 3 across and 4 up from the centre gives 5.
  arc.radius = std::sqrt(dx * dx + dy * dy + dz * dz);
  return arc.radius >= kSmallestRadius && arc.radius <= kLargestRadius;
}

std::vector<CurvePoint> AddCadPieTool::Outline(const Arc& arc) const {
  std::vector<CurvePoint> points = AddCadArcTool::Outline(arc);
  if (points.empty()) return points;
  // With the outer handles drawn back onto the arc's ends, the sides to and from the centre run
  // straight.
  points.front().handleIn = points.front().position;
  points.back().handleOut = points.back().position;
  CurvePoint centre;
  centre.position = {static_cast<float>(arc.centre.x), static_cast<float>(arc.centre.y),
                     static_cast<float>(arc.centre.z)};
  centre.handleIn = centre.handleOut = centre.position;
  centre.type = CurvePoint::kCorner;
  centre.id = 0;
  points.push_back(centre);
  return points;
}

}  // namespace caldrix
