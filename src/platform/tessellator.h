#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The system's polygon tessellator (GLU's), behind plain records so that nothing above the
// platform layer sees GL headers. One call builds, runs and deletes its own tessellator
// object, so calls on different threads do not interfere.
//
// Two kinds of output:
// - boundary contours: the closed outlines of the region the winding rule selects (a union
//   of overlapping contours, with crossings resolved);
// - triangles: that region cut into separate triangles (never fans or strips).

namespace caldrix::platform {

struct TessPoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

// Which parts of the plane count as inside, by the winding number of the input contours
// about the normal.
enum class TessWindingRule { kOdd, kNonZero, kPositive, kNegative, kAbsGeqTwo };

enum class TessOutput { kBoundaryContours, kTriangles };

struct TessOptions {
  TessWindingRule windingRule = TessWindingRule::kPositive;
  TessOutput output = TessOutput::kBoundaryContours;
  // The direction about which an anticlockwise contour winds +1. (0, 0, 0) lets the
  // tessellator pick one from the input (it then fits the first non-degenerate polygon).
  TessPoint normal{0, 0, 0};
};

inline constexpr uint32_t kTessNoSource = 0xFFFFFFFFu;

// A vertex the tessellator created where edges cross or vertices coincide: a weighted mix of
// up to four vertices that existed before it (input vertices or earlier created ones), so
// that a caller can blend its own per-vertex values (normals, texture coordinates, tags) in
// creation order. Unused slots hold kTessNoSource and weight 0.
struct TessMix {
  uint32_t sources[4] = {kTessNoSource, kTessNoSource, kTessNoSource, kTessNoSource};
  float weights[4] = {0, 0, 0, 0};
};

enum class TessStatus {
  kOk,
  kError,          // the tessellator reported an error: see errorCode and errorText
  kNoTessellator,  // no tessellator object could be created (nothing was run)
};

struct TessResult {
  // Every vertex index below points into this list: the input points first, with their input
  // indices, then the created vertices in creation order.
  std::vector<TessPoint> vertices;
  // created[k] describes vertices[inputCount + k].
  std::vector<TessMix> created;
  // Boundary mode: one index list per closed contour, in the order the tessellator gave them.
  // Outer boundaries run anticlockwise about the normal, holes clockwise.
  std::vector<std::vector<uint32_t>> contours;
  // Triangle mode: three indices per triangle.
  std::vector<uint32_t> triangles;
  // GLU's error code (0 = none) and its text, set with TessStatus::kError.
  uint32_t errorCode = 0;
  std::string errorText;
};

// Runs the tessellator over one polygon made of several contours. `points` holds every
// contour's points one contour after another; `contourSizes` gives each contour's point count
// (they must add up to points.size(), else the call fails with kError); an empty contour is
// skipped. Contours are closed implicitly. Non-finite coordinates are refused with kError
// (GLU's invalid-value code) before the tessellator runs, because GLU's sweep has no
// defence against them. The result is cleared first; after an error it may be partial.
// `points` becomes the head of result.vertices: a caller done with its list moves it in.
TessStatus Tessellate(std::vector<TessPoint> points, const std::vector<size_t>& contourSizes,
                      const TessOptions& options, TessResult& result);

// GLU's text for one of its error codes; empty when it has none.
std::string TessErrorText(uint32_t errorCode);

}  // namespace caldrix::platform
