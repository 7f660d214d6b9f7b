#pragma once

#include <random>

#include "render/pathtracer/kernel/ptkernel.h"

// The surface model of the path tracer: a GGX specular lobe over a Lambert diffuse one,
// weighted by Schlick's Fresnel term. Free functions over a path vertex; safe on any thread.

namespace caldrix {

// A uniform number in [0, 0.99999) from a worker's generator.
float PtUniform(std::mt19937& generator);
// Luminance of linear RGB.
float PtLuminance(const Point3& c);
// Schlick's Fresnel term at the cosine `c` for the reflectance `f0` at normal incidence.
Point3 PtFresnel(const Point3& f0, float c);

// Fills the vertex at `position` seen along `direction` from its surface: the normal (turned
// towards the ray's origin), the albedo (linear RGB) and `pbr` (metalness, gloss, emission).
void PtFillHit(PtHit& hit, const Point3& direction, const Point3& position, const Point3& normal,
               const Point3& albedo, const Point3& pbr);

// BRDF times cos(N, L) at a vertex.
Point3 EvaluateBrdf(const PtHit& hit, const Point3& n, const Point3& l, const Point3& v);
// Samples the next direction of the vertex's lobe; false ends the path.
bool SampleBsdf(const PtHit& hit, const Point3& wo, Point3& direction, Point3& weight,
                std::mt19937& generator);
// The specular lobe in the local frame (z along the normal).
Point3 SampleSpecular(const PtHit& hit, const Point3& wo, Point3& weight, std::mt19937& generator);
// A GGX microfacet normal seen from `wo`, in the local frame.
Point3 SampleGgxVisibleNormal(const PtHit& hit, const Point3& wo, float u1, float u2);

}  // namespace caldrix
