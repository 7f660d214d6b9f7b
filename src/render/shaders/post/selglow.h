#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "platform/gpu.h"
#include "render/device/renderpass.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/post/postprocess.h"

namespace caldrix {

class Hash64;
class RenderTargetSet;

// How far, in pixels, the widening of the glow silhouettes reaches (the disc radius of
// selglowexpand.glsl): the outline lies within it around each silhouette.
inline constexpr int kSelGlowReach = 3;

// The edge pass's constant block (binding 1, 32 bytes): linear colours of the highlighted and
// of the selected objects.
struct SelGlowEdgeParms {
  float litColour[4];
  float colour[4];
};
static_assert(sizeof(SelGlowEdgeParms) == 32);

// A packed settings colour (red in the low byte, alpha in the high one) as a linear float4:
// red, green and blue to the power 2.2, alpha as it is.
void UnpackGlowColour(uint32_t packed, float out[4]);
SelGlowEdgeParms MakeSelGlowEdgeParms(uint32_t litColour, uint32_t colour);

// Binds `target` as the only render target (no depth) and `source` to pixel slot 0, draws one
// full-screen triangle and unbinds the source. The caller has bound programs and states.
void DrawFilterPass(const platform::gpu::View& target, const platform::gpu::View& source);

// Widens a mask by one pixel each way in each of two passes (A into B, then B back into A).
class ExpandShader : public PostProcessShader {
 public:
  ExpandShader();
  void Run(const platform::gpu::View& aTarget, const platform::gpu::View& ignored,
           const platform::gpu::View& aSource, const platform::gpu::View& bTarget,
           const platform::gpu::View& bSource, int width, int height);
};

// Narrows a mask by one pixel each way (A into B), then copies B back into A.
class ContractShader : public PostProcessShader {
 public:
  ContractShader();
  void Run(const platform::gpu::View& aTarget, const platform::gpu::View& aSource,
           const platform::gpu::View& bTarget, const platform::gpu::View& bSource, int width,
           int height);
};

// Widens the glow silhouettes: red and green (selected, highlighted) spread over a disc, blue
// and alpha keep the pixel's own silhouette so that the edge pass can leave the inside clear.
class SelGlowExpandShader : public PostProcessShader {
 public:
  SelGlowExpandShader();
};

// Turns the widened silhouettes into the outline image, coloured by the user's two glow
// colours with their alpha, written over the whole target.
class SelGlowEdgeShader : public PostProcessShader {
 public:
  SelGlowEdgeShader();
  void Edge(const platform::gpu::View& target, const platform::gpu::View& source);
};

// Outlines the selected and highlighted objects of the interactive view: the glow children
// (entries 85-91) draw their objects' silhouettes into glow A, each with its own stencil value;
// they are widened, turned into an edge image and blended over the scene colour.
class SelGlowShader : public PostProcessShader {
 public:
  SelGlowShader();
  // "SelGlowEnabled", a main pass and glow items queued by a child.
  bool IsEnabled() const override;
  void Draw() override;
  // Steps after the silhouettes: widen glow A (through glow B), then blend the edge image over
  // the scene colour.
  void Composite(RenderTargetSet& set);

  platform::gpu::DepthState glowDepth;
  platform::gpu::StencilState glowStencil;
};

// The 96-byte block of a glowing plant symbol (uniform block binding 1).
struct SymbolSelGlowParms {
  float transform[16];  // transposed: maps the screen quad to clip space
  float colour[4];      // red, green and blue raised to 2.2; alpha as it is
  float flags;          // the selection flags / 255
  float reserved[3];
};
static_assert(sizeof(SymbolSelGlowParms) == 96);

// One glowing plant symbol (a camera-facing picture).
class SymbolSelGlowItem : public ShaderItem {
 public:
  void Reset() override;
  bool AddToFrameKey(Hash64& key) const override;
  // Its quad's pixels widened by the glow's reach: the outline is drawn around them.
  bool DrawnRect(const RenderPass& pass, PassRect& rect) const override;

  SymbolSelGlowParms parms{};
  TextureRef texture;
  int32_t selectionValue = 0;  // the glow id: positive selected, negative highlighted
  PassRect screenRect;         // empty until the symbol code fills it
};

// The plant symbols' silhouettes for the selection glow: each symbol's picture, where opaque,
// marks glow target A (red selected, green highlighted) and leaves its glow id in the stencil.
class SymbolSelGlowShader : public Shader {
 public:
  SymbolSelGlowShader();
  void Draw() override {}
  int GetKind() const override { return 91; }
  std::string GetName() const override { return "SymbolSelGlow"; }
  ShaderItem* NewItem() override { return new SymbolSelGlowItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void DrawSelGlow(const platform::gpu::DepthState& depth,
                   const platform::gpu::StencilState& stencil) override;

  // Queues the symbol of `object` when it glows in this pass: `transform` maps the screen quad
  // to clip space, `colour` is gamma-encoded, `picture` the symbol's picture. Returns the item,
  // or null when the object does not glow.
  SymbolSelGlowItem* AddItem(Object* object, const Matrix& transform, const Float4& colour,
                             TextureRef picture, const PassRect& screenRect);
};

ExpandShader* GetExpandShader();
SymbolSelGlowShader* GetSymbolSelGlowShader();
ContractShader* GetContractShader();
SelGlowShader* GetSelGlowShader();

}  // namespace caldrix
