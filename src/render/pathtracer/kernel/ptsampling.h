#pragma once

#include <array>
#include <cstdint>

#include "foundation/math/float4.h"
#include "render/pathtracer/kernel/ptkernel.h"

// What the path tracer reads at a hit: texels, surfaces, the environment and the local lights.
// Free functions over pixel views and flat arrays; safe on any thread.

namespace caldrix {

struct Matrix;

// True when any texel is cut out: alpha at most 242/255 (8-bit and float RGBA formats; other
// formats have none).
bool PtFindCutOut(const PtPixels& image);
// Bilinear taps at a wrapped texture coordinate; neighbours clamp at the last texel. An image
// without pixels samples black with alpha 0.
Float4 PtSampleTexels(const PtPixels& image, float u, float v);
// The six environment faces (+X, -X, +Y, -Y, +Z, -Z, float RGBA): the colour seen in a unit
// direction, nearest texel; black where the face has no pixels.
Float4 PtSampleEnvironment(const std::array<PtPixels, 6>& faces, const Point3& direction);

// A surface colour from its texel: RGB raised to 2.2 times `colour`; kind 1 fades its alpha out
// above `cutValue` (compared with the texture coordinate `v`).
Float4 PtShadeColour(const Float4& texel, const Float4& colour, int kind, float cutValue, float v);

// The surface of triangle `triangle` of an indexed mesh at barycentrics (u, v): the normal
// (through `normalMatrix` when given, then normalised) from `normals` (3 floats a vertex) and
// the texture coordinate from `texCoords` (2 a vertex) mapped by the rows
// u' = u * x + v * y + w and v' = u * x + v * y + w.
void PtSurfaceAt(const float* normals, const float* texCoords, const uint32_t* indices,
                 const Matrix* normalMatrix, const Float4& uvRow0, const Float4& uvRow1,
                 unsigned triangle, float u, float v, Point3& normal, float& tu, float& tv);

// The windowed distance falloff of the local lights: `distance` in inches, the inverse
// squared range in metres.
float PtWindowedFalloff(float distance, float inverseRangeSquared);

// A point or spot light as the kernel reads it.
struct PtLocalLight {
  int kind = 0;  // 1 spot, else point
  Point3 position;
  Point3 direction{0.0f, -1.0f, 0.0f};  // spot axis, unit
  Point3 forward{0.0f, -1.0f, 0.0f};    // axis of a light profile, unit
  float inverseRangeSquared = 0.0f;     // 1 / range^2, range in metres
  float coneScale = 0.0f;
  float coneBias = 1.0f;
  bool profiled = false;  // an angular profile: R by angle / pi (black without pixels)
  PtPixels profile;
};

// How much of a local light reaches the shading point `p` of the vertex `hit`, before shadows
// and the surface: 0 when nothing does; otherwise `toLight` (unit) and `distance` (inches) are
// the shadow ray's.
float PtLocalLightFactor(const PtLocalLight& light, const PtHit& hit, const Point3& p,
                         Point3& toLight, float& distance);

// One lit segment of a strip light as the kernel reads it: start (inches), unit tangent,
// length (inches) and emission axis (unit).
struct PtStripSegment {
  Point3 start;
  Point3 tangent;
  float length = 0.0f;
  Point3 axis;
};

// How much of a strip light reaches a point `acrossMetres` from its line when the light starts
// `startMetres` from it: 1 from the start range out; inside it the light fades in smoothly from
// nothing at the strip, so the strip does not burn a bright band into what it touches.
float StripStartFade(float acrossMetres, float startMetres);

// How a strip light's segment lights the shading point `p` with normal `n`: the inverse-square
// fall-off integrated along the segment (metres, measured from the start range, inside which the
// light fades in, see `StripStartFade`), shaped by
// the beam about its axis (`coneScale`, `coneBias`) and brought to 0 at the reach
// (`inverseReachSquared`, metres). 0 when nothing arrives; otherwise `toLight` (unit) and
// `distance` (inches) point at the segment's nearest point.
float PtStripSegmentFactor(const PtStripSegment& segment, const Point3& n, const Point3& p,
                           float coneScale, float coneBias, float startMetres,
                           float inverseReachSquared, Point3& toLight, float& distance);

// The cell of the light grid under a point: `box` {min x, min z, max x, max z} in cells of
// `kPtLightCell`, row by row; -1 outside the grid.
int PtLightCell(const std::array<float, 4>& box, int columns, int rows, const Point3& point);

}  // namespace caldrix
