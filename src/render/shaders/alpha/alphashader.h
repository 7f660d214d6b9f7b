#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "platform/gpu.h"
#include "platform/gpupipeline.h"
#include "render/device/renderpass.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

class Texture;

// The see-through family: entry 56 draws the items of entries 125 to 133 in one list.
inline constexpr int kAlphaFirstChild = 125;
inline constexpr int kAlphaLastChild = 133;
inline constexpr int kShaderAlphaMesh = 125;
inline constexpr int kShaderAlphaMirror = 126;
inline constexpr int kShaderAlphaMeshMod = 127;
inline constexpr int kShaderAlphaMeshUI = 128;
inline constexpr int kShaderAlphaSymbol = 129;

// Depth modes of see-through items (an item's `depthMode`): 0 drawn over everything; 1 tested
// less-or-equal without writes, marking stencil 1; 2 as 1 with depth writes.
inline constexpr int kAlphaDepthOff = 0;
inline constexpr int kAlphaDepthTest = 1;
inline constexpr int kAlphaDepthTestWrite = 2;
inline constexpr int kAlphaDepthModes = 3;

// Blend modes of see-through items (an item's `blendMode`).
inline constexpr int kAlphaBlendOff = 0;
inline constexpr int kAlphaBlendAlpha = 1;          // by source alpha
inline constexpr int kAlphaBlendAdditive = 2;       // colour added
inline constexpr int kAlphaBlendMultiply = 3;       // destination x source colour
inline constexpr int kAlphaBlendPremultiplied = 4;  // source + (1 - source alpha) x destination
inline constexpr int kAlphaBlendPremultiplied2 = 5;
inline constexpr int kAlphaBlendModes = 6;

// Base of every child of the alpha parent: items queue on the parent, which calls `BindState`
// whenever the drawing child changes and `DrawItem` for each item; a child never draws by
// itself.
class AlphaChildShader : public ChildShader {
 public:
  using ChildShader::ChildShader;
  void Draw() override {}
  // Binds layout and programs and forgets what the child last uploaded and bound.
  virtual void BindState() = 0;
  virtual void DrawItem(ShaderItem& item) = 0;
};

// What one draw of the parent changed, for statistics and tests.
struct AlphaDrawStats {
  uint64_t items = 0;
  uint64_t childChanges = 0;
  uint64_t blendChanges = 0;
  uint64_t depthChanges = 0;
  uint64_t cullChanges = 0;
  friend bool operator==(const AlphaDrawStats&, const AlphaDrawStats&) = default;
};

// Everything drawn with transparency after the opaque scene is lit (table entry 56): one list
// of all its children's items, farthest first, drawn over the lit scene colour with the scene
// depth, changing child, blend, depth and cull state only where an item differs from the one
// before. UI thread.
class AlphaShader : public ParentShader {
 public:
  AlphaShader();

  // Keeps the queue in decreasing sort depth, equal depths in queue order; items with the
  // depth 9999998 (and depths that are not numbers) after all others in queue order.
  void Append(ShaderItem* item) override;
  void Draw() override;
  void Flush() override;

  // The queue in drawing order.
  const ShaderItemList& Items() const;
  // The drawing child at `slot`, or none.
  AlphaChildShader* Child(int slot) const;

  AlphaDrawStats lastDraw;

 private:
  void Sort() const;

  mutable bool unsorted_ = false;
  std::array<platform::gpu::DepthState, kAlphaDepthModes> depthStates_;
  std::array<platform::gpu::StencilState, kAlphaDepthModes> stencilStates_;
  std::array<platform::gpu::BlendState, kAlphaBlendModes> blendStates_;
};

// The alpha parent of the table, or none before the table is built.
AlphaShader* GetAlphaShader();

// ---- See-through meshes.

// Meshes of the see-through render groups: the mesh vertex format and item, one 96-byte block,
// lit by the sun (with its shadows), the sky and the reflection probe the parent binds. Each
// member fixes how its items blend and test depth.
class AlphaMeshShader : public AlphaChildShader {
 public:
  AlphaMeshShader(int index, std::string title, int depthMode, int blendMode, bool fadeHides);

  int GetKind() const override { return index_; }
  std::string GetName() const override { return sourceFile_; }
  ShaderItem* NewItem() override { return new MeshItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  std::vector<uint32_t> GetInstanceSlots() const override { return {1}; }
  // Sets the item's modes and hands it to the parent. A fading material (its level-of-detail
  // fade below 1) keeps only its reflections where `fadeHides` says so.
  void Append(ShaderItem* item) override;
  void BindState() override;
  void DrawItem(ShaderItem& item) override;

  MeshParms parms;
  uint64_t constantUploads = 0;
  uint64_t textureRebinds = 0;

 protected:
  // The view bound to pixel slot 1: the item's third texture here.
  virtual const platform::gpu::View* SecondView(const MeshItem& item) const;

  int depthMode_;
  int blendMode_;

 private:
  int index_;
  bool fadeHides_;
};

// Mirrors seen through their colour: the pass's reflection picture instead of a third texture;
// nearly opaque mirrors (colour alpha 0.8 or more) write depth.
class AlphaMirrorShader : public AlphaMeshShader {
 public:
  AlphaMirrorShader();
  void Append(ShaderItem* item) override;

 protected:
  const platform::gpu::View* SecondView(const MeshItem& item) const override;
};

// ---- Symbols.

// The 96-byte block of a symbol over the scene (uniform block binding 1).
struct AlphaSymbolConstants {
  float placement[16];  // transposed: maps the screen quad to clip space
  float colour[4];      // linear
  float dim;
  float unused[3];
};
static_assert(sizeof(AlphaSymbolConstants) == 96);

class AlphaSymbolItem : public ShaderItem {
 public:
  void Reset() override;
  AlphaSymbolConstants constants{};
  TextureRef texture;
  PassRect pixelRect;
  float height = 0.0f;
};

// Plant symbols of views that are neither plan nor perspective, drawn among the see-through
// items as screen quads.
class AlphaSymbolShader : public AlphaChildShader {
 public:
  AlphaSymbolShader();
  int GetKind() const override { return kShaderAlphaSymbol; }
  std::string GetName() const override { return "AlphaSymbol"; }
  ShaderItem* NewItem() override { return new AlphaSymbolItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void BindState() override;
  void DrawItem(ShaderItem& item) override;

  // Queues a symbol: `placement` maps the screen quad to clip space; `colour` gamma-encoded;
  // alpha blended and depth-tested, sorted by `sortDepth`.
  void AddItem(const Matrix& placement, const Float4& colour, const Texture& symbol,
               const PassRect& pixelRect, float height, float sortDepth);
};

// Makes the alpha parent or one of its children at `index` (56, 125-129, 131, 132), or none.
std::unique_ptr<Shader> MakeAlphaShader(int index);

}  // namespace caldrix
