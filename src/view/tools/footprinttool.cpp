/*
 * Builds an object from two clicked corners of an axis-aligned rectangle. Footprint turns the two
 * points into the rectangle for the preview, the length labels and the final object alike, so all
 * three follow one rule. Each of them reads Shift when it runs, so pressing or releasing the key
 * changes the square setting up to the second click. The preview lies at the ground height of the
 * first point.
 */
#include "view/tools/footprinttool.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/matrix.h"
#include "outline/shape.h"
#include "platform/input.h"
#include "scene/groundheight.h"

namespace caldrix {

namespace {

// The closed rectangle of a footprint at `height`.
void SetFootprintRectangle(Shape& shape, const float rect[4], float height) {
  // Four corners are enough, because the closed flag passed below adds the last side.
  const std::vector<Point3> corners = {{rect[0], height, rect[1]},
                                       {rect[0], height, rect[3]},
                                       {rect[2], height, rect[3]},
                                       {rect[2], height, rect[1]}};
  shape.SetFromPoints(Matrix::Identity, corners, std::vector<int32_t>(corners.size(), 0), true);
  shape.UpdatePolyline(0, height);
}

}  // namespace

AddFootprintTool::AddFootprintTool(int toolIndex, int32_t commandText, int cursorEntry,
                                   uint32_t pickMask, int32_t typeId)
    : AddShapeTool(toolIndex),
      commandText_(commandText),
      cursorEntry_(cursorEntry),
      pickMask_(pickMask),
      typeId_(typeId) {}

void AddFootprintTool::Footprint(const Point3& first, const Point3& second, bool square,
                                 float out[4]) {
  Point3 corner = second;
  if (square) {
    const float dx = second.x - first.x;
    const float dz = second.z - first.z;
    // In a square the width is kept and the depth takes its length, on the side of first where
    // second lies. From (10, 20) to (16, 17) in x and z, dx is 6 and dz is -3, so the corner moves
    // to z = 14 and the result is 10, 14, 16, 20. Within 1e-5 of level there is no side to choose,
    // and the depth becomes 0.
    const float side = dz < -1e-5f ? -1.0f : (dz > 1e-5f ? 1.0f : 0.0f);
    corner = {first.x + dx, first.y, first.z + side * std::fabs(dx)};
  }
  out[0] = std::min(first.x, corner.x);
  out[1] = std::min(first.z, corner.z);
  out[2] = std::max(first.x, corner.x);
  out[3] = std::max(first.z, corner.z);
}

void AddFootprintTool::SetCursor() { SetCursorEntry(cursorEntry_); }

void AddFootprintTool::OnPointAdded() { Finish(true); }

void AddFootprintTool::Finish(bool /*closed*/) {
  // OnPointAdded calls this after every point, so the first click ends here.
  if (points_.size() < 2) return;
  float rect[4];
  Footprint(points_[0], points_[1], KeyHeld(platform::Vk::kShift), rect);
  Object* made = MakeFromFootprint(rect, points_[0].y);
  // The points are cleared only once an object exists; if none could be made, they stay as they
  // are.
  if (!made) return;
  ClearPoints();
  Commit(made, commandText_);
}

void AddFootprintTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                         const std::vector<int32_t>& types) {
  // Without exactly two points there is no rectangle yet, so the points are shown as an open line,
  // at height 0 if the list is empty.
  if (points.size() != 2) {
    shape.SetFromPoints(Matrix::Identity, points, types, false);
    shape.UpdatePolyline(0, points.empty() ? 0.0f : points.front().y);
    return;
  }
  float rect[4];
  Footprint(points[0], points[1], KeyHeld(platform::Vk::kShift), rect);
  SetFootprintRectangle(shape, rect, GetGroundHeightAt(points[0]));
}

void AddFootprintTool::DrawFeedback(SnapCanvas& canvas, const Shape& /*shape*/,
                                    const std::vector<Point3>& points) {
  if (points.size() != 2) {
    // An empty shape is passed in place of the given one, so no side of it reaches the base
    // drawing.
    AddShapeTool::DrawFeedback(canvas, Shape(), points);
    return;
  }
  // The lengths of two sides of the rectangle, one of each direction.
  float rect[4];
  Footprint(points[0], points[1], KeyHeld(platform::Vk::kShift), rect);
  const float height = GetGroundHeightAt(points[0]);
  const std::vector<Point3> sides = {
      {rect[0], height, rect[3]}, {rect[2], height, rect[3]}, {rect[2], height, rect[1]}};
  Shape edges;
  // Left open, the three points give two edges: one along x at the greater z and one along z at
  // the greater x. Closing the shape would add a diagonal.
  edges.SetFromPoints(Matrix::Identity, sides, std::vector<int32_t>(sides.size(), 0), false);
  edges.UpdatePolyline(0, height);
  AddShapeTool::DrawFeedback(canvas, edges, points);
}

}  // namespace caldrix
