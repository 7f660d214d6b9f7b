#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gpu.h"
#include "render/shaders/mesh/meshdepthshader.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/mesh/skinitem.h"

namespace caldrix {

class RenderDevice;
class RenderPass;

inline constexpr int kShaderSkin = 18;
inline constexpr int kShaderFur0 = 25;
inline constexpr int kShaderHair0 = 26;
inline constexpr int kShaderFur1 = 27;
inline constexpr int kShaderHair1 = 28;
inline constexpr int kShaderSkinDepth = 77;
inline constexpr int kShaderSkinSelGlow = 87;

// The skinned-mesh machinery: items posed on the GPU by their bone palette (binding 2) beside
// the material block (binding 1), six vertex streams (mesh vertices, weights, four morph
// deltas), no instancing. The skin shader itself (entry 18) is one of these; hair and fur
// derive from it. Depth less-or-equal with writes and stencil 1 on the five scene targets.
class SkinShaderBase : public MeshShaderBase {
 public:
  SkinShaderBase(std::string sourceFile, int kind, std::string name,
                 std::vector<ShaderDefine> defines = {});

  void Draw() override;
  ShaderItem* NewItem() override { return new SkinItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override {
    return SkinInputLayout();
  }
  std::vector<uint32_t> GetInstanceSlots() const override { return {}; }
  // Material block and palette (every item), textures when they change, the streams, one
  // indexed draw; the wireframe overlay when the display asks for it.
  void DrawItem(MeshItem& item) override;
  // The six vertex streams and the index buffer of a skinned item.
  void BindSkinBuffers(const SkinItem& item) const { BindSkinStreams(inputLayout, item); }

  // Indexed draws since construction, for statistics and tests.
  uint64_t skinDraws = 0;

 protected:
  // Uploads the item's material block and palette and binds its textures when they differ from
  // the ones bound last.
  void BindItemBlocks(const SkinItem& item);
};

// Skinned meshes depth only (entry 77): the depth passes of characters and animals.
class SkinDepthShader : public MeshDepthShader {
 public:
  SkinDepthShader(std::string sourceFile, int entry, std::string name);

  int GetKind() const override { return kShaderSkinDepth; }
  ShaderItem* NewItem() override { return new SkinItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override {
    return SkinInputLayout();
  }
  std::vector<uint32_t> GetInstanceSlots() const override { return {}; }
  void DrawItem(MeshItem& item) override;
};

// Skinned meshes into the stencil mask of the selection glow (entry 87, reporting the depth
// shader's kind and name); draws nothing in the ordinary passes.
class SkinSelGlowShader : public SkinDepthShader {
 public:
  SkinSelGlowShader();
  void Draw() override {}
};

// Hair, first pass (entry 26): the solid strands as cut-outs; each item is queued once more on
// the second pass.
class Hair0Shader : public SkinShaderBase {
 public:
  Hair0Shader();
  void Append(ShaderItem* item) override;
};

// Hair, second pass (entry 28): the soft ends blended over the first pass, without depth
// writes, into targets 0-2.
class Hair1Shader : public SkinShaderBase {
 public:
  Hair1Shader();
};

// A fur item: the skinned item with its shells (0-6), their fade with distance (0-1) and the fur
// material (x: strand length in units, y: strands per texture unit).
class FurItem : public SkinItem {
 public:
  void Setup(const MeshDrawRequest& request) override;
  void CopyFrom(const FurItem& other);

  int shellCount = 0;
  float fade = 0.0f;
  Float4 furMaterial;
  Point3 worldPosition;
};

// How many shells a fur item gets and how far it has faded: none unless the pass is a 3D pass
// (mask bits 0x203, or a view mode other than 0, 1 and 4) on a device above feature level 1;
// all six up to 48 units from the camera, none from 120.
struct FurShells {
  int count = 0;
  float fade = 0.0f;
};
FurShells DecideFurShells(uint32_t passMask, int viewMode, int deviceType, float distance);

// The fur block of one shell (binding 3), 16 bytes.
struct FurConstants {
  float lift = 0.0f;
  float density = 0.0f;
  float opacity = 0.0f;
  float height = 0.0f;
};
// Shell `shell` of an item whose `k` counts down from 7 - first shell (see the draw).
FurConstants FurShellConstants(const FurItem& item, int shell, int k);

// Fur (entries 25 and 27): the first pass draws the solid base and queues a copy of each item
// with shells on the second, which draws shells 1 to the item's count blended over it.
class FurShader : public SkinShaderBase {
 public:
  FurShader(int entry, int pass);
  ShaderItem* NewItem() override { return new FurItem(); }
  void Append(ShaderItem* item) override;
  void DrawItem(MeshItem& item) override;

  // Shells drawn since construction, for tests.
  uint64_t shellDraws = 0;

 private:
  int firstShell_;
};

// Makes the skinned-mesh entry at `index` (18, 25-28, 77, 87); none for other indices.
std::unique_ptr<Shader> MakeSkinShader(int index);

// Palettes refused since start-up for holding more bones than kSkinPaletteSize, for tests.
int SkinPaletteRefusals();

}  // namespace caldrix
