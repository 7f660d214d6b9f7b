#pragma once

#include <cstdint>

#include "foundation/math/dpoint2.h"
#include "foundation/math/point3.h"

// Headings, pitches and angle arithmetic in the ground-plane conventions: Y up, a heading is
// measured in the ground plane from +X, positive towards -Z (atan2(-z, x)); a pitch is
// -asin(y / length), so straight up is -pi/2. All angles are radians.

namespace caldrix {

// The single-precision constants. Several rules use their values even in double arithmetic,
// and stored angles depend on them.
inline constexpr float kPiF = 3.14159265358979f;
inline constexpr float kHalfPiF = 1.57079632679490f;
inline constexpr float kTwoPiF = 6.28318530717959f;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Degrees and radians through the double ratio, rounded once to float: the turns of the text
// kinds are stored in degrees and must come back from radians exactly as they went.
inline float RadiansFromDegrees(float degrees) {
  return static_cast<float>(degrees / (180.0 / kPi));
}
inline float DegreesFromRadians(float radians) {
  return static_cast<float>(radians * (180.0 / kPi));
}

// The angle brought into [-pi, pi) (compared with the double pi). A not-finite angle gives 0.
float WrapAnglePi(float angle);
// Degrees brought into [-180, 180), exactly (an angle already inside comes back unchanged).
// A not-finite angle gives 0.
float WrapDegrees(float degrees);
// The signed shortest turn from a to b, in [-pi, pi]. A not-finite angle counts as 0.
float GetAngleDelta(float a, float b);
double GetAngleDeltaDouble(double a, double b);
// a (brought into [0, 2pi]) turned by t of the shortest turn towards b; not wrapped again.
float LerpAngle(float a, float b, float t);

// The ground-plane heading of v; 0 when its ground-plane length is at most 1e-5.
float GetHeadingXZ(const Point3& v);
// -asin of the normalized y; 0 for (nearly) level vectors.
float GetPitch(const Point3& v);
// atan2(y, x) in [-pi, pi], computed by acos of the normalized x.
float GetAngle2D(float x, float y);
// The angle from +y turning towards +x, in (-pi/2, 3pi/2]; the double arc code measures so.
double GetBearing2DDouble(const DPoint2& v);
// The two angles that turn an object towards `direction` (surface snapping).
void GetDirectionAngles(float out[2], const Point3& direction);

// The direction turned by `pitch` and then `heading` relative to its own frame.
void DeviateDirection(Point3& out, const Point3& direction, float heading, float pitch);
// The point 10 inches ahead of `position` along the heading and pitch.
void PointAhead(Point3& out, const Point3& position, float heading, float pitch);
// Makes `up` a unit vector orthogonal to `direction` in the plane of both; when they are
// parallel, picks (0, 0, 1) for a direction near +Y and (0, 1, 0) otherwise.
void MakeOrthogonalUp(const Point3& direction, Point3& up);
// A direction packed into 32 bits: |x|, |y|, |z| as bytes 0..2 (times 255), the signs as an
// octant code in byte 3 (bit 2 set for y < 0).
std::uint32_t PackDirection(const Point3& v);
// The inverse of PackDirection, normalised; the packed value 0 (no direction) gives (0, 0, 0).
Point3 UnpackDirection(std::uint32_t packed);
// -1 when p lies to one side of the ground-plane line a–b (the cross test is positive), +1
// otherwise (including on the line).
float GetSideXZ(const Point3& p, const Point3& a, const Point3& b);

// out = size scaled down so that its largest component is at most `max`, then each component
// clamped into [max(min, 1e-5), max].
void ClampSize3(Point3& out, const Point3& size, float min, float max);
// Clamps width and height into [min, max] keeping width/height = ratio where it can.
void ClampSizeKeepAspect(int& width, int& height, float ratio, int min, int max);

}  // namespace caldrix
