#pragma once

#include <cstdint>

#include "foundation/math/point3.h"

// The plain records the path tracer's kernel works on: rays, path vertices and views of pixel
// arrays. The kernel (this folder) is free functions over these and flat arrays: no host
// classes, no allocation, only foundation math, so each piece can be tested on a few numbers
// and the host side (scene, integrator) may change without touching it.

namespace caldrix {

// Pixel formats of the tracer's images (the numbers of the picture formats the renderer uses).
inline constexpr int kPtFloatRGBA = 2;
inline constexpr int kPtRGBA8 = 28;
inline constexpr int kPtRGBA8Srgb = 29;
inline constexpr int kPtFloatR = 41;

// Instance masks: which rays see what.
inline constexpr uint32_t kPtMaskObjects = 0x01;
inline constexpr uint32_t kPtMaskPlants = 0x02;
inline constexpr uint32_t kPtMaskPictures = 0x04;
inline constexpr uint32_t kPtMaskCharacters = 0x08;
inline constexpr uint32_t kPtMaskTerrain = 0x10;
inline constexpr uint32_t kPtMaskNoShadowFixtures = 0x20;

// Distance of every ray that has no end of its own.
inline constexpr float kPtFar = 9999999.0f;

// Cell size of the light grid, inches.
inline constexpr float kPtLightCell = 360.0f;

// A read-only view of an image's pixels: rows `rowPitch` bytes apart, texels in `format`
// (4 bytes for the 8-bit formats and `kPtFloatR`, 16 for `kPtFloatRGBA`). No pixels: `data`
// null or a side below 1.
struct PtPixels {
  const uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int rowPitch = 0;
  int format = kPtRGBA8;
};

struct PtRay {
  Point3 origin;
  float nearDistance = 0.0f;
  Point3 direction;  // unit length
  float farDistance = kPtFar;
};

// One path vertex.
struct PtHit {
  bool hit = false;
  Point3 position;
  Point3 normal{0.0f, 0.0f, 1.0f};  // facing the ray's origin
  Point3 albedo;
  Point3 diffuseColour;
  Point3 f0;
  float metalness = 0.0f;
  float roughness = 0.0f;
  float alpha = 0.0f;         // roughness^2
  float alphaSquared = 0.0f;  // roughness^4
  Point3 emission;
  int bounceIndex = 0;
  float firstHitRoughness = 0.0f;
  bool diffuseLobe = false;
  bool firstBounceDiffuse = true;
  bool mirror = false;
};

}  // namespace caldrix
