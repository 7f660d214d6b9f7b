/*
 * Turns a drawn centre line into a stream. BuildOutline widens the line to the template's width
 * and stores the result in the tool; CreateStream then hands that stored outline, with the centre
 * line itself, to a new Stream.
 */
#include <cmath>

#include "foundation/polylines/wideoutline.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "scene/scene.h"
#include "water/stream.h"
#include "water/watertools.h"

namespace caldrix {

AddStreamTool::AddStreamTool(int toolIndex) : WaterAreaTool(toolIndex) {}

void AddStreamTool::BuildStreamOutline(const std::vector<Point3>& centre,
                                       const std::vector<int32_t>& types, float width,
                                       std::vector<Point3>& outline,
                                       std::vector<int32_t>& outlineTypes) {
  // A width below nothing would turn the outline inside out.
  if (!std::isfinite(width) || width < 0.0f) width = 0.0f;
  std::vector<float> widths(centre.size(), width);
  // Zero width at both ends makes the stream taper to points. A single centre point is front and
  // back at once and also gets zero.
  if (!widths.empty()) widths.front() = widths.back() = 0.0f;
  std::vector<Point3> sides;
  std::vector<int32_t> sideTypes;
  BuildEdgesFromCenterline(centre, types, sides, sideTypes, widths);
  outline.clear();
  outlineTypes.clear();
  // The pointed ends come out twice, once for each side.
  const auto near = [](const Point3& a, const Point3& b) {
    const Point3 d = a - b;
    // The limit is on the squared distance, so points closer than 0.1 count as one.
    return Dot(d, d) < 0.01f;
  };
  for (size_t i = 0; i < sides.size(); ++i) {
    // Compared with the last point kept, so a whole cluster shrinks to its first point.
    if (!outline.empty() && near(outline.back(), sides[i])) continue;
    outline.push_back(sides[i]);
    outlineTypes.push_back(i < sideTypes.size() ? sideTypes[i] : 0);
  }
  // The outline is closed, so its last point may also repeat the first.
  if (outline.size() > 1 && near(outline.back(), outline.front())) {
    outline.pop_back();
    outlineTypes.pop_back();
  }
}

float AddStreamTool::CentrelineWidth() {
  return GetPropValueFloat(GetDefaultProps(), Stream::kWidthRow, 0.0f);
}

void AddStreamTool::BuildOutline(const std::vector<Point3>& points,
                                 const std::vector<int32_t>& types) {
  BuildStreamOutline(points, types, CentrelineWidth(), outlinePoints_, outlineTypes_);
}

Object* AddStreamTool::MakeCentrelineObject(bool closed) { return CreateStream(closed); }

Stream* AddStreamTool::CreateStream(bool closed) {
  std::vector<Point3> centre;
  std::vector<int32_t> types;
  // Comes before the object is made, so a refused centre line leaves no empty stream behind.
  if (!TakeCentreline(closed, centre, types)) return nullptr;
  auto* stream = NewObjectOf<Stream>();
  if (!stream) return nullptr;
  Scene* design = scene();
  stream->InitFromCenterline(outlinePoints_, outlineTypes_, centre, types, GetDefaultProps(),
                             design ? &design->Objects() : nullptr);
  return stream;
}

}  // namespace caldrix
