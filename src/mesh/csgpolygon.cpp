#include "mesh/csgpolygon.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace caldrix {

namespace {

constexpr double kCsgBoundsGrow = 0.1;
// The cutting tolerance has always been the single-precision 1e-5.
constexpr double kCsgCutTolerance = static_cast<double>(1e-5f);
// Up to this many corners the distances and sides live on the stack.
constexpr size_t kCsgStackCorners = 40;

void NormalizeLong(DPoint3& n) {
  const double length = std::sqrt(Dot(n, n));
  if (length > 1e-5) n = n * (1.0 / length);
}

DMeshVertex Between(const DMeshVertex& from, const DMeshVertex& to, double t) {
  DMeshVertex v;
  v.position = from.position + (to.position - from.position) * t;
  v.normal = from.normal + (to.normal - from.normal) * t;
  v.u = from.u + (to.u - from.u) * t;
  v.v = from.v + (to.v - from.v) * t;
  NormalizeLong(v.normal);
  return v;
}

}  // namespace

CsgPolygon::CsgPolygon(int32_t planeIndex, const DPlane& plane, int32_t material,
                       std::vector<DMeshVertex> corners)
    : planeIndex(planeIndex), plane(plane), material(material), corners(std::move(corners)) {
  for (DMeshVertex& v : this->corners) NormalizeLong(v.normal);
  UpdateBounds();
}

void CsgPolygon::UpdateBounds() {
  bounds = {};
  for (const DMeshVertex& v : corners) bounds.AddPoint(v.position);
  if (bounds.IsEmpty()) return;
  bounds.minX -= kCsgBoundsGrow;
  bounds.minY -= kCsgBoundsGrow;
  bounds.minZ -= kCsgBoundsGrow;
  bounds.maxX += kCsgBoundsGrow;
  bounds.maxY += kCsgBoundsGrow;
  bounds.maxZ += kCsgBoundsGrow;
}

void CsgPolygon::Flip() {
  std::reverse(corners.begin(), corners.end());
  for (DMeshVertex& v : corners) v.normal = -v.normal;
  plane = {-plane.a, -plane.b, -plane.c, -plane.d};
}

std::unique_ptr<CsgPolygon> CsgPolygon::SplitByPlane(const DPlane& cut, int32_t index) {
  if (std::find(splitPlanes.begin(), splitPlanes.end(), index) != splitPlanes.end()) return {};
  splitPlanes.push_back(index);

  const size_t count = corners.size();
  double stackDistances[kCsgStackCorners];
  int stackSides[kCsgStackCorners];
  std::vector<double> heapDistances;
  std::vector<int> heapSides;
  double* distance = stackDistances;
  int* side = stackSides;
  if (count > kCsgStackCorners) {
    heapDistances.resize(count);
    heapSides.resize(count);
    distance = heapDistances.data();
    side = heapSides.data();
  }
  size_t startCorner = count;
  for (size_t i = 0; i < count; ++i) {
    distance[i] = cut.Distance(corners[i].position);
    side[i] = distance[i] < -kCsgCutTolerance ? -1 : distance[i] > kCsgCutTolerance ? 1 : 0;
    if (side[i] != 0 && startCorner == count) startCorner = i;
  }
  if (startCorner == count) return {};
  int current = side[startCorner];
  bool crosses = false;
  for (size_t i = 0; i < count; ++i) crosses = crosses || (side[i] != 0 && side[i] != current);
  if (!crosses) return {};

  std::vector<DMeshVertex> front;
  std::vector<DMeshVertex> back;
  for (size_t step = 1; step <= count; ++step) {
    const size_t h = (startCorner + step) % count;
    const size_t previous = (h + count - 1) % count;
    const int o = side[h];
    if (o != 0 && o != current) {
      const double t = distance[h] / (distance[h] - distance[previous]);
      const DMeshVertex made = Between(corners[h], corners[previous], t);
      front.push_back(made);
      back.push_back(made);
      (o < 0 ? back : front).push_back(corners[h]);
      current = o;
    } else {
      (current < 0 ? back : front).push_back(corners[h]);
    }
  }

  std::unique_ptr<CsgPolygon> piece;
  if (front.size() >= 3) {
    if (back.size() >= 3) {
      piece = std::make_unique<CsgPolygon>(*this);
      piece->corners = std::move(back);
      piece->UpdateBounds();
    }
    corners = std::move(front);
  } else if (back.size() >= 3) {
    corners = std::move(back);
  }
  UpdateBounds();
  return piece;
}

}  // namespace caldrix
