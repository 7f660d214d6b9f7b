#pragma once

#include <cstdint>

#include "platform/gpu.h"
#include "render/postprocess.h"

namespace caldrix {

class RenderTargetSet;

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

// Turns the widened silhouettes into the outline, coloured by the user's two glow colours and
// blended by their alpha over the target.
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

ExpandShader* GetExpandShader();
ContractShader* GetContractShader();
SelGlowShader* GetSelGlowShader();

}  // namespace caldrix
