/*
 * Connects the outline library's geometry services to the snap engine above it and to the
 * renderer. Offering and snapping are forwarded to the engine, while the screen rectangle and the
 * area are computed from the pass handed in.
 */
#include "view/snap/snapgeometryservices.h"

#include "foundation/math/screenrect.h"
#include "outline/shape.h"
#include "render/device/renderpass.h"
#include "view/snap/snapengine.h"
#include "view/snap/snappasscanvas.h"
#include "view/tools/pointentry.h"

namespace caldrix {

void SnapGeometryServices::OfferSnapTargets(Shape& shape, SnapEngine& snap, bool own,
                                            int32_t argument) {
  snap.AddShapeCandidates(shape, own, argument);
}

Point3 SnapGeometryServices::Snap(SnapEngine& snap, const Point3& point) {
  // This starts a new query, so it replaces the outcome the engine remembered.
  return snap.SnapFloatPoint(point, kSnapLockNone, -1);
}

Box2 SnapGeometryServices::PointScreenRect(Shape& shape, RenderPass& pass, int32_t curve,
                                           int32_t point) {
  Box2 rect;
  // Bad indices return the box as constructed, before any element is touched.
  if (curve < 0 || static_cast<size_t>(curve) >= shape.curves.size()) return rect;
  const CurvePointList& points = shape.curves[static_cast<size_t>(curve)]->points;
  if (point < 0 || static_cast<size_t>(point) >= points.size()) return rect;
  const ScreenView view = ScreenViewOf(pass);
  GetScreenBounds(rect, shape.matrix, &points[static_cast<size_t>(point)].position, 1,
                  sizeof(CurvePoint), view);
  return rect;
}

void SnapGeometryServices::DrawPointMarker(const Point3& position) {
  SnapPassCanvas canvas;
  // The qualified name reaches the free function; unqualified, the name would find this member
  // instead.
  caldrix::DrawPointMarker(canvas, position);
}

float SnapGeometryServices::ViewArea(RenderPass& pass) {
  return pass.viewport.width * pass.viewport.height;
}

}  // namespace caldrix
