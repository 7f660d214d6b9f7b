/*
 * Turns the points collected by the outline tool into a dimension, working on a copy so that the
 * tool's own chain stays as drawn.
 */
#include "annotation/dimensiontool.h"

#include <cmath>

#include "annotation/dimension.h"
#include "objects/proptemplates.h"

namespace caldrix {

namespace {

bool SameChainPoint(const Point3& a, const Point3& b) {
  constexpr float kSame = 1e-5f;
  return std::fabs(a.x - b.x) < kSame && std::fabs(a.y - b.y) < kSame &&
         std::fabs(a.z - b.z) < kSame;
}

}  // namespace

AddDimensionTool::AddDimensionTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandId, kCursorEntry, kPickMask, Dimension::TypeId, 0, 2, 0}) {}

std::vector<Prop>& AddDimensionTool::GetDefaultProps() { return KindTemplate<Dimension>(); }

bool AddDimensionTool::FillFromPoints(Object& made, bool closed) {
  auto* dimension = dynamic_cast<Dimension*>(&made);
  if (!dimension) return false;
  std::vector<Point3> points = points_;
  // Ending on the start repeats the first point as the last; a chain already back there, within
  // 1e-5 on every axis, gets no extra near-zero segment.
  if (closed && points.size() >= 2 && !SameChainPoint(points.front(), points.back()))
    points.push_back(points.front());
  dimension->InitFromTool(points);
  return true;
}

}  // namespace caldrix
