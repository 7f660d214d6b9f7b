/*
 * Relates a house's outline to the doors, windows and other children on its walls. A wall is named
 * by the id of the outline point where it starts, and a place on it by a fraction from 0 to 1.
 * FindNearestWallPoint turns a position into such a pair, and GetChildFrame turns the pair back
 * into a position and an angle. Children are kept as references and resolved at each use, so one
 * that is gone is simply passed over.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "buildings/building.h"
#include "buildings/buildingchild.h"
#include "buildings/wallobject.h"
#include "objects/objecttable.h"

namespace caldrix {

namespace {

// The outline's corners in the world at `height`, without a closing copy of the first.
std::vector<Point3> WallCorners(const Building& building, float height) {
  std::vector<Point3> points = building.GetOutlinePoints(height);
  // A closing copy left in would add a wall of no length between the last corner and the first.
  if (points.size() >= 2 && Point3::IsNear(points.front(), points.back(), 1e-4f)) points.pop_back();
  return points;
}

// Twice the signed plan area in x and z (x times the next z, less the next x times z).
double OutlineSignedArea(const std::vector<Point3>& points) {
  double area = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point3& a = points[i];
    const Point3& b = points[(i + 1) % points.size()];
    area += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
  }
  return area;
}

}  // namespace

bool Building::GetWallSegment(int32_t id, Point3& start, Point3& end) const {
  if (outline.curves.empty()) return false;
  const auto& points = outline.curves[0]->points;
  const std::vector<Point3> corners = WallCorners(*this, baseHeight);
  // Point i and corner i belong together; both sizes are tested because dropping the closing copy
  // can leave fewer corners than points.
  for (size_t i = 0; i < points.size() && i < corners.size(); ++i) {
    if (points[i].id != id) continue;
    start = corners[i];
    // The last wall ends at the first corner.
    end = corners[(i + 1) % corners.size()];
    return true;
  }
  return false;
}

bool Building::FindNearestWallPoint(const Point3& point, int32_t* id, float* dist,
                                    float* distance) const {
  if (outline.curves.empty()) return false;
  const auto& points = outline.curves[0]->points;
  const std::vector<Point3> corners = WallCorners(*this, baseHeight);
  const size_t n = std::min(points.size(), corners.size());
  if (n < 2) return false;
  double best = std::numeric_limits<double>::max();
  for (size_t i = 0; i < n; ++i) {
    const Point3& a = corners[i];
    const Point3& b = corners[(i + 1) % n];
    const double dx = b.x - a.x, dz = b.z - a.z;
    const double length2 = dx * dx + dz * dz;
    // Walls shorter than a millionth of a unit are skipped, as the next line divides by the
    // squared length.
    if (length2 < 1e-12) continue;
    // For a wall from (0, 0) to (10, 0), the point (4, 3) gives t 0.4 and distance 3; the point
    // (12, 0) gives 1.2, cut to 1, and distance 2.
    const double t = std::clamp(((point.x - a.x) * dx + (point.z - a.z) * dz) / length2, 0.0, 1.0);
    const double ex = a.x + dx * t - point.x, ez = a.z + dz * t - point.z;
    const double d = std::sqrt(ex * ex + ez * ez);
    // On a tie, as at a shared corner, the earlier wall wins.
    if (d >= best) continue;
    best = d;
    if (id) *id = points[i].id;
    if (dist) *dist = static_cast<float>(t);
  }
  // Every wall was too short, and no output has been written.
  if (best == std::numeric_limits<double>::max()) return false;
  if (distance) *distance = static_cast<float>(best);
  return true;
}

bool Building::GetChildFrame(int32_t id, float dist, Point3* position, float* angle) const {
  Point3 a, b;
  if (!GetWallSegment(id, a, b)) return false;
  const float t = std::clamp(dist, 0.0f, 1.0f);
  if (position) *position = {a.x + (b.x - a.x) * t, a.y, a.z + (b.z - a.z) * t};
  if (angle) {
    // The child's +x runs along the wall and its +z to the wall's right; an outline wound the
    // other way has the house on that side, so the child turns round.
    float turn = -std::atan2(b.z - a.z, b.x - a.x);
    // The square (0, 0), (10, 0), (10, 10), (0, 10) sums to 200, so its children are turned by
    // half a circle.
    if (OutlineSignedArea(WallCorners(*this, 0.0f)) > 0.0) turn += std::numbers::pi_v<float>;
    *angle = turn;
  }
  return true;
}

void Building::AddChild(const ObjectRef& child) {
  if (std::find(children.begin(), children.end(), child) == children.end()) children.push_back(child);
}

void Building::RemoveChild(const ObjectRef& child) { std::erase(children, child); }

void Building::CollectOpenings() {
  openings.clear();
  ObjectTable* table = GetObjectTable();
  if (!table) return;
  for (const ObjectRef& ref : children) {
    auto* child = dynamic_cast<WallObject*>(table->ResolveObject(ref));
    WallOpening opening;
    // A child may still be listed here after moving to another house, so its own host decides.
    if (child && child->CutsWall() && (child->flags & kInScene) && child->GetHost() == this &&
        child->GetOpening(opening))
      openings.push_back(opening);
  }
}

void Building::ListAttached(std::vector<Object*>& out, int32_t id) {
  ObjectTable* table = GetObjectTable();
  // Only the call with id -1 lists the children.
  if (id != -1 || !table) return;
  for (const ObjectRef& ref : children) {
    auto* child = dynamic_cast<BuildingChild*>(table->ResolveObject(ref));
    if (child && child->GetHost() == this && std::find(out.begin(), out.end(), child) == out.end())
      out.push_back(child);
  }
}

}  // namespace caldrix
