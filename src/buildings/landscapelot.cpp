/*
 * Turns the lot sides on offer into lengths, lays out the lot rectangle and routes its fence.
 * LotSideInches gives the chosen side, LotTerrainExtent the ground it needs and PlacedLotSide the
 * side as laid out. LotCorners then makes the rectangle that RouteLotFence opens where a footprint
 * crosses it. The functions keep no state between calls, and the fence is routed in the X-Z plane.
 */
#include "buildings/landscapelot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/math/point2.h"
#include "foundation/polylines/polylinemeasure.h"

namespace caldrix {

namespace {

constexpr float kLotFeet[kLotSideCount] = {50, 100, 150, 200, 300, 400, 500};
constexpr double kMetresPerInch = 0.0254;
constexpr double kInchesPerMetre = 39.37007874015748;

bool InsideAnyFootprint(const Point3& point, const std::vector<std::vector<Point3>>& footprints) {
  for (const std::vector<Point3>& footprint : footprints) {
    std::vector<Point2> polygon;
    polygon.reserve(footprint.size());
    for (const Point3& p : footprint) polygon.push_back({p.x, p.z});
    if (IsPointInPolygon2D(polygon, {point.x, point.z})) return true;
  }
  return false;
}

// Where the edge a-b first meets a footprint, nearest a over all of them.
std::optional<Point3> FirstCrossing(const Point3& a, const Point3& b,
                                    const std::vector<std::vector<Point3>>& footprints) {
  std::optional<Point3> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const std::vector<Point3>& footprint : footprints) {
    Point3 hit;
    float distance = 0.0f;
    // A negative result means the edge misses this footprint. The height of a crossing is taken
    // from a, so the path stays level with the lot.
    if (FindNearestCrossingXZ(a, b, footprint, hit, distance) < 0) continue;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = Point3{hit.x, a.y, hit.z};
    }
  }
  return best;
}

// `hit` moved kFenceHouseGap towards `from` along the edge from `to` to `from`.
Point3 OffHouse(const Point3& hit, const Point3& from, const Point3& to) {
  Point3 along{from.x - to.x, 0.0f, from.z - to.z};
  along.Normalize();
  return {hit.x + along.x * kFenceHouseGap, hit.y, hit.z + along.z * kFenceHouseGap};
}

}  // namespace

float LotSideInches(int index, bool metric) {
  const float feet = kLotFeet[std::clamp(index, 0, kLotSideCount - 1)];
  if (!metric) return feet * 12.0f;
  // Cut down to whole five metres: 100 feet is 30.48 m, which becomes 30 m, or about 1181.1
  // inches.
  const double metres = std::trunc(kMetresPerInch * feet * 12.0 / 5.0) * 5.0;
  return static_cast<float>(metres * kInchesPerMetre);
}

int LotSideMetres(float inches) {
  return static_cast<int>(std::lround(kMetresPerInch * static_cast<double>(inches)));
}

float LotTerrainExtent(float width, float length) {
  return width + 50.0f <= 3000.0f && length + 50.0f <= 3000.0f ? 3000.0f : 6000.0f;
}

float PlacedLotSide(float side, bool metric) {
  // The limit comes first, so 150 m (about 5905.5 inches) becomes 5856 inches, which is 148.74 m,
  // and ends as 148 m.
  side = std::min(side, kMaxPlacedLotSide);
  if (!metric) return side;
  // A little slack: a side made from whole metres must stay those metres.
  const double metres = std::trunc(kMetresPerInch * static_cast<double>(side) + 1e-6);
  return static_cast<float>(metres * kInchesPerMetre);
}

std::vector<Point3> LotCorners(const Point3& centre, float width, float length) {
  const float w = width / 2.0f;
  const float l = length / 2.0f;
  return {{centre.x - w, centre.y, centre.z + l},
          {centre.x + w, centre.y, centre.z + l},
          {centre.x + w, centre.y, centre.z - l},
          {centre.x - w, centre.y, centre.z - l}};
}

std::optional<std::vector<Point3>> RouteLotFence(
    std::vector<Point3> corners, const std::vector<std::vector<Point3>>& footprints) {
  const int n = static_cast<int>(corners.size());
  if (n < 2) return std::nullopt;
  // Start at a corner outside the house.
  int turns = 0;
  while (InsideAnyFootprint(corners.front(), footprints)) {
    // After n turns each corner has been tested, so no start outside is left.
    if (++turns == n) return std::nullopt;
    std::rotate(corners.begin(), corners.begin() + 1, corners.end());
  }
  // Wraps in both directions, since the walk back counts below zero: with four corners, -1 gives
  // corner 3.
  auto corner = [&](int i) -> const Point3& { return corners[((i % n) + n) % n]; };
  for (int edge = 0; edge < n; ++edge) {
    // Corner 0 is outside and earlier edges had no crossing, so this edge is met from outside and
    // the fence can start on its near side.
    const std::optional<Point3> hit = FirstCrossing(corner(edge), corner(edge + 1), footprints);
    if (!hit) continue;
    std::vector<Point3> path{OffHouse(*hit, corner(edge), corner(edge + 1)), corner(edge)};
    // Back round the lot from this corner until the house is met again.
    for (int step = 0, i = edge; step < n; ++step, --i) {
      if (const std::optional<Point3> back = FirstCrossing(corner(i), corner(i - 1), footprints)) {
        path.push_back(OffHouse(*back, corner(i), corner(i - 1)));
        break;
      }
      path.push_back(corner(i - 1));
    }
    return path;
  }
  std::vector<Point3> loop = corners;
  loop.push_back(corners.front());
  return loop;
}

}  // namespace caldrix
