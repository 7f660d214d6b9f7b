#pragma once

#include <memory>

#include "render/shaders/lights/sunlight.h"

namespace caldrix {

inline constexpr int kShaderGIBack = 136;
inline constexpr int kShaderGIAddRay = 158;
inline constexpr int kShaderGISunLight = 159;
// The mesh entry that voxelises opaque meshes into the global illumination's volume.
inline constexpr int kShaderMeshGI = 135;

// The ray block (96 bytes, vertex and pixel block 1).
struct GIAddRayParms {
  float rayMatrix[16];  // transposed
  float rayParams[2];
  float rayOffset;
  int32_t rayIndex;
  float rayDirection[3];
  float unused;
};
static_assert(sizeof(GIAddRayParms) == 96);

// The sun block of the volume's lighting (80 bytes, vertex and pixel block 2).
struct GISunLightParms {
  float sunMatrix[16];  // transposed
  float rayDirection[3];
  float shadowsValid;  // 1 when the sun's cascades hold this frame's shadows
};
static_assert(sizeof(GISunLightParms) == 80);

// Adds the global illumination's current ray to its sums (one + one blending into the sums
// alone). Drawn by the global illumination, not by the frame's ranges.
class GIAddRayShader : public FullScreenShader {
 public:
  GIAddRayShader();
  void EndFrame() override;
  void Draw() override;
  GIAddRayParms parms{};
};

// Lights the global illumination's volume by the sun through the sun's cascades, storing into
// the lit volume; no render target is written. Drawn by the global illumination.
class GISunLightShader : public FullScreenShader {
 public:
  GISunLightShader();
  void EndFrame() override;
  void Draw() override;
  GISunLightParms parms{};
};

// Resolves the global illumination's sums into its lighting texture; the global
// illumination binds and draws it.
class GIBackShader : public FullScreenShader {
 public:
  GIBackShader();
};

// The global illumination's entries of the table, or none for other indices.
std::unique_ptr<Shader> MakeGIShader(int index);

}  // namespace caldrix
