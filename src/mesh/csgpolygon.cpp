#include "mesh/csgpolygon.h"

#include <algorithm>
#include <utility>

#include "outline/polygonclip.h"

namespace caldrix {

namespace {

constexpr double kCsgBoundsGrow = 0.1;
// Corners nearer than this to a cutting plane lie on it.
constexpr double kCsgSideTolerance = 1e-9;

}  // namespace

CsgPolygon::CsgPolygon(int32_t planeIndex, const DPlane& plane, int32_t material,
                       std::vector<DMeshVertex> corners)
    : planeIndex(planeIndex), plane(plane), material(material), corners(std::move(corners)) {
  for (DMeshVertex& v : this->corners) v.normal.Normalize();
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

  // Corners count as on the plane only within a tolerance far below the welding of the result
  // (just above the rounding of distances): where the two operands meet at a shallow angle, a
  // corner left a hair beside a cutting plane moves the cut along the face by many times that
  // hair, and the other operand, cut along the true line, would not meet it there.
  std::vector<DMeshVertex> frontCorners;
  std::vector<DMeshVertex> backCorners;
  if (SplitDMeshPolygonByPlane(cut, corners.data(), static_cast<int>(corners.size()), frontCorners,
                               backCorners, kCsgSideTolerance) != 0 ||
      (frontCorners.empty() && backCorners.empty())) {
    return {};
  }
  std::unique_ptr<CsgPolygon> piece;
  if (frontCorners.size() >= 3) {
    if (backCorners.size() >= 3) {
      piece = std::make_unique<CsgPolygon>(*this);
      piece->corners = std::move(backCorners);
      piece->UpdateBounds();
    }
    corners = std::move(frontCorners);
  } else if (backCorners.size() >= 3) {
    corners = std::move(backCorners);
  }
  UpdateBounds();
  return piece;
}

}  // namespace caldrix
