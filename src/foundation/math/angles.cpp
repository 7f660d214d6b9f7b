/*
 * Converts between directions and angles, wraps and compares angles, packs directions into 32 bits
 * and limits sizes. The delta and interpolation functions first bring angles into one turn through
 * WrapZeroTwoPi, which shortens huge values before stepping. Headings and pitches come from acos
 * or asin of a normalized component, clamped by ClampUnit. The functions share no state.
 */
#include "foundation/math/angles.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/dpoint3.h"
#include "foundation/math/matrix.h"

namespace caldrix {

namespace {

// Beyond this size, repeated subtraction of 2pi would take millions of steps (and never end
// once 2pi is below the angle's precision), so the angle is reduced by fmod first. Smaller
// angles keep the step-by-step arithmetic and its exact results.
constexpr double kLongWrap = 1024.0 * kTwoPi;

double ReduceLongAngle(double angle) {
  // fmod keeps the sign and leaves less than one turn, so the callers' loops need at most one more
  // step.
  if (std::fabs(angle) > kLongWrap) return std::fmod(angle, kTwoPi);
  return angle;
}

// Brings a finite angle into [0, 2pi] by whole turns.
double WrapZeroTwoPi(double angle) {
  // An infinity would keep the loops below running for ever.
  if (!std::isfinite(angle)) return 0.0;
  angle = ReduceLongAngle(angle);
  while (angle < 0.0) angle += kTwoPi;
  while (angle > kTwoPi) angle -= kTwoPi;
  return angle;
}

// Rounding can carry a ratio just past 1, where acos and asin give NaN.
double ClampUnit(double v) { return std::clamp(v, -1.0, 1.0); }

}  // namespace

float WrapAnglePi(float angle) {
  double a = angle;
  if (!std::isfinite(a)) return 0.0f;
  a = ReduceLongAngle(a);
  // kPiF lies just above the double pi, so it wraps, to about -3.1415925.
  if (a >= kPi) {
    while (a >= kPi) a -= kTwoPi;
  } else {
    while (a < -kPi) a += kTwoPi;
  }
  return static_cast<float>(a);
}

double GetAngleDeltaDouble(double a, double b) {
  const double wa = WrapZeroTwoPi(a);
  const double wb = WrapZeroTwoPi(b);
  double d = wb - wa;
  // Both angles are within one turn, so one correction is enough: from 0.1 to 6.2 the difference
  // 6.1 becomes about -0.183.
  if (d > kPiF) {
    d -= kTwoPiF;
  } else if (d < -kPiF) {
    d += kTwoPiF;
  }
  return d;
}

float WrapDegrees(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  if (degrees >= -180.0f && degrees < 180.0f) return degrees;
  // fmod is exact, and so is one turn added or taken from a remainder in (-360, 360).
  float wrapped = std::fmod(degrees, 360.0f);
  // 540 leaves 180 and becomes -180; -190 stays -190 here and becomes 170 below.
  if (wrapped >= 180.0f) wrapped -= 360.0f;
  if (wrapped < -180.0f) wrapped += 360.0f;
  return wrapped;
}

// The float version wraps in double precision just the same.
float GetAngleDelta(float a, float b) { return static_cast<float>(GetAngleDeltaDouble(a, b)); }

float LerpAngle(float a, float b, float t) {
  const double wa = WrapZeroTwoPi(a);
  // Halfway from 6.2 to 0.1 gives about 6.292, just past 2pi.
  return static_cast<float>(wa + t * GetAngleDelta(a, b));
}

float GetHeadingXZ(const Point3& v) {
  const double x = v.x;
  const double z = v.z;
  const double length = std::sqrt(x * x + z * z);
  // Negated so that a NaN length gives 0 too.
  if (!(length > 1e-5)) return 0.0f;
  const double angle = std::acos(ClampUnit(x / length));
  // acos covers only half a turn and z picks the half: (0, 0, 1) gives -pi/2, (0, 0, -1) gives
  // pi/2.
  return static_cast<float>(z / length > 0.0 ? -angle : angle);
}

float GetPitch(const Point3& v) {
  const double length = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
                                  static_cast<double>(v.z) * v.z);
  // A tiny vector keeps its raw y, which avoids a division by zero and normally falls under the
  // level test below.
  const double c = length <= 1e-5 ? v.y : v.y / length;
  if (!(std::fabs(c) >= 1e-5)) return 0.0f;
  return static_cast<float>(-std::asin(ClampUnit(c)));
}

float GetAngle2D(float x, float y) {
  double nx = x;
  double ny = y;
  const double length = std::sqrt(nx * nx + ny * ny);
  if (length > 1e-5) {
    nx /= length;
    ny /= length;
  }
  // A vector too short to normalize is used as it is, so (0, 0) gives pi/2.
  const double angle = std::acos(ClampUnit(nx));
  return static_cast<float>(ny < 0.0 ? -angle : angle);
}

double GetBearing2DDouble(const DPoint2& v) {
  double nx = v.x;
  double ny = v.y;
  const double length = std::sqrt(nx * nx + ny * ny);
  if (length != 0.0) {
    nx /= length;
    ny /= length;
  }
  const double angle = std::acos(ClampUnit(nx));
  // (1, 0) gives pi/2, (0, -1) gives pi and (-1, 0) gives 3pi/2; the zero vector gives pi.
  return ny > 0.0 ? kHalfPiF - angle : kHalfPiF + angle;
}

void GetDirectionAngles(float out[2], const Point3& direction) {
  const DPoint3 d = ToDPoint3(direction);
  const double length = std::sqrt(Dot(d, d));
  const double n = length <= 1e-5 ? d.y : d.y / length;
  double a = std::fabs(n) < 1e-5 ? 0.0 : -std::asin(ClampUnit(n));
  a += kHalfPiF;
  const double h = d.GetHeadingXZ();
  double first;
  double second;
  if (std::fabs(d.y) < 1e-5) {
    first = a + kPiF;
    second = h + kHalfPiF + kPiF;
  } else if (std::fabs(d.y) > 0.99999) {
    // A vertical direction has no heading, so the second angle is 0; the first is about 0 for up
    // and pi for down.
    first = a;
    second = 0.0;
  } else {
    first = -a;
    second = h + kHalfPiF + kPiF;
  }
  out[0] = static_cast<float>(first);
  out[1] = static_cast<float>(second);
}

void DeviateDirection(Point3& out, const Point3& direction, float heading, float pitch) {
  const float length = std::sqrt(Dot(direction, direction));
  Matrix frame;
  frame.SetFrame(Point3{}, direction, Point3{0.0f, 1.0f, 0.0f});
  Matrix turn;
  turn.RotateX(pitch);
  turn.RotateY(heading);
  // Starts along +Z with the direction's length and goes through turn before frame, so the
  // deviation is made in the direction's own axes.
  Point3 v{0.0f, 0.0f, length};
  turn.TransformNormal(v, false);
  frame.TransformNormal(v, false);
  out = v;
}

void PointAhead(Point3& out, const Point3& position, float heading, float pitch) {
  Matrix m;
  m.RotateX(pitch);
  m.RotateY(heading);
  m.Translate(position);
  // Written only after position has been used, so out may be the same point.
  out = Point3{0.0f, 0.0f, 10.0f};
  m.TransformPoints(&out, 1);
}

void MakeOrthogonalUp(const Point3& direction, Point3& up) {
  // The side is perpendicular to both vectors; crossing direction with it brings up back into
  // their plane. Direction (0, 0, 1) with up (0, 1, 1) gives side (1, 0, 0) and up (0, 1, 0).
  Point3 side = Cross(up, direction);
  side.Normalize();
  Point3 newUp = Cross(direction, side);
  newUp.Normalize();
  // A parallel pair leaves a zero vector (not-finite input a NaN one): fall back to an axis.
  if (!(Dot(newUp, newUp) >= 0.9f * 0.9f)) {
    newUp = Point3::IsNear(direction, Point3{0.0f, 1.0f, 0.0f}, 0.01f) ? Point3{0.0f, 0.0f, 1.0f}
                                                                       : Point3{0.0f, 1.0f, 0.0f};
  }
  up = newUp;
}

std::uint32_t PackDirection(const Point3& v) {
  auto byte = [](float c) -> std::uint32_t {
    const float scaled = std::fabs(c) * 255.0f;
    // NaN packs as 0; everything at or beyond 255 (infinities too) as 255.
    if (!(scaled > 0.0f)) return 0;
    // Tested before the cast, because converting a float that does not fit the integer is
    // undefined.
    if (scaled >= 255.0f) return 255;
    return static_cast<std::uint32_t>(scaled);
  };
  std::uint32_t octant;
  if (v.x < 0.0f) {
    octant = v.z < 0.0f ? 2 : 1;
  } else {
    octant = v.z < 0.0f ? 3 : 0;
  }
  if (v.y < 0.0f) octant += 4;
  // (0.5, -1, 0) packs as 0x0400FF7F: 127.5 is cut to 127, and y alone is negative.
  return byte(v.x) | (byte(v.y) << 8) | (byte(v.z) << 16) | (octant << 24);
}

Point3 UnpackDirection(std::uint32_t packed) {
  const std::uint32_t octant = packed >> 24;
  Point3 v{static_cast<float>(packed & 0xFF) / 255.0f,
           static_cast<float>((packed >> 8) & 0xFF) / 255.0f,
           static_cast<float>((packed >> 16) & 0xFF) / 255.0f};
  if ((octant & 3) == 1 || (octant & 3) == 2) v.x = -v.x;
  if ((octant & 3) == 2 || (octant & 3) == 3) v.z = -v.z;
  if (octant & 4) v.y = -v.y;
  // Restores the unit length lost to the cut bytes.
  v.Normalize();
  return v;
}

float GetSideXZ(const Point3& p, const Point3& a, const Point3& b) {
  Point3 d{b.x - a.x, 0.0f, b.z - a.z};
  Point3 e{p.x - a.x, 0.0f, p.z - a.z};
  d.Normalize();
  e.Normalize();
  // Looking from a along +Z, a point on the +X side gives -1.
  return e.x * d.z - e.z * d.x > 0.0f ? -1.0f : 1.0f;
}

void ClampSize3(Point3& out, const Point3& size, float min, float max) {
  out = size;
  const float largest = std::max({size.x, size.y, size.z});
  if (largest > max) {
    // Scaling before clamping keeps the proportions: (200, 50, 0) with limits 1 and 100 becomes
    // (100, 25, 0), then (100, 25, 1).
    const float factor = max / largest;
    out = out * factor;
  }
  const float low = std::max(min, 1e-5f);
  // Written as comparisons so that a NaN component ends at the low bound instead of staying.
  auto clamp = [&](float v) { return v > max ? max : (v >= low ? v : low); };
  out.x = clamp(out.x);
  out.y = clamp(out.y);
  out.z = clamp(out.z);
}

void ClampSizeKeepAspect(int& width, int& height, float ratio, int min, int max) {
  auto clampInt = [&](double v) -> int {
    if (!(v >= min)) return min;
    if (v > max) return max;
    return static_cast<int>(v);
  };
  double w = width;
  double h = height;
  // With a usable ratio the incoming height is ignored. For width 1000, ratio 0.5 and max 400, the
  // height 800 is too large, so the result is 200 by 400.
  if (std::fabs(ratio) >= 1e-5f) {
    w = clampInt(width);
    h = std::round(w / ratio);
    if (h > max) {
      h = max;
      w = std::round(static_cast<double>(max) * ratio);
    }
  }
  // The limits win over the ratio: a height of 4 with min 10 becomes 10.
  width = clampInt(w);
  height = clampInt(h);
}

}  // namespace caldrix
