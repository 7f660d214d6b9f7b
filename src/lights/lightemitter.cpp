/*
 * Turns a light's placement, angle and range into the matrices, bounds, soft-edge terms and shadow
 * size that shaders and outlines use. Set derives them in a fixed order: frame, projection,
 * bounds, outline volume, then the shadow range, from which the map size and shadow distance
 * follow. It ends in Record, which refreshes the embedded record and can also be called alone when
 * only colour or range change. The outline methods map shared unit circles through the inverse
 * matrices that Set leaves behind, so Set has to run before them.
 */
#include "lights/lightemitter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "foundation/curves/arcs.h"
#include "foundation/math/angles.h"
#include "render/device/device.h"

namespace caldrix {

namespace {

// A unit circle about the origin in the light's x-y plane (A), and the same at z = 1 (B).
const std::vector<Point3>& UnitCircle(bool atOne) {
  // Built once on first use and shared by every emitter; callers get a reference to a constant
  // list.
  static const std::array<std::vector<Point3>, 2> circles = [] {
    std::vector<Point3> ring;
    BuildArcPolyline({0, 0, 0}, ring, 0.0f, 2.0f * kPiF, 1.0f, 2);
    Matrix turn;
    turn.RotateX(-kPiF / 2.0f);
    for (Point3& p : ring) turn.TransformCoord(p, Point3(p));
    std::vector<Point3> moved = ring;
    for (Point3& p : moved) p.z += 1.0f;
    return std::array<std::vector<Point3>, 2>{ring, moved};
  }();
  return circles[atOne ? 1u : 0u];
}

// Joins each point to the next and the last back to the first, so a ring of 24 points appends 48
// vertices.
void AddLoop(std::vector<OutlineVertex>& out, const std::vector<Point3>& ring, const Matrix& m) {
  if (ring.size() < 2) return;
  std::vector<Point3> mapped(ring.size());
  for (size_t i = 0; i < ring.size(); ++i) m.TransformCoord(mapped[i], ring[i]);
  for (size_t i = 0; i < mapped.size(); ++i) {
    const Point3& a = mapped[i];
    const Point3& b = mapped[(i + 1) % mapped.size()];
    out.push_back({a.x, a.y, a.z, kOutlineColour});
    out.push_back({b.x, b.y, b.z, kOutlineColour});
  }
}

void StoreColour(float out[3], const Point3& c) {
  out[0] = c.x;
  out[1] = c.y;
  out[2] = c.z;
}

}  // namespace

// Doubles until the cone's radius at the shadow range fits: tan 45 degrees times 300 is 300, so 64
// grows to 512. Record relies on the result being 64 times a power of two. A negative product
// stays at 64.
int32_t SpotShadowMapSize(float halfAngle, float shadowRange) {
  // Compared as floats: a cone of a half turn or more reaches no finite size.
  const float wanted = std::tan(halfAngle) * shadowRange;
  int32_t size = 64;
  while (static_cast<float>(size) < wanted && size < 1024) size *= 2;
  return size;
}

LightEmitter::LightEmitter(int32_t kind, const Point3& position, const Point3& direction,
                           const Point3& up)
    : kind(kind), position(position), direction(direction), up(up) {
  // The result is dropped; the call only makes the shared circles exist before an outline asks for
  // them.
  UnitCircle(false);
}

void LightEmitter::Set(int32_t newKind, const Point3& newPosition, const Point3& newDirection,
                       const Point3& newUp, const Point3& newColour, float newAngle, float newRange,
                       bool newRangeSet, float newPenumbra, bool newCastShadows,
                       Texture* newProfile, const ShadowRayProbe* probe) {
  kind = newKind;
  position = newPosition;
  direction = newDirection;
  up = newUp;
  colour = newColour;
  angle = newAngle;
  // The floor of 1 keeps the reciprocals of the range below finite.
  range = shadowRange = std::max(newRange, 1.0f);
  rangeSet = newRangeSet;
  penumbra = std::clamp(newPenumbra, 0.0f, 1.0f);
  castShadows = newCastShadows;
  profile.Set(newProfile);
  // A beam straight up or down needs an up that is not along it.
  Point3 frameUp = up;
  // Compares the cosine with 0.999 without normalising either vector. Direction (0,-1,0) with up
  // (0,1,0) gives 1 > 0.999, so z becomes the up. FitShadowRange repeats this test so that its
  // axes agree with the frame.
  const float lengths = std::sqrt(Dot(direction, direction) * Dot(frameUp, frameUp));
  if (std::fabs(Dot(direction, frameUp)) > 0.999f * lengths) frameUp = {0, 0, 1};
  frame.SetFrame(position, position + direction, frameUp);
  view = frame;
  view.Invert();
  // A profile makes even a spot-kind emitter use the point volume, so the profile must be stored
  // before this test.
  const bool spot = kind == kEmitterSpot && !profile;
  projection = Matrix();
  if (spot) {
    projection.SetPerspective(angle, 1.0f, 1.0f, range);
  } else {
    // Maps the cube of half side `range` onto -1..1: with a range of 120, a point 60 away lands at
    // 0.5.
    projection.ScaleXYZ(1.0f / range, 1.0f / range, 1.0f / range);
  }
  inverseProjection = projection;
  inverseProjection.Invert();
  viewProjection = view;
  viewProjection.Multiply(projection);
  inverseViewProjection = viewProjection;
  inverseViewProjection.Invert();

  bounds = Box3();
  Point3 p;
  if (spot) {
    inverseViewProjection.TransformCoord(p, {0, 0, 0});
    bounds.AddPoint(p);
    for (float x : {-1.0f, 1.0f})
      for (float y : {-1.0f, 1.0f}) {
        inverseViewProjection.TransformCoord(p, {x, y, 1});
        bounds.AddPoint(p);
      }
  } else {
    for (float x : {-1.0f, 1.0f})
      for (float y : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) {
          inverseViewProjection.TransformCoord(p, {x, y, z});
          bounds.AddPoint(p);
        }
  }

  // The outline: the light volume with a set range, else a short volume that shows only the
  // beam's shape near the fixture.
  if (rangeSet) {
    outlineInverseProjection = inverseProjection;
    outlineInverseViewProjection = inverseViewProjection;
  } else {
    Matrix shortVolume;
    if (spot) {
      const float a = std::clamp(angle / (160.0f * kPiF / 180.0f), 0.0f, 1.0f);
      // Wider beams get a shorter outline: 80 degrees gives 13.2, and 160 or more gives 2.4. The
      // distance therefore stays above 1, and the divisions by far - 1 below are never by zero.
      const float far = 24.0f - 21.6f * a;
      const float cotangent = 1.0f / std::tan(angle / 2.0f);
      for (auto& row : shortVolume.m) std::fill(std::begin(row), std::end(row), 0.0f);
      shortVolume.m[0][0] = shortVolume.m[1][1] = cotangent;
      // With the entry at [3][2] this takes depth 1 to 0 and depth `far` to 1 after the divide by
      // depth.
      shortVolume.m[2][2] = far / (far - 1.0f);
      shortVolume.m[2][3] = 1.0f;
      shortVolume.m[3][2] = far / (1.0f - far);
    } else {
      shortVolume.ScaleXYZ(1.0f / 12.0f, 1.0f / 12.0f, 1.0f / 12.0f);
    }
    outlineInverseProjection = shortVolume;
    outlineInverseProjection.Invert();
    Matrix outlineViewProjection = view;
    outlineViewProjection.Multiply(shortVolume);
    outlineInverseViewProjection = outlineViewProjection;
    outlineInverseViewProjection.Invert();
  }

  // Only a plain spot renders a shadow map.
  shadowMapSize = 0;
  if (!spot) castShadows = false;
  if (castShadows) {
    // The map size is computed from the shadow range, so the fit has to come first.
    FitShadowRange(probe);
    shadowMapSize = SpotShadowMapSize(angle / 2.0f, shadowRange);
  }

  if (std::fabs(angle) < 359.0f * kPiF / 180.0f) {
    // Cosine times scale plus bias runs from 0 at the cone's edge to 1 at the inner angle. For 90
    // degrees and penumbra 0.5 the inner angle is 22.5, the scale about 4.61 and the bias about
    // -3.26. A penumbra of 0 hits the 0.0001 floor, which gives a very steep but finite edge.
    const float inner = (1.0f - penumbra) * angle / 2.0f;
    const float d = std::cos(inner) - std::cos(angle / 2.0f);
    coneScale = 1.0f / std::max(d, 0.0001f);
    coneBias = -std::cos(angle / 2.0f) * coneScale;
  } else {
    coneScale = 0.0f;
    coneBias = 1.0f;
  }
  shadowDistance = std::max(10.0f * shadowRange, 240.0f);
  shadowFadeStart = 0.9f * shadowDistance;

  record = LightEmitterRecord();
  record.inverseViewProjection = inverseViewProjection;
  record.viewProjection = viewProjection;
  record.view = view;
  record.projection = projection;
  record.position = position;
  record.direction = direction;
  record.angle = angle;
  record.shadowRange = shadowRange;
  record.coneScale = spot ? coneScale : 0.0f;
  record.coneBias = spot ? coneBias : 1.0f;
  record.volumeKind = spot ? kLightVolumeSpot : kLightVolumePoint;
  record.shadowFadeStart = shadowFadeStart;
  record.shadowDistance = shadowDistance;
  // Comes last: the record was reset above, and this fills its remaining fields from the final
  // shadow size and profile.
  Record(colour, range);
}

void LightEmitter::FitShadowRange(const ShadowRayProbe* probe) {
  // Set first, so that each early return below leaves the full range in force.
  shadowRange = range;
  if (!probe || !*probe || direction.y > -0.5f) return;
  Point3 frameUp = up;
  const float lengths = std::sqrt(Dot(direction, direction) * Dot(frameUp, frameUp));
  if (std::fabs(Dot(direction, frameUp)) > 0.999f * lengths) frameUp = {0, 0, 1};
  Matrix axes;
  axes.SetFrame({0, 0, 0}, direction, frameUp);
  const Point3 forward{axes.m[2][0], axes.m[2][1], axes.m[2][2]};
  const Point3 side{axes.m[0][0], axes.m[0][1], axes.m[0][2]};
  const Point3 upward{axes.m[1][0], axes.m[1][1], axes.m[1][2]};
  const float half = angle / 2.0f;
  // Lengthens the rays so that those on the cone's edge still get as deep as the range: 120 at a
  // half angle of 60 degrees needs 240. The 0.01 floor caps the stretch at 100 times.
  const float reach = range / std::max(std::cos(half), 0.01f);
  float farthest = 0.0f;
  for (int i = 0; i < 5; ++i) {
    Point3 ray = forward;
    if (i > 0) {
      Matrix turn;
      // Rays 1 and 2 tilt about the side axis, 3 and 4 about the upward one, odd ones by plus half
      // and even ones by minus half.
      turn.RotateAxis(i <= 2 ? side : upward, i % 2 ? half : -half);
      turn.TransformNormal(ray, true);
    }
    const float hit = (*probe)(position, position + ray * reach);
    if (hit < 0.0f) return;
    farthest = std::max(farthest, hit);
  }
  shadowRange = std::min(range, farthest);
}

const LightEmitterRecord& LightEmitter::Record(const Point3& currentColour, float currentRange) {
  StoreColour(record.colour, currentColour);
  record.range = currentRange;
  record.shadowMap = nullptr;
  if (castShadows && shadowMapSize > 0) {
    if (RenderDevice* device = Device()) {
      // Sizes 64, 128, 256, 512 and 1024 give indices 0 to 4. Without a device or a target at that
      // index the shadow map stays null.
      const size_t index =
          static_cast<size_t>(std::countr_zero(static_cast<uint32_t>(shadowMapSize / 64)));
      if (index < device->smallShadowTargets.size())
        record.shadowMap = &device->smallShadowTargets[index];
    }
  }
  record.profile = profile && profile->view ? profile->view.get() : nullptr;
  return record;
}

void LightEmitter::AddConeOutline(std::vector<OutlineVertex>& out) const {
  Matrix m = outlineInverseViewProjection;
  // The short volume starts one unit along the beam: move it back so its apex is the light.
  Matrix back;
  back.Translate(-direction);
  // Multiplied last, so the shift acts in world space after the unprojection.
  m.Multiply(back);
  AddLoop(out, UnitCircle(true), m);
  Point3 apex;
  m.TransformCoord(apex, {0, 0, 0});
  for (const Point3& corner :
       {Point3{-1, 0, 1}, Point3{1, 0, 1}, Point3{0, -1, 1}, Point3{0, 1, 1}}) {
    Point3 p;
    m.TransformCoord(p, corner);
    out.push_back({apex.x, apex.y, apex.z, kOutlineColour});
    out.push_back({p.x, p.y, p.z, kOutlineColour});
  }
}

void LightEmitter::AddRangeOutline(std::vector<OutlineVertex>& out) const {
  const std::vector<Point3>& ring = UnitCircle(false);
  AddLoop(out, ring, outlineInverseViewProjection);
  // Turning the x-y circle about x and then about y gives the other two planes; the turn is
  // multiplied in first, so it happens in the light's own space.
  for (int axis = 0; axis < 2; ++axis) {
    Matrix m;
    if (axis == 0) {
      m.RotateX(kPiF / 2.0f);
    } else {
      m.RotateY(kPiF / 2.0f);
    }
    m.Multiply(outlineInverseViewProjection);
    AddLoop(out, ring, m);
  }
}

}  // namespace caldrix
