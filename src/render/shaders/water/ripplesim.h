#pragma once

#include <cstdint>
#include <memory>

#include "platform/gpu.h"
#include "render/shaders/shader.h"

namespace caldrix {

inline constexpr int kShaderWaterRipple = 48;
inline constexpr int kShaderWaterSim = 49;

// What the surface programs need of one ripple simulation: its grid, the state views (the
// current one is read) and the map from surface texture coordinates to the state texture
// (state uv = (uv + offset) x scale). Filled by the simulation's owner; the shaders only bind.
struct WaterSimRecord {
  static constexpr int kMaxViews = 5;
  int32_t width = 0;
  int32_t height = 0;
  const platform::gpu::View* views[kMaxViews] = {};
  int32_t current = 0;
  float offset[2] = {0.0f, 0.0f};
  float scale[2] = {1.0f, 1.0f};

  // The view the surfaces sample this frame, or none.
  const platform::gpu::View* CurrentView() const;
};

// The ripple stamp's block: where the stamp lands in the state's clip space (left, top, right,
// bottom), how much height it adds, and room the program does not read.
struct WaterRippleParms {
  float placement[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
  float strength[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  float unused[24] = {};
};
static_assert(sizeof(WaterRippleParms) == 128);

// One ripple stamp: the ripple picture (`source`) added over a cell rectangle of `target`.
class WaterRippleItem : public ShaderItem {
 public:
  void Reset() override;
  WaterRippleParms parms;
  int32_t width = 0;
  int32_t height = 0;
  const platform::gpu::View* source = nullptr;
  const platform::gpu::View* target = nullptr;
};

// The step's block: 1 / width, 1 / height, the damping per step and the flow (streams carry
// their ripples downstream along v).
struct WaterSimParms {
  float texel[2] = {0.0f, 0.0f};
  float damping = 0.985f;
  float flow = 0.0f;
};
static_assert(sizeof(WaterSimParms) == 16);

// One simulation step: the new state written into `target` from `source`.
class WaterSimItem : public ShaderItem {
 public:
  void Reset() override;
  WaterSimParms parms;
  const platform::gpu::View* source = nullptr;
  const platform::gpu::View* target = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};

// Adds the queued ripple stamps into the simulations' states. Consecutive stamps into the same
// state keep the bound source and target.
class WaterRippleShader : public Shader {
 public:
  WaterRippleShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  ShaderItem* NewItem() override { return new WaterRippleItem(); }
  void Draw() override;
  void EndFrame() override;
  int GetKind() const override { return kShaderWaterRipple; }

  // Queues a stamp of `ripple` over cells (left, top) .. (right, bottom) of a `width` x
  // `height` state `target`.
  void QueueStamp(const platform::gpu::View& ripple, const platform::gpu::View& target,
                  int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
                  int32_t bottom, float strength);

  int rebinds = 0;  // source/target pairs bound by the last draw (for tests)

 private:
  const platform::gpu::View* lastSource_ = nullptr;
  const platform::gpu::View* lastTarget_ = nullptr;
};

// Steps the simulations: each item writes one new state from the previous one.
class WaterSimShader : public Shader {
 public:
  WaterSimShader();
  ShaderItem* NewItem() override { return new WaterSimItem(); }
  void Draw() override;
  int GetKind() const override { return kShaderWaterSim; }

  void QueueStep(const platform::gpu::View& source, const platform::gpu::View& target,
                 int32_t width, int32_t height, float damping, float flow);
};

WaterRippleShader* GetWaterRippleShader();
WaterSimShader* GetWaterSimShader();

// The clip-space rectangle (left, top, right, bottom) of cells (left, top) .. (right, bottom) of
// a `width` x `height` target; rows run down from the top as the target's rows do.
void RippleStampPlacement(int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
                          int32_t bottom, float out[4]);

}  // namespace caldrix
