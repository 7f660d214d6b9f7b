#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gpu.h"
#include "render/shaders/mesh/meshshader.h"

namespace caldrix {

// The bone palette of a skinned draw: kSkinPaletteSize (120) matrices of 16 floats, each the
// transpose of the bone's row-vector matrix (7680 bytes).
inline constexpr int kSkinPaletteSize = 120;
inline constexpr int kSkinBoneBlockFloats = kSkinPaletteSize * 16;

// One draw of a skinned mesh (characters, animals): a mesh item with the skinning streams of
// its geometry and the pose. The buffers belong to the skinned mesh, which outlives the frame.
class SkinItem : public MeshItem {
 public:
  void Reset() override;
  // The mesh item's fill, then the skinning streams of the mesh's geometry and the request's
  // bone palette, transposed. A palette larger than the shaders hold leaves the item without
  // anything to draw (see `Drawable`).
  void Setup(const MeshDrawRequest& request) override;
  // Copies everything a draw needs from `other` (base fields, block, textures, streams, pose).
  void CopyFrom(const SkinItem& other);
  bool Drawable() const { return vertexBuffer && indexBuffer && indexCount > 0; }

  const platform::gpu::Buffer* vertexBuffer = nullptr;  // 36-byte mesh vertices
  const platform::gpu::Buffer* indexBuffer = nullptr;   // 32-bit
  uint32_t indexCount = 0;
  const platform::gpu::Buffer* weightBuffer = nullptr;         // 16 bytes a vertex
  std::array<const platform::gpu::Buffer*, 4> morphBuffers{};  // 12 bytes a vertex; none: unused
  std::array<float, kSkinBoneBlockFloats> bones{};
  float trailing[2] = {0.0f, 0.0f};
};

// Writes `count` row-vector bone matrices into `block` as the skinning programs read them:
// transposed, 16 floats each; entries past `count` are identities. False (nothing written)
// when `count` exceeds kSkinPaletteSize.
bool PackBonePalette(const Matrix* palette, int count, float* block);

// The skinned vertex layout: mesh vertices (slot 0), weights and bone indices (slot 1), four
// morph-delta streams (slots 2-5).
std::vector<platform::gpu::VertexAttrib> SkinInputLayout();

// Binds a skinned item's six vertex streams and its index buffer on `layout`: weights and
// absent morph streams read zeros.
void BindSkinStreams(const platform::gpu::VertexLayout& layout, const SkinItem& item);

}  // namespace caldrix
