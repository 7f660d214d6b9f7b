/*
 * Turns a self-crossing outline into clean boundary contours by passing it to the platform
 * tessellator as a single contour in the ground plane. The returned vertex indices then lead back
 * to the outline records, so source indices survive the trip.
 */
#include "foundation/curves/outlineboundaries.h"

#include <utility>

#include "foundation/log.h"
#include "platform/tessellator.h"

namespace caldrix {

bool TraceOutlineBoundaries(const std::vector<OffsetRecord>& outline,
                            std::vector<std::vector<OffsetRecord>>& contours) {
  contours.clear();
  std::vector<platform::TessPoint> points;
  points.reserve(outline.size());
  for (const OffsetRecord& record : outline) points.push_back({record.x, 0.0, record.z});

  platform::TessOptions options;
  options.windingRule = platform::TessWindingRule::kPositive;
  options.output = platform::TessOutput::kBoundaryContours;
  options.normal = {0.0, 1.0, 0.0};
  platform::TessResult result;
  // Taken before the call because the points are moved in the same argument list, whose evaluation
  // order is not fixed.
  const size_t pointCount = points.size();
  switch (platform::Tessellate(std::move(points), {pointCount}, options, result)) {
    case platform::TessStatus::kNoTessellator:
      LogError("Outline boundary not traced: no tessellator could be created");
      return false;
    case platform::TessStatus::kError:
      LogMessage("Triangulation error (%XH): %s", result.errorCode, result.errorText.c_str());
      return false;
    case platform::TessStatus::kOk:
      break;
  }
  contours.reserve(result.contours.size());
  for (const std::vector<uint32_t>& contour : result.contours) {
    std::vector<OffsetRecord>& out = contours.emplace_back();
    out.reserve(contour.size());
    for (uint32_t index : contour) {
      // Points went in one per record and in order, so a smaller index names its record directly;
      // larger ones are vertices the tessellator added.
      if (index < outline.size()) {
        out.push_back(outline[index]);
      } else {
        const platform::TessPoint& p = result.vertices[index];
        out.push_back({p.x, p.z, -1});
      }
    }
  }
  return true;
}

}  // namespace caldrix
