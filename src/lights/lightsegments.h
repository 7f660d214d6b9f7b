#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "lights/lightemitter.h"
#include "render/shaders/lights/lightshaders.h"

namespace caldrix {

// The most segments one group (one strip-light shader item) holds.
inline constexpr size_t kMaxSegmentsPerGroup = 512;

// Up to 512 lit stretches of a linear light (a strip light, a string light's cord) with the
// light's volume: what the strip-light shaders draw and the path tracer lights. Everything but
// the colour is fixed when the light is rebuilt; the owner writes the colour before each use.
// Each segment: start (inches), length, unit tangent, control flag (1 at a control point of
// the outline), emission axis.
struct LightSegmentGroup {
  Matrix volume;  // the cube -1..1 onto the light's box (the same in every group of a light)
  float colour[3] = {0.0f, 0.0f, 0.0f};
  float coneScale = 0.0f;
  float coneBias = 1.0f;
  float startMetres = 0.0f;
  float feetPerMetre = 1.0f / 0.3048f;
  float invReachSq = 0.0f;
  std::vector<StripLightSegment> segments;

  // The renderer's view of the group; valid while the group is.
  StripLightRecord Record() const;
};

// Rebuilds `groups` (cleared first) from the light's path in world space and returns the
// light's box: `angles` turns each vertex's emission axis about the path (radians; missing
// entries count as 0), `controlFlags` marks the outline's control points (non-zero; missing
// entries count as 0), ranges in inches, `beamAngle` in radians. Fewer than 2 points give no
// groups and an empty box.
Box3 BuildLightSegments(std::vector<LightSegmentGroup>& groups, const std::vector<Point3>& points,
                        const std::vector<float>& angles, const std::vector<uint8_t>& controlFlags,
                        float startRange, float endRange, float beamAngle);

// Appends line-list vertices of the beam fans of a built light: at every control point (and
// at the end of an open path) an arc of the outer range and, with an inner range above 0, one
// of the inner range, across the path and centred on the emission axis.
void BuildBeamOutlines(std::vector<OutlineVertex>& out, float beamAngle, float innerRange,
                       float outerRange, const std::vector<LightSegmentGroup>& groups, bool closed);
// One fan: `arc` (in the local y-z plane, middle on +z) placed at the segment's start facing
// its emission axis; with a beam below a full turn and without `skipRadii`, the two radii too.
void AddBeamOutlineAt(std::vector<OutlineVertex>& out, const StripLightSegment& segment,
                      const std::vector<Point3>& arc, float beamAngle, float radius,
                      bool skipRadii);

}  // namespace caldrix
