/*
 * Draws guide bands and length labels on a canvas supplied by the caller and keeps no state
 * between calls. The measured guide and the box sides share one label helper, so their labels are
 * drawn with the same options.
 */
#include "drawing/shapefeedback.h"

#include "view/snap/lengthlabels.h"
#include "view/snap/snapcanvas.h"
#include "view/tools/pointentry.h"

namespace caldrix {

namespace {

constexpr const char* kGuideTexture = "data\\ui\\litline.dds";
constexpr float kGuideWidth = 2.0f;
constexpr uint32_t kGuideColour = 0xFFFFFFFFu;

void DrawLengths(SnapCanvas& canvas, const Settings& settings, const std::vector<Point3>& points) {
  DrawSegmentLengths(canvas, settings, points, false, kLabelSettingsColour, 0.0f, nullptr, 0.0f,
                     false);
}

}  // namespace

Box3 PreviewBox(const std::vector<Point3>& polyline) {
  Box3 box;
  BoundBox::AddPoints(box, polyline.data(), static_cast<int>(polyline.size()));
  return box;
}

void DrawGuideLine(SnapCanvas& canvas, const std::vector<Point3>& points) {
  // A single point has no segment to draw, as when only the first point has been entered.
  if (points.size() < 2) return;
  canvas.DrawWidePolyline(points, false, kGuideWidth * PointEntryScale(), kGuideTexture,
                          kGuideColour);
}

void DrawMeasuredGuide(SnapCanvas& canvas, const Settings& settings,
                       const std::vector<Point3>& points) {
  DrawGuideLine(canvas, points);
  DrawLengths(canvas, settings, points);
}

// The three points form an open path of two sides. A flat box at height 0, x from 0 to 100 and z
// from 0 to 40, runs (100, 0), (100, 40), (0, 40) and so shows 40 and 100.
void DrawBoxSideLengths(SnapCanvas& canvas, const Settings& settings, const Box3& box) {
  DrawLengths(canvas, settings,
              {{box.maxX, 0.0f, box.minZ}, {box.maxX, box.maxY, box.maxZ},
               {box.minX, 0.0f, box.maxZ}});
}

}  // namespace caldrix
