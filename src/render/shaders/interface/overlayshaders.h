#pragma once

#include <cstdint>
#include <vector>

#include "platform/gpu.h"
#include "render/device/buffermgr.h"
#include "render/shaders/lights/sunlight.h"

namespace caldrix {

inline constexpr int kShaderLineUI = 71;
inline constexpr int kShaderGrassMask = 186;
inline constexpr int kShaderGrassMaskEdge = 187;

// The grass map's mask from two source images (the grass map runs it).
class GrassMaskShader : public FullScreenShader {
 public:
  GrassMaskShader();
  void Run(const platform::gpu::View& target, const platform::gpu::View& sourceA,
           const platform::gpu::View& sourceB);
};

// One edge pass of the grass map's mask.
class GrassMaskEdgeShader : public FullScreenShader {
 public:
  GrassMaskEdgeShader();
  void Run(const platform::gpu::View& target, const platform::gpu::View& source);
};

// One queued interface line strip: its vertices (16 bytes each: clip-space x, y, z, w) in a
// temporary-buffer pool's buffer, which lives as long as the pool, and its packed colour.
class LineUIItem : public ShaderItem {
 public:
  void Reset() override { vertexBuffer = nullptr; }
  const platform::gpu::Buffer* vertexBuffer = nullptr;
  int32_t byteOffset = 0;
  int32_t vertexCount = 0;
  uint32_t colour = 0;
};

// Thin lines of the 3D interface over the final colour, in interactive views.
class LineUIShader : public FullScreenShader {
 public:
  LineUIShader();
  std::string GetName() const override { return "LineUI"; }
  ShaderItem* NewItem() override { return new LineUIItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void Draw() override;
  // Queues one strip of `vertexCount` vertices at `geometry`; the colour is packed, low byte
  // red.
  void QueueLine(const TempBufferSlice& geometry, int32_t vertexCount, uint32_t colour);
  // The block for a packed colour: red, green and blue to the power 2.2, alpha as it is.
  static void ColourBlock(uint32_t packed, float out[4]);
  int colourUploads = 0;  // of the last Draw (for tests)
};

}  // namespace caldrix
