#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/polylinevertexinfo.h"
#include "lights/lightsegments.h"

namespace caldrix {

class Object;
class PickRecord;
class PtScene;
class Shape;
struct Prop;

// The lit path of a light laid along an outline (string and strip lights): the outline's
// polyline with its vertex records and control-point marks, thinned to 0.1-inch spacing.
struct LightPath {
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> infos;
  std::vector<uint8_t> stops;  // 1 where the vertex lies on a control point
  bool closed = false;
  float length = 0.0f;
};

// `text` without leading and trailing blanks and line ends.
std::string PathLightTrimmed(const std::string& text);
// The caption of a list row: its label and its items, from the string table.
std::string PathLightListCaption(uint32_t label, uint32_t items);
// The number in the row `id` of a template's rows, or `fallback` without that row.
float PathLightTemplateFloat(const std::vector<Prop>& props, int32_t id, float fallback);
// A cord's cross-section: `segments` - 1 points of a circle of `radius` (inches) standing
// across a path that runs along z, for a closed sweep.
std::vector<Point3> LightCordProfile(float radius, int segments);
// Keeps the points' own heights (data slot 0) of a light's outline within the lights' height
// limits.
void LimitLightOutline(Shape& outline);
// Whether a light that is on at the hours `onTime` shines in the current pass: only a 3D
// pass lights it, and only at the pass's time of day.
bool IsLightLitInCurrentPass(int32_t onTime);

// Rebuilds `outline`'s polyline with every point at its own height (data slot 0) over the
// lowest ground under it raised by `elevation`, or over 0 with `absolute`; returns that base.
float RaiseLightOutline(Shape& outline, float elevation, bool absolute);
// The path of the rebuilt polyline (closed as the outline's first curve), without the closing
// point.
LightPath MakeLightPath(const Shape& outline);
// Appends the first vertex again to a closed path, so that its light closes the loop.
void CloseLightPath(LightPath& path);
// The light segments of `path`: each vertex lit towards the direction (data slot 3, degrees)
// of the control point its segment starts at; ranges in inches, `beamAngle` in degrees.
// Returns the light's box grown by `bounds` when that is not empty.
Box3 BuildPathLightEmitters(std::vector<LightSegmentGroup>& groups, const Shape& outline,
                            const LightPath& path, float startRange, float endRange,
                            float beamAngle, const Box3& bounds);
// Queues every group with `colour` (linear, candela) on the strip-light shaders of the
// current pass when the pass sees `lightBox`.
void QueuePathLightGroups(std::vector<LightSegmentGroup>& groups, const Box3& lightBox,
                          const Point3& colour);
// Queues the beam fans of the groups as a line list (the selected light's editing marks).
void QueuePathLightBeams(const std::vector<LightSegmentGroup>& groups, float startRange,
                         float endRange, float beamAngle, bool closed);
// Adds one path-traced strip light per group, each with `colour`.
void AddPathLightsToScene(PtScene& scene, std::vector<LightSegmentGroup>& groups,
                          const Box3& lightBox, const Point3& colour);
// The view pick of a light's outline: its polyline within the pick tolerance (sub-object 0)
// and, for a closed outline, the area it encloses on the ground (sub-object -1).
void PickLightOutline(Object& owner, const Shape& outline, PickRecord& pick);
// A move of a light along an outline: vertical moves change `elevation` (clamped to
// ±3600, snapped to 0 within 6), others move the outline's placement.
void MoveLightOutline(Object& owner, float& elevation, const Matrix& start,
                      const Point3& startPosition, const Point3& delta, bool vertical, bool snap);

}  // namespace caldrix
