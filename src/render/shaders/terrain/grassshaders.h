#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu.h"
#include "render/shaders/shader.h"

namespace caldrix {

class RenderPass;

inline constexpr int kShaderGrassInst = 16;

// One grass blade as the instancing programs read it (32 bytes): its root on the ground, its
// heading (radians), its height and width (inches), a shade factor (0..1) and the phase of
// its sway in the wind.
struct GrassBlade {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float heading = 0.0f;
  float height = 0.0f;
  float width = 0.0f;
  float shade = 0.0f;
  float phase = 0.0f;
};
static_assert(sizeof(GrassBlade) == 32);

// Detail levels of the blades: near blades bend in three segments, far ones are one quad.
inline constexpr int kGrassLevels = 2;
inline constexpr int kGrassLevelIndices[kGrassLevels] = {18, 6};

// What the grass program draws from: the terrain's grass map, which keeps the blades around
// the camera. Installed by the grass map while it exists. UI thread only.
class GrassBladeSource {
 public:
  virtual ~GrassBladeSource();
  // Brings the blades up to date for the 3D pass `pass` (the camera moved, the ground areas
  // changed); called once per frame before drawing.
  virtual void UpdateForPass(const RenderPass& pass) = 0;
  // The blade records of `level` (GrassBlade, one per instance) and their number; null when
  // there are none.
  virtual const platform::gpu::Buffer* BladeBuffer(int level, uint32_t* count) const = 0;
};
void SetGrassBladeSource(GrassBladeSource* source);
GrassBladeSource* GetGrassBladeSource();

// Instanced grass blades in the 3D passes (entry 16), drawn into the G-buffer after the
// ground. Needs a full hardware device: on a lower one it compiles nothing and draws nothing.
class GrassInstShader : public Shader {
 public:
  GrassInstShader();
  int GetKind() const override { return kShaderGrassInst; }
  std::string GetName() const override { return "grassinst"; }
  bool Load(ShaderLoadMode mode = ShaderLoadMode::kStartUp) override;
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  std::vector<uint32_t> GetInstanceSlots() const override { return {0}; }
  void BeginFrame() override;
  void Draw() override;

  // True in a 3D pass whose mask meets the shader's and whose effect switches have grass on,
  // while a grass map exists and the device can draw the programs.
  bool IsEnabledForPass() const;

  // Blades drawn by the last Draw, per level (statistics and tests).
  uint64_t bladesDrawn[kGrassLevels] = {};

 private:
  platform::gpu::Program farProgram_;
  platform::gpu::Buffer indices_[kGrassLevels];
};

GrassInstShader* GetGrassInstShader();

// The triangle list of one blade of `level` (vertex ids of the blade's own vertices): level 0
// is a strip of three segments (8 vertices, 6 triangles), level 1 one quad.
std::vector<uint32_t> GrassBladeIndices(int level);

}  // namespace caldrix
