#include "mesh/csgpolygon.h"

#include <algorithm>
#include <utility>

#include "outline/polygonclip.h"

namespace caldrix {

namespace {

constexpr double kCsgBoundsGrow = 0.1;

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

  std::vector<DMeshVertex> front;
  std::vector<DMeshVertex> back;
  // A face on one side leaves the lists untouched; one lying in the plane leaves both empty.
  if (SplitDMeshPolygonByPlane(cut, corners.data(), static_cast<int>(corners.size()), front,
                               back) != 0 ||
      (front.empty() && back.empty())) {
    return {};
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
