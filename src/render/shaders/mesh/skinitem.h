#pragma once

#include <array>
#include <cstdint>

#include "platform/gpu.h"
#include "render/shaders/mesh/meshshader.h"

namespace caldrix {

// The bone palette of a skinned draw: kMaxBonePalette (120) matrices of 16 floats, each the
// transpose of the bone's row-vector matrix (7680 bytes).
inline constexpr int kSkinBoneBlockFloats = 1920;

// One draw of a skinned mesh (characters, animals): a mesh item with the skinning streams of
// its geometry and the pose. The buffers belong to the skinned mesh, which outlives the frame.
class SkinItem : public MeshItem {
 public:
  void Reset() override;
  // Copies everything a draw needs from `other` (base fields, block, textures, streams, pose).
  void CopyFrom(const SkinItem& other);

  const platform::gpu::Buffer* vertexBuffer = nullptr;  // 36-byte mesh vertices
  const platform::gpu::Buffer* indexBuffer = nullptr;   // 32-bit
  uint32_t indexCount = 0;
  const platform::gpu::Buffer* weightBuffer = nullptr;         // 16 bytes a vertex
  std::array<const platform::gpu::Buffer*, 4> morphBuffers{};  // 12 bytes a vertex; none: unused
  std::array<float, kSkinBoneBlockFloats> bones{};
  float trailing[2] = {0.0f, 0.0f};
};

}  // namespace caldrix
