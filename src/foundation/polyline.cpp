#include "foundation/polyline.h"

#include "foundation/curve.h"

namespace caldrix {

Polyline::Polyline(const Polyline& other) { Assign(other); }

Polyline& Polyline::operator=(const Polyline& other) {
  Assign(other);
  return *this;
}

void Polyline::Clear() {
  points.clear();
  vertexInfo.clear();
  closed = false;
  length = -1.0f;
  planLength = -1.0f;
  bounds = Box3();
  exactBounds = Box3();
  wideLine.reset();
  screenStamp = 0;
}

void Polyline::Assign(const Polyline& other) {
  wideLine.reset();
  if (this == &other) return;
  points = other.points;
  closed = other.closed;
  vertexInfo = other.vertexInfo;
  length = other.length;
  planLength = other.planLength;
  bounds = other.bounds;
  exactBounds = other.exactBounds;
  screenRect = other.screenRect;
  screenStamp = other.screenStamp;
}

void Polyline::BuildFromCurve(const Curve&, int, bool, float, int, float, bool, uint32_t,
                              const SurfaceHeightSource*) {}
void Polyline::BuildFromPoints(const std::vector<Point3>&, const std::vector<int32_t>*, bool, int,
                               const SurfaceHeightSource*) {}
const Box3& Polyline::GetBounds() { return bounds; }
float Polyline::GetLength() { return 0.0f; }
float Polyline::GetPlanLength() { return 0.0f; }
Point3 Polyline::GetPointAtDistance(float) const { return {}; }
float Polyline::FindNearestPoint(const Point3&, Point3*, int*, float*) const { return kNoValue; }
double Polyline::FindNearestPoint2D(const DPoint2&, DPoint2*, int*) const { return kNoValue; }
float Polyline::FindNearestPoint2DFloat(const Point2&, Point2*, int*) const { return kNoValue; }
float Polyline::FindNearestToSegment(const Point3&, const Point3&, Point3*, Point3*, int*) const {
  return kNoValue;
}
float Polyline::PickNearest(const Point3&, const Point3&, Point3*, int*, int,
                            const ScreenProjection*) const {
  return kNoValue;
}
void Polyline::SplitByCurve(std::vector<std::vector<Point3>>& out) const { out.clear(); }
void Polyline::GetCurvePointLists(std::vector<std::vector<Point3>>& out) const { out.clear(); }
void Polyline::SetHeight(float) {}
void Polyline::MergeHoles(const std::vector<Polyline*>&) {}
void Polyline::MergeHole(const Polyline&, const std::vector<Polyline*>&, std::vector<Point3>&) {}
bool Polyline::IsCounted(size_t) const { return true; }

}  // namespace caldrix
