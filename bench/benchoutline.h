#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/object.h"
#include "outline/shape.h"

namespace caldrix::bench {

// A design object that is only a closed outline through `points`, for benchmarks of what
// works on outlines (snapping, the outline tools).
class BenchOutline : public Object {
 public:
  explicit BenchOutline(const std::vector<Point3>& points) : Object(ObjectRef{}) {
    shape.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0), true);
    shape.UpdatePolyline(0, 0.0f);
  }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 3; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return shape.outline.GetBounds(); }
  Matrix GetXform() override { return Matrix::Identity; }
  Shape* GetShape() override { return &shape; }
  Shape shape;
};

}  // namespace caldrix::bench
