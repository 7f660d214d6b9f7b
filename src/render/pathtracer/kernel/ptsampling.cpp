/*
 * Reads images, triangles and lights for the path tracer from flat arrays. Surface lookups go from
 * barycentric coordinates to a normal and texture coordinates, then to a filtered texel, then to a
 * linear, tinted colour. The light functions return an unshadowed strength and write the unit
 * direction and distance to the light, leaving out the surface cosine, which EvaluateBrdf carries.
 * Positions and distances are in inches, and falloff is worked out in metres.
 */
#include "render/pathtracer/kernel/ptsampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"

namespace caldrix {

namespace {

// The same threshold for 8-bit and for float alpha; change both together.
constexpr uint8_t kCutOutAlphaByte = 242;
constexpr float kCutOutAlpha = 242.0f / 255.0f;
constexpr float kGamma = 2.2f;

// std::fmod keeps the sign, so negatives are shifted up: -0.25 becomes 0.75. A tiny negative can
// round to exactly 1, which ClampIndex later brings back to the last texel.
float Wrap(float value) {
  float w = std::fmod(value, 1.0f);
  if (w < 0.0f) w += 1.0f;
  return w;
}

// `size` must be at least 1, or the clamp's limits would cross; HasPixels is tested before this is
// reached.
int ClampIndex(double value, int size) {
  return std::clamp(static_cast<int>(std::floor(value)), 0, size - 1);
}

bool HasPixels(const PtPixels& image) {
  return image.data && image.width >= 1 && image.height >= 1;
}

// The coordinates are not checked, so they must lie inside the image. 8-bit texels come back as
// stored, the sRGB format included; PtShadeColour does the decoding.
Float4 Texel(const PtPixels& image, int x, int y) {
  const uint8_t* row = image.data + static_cast<size_t>(y) * image.rowPitch;
  if (image.format == kPtFloatRGBA) {
    // Copied rather than cast, as the byte rows promise no alignment for floats.
    float f[4];
    std::memcpy(f, row + x * 16, sizeof(f));
    return {f[0], f[1], f[2], f[3]};
  }
  if (image.format == kPtFloatR) {
    float f = 0.0f;
    std::memcpy(&f, row + x * 4, sizeof(f));
    return {f, 0.0f, 0.0f, 0.0f};
  }
  const uint8_t* p = row + x * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace

// True at the first texel whose alpha is at or below the threshold: byte 242 counts, 243 does not.
// A single-channel float image has no alpha and gives false, and an opaque image is scanned to its
// end.
bool PtFindCutOut(const PtPixels& image) {
  if (!image.data) return false;
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.data + static_cast<size_t>(y) * image.rowPitch;
    for (int x = 0; x < image.width; ++x) {
      if (image.format == kPtFloatRGBA) {
        float a = 0.0f;
        std::memcpy(&a, row + x * 16 + 12, sizeof(float));
        if (a <= kCutOutAlpha) return true;
      } else if (image.format == kPtRGBA8 || image.format == kPtRGBA8Srgb) {
        if (row[x * 4 + 3] <= kCutOutAlphaByte) return true;
      }
    }
  }
  return false;
}

// Blends four neighbouring texels. The coordinates wrap but the neighbours clamp, so the last
// column does not blend with the first. At width 4, u 0.375 lands on 1.5 and mixes columns 1 and 2
// equally.
Float4 PtSampleTexels(const PtPixels& image, float u, float v) {
  if (!HasPixels(image)) return {};
  const int width = image.width;
  const int height = image.height;
  u = Wrap(u);
  v = Wrap(v);
  const double fu = static_cast<double>(width) * u;
  const double fv = static_cast<double>(height) * v;
  const int x0 = ClampIndex(fu, width);
  const int x1 = ClampIndex(static_cast<double>(width) * (u + 1.0f / width), width);
  const int y0 = ClampIndex(fv, height);
  const int y1 = ClampIndex(static_cast<double>(height) * (v + 1.0f / height), height);
  const float fx = static_cast<float>(fu - std::floor(fu));
  const float fy = static_cast<float>(fv - std::floor(fv));
  const Float4 a = Texel(image, x0, y0);
  const Float4 b = Texel(image, x0, y1);
  const Float4 c = Texel(image, x1, y0);
  const Float4 d = Texel(image, x1, y1);
  const float wa = (1 - fx) * (1 - fy), wb = (1 - fx) * fy, wc = fx * (1 - fy), wd = fx * fy;
  return {wa * a.x + wb * b.x + wc * c.x + wd * d.x, wa * a.y + wb * b.y + wc * c.y + wd * d.y,
          wa * a.z + wb * b.z + wc * c.z + wd * d.z, wa * a.w + wb * b.w + wc * c.w + wd * d.w};
}

// Picks the cube face by the largest component, with ties going to x, then y, and reads the
// nearest texel unfiltered. The direction need not be unit length, since it is divided by that
// component, but it must not be zero.
Float4 PtSampleEnvironment(const std::array<PtPixels, 6>& faces, const Point3& d) {
  const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
  int face = 0;
  float u = 0.5f;
  float v = 0.5f;
  if (ax >= ay && ax >= az) {
    face = d.x > 0.0f ? 0 : 1;
    u = face == 0 ? 0.5f - d.z / (2 * ax) : 0.5f + d.z / (2 * ax);
    v = 0.5f - d.y / (2 * ax);
  } else if (ay >= az) {
    face = d.y > 0.0f ? 2 : 3;
    // Only the upper face is ever asked for; the lower one mirrors its layout.
    u = 0.5f + d.x / (2 * ay);
    v = face == 2 ? 0.5f + d.z / (2 * ay) : 0.5f - d.z / (2 * ay);
  } else {
    face = d.z > 0.0f ? 4 : 5;
    u = face == 4 ? 0.5f + d.x / (2 * az) : 0.5f - d.x / (2 * az);
    v = 0.5f - d.y / (2 * az);
  }
  const PtPixels& image = faces[static_cast<size_t>(face)];
  if (!HasPixels(image) || image.format != kPtFloatRGBA) return {};
  // A direction on a face's edge can give u = 1, which on a face 256 wide rounds to 256 and has to
  // be clamped to 255.
  const int x = std::clamp(static_cast<int>(std::lround(image.width * u)), 0, image.width - 1);
  const int y = std::clamp(static_cast<int>(std::lround(image.height * v)), 0, image.height - 1);
  float texel[4];
  std::memcpy(texel, image.data + static_cast<size_t>(y) * image.rowPitch + x * 16, sizeof(texel));
  return {texel[0], texel[1], texel[2], texel[3]};
}

// The texel's colour is decoded by the gamma, while the tint and both alphas are taken as already
// linear.
Float4 PtShadeColour(const Float4& texel, const Float4& colour, int kind, float cutValue, float v) {
  Float4 out{std::pow(texel.x, kGamma) * colour.x, std::pow(texel.y, kGamma) * colour.y,
             std::pow(texel.z, kGamma) * colour.z, texel.w * colour.w};
  // Alpha fades out over the last 0.02 of `v` before cutValue and is zero beyond: cutValue 0.5 and
  // v 0.49 leave half.
  if (kind == 1) out.w *= std::clamp((cutValue - v) * 50.0f, 0.0f, 1.0f);
  return out;
}

// `u` weighs the triangle's second corner and `v` its third, the first taking the rest. Without a
// matrix the normals are used in the space they are stored in.
void PtSurfaceAt(const float* normals, const float* texCoords, const uint32_t* indices,
                 const Matrix* normalMatrix, const Float4& uvRow0, const Float4& uvRow1,
                 unsigned triangle, float u, float v, Point3& normal, float& tu, float& tv) {
  const uint32_t* tri = &indices[static_cast<size_t>(triangle) * 3];
  auto n = [&](int k) {
    const float* p = &normals[static_cast<size_t>(tri[k]) * 3];
    return Point3{p[0], p[1], p[2]};
  };
  const Point3 n0 = n(0);
  normal = n0 + (n(1) - n0) * u + (n(2) - n0) * v;
  if (normalMatrix) normalMatrix->TransformNormal(normal, false);
  // Blending unit normals shortens them, and the matrix may scale them.
  normal.Normalize();
  auto t = [&](int k, int c) { return texCoords[static_cast<size_t>(tri[k]) * 2 + c]; };
  const float s = t(0, 0) + (t(1, 0) - t(0, 0)) * u + (t(2, 0) - t(0, 0)) * v;
  const float r = t(0, 1) + (t(1, 1) - t(0, 1)) * u + (t(2, 1) - t(0, 1)) * v;
  // Each row holds two factors and, in w, the offset; its z is not read.
  tu = s * uvRow0.x + r * uvRow0.y + uvRow0.w;
  tv = s * uvRow1.x + r * uvRow1.y + uvRow1.w;
}

// Inverse square in metres, capped at 1 and eased to zero at the range. At 2 m with a range of 4 m
// the ratio is 0.25, the window 0.9375 and the result about 0.22.
float PtWindowedFalloff(float distance, float inverseRangeSquared) {
  const float metres = distance * 0.0254f;
  const float dm2 = metres * metres;
  const float ratio = dm2 * inverseRangeSquared;
  const float window = std::max(0.0f, 1.0f - ratio * ratio);
  return std::clamp(window * window / std::max(dm2, 0.0001f), 0.0f, 1.0f);
}

float PtLocalLightFactor(const PtLocalLight& light, const PtHit& hit, const Point3& p,
                         Point3& toLight, float& distance) {
  const Point3& n = hit.normal;
  toLight = light.position - p;
  distance = toLight.Normalize();
  // A light at the point itself has no direction, and one behind the surface adds nothing.
  if (distance == 0.0f || Dot(n, toLight) < 1e-5f) return 0.0f;
  float f = PtWindowedFalloff(distance, light.inverseRangeSquared);
  if (f < 0.001f) return 0.0f;
  if (light.kind == 1) {
    // Scale and bias map the cosine off the spot's axis to 0 .. 1, and squaring softens the rim.
    const float cone =
        std::clamp(Dot(-light.direction, toLight) * light.coneScale + light.coneBias, 0.0f, 1.0f);
    f *= cone * cone;
  } else if (light.profiled) {
    // Rounding can push the dot product just past 1, where std::acos would give NaN.
    const float angle = std::acos(std::clamp(Dot(-toLight, light.forward), -1.0f, 1.0f));
    f *= PtSampleTexels(light.profile, angle / kPiF, 0.0f).x;
  }
  return f < 0.001f ? 0.0f : f;
}

// Cells are numbered row by row along x, and -1 means off the grid. With the box at 0 and 5
// columns, x 800 and z 400 give column 2, row 1 and cell 7.
int PtLightCell(const std::array<float, 4>& box, int columns, int rows, const Point3& point) {
  const int c = static_cast<int>((point.x - box[0]) / kPtLightCell);
  const int r = static_cast<int>((point.z - box[1]) / kPtLightCell);
  if (c < 0 || r < 0 || c >= columns || r >= rows) return -1;
  return r * columns + c;
}

// A smoothstep from 0 at the strip to 1 at startMetres; a start of zero or less switches the fade
// off.
float StripStartFade(float acrossMetres, float startMetres) {
  if (!(startMetres > 0.0f) || acrossMetres >= startMetres) return 1.0f;
  const float t = std::max(acrossMetres, 0.0f) / startMetres;
  return t * t * (3.0f - 2.0f * t);
}

float PtStripSegmentFactor(const PtStripSegment& segment, const Point3& n, const Point3& p,
                           float coneScale, float coneBias, float startMetres,
                           float inverseReachSquared, Point3& toLight, float& distance) {
  constexpr float kMetresPerInch = 0.0254f;
  const Point3 rel = p - segment.start;
  const float along = Dot(rel, segment.tangent);
  // Clamped to the segment for direction, reach and beam, whereas `along` stays unclamped for the
  // perpendicular distance below.
  const Point3 nearest = segment.start + segment.tangent * std::clamp(along, 0.0f, segment.length);
  toLight = nearest - p;
  distance = toLight.Normalize();
  if (!(distance > 0.0f) || Dot(n, toLight) < 1e-5f) return 0.0f;
  const float metres = distance * kMetresPerInch;
  const float x = metres * metres * inverseReachSquared;
  if (x >= 1.0f) return 0.0f;
  const float beam = std::clamp(Dot(-toLight, segment.axis) * coneScale + coneBias, 0.0f, 1.0f);
  if (beam <= 0.0f) return 0.0f;
  const Point3 foot = rel - segment.tangent * along;
  const float across = std::sqrt(Dot(foot, foot)) * kMetresPerInch;
  // The floor of 0.1 m keeps the divisions by `h` finite close to the strip's line.
  const float h = std::max(across - startMetres, 0.1f);
  const float a = -along * kMetresPerInch;
  const float b = (segment.length - along) * kMetresPerInch;
  // The exact integral of 1 / (h^2 + t^2) between the segment's ends, measured from the foot of
  // the perpendicular. One metre from the middle of a 2 m segment, with no start distance, a is
  // -1, b is 1 and the result about 1.57.
  const float line = (std::atan(b / h) - std::atan(a / h)) / h;
  const float window = (1.0f - x * x) * (1.0f - x * x);
  const float f = line * beam * window * StripStartFade(across, startMetres);
  return f > 0.0f ? f : 0.0f;
}

}  // namespace caldrix
