/*
 * Scatters light at a path vertex. PtFillHit turns a surface's albedo and material values into the
 * terms the other functions read, so it must run first. EvaluateBrdf then weighs both lobes
 * together for a known light direction, while SampleBsdf draws a new direction from the one lobe
 * that diffuseLobe names, working in a local frame with z along the normal. The caller's generator
 * is the sole state that moves on between calls.
 */
#include "render/pathtracer/kernel/ptbsdf.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"

namespace caldrix {

namespace {

Point3 Normalized(Point3 v) {
  v.Normalize();
  return v;
}

}  // namespace

// The factor 0.99999 keeps the result below 1; without it the largest 32-bit draws would round up
// to 1.0 as a float.
float PtUniform(std::mt19937& generator) {
  return static_cast<float>(static_cast<double>(generator()) * (1.0 / 4294967296.0) * 0.99999);
}

float PtLuminance(const Point3& c) { return 0.212656f * c.x + 0.715158f * c.y + 0.072186f * c.z; }

// `c` must lie in 0 .. 1. With f0 0.04 and c 0.5 the fifth power is 0.03125 and the result 0.07.
Point3 PtFresnel(const Point3& f0, float c) {
  const float fc = std::pow(1.0f - c, 5.0f);
  return {f0.x + (1.0f - f0.x) * fc, f0.y + (1.0f - f0.y) * fc, f0.z + (1.0f - f0.z) * fc};
}

void PtFillHit(PtHit& hit, const Point3& direction, const Point3& position, const Point3& normal,
               const Point3& albedo, const Point3& pbr) {
  hit.hit = true;
  hit.position = position;
  hit.normal = Dot(-direction, normal) < 0.0f ? -normal : normal;
  hit.albedo = albedo;
  const float m = pbr.x;
  // The floor of 0.01 keeps alphaSquared above zero. Gloss 0.5 gives roughness 0.5, alpha 0.25 and
  // alphaSquared 0.0625.
  const float r = std::max(1.0f - pbr.y, 0.01f);
  hit.metalness = m;
  hit.roughness = r;
  hit.alpha = r * r;
  hit.alphaSquared = r * r * r * r;
  hit.emission = albedo * pbr.z;
  hit.diffuseColour = albedo * (1.0f - m);
  hit.diffuseLobe = false;
  // Metalness blends from a fixed 0.04 to the albedo: albedo 0.8 at metalness 0.5 gives f0 0.42,
  // with 0.4 left as diffuse colour.
  hit.f0 = {0.04f + (albedo.x - 0.04f) * m, 0.04f + (albedo.y - 0.04f) * m,
            0.04f + (albedo.z - 0.04f) * m};
  hit.mirror = m > 0.9f && r <= 0.09f;
}

Point3 EvaluateBrdf(const PtHit& hit, const Point3& n, const Point3& l, const Point3& v) {
  float a = Dot(n, l);
  float b = Dot(n, v);
  if (a < 1e-5f || b < 1e-5f) return {};
  a = std::min(a, 1.0f);
  b = std::min(b, 1.0f);
  const Point3 h = Normalized(l + v);
  const float nh = std::clamp(Dot(n, h), 0.0f, 1.0f);
  const float lh = std::clamp(Dot(l, h), 0.0f, 1.0f);
  const Point3 f = PtFresnel(hit.f0, lh);
  const float a2 = hit.alphaSquared;
  const float denominator = (a2 - 1.0f) * nh * nh + 1.0f;
  const float d = a2 / (kPiF * denominator * denominator);
  // Smith's height-correlated shadowing with the 1 / (4 a b) of the specular term folded in: at a
  // = b = 1 it is 0.25.
  const float vis =
      0.5f / (b * std::sqrt(a * a * (1.0f - a2) + a2) + a * std::sqrt(b * b * (1.0f - a2) + a2));
  const float specular = vis * d * a;
  const float diffuse = a / kPiF;
  return {(1.0f - f.x) * diffuse * hit.diffuseColour.x + f.x * specular,
          (1.0f - f.y) * diffuse * hit.diffuseColour.y + f.y * specular,
          (1.0f - f.z) * diffuse * hit.diffuseColour.z + f.z * specular};
}

// Stretches `wo` by alpha so that the rough surface acts as a hemisphere, picks a point on the
// disk seen from there, lifts it onto the hemisphere and undoes the stretch.
Point3 SampleGgxVisibleNormal(const PtHit& hit, const Point3& wo, float u1, float u2) {
  const float alpha = hit.alpha;
  const Point3 vh = Normalized({alpha * wo.x, alpha * wo.y, wo.z});
  const float lengthSquared = vh.x * vh.x + vh.y * vh.y;
  // A view straight along the normal has no sideways part to build a basis from, so a fixed axis
  // stands in and the division by zero is avoided.
  const Point3 t1 = lengthSquared > 0.0f
                        ? Point3{-vh.y, vh.x, 0.0f} * (1.0f / std::sqrt(lengthSquared))
                        : Point3{1.0f, 0.0f, 0.0f};
  const Point3 t2 = Cross(vh, t1);
  const float r = std::sqrt(u1);
  const float phi = 2.0f * kPiF * u2;
  const float p1 = r * std::cos(phi);
  float p2 = r * std::sin(phi);
  const float s = 0.5f * (1.0f + vh.z);
  p2 = (1.0f - s) * std::sqrt(1.0f - p1 * p1) + s * p2;
  const Point3 nh = t1 * p1 + t2 * p2 + vh * std::sqrt(std::max(0.0f, 1.0f - p1 * p1 - p2 * p2));
  return Normalized({alpha * nh.x, alpha * nh.y, std::max(0.0f, nh.z)});
}

Point3 SampleSpecular(const PtHit& hit, const Point3& wo, Point3& weight, std::mt19937& generator) {
  Point3 h{0.0f, 0.0f, 1.0f};
  // Roughness at its floor reflects about the normal itself and draws no random numbers.
  if (hit.roughness > 0.01f) {
    const float a = PtUniform(generator);
    const float b = PtUniform(generator);
    h = SampleGgxVisibleNormal(hit, wo, b, a);
  }
  const Point3 in = -wo;
  const Point3 wi = in - h * (2.0f * Dot(in, h));
  const float c = std::clamp(Dot(h, wi), 1e-5f, 1.0f);
  const Point3 f = PtFresnel(hit.f0, c);
  const float a2 = hit.alphaSquared;
  auto g1 = [a2](float z) {
    return 2.0f / (1.0f + std::sqrt(((1.0f - z * z) * a2 + z * z) / (z * z)));
  };
  const float gOut = g1(std::clamp(wo.z, 1e-5f, 1.0f));
  const float gIn = g1(std::clamp(wi.z, 1e-5f, 1.0f));
  // Sampling visible normals cancels all but Fresnel times the joint shadowing over the view's
  // own, which is this ratio.
  const float g = gIn / (gIn + gOut - gIn * gOut);
  weight = f * g;
  return wi;
}

bool SampleBsdf(const PtHit& hit, const Point3& wo, Point3& direction, Point3& weight,
                std::mt19937& generator) {
  const Point3& n = hit.normal;
  if (Dot(n, wo) < 1e-5f) return false;
  // The helper axis must not be parallel to the normal, or the cross product would vanish.
  const Point3 axis =
      std::fabs(n.z) >= 0.999999f ? Point3{1.0f, 0.0f, 0.0f} : Point3{0.0f, 0.0f, 1.0f};
  const Point3 tangent = Normalized(Cross(axis, n));
  const Point3 bitangent = Cross(n, tangent);
  const Point3 local{Dot(tangent, wo), Dot(bitangent, wo), Dot(n, wo)};
  weight = {1.0f, 1.0f, 1.0f};
  Point3 out;
  if (!hit.diffuseLobe) {
    out = SampleSpecular(hit, local, weight, generator);
  } else {
    const float u1 = PtUniform(generator);
    const float u2 = PtUniform(generator);
    const float phi = 2.0f * kPiF * u1;
    const float r = std::sqrt(u2);
    out = {r * std::cos(phi), r * std::sin(phi), std::sqrt(std::max(0.0f, 1.0f - u2))};
    // The cosine-weighted draw cancels the cosine and the 1 / pi of Lambert's term, leaving the
    // plain colour.
    weight = hit.diffuseColour;
    const float a = PtUniform(generator);
    const float b = PtUniform(generator);
    const Point3 h = SampleGgxVisibleNormal(hit, local, b, a);
    const float c = std::clamp(Dot(h, local), 1e-5f, 1.0f);
    const Point3 f = PtFresnel(hit.f0, c);
    weight = {weight.x * (1.0f - f.x), weight.y * (1.0f - f.y), weight.z * (1.0f - f.z)};
  }
  // On this exit `direction` has not been written, so it may be used only after a true result.
  if (PtLuminance(weight) < 1e-5f) return false;
  direction = Normalized(tangent * out.x + bitangent * out.y + n * out.z);
  return Dot(direction, n) >= 1e-5f;
}

}  // namespace caldrix
