#pragma once

#include <memory>
#include <vector>

#include "platform/font.h"
#include "platform/geometry.h"

namespace caldrix::platform {

// The metrics of a face for solid lettering, in units of the face's line height (ascent plus
// descent = 1). Offsets are from the baseline: the underline's below it, the strike-out bar's
// top above it.
struct GlyphCellMetrics {
  double externalLeading = 0.0;
  double internalLeading = 0.0;
  double underlineOffset = 0.0;
  double underlineThickness = 0.0;
  double strikeOutOffset = 0.0;
  double strikeOutThickness = 0.0;
};

// Glyph outlines of one face (its family, weight and italic flag; the height is ignored) as
// closed polygons, for building extruded lettering. A family that is not installed is drawn
// with the stand-in face, as Font logs once. UI thread only.
class GlyphOutlineSource {
 public:
  explicit GlyphOutlineSource(const Font& font);
  ~GlyphOutlineSource();
  GlyphOutlineSource(const GlyphOutlineSource&) = delete;
  GlyphOutlineSource& operator=(const GlyphOutlineSource&) = delete;

  const GlyphCellMetrics& metrics() const;
  // The outline of `c` in line-height units: x along the advance, y up, the baseline at 0,
  // curves flattened within `deviation`. Each contour is closed (its last point is not repeated)
  // and has at least three points; filled by the non-zero winding rule. `advance` is the pen
  // step after the character. False when no installed face has a glyph for `c` (whitespace has
  // an advance and no contours).
  bool Outline(char32_t c, double deviation, std::vector<std::vector<PointF>>& contours,
               double& advance) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace caldrix::platform
