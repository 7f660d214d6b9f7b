/*
 * Cuts a linear light's path into segments that carry their own start, direction and emission
 * axis, and draws the beam's shape along it. BuildLightSegments makes one segment per pair of
 * points and splits them into groups that share one volume and one set of cone and range terms.
 * BuildBeamOutlines later reads the finished groups back, taking the control flags stored in the
 * segments to decide where a fan goes. The slot layout of the segment values is therefore a
 * contract between the two.
 */
#include "lights/lightsegments.h"

#include <algorithm>
#include <cmath>

#include "foundation/curves/figures.h"
#include "foundation/math/angles.h"
#include "foundation/polylines/polylineframes.h"

namespace caldrix {

namespace {

constexpr float kMetresPerInch = 0.0254f;

// These three read the slots that BuildLightSegments fills; slot 3 between them holds the length
// and slot 7 the control flag.
Point3 Start(const StripLightSegment& s) { return {s.values[0], s.values[1], s.values[2]}; }
Point3 Tangent(const StripLightSegment& s) { return {s.values[4], s.values[5], s.values[6]}; }
Point3 Axis(const StripLightSegment& s) { return {s.values[8], s.values[9], s.values[10]}; }

// An arc of `radius` across the beam, in the local y-z plane with its middle on +z.
std::vector<Point3> BeamArc(float beamAngle, float radius) {
  const float degrees = std::fabs(beamAngle) * 180.0f / kPiF;
  // One step for about every 5 degrees: a beam of 92 degrees gives 19. Very narrow beams are
  // raised to 2, so the arc still has two ends.
  int count = static_cast<int>(degrees / 5.0f) + 1;
  if (count < 3) count = 2;
  std::vector<Point3> arc;
  SweepPointAroundY({0, 0, 0}, arc, -beamAngle / 2.0f, beamAngle / 2.0f, radius, count);
  Matrix turn;
  // The sweep about y lies in the x-z plane; a quarter turn about z brings it into y-z and leaves
  // the middle on +z.
  turn.RotateZ(kPiF / 2.0f);
  for (Point3& p : arc) turn.TransformCoord(p, Point3(p));
  return arc;
}

}  // namespace

StripLightRecord LightSegmentGroup::Record() const {
  StripLightRecord record;
  record.matrix = volume;
  // The colour is copied at this moment, so the owner has to write it before asking for the
  // record.
  std::copy(colour, colour + 3, record.colour);
  record.coneScale = coneScale;
  record.coneBias = coneBias;
  record.startMetres = startMetres;
  record.feetPerMetre = feetPerMetre;
  record.inverseReachSquared = invReachSq;
  record.segments = segments;
  return record;
}

Box3 BuildLightSegments(std::vector<LightSegmentGroup>& groups, const std::vector<Point3>& points,
                        const std::vector<float>& angles, const std::vector<uint8_t>& controlFlags,
                        float startRange, float endRange, float beamAngle) {
  groups.clear();
  if (points.size() < 2) return Box3();
  // Keeps the outer range at least 12 inches past the inner one: a start of 24 with an end of 30
  // gives 36.
  const float reach = std::max(endRange, startRange + 12.0f);
  // Padded with zeros to one entry per point, because the frames and the loop below index them by
  // point; surplus input entries are ignored.
  std::vector<float> twists(points.size(), 0.0f);
  std::vector<uint8_t> flags(points.size(), 0);
  std::copy_n(angles.begin(), std::min(angles.size(), points.size()), twists.begin());
  std::copy_n(controlFlags.begin(), std::min(controlFlags.size(), points.size()), flags.begin());
  std::vector<Point3> tangents, sides, ups;
  ComputePolylineFrames(points, &flags, &twists, tangents, sides, ups, false);
  std::vector<StripLightSegment> all(points.size() - 1);
  Box3 box;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Point3 d = points[i + 1] - points[i];
    const float length = std::sqrt(Dot(d, d));
    float* v = all[i].values;
    v[0] = points[i].x;
    v[1] = points[i].y;
    v[2] = points[i].z;
    v[3] = length;
    v[4] = tangents[i].x;
    v[5] = tangents[i].y;
    v[6] = tangents[i].z;
    v[7] = flags[i] != 0 ? 1.0f : 0.0f;
    v[8] = sides[i].x;
    v[9] = sides[i].y;
    v[10] = sides[i].z;
    box.AddPoint(points[i]);
  }
  const StripLightSegment& last = all.back();
  // The loop adds only segment starts, so the path's far end is added here.
  box.AddPoint(Start(last) + Tangent(last) * last.values[3]);

  const Point3 centre = (box.Min() + box.Max()) * 0.5f;
  const Point3 extent = box.Max() - box.Min();
  Matrix toCube;
  toCube.Translate(-centre);
  // Widens the path's box by the reach on both sides and maps it onto -1..1. An extent of 100 with
  // a reach of 36 is 172 wide, so 86 from the centre lands at 1. The 0.1 floor keeps the scale
  // finite.
  const Point3 scale{2.0f / std::max(extent.x + 2.0f * reach, 0.1f),
                     2.0f / std::max(extent.y + 2.0f * reach, 0.1f),
                     2.0f / std::max(extent.z + 2.0f * reach, 0.1f)};
  if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f) toCube.Scale(scale);
  Matrix volume = toCube;
  volume.Invert();
  Box3 lightBox;
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f}) {
        Point3 p;
        volume.TransformCoord(p, {x, y, z});
        lightBox.AddPoint(p);
      }

  float coneScale = 0.0f;
  float coneBias = 1.0f;
  if (std::fabs(beamAngle) < 359.0f * kPiF / 180.0f) {
    // The soft edge takes the outer half of the half angle. At 120 degrees the ramp runs from 0 at
    // 60 degrees to 1 at 30, with a scale of about 2.73 and a bias of about -1.37. Beams of 359
    // degrees or more keep 0 and 1, which is full light in every direction.
    coneScale = 1.0f / std::max(std::cos(beamAngle / 4.0f) - std::cos(beamAngle / 2.0f), 0.0001f);
    coneBias = -std::cos(beamAngle / 2.0f) * coneScale;
  }
  const float reachMetres = reach * kMetresPerInch;
  // A path of 1300 segments gives groups of 512, 512 and 276.
  for (size_t first = 0; first < all.size(); first += kMaxSegmentsPerGroup) {
    LightSegmentGroup group;
    group.volume = volume;
    group.coneScale = coneScale;
    group.coneBias = coneBias;
    group.startMetres = startRange * kMetresPerInch;
    group.invReachSq = 1.0f / (reachMetres * reachMetres);
    const size_t count = std::min(kMaxSegmentsPerGroup, all.size() - first);
    group.segments.assign(all.begin() + static_cast<ptrdiff_t>(first),
                          all.begin() + static_cast<ptrdiff_t>(first + count));
    groups.push_back(std::move(group));
  }
  return lightBox;
}

void AddBeamOutlineAt(std::vector<OutlineVertex>& out, const StripLightSegment& segment,
                      const std::vector<Point3>& arc, float beamAngle, float radius,
                      bool skipRadii) {
  const Point3 origin = Start(segment);
  const Point3 axis = Axis(segment);
  // Perpendicular to both the axis and the path, so the arc's local y-z plane lies across the path
  // with +z on the emission axis.
  Point3 up = Cross(axis, Tangent(segment));
  up.Normalize();
  Matrix frame;
  frame.SetFrame(origin, origin + axis * radius, up);
  std::vector<Point3> placed(arc.size());
  for (size_t i = 0; i < arc.size(); ++i) frame.TransformCoord(placed[i], arc[i]);
  for (size_t i = 0; i + 1 < placed.size(); ++i) {
    out.push_back({placed[i].x, placed[i].y, placed[i].z, kOutlineColour});
    out.push_back({placed[i + 1].x, placed[i + 1].y, placed[i + 1].z, kOutlineColour});
  }
  // At a full turn the arc's two ends meet, so radii would only draw a seam.
  if (skipRadii || placed.empty() || beamAngle >= 6.2831755f) return;
  for (const Point3& end : {placed.front(), placed.back()}) {
    out.push_back({origin.x, origin.y, origin.z, kOutlineColour});
    out.push_back({end.x, end.y, end.z, kOutlineColour});
  }
}

void BuildBeamOutlines(std::vector<OutlineVertex>& out, float beamAngle, float innerRange,
                       float outerRange, const std::vector<LightSegmentGroup>& groups,
                       bool closed) {
  const std::vector<Point3> inner =
      innerRange > 0.0f ? BeamArc(beamAngle, innerRange) : std::vector<Point3>();
  const std::vector<Point3> outer = BeamArc(beamAngle, outerRange);
  auto fans = [&](const StripLightSegment& segment) {
    // The inner arc goes without radii because the outer fan's radii start at the same origin and
    // already cover them.
    if (innerRange > 0.0f) AddBeamOutlineAt(out, segment, inner, beamAngle, innerRange, true);
    AddBeamOutlineAt(out, segment, outer, beamAngle, outerRange, false);
  };
  for (const LightSegmentGroup& group : groups)
    for (const StripLightSegment& segment : group.segments)
      if (segment.values[7] > 0.0f) fans(segment);
  if (closed || groups.empty() || groups.back().segments.empty()) return;
  // Works on a copy moved to the segment's far end, since the last point of an open path starts no
  // segment of its own. It keeps the last segment's tangent and axis, and is drawn whatever that
  // point's flag was.
  StripLightSegment end = groups.back().segments.back();
  const Point3 tip = Start(end) + Tangent(end) * end.values[3];
  end.values[0] = tip.x;
  end.values[1] = tip.y;
  end.values[2] = tip.z;
  fans(end);
}

}  // namespace caldrix
