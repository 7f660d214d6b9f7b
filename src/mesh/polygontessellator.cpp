#include "mesh/polygontessellator.h"

#include <utility>

#include "foundation/log.h"
#include "mesh/outlinetriangulation.h"
#include "platform/tessellator.h"

namespace caldrix {

namespace {

constexpr size_t kQuickTriangulationMinimum = 64;

platform::TessOptions TriangleOptions() {
  platform::TessOptions options;
  options.windingRule = platform::TessWindingRule::kNonZero;
  options.output = platform::TessOutput::kTriangles;
  return options;  // no normal: the tessellator fits one to the input
}

// Runs the tessellator; on an error keeps the code and logs it.
bool Run(std::vector<platform::TessPoint> points, const std::vector<size_t>& sizes,
         platform::TessResult& result, uint32_t& error) {
  const platform::TessStatus status =
      platform::Tessellate(std::move(points), sizes, TriangleOptions(), result);
  if (status == platform::TessStatus::kError) {
    error = result.errorCode;
    if (!result.errorText.empty()) {
      LogError("Triangulation error (%XH): %s", result.errorCode, result.errorText.c_str());
    }
    return false;
  }
  return status == platform::TessStatus::kOk;
}

void CopyTriangles(const platform::TessResult& result, std::vector<int32_t>& indices) {
  indices.assign(result.triangles.begin(), result.triangles.end());
}

}  // namespace

bool PolygonTessellator::Tessellate(const std::vector<Point3>* contours, int contourCount) {
  indices.clear();
  vertices.clear();
  error = 0;
  // An outline covers the same area whichever way it is cut into triangles: the quick
  // triangulation takes long ones, simple or with contours that cross or touch, whose zigzags,
  // holes and crossings the tessellator pays for dearly (its time grows with the square of the
  // points there); what it does not take goes to the tessellator, short outlines too (as quick
  // there, and its triangles as ever).
  size_t pointCount = 0;
  for (int c = 0; contours != nullptr && c < contourCount; ++c) pointCount += contours[c].size();
  if (pointCount >= kQuickTriangulationMinimum) {
    std::vector<Point3> made;
    if (TriangulateOutline(contours, contourCount, indices, made)) {
      vertices.reserve(pointCount + made.size());
      for (int c = 0; c < contourCount; ++c) {
        vertices.insert(vertices.end(), contours[c].begin(), contours[c].end());
      }
      vertices.insert(vertices.end(), made.begin(), made.end());
      return indices.size() >= 3;
    }
  }
  indices.clear();
  std::vector<platform::TessPoint> points;
  points.reserve(pointCount);
  std::vector<size_t> sizes;
  for (int c = 0; c < contourCount; ++c) {
    sizes.push_back(contours[c].size());
    for (const Point3& p : contours[c]) points.push_back({p.x, p.y, p.z});
  }
  platform::TessResult result;
  const bool ok = Run(std::move(points), sizes, result, error);
  for (const platform::TessPoint& p : result.vertices) {
    vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
  }
  CopyTriangles(result, indices);
  return ok && !vertices.empty() && indices.size() >= 3;
}

bool VertexTessellator::Tessellate(const MeshVertex* input, int count) {
  indices.clear();
  vertices.clear();
  error = 0;
  if (count < 2) return false;
  std::vector<platform::TessPoint> points;
  points.reserve(count);
  for (int i = 0; i < count; ++i) {
    const Point3& p = input[i].position;
    points.push_back({p.x, p.y, p.z});
  }
  platform::TessResult result;
  const bool ok = Run(std::move(points), {static_cast<size_t>(count)}, result, error);
  vertices.assign(input, input + count);
  for (size_t k = 0; k < result.created.size() && count + k < result.vertices.size(); ++k) {
    const platform::TessMix& mix = result.created[k];
    const platform::TessPoint& p = result.vertices[count + k];
    MeshVertex made;
    made.position = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    for (int s = 0; s < 4; ++s) {
      if (mix.sources[s] == platform::kTessNoSource || mix.sources[s] >= vertices.size()) continue;
      const MeshVertex& source = vertices[mix.sources[s]];
      const float w = mix.weights[s];
      made.normal = made.normal + source.normal * w;
      made.u += source.u * w;
      made.v += source.v * w;
    }
    vertices.push_back(made);
  }
  CopyTriangles(result, indices);
  return ok && !vertices.empty() && indices.size() >= 3;
}

}  // namespace caldrix
