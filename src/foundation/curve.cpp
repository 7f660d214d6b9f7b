/*
 * Defines the Curve operations for editing, conversion, bounds and tessellation. Only the closed
 * flag and the point types are changed here; the other editing calls leave the curve as it is and
 * report a fixed result where they have one.
 */
#include "foundation/curve.h"

#include "foundation/matrix.h"
#include "foundation/surfaceheight.h"

namespace caldrix {

bool Curve::SetPoints(const std::vector<Point3>&, const std::vector<int32_t>*, bool) {
  return false;
}
bool Curve::SetFromPolyline(const std::vector<Point3>&) { return false; }
void Curve::UpdateAutoTangents() {}
// Each point works out its own type from its handles, so neighbours play no part and the order
// does not matter.
void Curve::UpdateTypesFromHandles() {
  for (CurvePoint& p : points) p.UpdateTypeFromHandles();
}
void Curve::ConvertArcsToCubic() {}
void Curve::ConvertToCubic() {}
bool Curve::IsValidArcPoint(int) const { return false; }
bool Curve::GetArcPoints(int, Point3*, Point3*, Point3*) const { return false; }
bool Curve::SetWinding(int) { return false; }
void Curve::Reverse(bool) {}
// Sets the flag alone; no point is added or removed to join the ends.
void Curve::SetClosed(bool isClosed, bool) { closed = isClosed; }
int Curve::SplitSegment(int, float, int, bool, const Matrix*, const int*) { return -1; }
void Curve::MergeClosePoints(float, std::vector<int>*) {}
void Curve::RenumberIds(int32_t) {}
int32_t Curve::GetMaxPointId() const { return kFirstId; }
void Curve::Transform(const Matrix&) {}
Box3 Curve::GetBounds() const { return {}; }
void Curve::ApplyHeights(const Matrix&, int, float, int, bool, float, uint32_t,
                         const SurfaceHeightSource*) {}
void Curve::Tessellate(std::vector<Point3>& out, bool, std::vector<PolylineVertexInfo>*, float, int,
                       int, float, float, uint32_t, const SurfaceHeightSource*) const {
  // Emptied so that a reused vector does not keep points from an earlier call.
  out.clear();
}

void GetCornerFlags(const std::vector<PolylineVertexInfo>&, std::vector<uint8_t>&) {}
void ReversePointLists(std::vector<std::vector<Point3>>&) {}
void ReversePointLists(std::vector<std::vector<DPoint3>>&) {}

}  // namespace caldrix
