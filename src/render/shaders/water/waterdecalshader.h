#pragma once

#include <array>
#include <vector>

#include "platform/gpu.h"
#include "render/shaders/alpha/particleshader.h"
#include "render/shaders/shader.h"

namespace caldrix {

inline constexpr int kShaderWaterDecal = 53;

// The foam rings of one emitter drawn flat on the water (its quads in world space), with the
// run key it shares with the emitters drawn in the same buffer: tint and opacity.
class WaterDecalItem : public ShaderItem {
 public:
  void Reset() override;
  float key[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // tint (linear), then the opacity
  const ParticleQuadSource* source = nullptr;
  float size = 0.0f;
};

// Foam particles lying on the water of pools (splashes, foam emitters): the foam picture, faded by
// each particle's alpha and the run's opacity, lit by the sun and tinted by the owner's light.
// Emitters with the same key share one buffer and one draw; a ring of buffers keeps the writes
// of one frame out of buffers the GPU may still read.
class WaterDecalShader : public Shader {
 public:
  static constexpr int kRingSize = 32;
  static constexpr int kMaxRunQuads = 1000;

  WaterDecalShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  ShaderItem* NewItem() override { return new WaterDecalItem(); }
  void Draw() override;
  int GetKind() const override { return kShaderWaterDecal; }

  // Queues the particles of `source` (which must live until the frame is drawn) next to the
  // queued items of the same opacity and tint.
  void QueueParticles(const ParticleQuadSource& source, float size, uint8_t opacity,
                      const float tint[3]);

  int runs = 0;   // draws made by the last Draw (for tests)
  int quads = 0;  // quads drawn by the last Draw
  int ringIndex() const { return ring_; }

 private:
  bool MakeBuffers();
  void DrawRun(ShaderItem*& entry);

  std::array<platform::gpu::Buffer, kRingSize> vertices_;
  platform::gpu::Buffer indices_;
  std::vector<ParticleVertex> scratch_;
  int ring_ = 0;
  std::shared_ptr<const platform::gpu::View> foam_;
  bool foamTried_ = false;
};

WaterDecalShader* GetWaterDecalShader();

}  // namespace caldrix
