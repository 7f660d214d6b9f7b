/*
 * Reduces a set of polygon contours to the boundary contours of the region they cover. One
 * overload flattens the contours into a single point list plus sizes, the other runs the platform
 * tessellator and stores its result in the DoubleTessellator, and CollectContours reads that
 * result back as float points.
 */
#include "foundation/geometry/doubletessellator.h"

#include <utility>

#include "foundation/log.h"

namespace caldrix {

bool TessellatePolygonsDouble(DoubleTessellator& tessellator, const std::vector<DPoint3>* contours,
                              int count) {
  // The sizes mark where each contour ends in the flat list; null contours give two empty lists.
  std::vector<size_t> sizes;
  size_t total = 0;
  for (int c = 0; contours != nullptr && c < count; ++c) {
    sizes.push_back(contours[c].size());
    total += contours[c].size();
  }
  std::vector<platform::TessPoint> points;
  points.reserve(total);
  for (int c = 0; contours != nullptr && c < count; ++c) {
    for (const DPoint3& p : contours[c]) points.push_back({p.x, p.y, p.z});
  }
  return TessellatePolygonsDouble(tessellator, std::move(points), sizes);
}

bool TessellatePolygonsDouble(DoubleTessellator& tessellator,
                              std::vector<platform::TessPoint> points,
                              const std::vector<size_t>& sizes) {
  // Cleared first, so a failed run leaves no earlier result behind; an error code of 0 after false
  // means that no tessellator error was reported.
  tessellator.vertices_.clear();
  tessellator.contours_.clear();
  tessellator.errorCode_ = 0;

  platform::TessOptions options;
  // Regions with a winding number above zero are kept: an oppositely wound contour inside another
  // gives 1 - 1 = 0 and cuts a hole.
  options.windingRule = platform::TessWindingRule::kPositive;
  options.output = platform::TessOutput::kBoundaryContours;
  options.normal = {0.0, 1.0, 0.0};
  platform::TessResult result;
  switch (platform::Tessellate(std::move(points), sizes, options, result)) {
    case platform::TessStatus::kNoTessellator:
      return false;
    case platform::TessStatus::kError:
      tessellator.errorCode_ = result.errorCode;
      LogMessage("Triangulation error (%XH): %s", result.errorCode, result.errorText.c_str());
      return false;
    case platform::TessStatus::kOk:
      break;
  }
  tessellator.vertices_ = std::move(result.vertices);
  tessellator.contours_ = std::move(result.contours);
  // A run without errors that produces no geometry also returns false.
  return !tessellator.vertices_.empty() && !tessellator.contours_.empty();
}

void DoubleTessellator::CollectContours(std::vector<std::vector<Point3>>& out) const {
  out.clear();
  for (const std::vector<uint32_t>& contour : contours_) {
    // Fewer than three points enclose no area, so `out` can hold fewer contours than the result.
    if (contour.size() <= 2) continue;
    std::vector<Point3>& points = out.emplace_back();
    points.reserve(contour.size());
    for (uint32_t index : contour) {
      const platform::TessPoint& p = vertices_[index];
      points.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    }
  }
}

}  // namespace caldrix
