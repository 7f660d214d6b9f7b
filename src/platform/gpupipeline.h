#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/gpu.h"

// The pipeline state and draw forms the shader framework needs beyond gpu.h: program
// binaries for the program cache, stencil and blend state, per-instance vertex streams and
// instanced draws. Same rules as gpu.h: the UI thread, the current context only.
namespace caldrix::platform::gpu {

// ---- Program binaries. A driver may offer no binary format at all; then nothing is cached.
struct ProgramBinary {
  uint32_t format = 0;
  std::vector<std::byte> bytes;
};
bool ProgramBinariesSupported();
// The linked program's binary; empty bytes when the driver gives none.
ProgramBinary GetProgramBinary(const Program& program);
// A program from a binary this driver wrote earlier. An unknown format, or bytes the driver
// rejects (another driver version, a damaged file), give an empty program and report nothing.
Program CreateProgramFromBinary(uint32_t format, std::span<const std::byte> bytes);

// A program made at its first use (UseProgram, QueryBlockLayout, GetProgramBinary) by `make`,
// so that start-up pays only for the programs its frames draw with. It tests true at once.
// `make` runs once, on the UI thread with the context current; when it gives an empty
// program, drawing with this one draws nothing, and `make` is the one to report why.
Program CreateProgramOnFirstUse(std::function<Program()> make);
// The name the driver knows `program` by: its own, or that of the program made at its first
// use (made now when it has not been yet).
uint32_t ProgramName(const Program& program);

// ---- Stencil. Both faces use the same operations.
enum class StencilOp { kKeep, kZero, kReplace, kIncrement, kDecrement };
struct StencilState {
  bool enabled = false;
  uint8_t readMask = 0xFF;
  uint8_t writeMask = 0xFF;
  Compare compare = Compare::kAlways;
  StencilOp failOp = StencilOp::kKeep;
  StencilOp depthFailOp = StencilOp::kKeep;
  StencilOp passOp = StencilOp::kKeep;
  friend bool operator==(const StencilState&, const StencilState&) = default;
};
void SetStencilState(const StencilState& state, uint32_t reference);

// ---- Blending, per colour target.
enum class BlendFactor {
  kZero,
  kOne,
  kSrcColour,
  kInvSrcColour,
  kSrcAlpha,
  kInvSrcAlpha,
  kDestColour,
  kInvDestColour,
  kDestAlpha,
  kInvDestAlpha,
};
enum class BlendOp { kAdd, kSubtract, kReverseSubtract, kMin, kMax };
enum ColourWrite : uint8_t { kWriteRed = 1, kWriteGreen = 2, kWriteBlue = 4, kWriteAlpha = 8 };
inline constexpr uint8_t kWriteAll = 0xF;

struct TargetBlend {
  bool enabled = false;
  BlendFactor srcColour = BlendFactor::kOne;
  BlendFactor destColour = BlendFactor::kZero;
  BlendOp colourOp = BlendOp::kAdd;
  BlendFactor srcAlpha = BlendFactor::kOne;
  BlendFactor destAlpha = BlendFactor::kZero;
  BlendOp alphaOp = BlendOp::kAdd;
  uint8_t writeMask = kWriteAll;
  friend bool operator==(const TargetBlend&, const TargetBlend&) = default;
};
struct BlendState {
  // Without multisampled targets this has no effect; cut-out programs discard instead.
  bool alphaToCoverage = false;
  TargetBlend targets[8];
  friend bool operator==(const BlendState&, const BlendState&) = default;
};
// Every target opaque with all channels written.
BlendState OpaqueBlend();
void SetBlendState(const BlendState& state);

// ---- Instancing.
// Makes the attributes fed from vertex-buffer `slot` advance once per `divisor` instances
// (0: once per vertex).
void SetVertexSlotDivisor(const VertexLayout& layout, uint32_t slot, uint32_t divisor);
void DrawIndexedInstanced(Topology topology, uint32_t indexCount, uint32_t instanceCount,
                          uint32_t firstIndex, int32_t baseVertex);
// Vertices 0 .. vertexCount - 1, `instanceCount` times, the instances drawn in order.
void DrawInstanced(Topology topology, uint32_t vertexCount, uint32_t instanceCount);

// Counts of the draw calls made through this file, for tests and statistics.
struct DrawCounters {
  uint64_t drawCalls = 0;
  uint64_t instances = 0;
};
DrawCounters GetDrawCounters();
void ResetDrawCounters();

// ---- Occlusion queries: the number of samples that passed the depth and stencil tests
// between `Begin` and `End`. The query object is made on first use.
class OcclusionQuery {
 public:
  OcclusionQuery() = default;
  ~OcclusionQuery();
  OcclusionQuery(OcclusionQuery&& other) noexcept;
  OcclusionQuery& operator=(OcclusionQuery&& other) noexcept;
  OcclusionQuery(const OcclusionQuery&) = delete;
  OcclusionQuery& operator=(const OcclusionQuery&) = delete;

  void Begin();
  void End();
  // Never waits: false until the GPU has the count (or when the query never ran).
  bool TryGetResult(uint64_t* samples) const;
  // Waits for the count; 0 when the query never ran.
  uint64_t WaitResult() const;
  bool HasRun() const { return ran_; }

 private:
  uint32_t name_ = 0;
  bool ran_ = false;
};

}  // namespace caldrix::platform::gpu
