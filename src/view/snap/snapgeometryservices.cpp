#include "view/snap/snapgeometryservices.h"

#include "view/snap/snapengine.h"

namespace caldrix {

void SnapGeometryServices::OfferSnapTargets(Shape& shape, SnapEngine& snap, bool own,
                                            int32_t argument) {
  snap.AddShapeCandidates(shape, own, argument);
}

Point3 SnapGeometryServices::Snap(SnapEngine& snap, const Point3& point) {
  return snap.SnapFloatPoint(point, kSnapLockNone, -1);
}

}  // namespace caldrix
