#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/polylines/polyline.h"
#include "library/previewfiles.h"
#include "library/previewmgr.h"
#include "library/previewpicture.h"
#include "outline/shape.h"
#include "platform/canvas.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"

namespace caldrix {

namespace {

// The outline is drawn from straight above on an 800-pixel square that shows 960 x 960
// units, its larger side scaled to 800 units and its box centred: a margin of 80 units all
// round. Fill and line are a plan shape's preview look: a sand fill and a black line 16
// units wide.
constexpr int kOutlineRenderSize = 800;
constexpr float kOutlineSize = 800.0f;
constexpr float kOutlineView = 960.0f;
constexpr float kOutlineLineWidth = 16.0f;
constexpr platform::Color kOutlineFill{0xEC, 0xCF, 0xB8, 0xFF};
constexpr platform::Color kOutlineLine{0, 0, 0, 0xFF};
constexpr platform::Color kOutlineBackground{0xFF, 0xFF, 0xFF, 0xFF};

struct PlacedCurve {
  std::vector<platform::PointF> points;
  bool closed = false;
};

// The outline's curves tessellated and placed by its matrix, in pixels of the render: x to
// the right, z up the picture.
std::vector<PlacedCurve> PlaceCurves(const Shape& shape) {
  std::vector<std::vector<Point3>> placed;
  std::vector<bool> closed;
  Box3 box;
  for (const Curve* curve : shape.curves.curves) {
    if (!curve) continue;
    Polyline line;
    line.BuildFromCurve(*curve);
    if (line.points.empty()) continue;
    std::vector<Point3> points;
    for (const Point3& p : line.points) {
      Point3 world;
      shape.matrix.TransformCoord(world, p);
      box.AddPoint(world);
      points.push_back(world);
    }
    placed.push_back(std::move(points));
    closed.push_back(curve->closed);
  }
  std::vector<PlacedCurve> out;
  if (placed.empty()) return out;
  // A single point (a box without extent) is scaled by the whole size.
  const float extent = std::max({box.maxX - box.minX, box.maxZ - box.minZ, 1.0f});
  const float scale = kOutlineSize / extent;
  const float centreX = (box.minX + box.maxX) / 2;
  const float centreZ = (box.minZ + box.maxZ) / 2;
  const double pixels = kOutlineRenderSize / kOutlineView;
  for (size_t i = 0; i < placed.size(); ++i) {
    PlacedCurve curve;
    curve.closed = closed[i];
    for (const Point3& p : placed[i]) {
      const double x = (p.x - centreX) * scale;
      const double z = (p.z - centreZ) * scale;
      curve.points.push_back(
          {kOutlineRenderSize / 2.0 + x * pixels, kOutlineRenderSize / 2.0 - z * pixels});
    }
    out.push_back(std::move(curve));
  }
  return out;
}

}  // namespace

platform::Image MakeOutlinePreview(const PreviewRequest& request) {
  const std::string file = GetPreviewFilePath(request.item);
  if (!request.force && !file.empty()) {
    platform::Image stored = LoadPreviewImage(file);
    if (!stored.IsEmpty()) return stored;
  }
  Shape shape;
  shape.allowHoles = true;
  int32_t classId = 0;
  if (!shape.LoadFile(request.item, &classId)) return {};
  const std::vector<PlacedCurve> curves = PlaceCurves(shape);
  if (curves.empty()) return {};

  platform::Image render(kOutlineRenderSize, kOutlineRenderSize);
  {
    platform::Canvas canvas(render);
    canvas.FillRect({0, 0, kOutlineRenderSize, kOutlineRenderSize}, kOutlineBackground);
    canvas.ClearPen();
    // The first closed curve is the outline, the later ones its holes.
    bool outer = true;
    for (const PlacedCurve& curve : curves) {
      if (!curve.closed) continue;
      canvas.SetBrush(outer ? kOutlineFill : kOutlineBackground);
      canvas.Polygon(curve.points);
      outer = false;
    }
    canvas.ClearBrush();
    const int width =
        static_cast<int>(kOutlineLineWidth * kOutlineRenderSize / kOutlineView + 0.5f);
    canvas.SetPen(kOutlineLine, width);
    for (const PlacedCurve& curve : curves) {
      std::vector<platform::PointF> points = curve.points;
      if (curve.closed && points.size() > 2) points.push_back(points.front());
      canvas.Polyline(points);
    }
  }
  ScratchImage scaled;
  if (!ResizePicture(PictureFromBitmap(render), kPreviewSize, kPreviewSize, &scaled)) return {};
  // A library that cannot take the preview file still shows the picture, through a
  // temporary file.
  return StorePreviewPicture(file, scaled, true, file.empty() || !IsPreviewWritable(file));
}

}  // namespace caldrix
