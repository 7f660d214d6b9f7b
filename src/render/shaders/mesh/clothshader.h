#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "platform/gpu.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/shader.h"

namespace caldrix {

class Object;

inline constexpr int kShaderCloth = 29;
inline constexpr int kShaderClothDepth = 80;
inline constexpr int kShaderClothSelGlow = 89;

// A cloth vertex as the cloth shaders read it: position, normal, texture coordinates.
struct ClothVertex {
  float position[3];
  float normal[3];
  float u;
  float v;
};
static_assert(sizeof(ClothVertex) == 32);

// The constant block of the cloth shaders (uniform block binding 1, std140, 64 bytes).
struct ClothParms {
  float uvRow0[4];
  float uvRow1[4];
  float colour[4];  // linear: red, green and blue raised to 2.2
  float pbr01[2];   // (1, 1) and 0 below when the material has a PBR texture of its own
  float pbr2;
  float flags;  // the selection flags / 255
  friend bool operator==(const ClothParms&, const ClothParms&) = default;
};
static_assert(sizeof(ClothParms) == 64);

// Where a cloth's vertices for this frame lie: a buffer of the device's temporary vertex pool
// (which lives as long as the device) and the byte offset into it.
struct ClothGeometry {
  const platform::gpu::Buffer* vertexBuffer = nullptr;
  uint32_t byteOffset = 0;
};

// One cloth mesh queued for a pass. It holds its index buffer and textures until recycled.
class ClothItem : public ShaderItem {
 public:
  void Reset() override;

  ClothGeometry geometry;
  std::shared_ptr<const platform::gpu::Buffer> indexBuffer;
  int32_t indexCount = 0;
  ClothParms parms{};
  // The owner's selection-glow id (0: none); the stencil reference is its absolute value.
  int32_t selection = 0;
  TextureRef textures[2];  // colour and the material's own PBR texture; null: white
  // The pass the item was queued for: depth maps are drawn with the camera of their own pass.
  Matrix passView;
  Matrix passProjection;
};

// What the three cloth shaders share: the 32-byte vertex layout, the queue and the item draw.
class ClothShaderBase : public Shader {
 public:
  using Shader::Shader;

  // Queues one cloth of `owner` (selection flags and glow id from it) with `material`'s
  // texture rows, colour, PBR values and textures. Null when the shader makes no items.
  ClothItem* QueueCloth(Object* owner, const ClothGeometry& geometry,
                        std::shared_ptr<const platform::gpu::Buffer> indexBuffer,
                        int32_t indexCount, const MeshShading& material);

  ShaderItem* NewItem() override { return new ClothItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  // Constant uploads and texture binds since construction, for tests.
  uint64_t constantUploads = 0;
  uint64_t textureBinds = 0;

 protected:
  // Forgets the block and textures last bound.
  void ResetParmsCache();
  // Uploads the item's block and binds its textures (both, or the colour texture only) when
  // they differ from those last bound, then draws its triangles.
  void DrawClothItem(const ClothItem& item, bool bothTextures);

 private:
  bool cacheValid_ = false;
  ClothParms lastParms_{};
  const platform::gpu::View* lastTextures_[2] = {nullptr, nullptr};
};

// Cloth into the scene targets of the 3D passes (entry 29).
class ClothShader : public ClothShaderBase {
 public:
  explicit ClothShader(std::string sourceFile);
  int GetKind() const override { return kShaderCloth; }
  void Draw() override;
};

// Cloth into depth maps (entry 80); the selection glow derives from it and reports its kind
// and name.
class ClothDepthShader : public ClothShaderBase {
 public:
  ClothDepthShader(std::string sourceFile, int entry, std::string name);
  int GetKind() const override { return kShaderClothDepth; }
  std::string GetName() const override { return "ClothDepth"; }
  void Draw() override;
  // The table entry it was made for and that entry's own name ("ClothDepth", "ClothSelGlow").
  int Entry() const { return entry_; }
  const std::string& EntryName() const { return entryName_; }

 private:
  int entry_;
  std::string entryName_;
};

// Cloth of selected and highlighted objects into the selection glow's stencil (entry 89);
// draws nothing in the ordinary passes.
class ClothSelGlowShader : public ClothDepthShader {
 public:
  explicit ClothSelGlowShader(std::string sourceFile);
  void Draw() override {}
  void DrawSelGlow(const platform::gpu::DepthState& depth,
                   const platform::gpu::StencilState& stencil) override;
};

// The cloth entries of the shader table made from their program file, or none for another
// entry.
std::unique_ptr<Shader> MakeClothShader(int index, std::string sourceFile);
// The table's cloth shader of `index` (kShaderCloth, kShaderClothDepth, kShaderClothSelGlow),
// or none.
ClothShaderBase* GetClothShader(int index);

}  // namespace caldrix
