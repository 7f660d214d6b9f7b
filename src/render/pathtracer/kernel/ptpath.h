#pragma once

#include "foundation/math/matrix.h"
#include "render/pathtracer/kernel/ptkernel.h"

// The steps of one path that do not need the scene: the camera ray, the choice of lobe,
// Russian roulette and the extra samples of smooth first hits. Free functions; safe on any
// thread.

namespace caldrix {

// The picture a path-traced pass covers: its viewport (pixels and depth range), the inverse
// of its view-projection matrix and the eye.
struct PtCamera {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float minDepth = 0.0f;
  float maxDepth = 1.0f;
  Matrix inverseViewProjection;
  Point3 eye;
};

// The ray from the eye through pixel (x, y), towards the far plane.
PtRay PtCameraRay(const PtCamera& camera, int x, int y);

// The probability of following the specular lobe at a vertex that is not a mirror (0.1 ..
// 0.9), from its Fresnel reflectance along the ray and its diffuse colour.
float PtSpecularProbability(const PtHit& hit, const Point3& rayDirection);
// The probability that a path of this throughput goes on past the roulette vertex.
float PtSurvivalProbability(const Point3& throughput);
// The first vertex of a diffuse path seen as white: the rasteriser multiplies the diffuse
// image by the surface's own albedo.
void PtMakeFirstHitWhite(PtHit& hit);
// Samples a pixel takes when its first hit has this roughness (smooth surfaces show their
// noise most): 1 from 0.5 up.
int PtSmoothSurfaceSamples(float roughness);

}  // namespace caldrix
