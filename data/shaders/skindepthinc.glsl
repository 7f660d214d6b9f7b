// Skinned meshes depth only or stencil only: posed through the pass camera, cut-outs discarded
// where the material's texture is transparent. No colour is written; the blend state masks
// every channel.
#include "utils.glsl"
#include "skininc.glsl"
#ifdef GLOW_SILHOUETTE
#include "selglow.glsl"
#endif

#ifdef STAGE_VS
layout(location = 0) out vec2 depthUv;
void main() {
  depthUv = SkinUv();
  gl_Position = ToClip(SkinPoint(SkinMatrix(), MorphedPosition()));
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 depthUv;
layout(binding = 0) uniform sampler2D meshTexture;
#ifdef GLOW_SILHOUETTE
layout(location = 0) out vec4 outGlow;
#endif
void main() {
  if (texture(meshTexture, depthUv).a * meshColour.a < 0.5) discard;
#ifdef GLOW_SILHOUETTE
  outGlow = IsSelectedFlag(meshFlags) ? vec4(1.0, 0.0, 0.0, 0.0) : vec4(0.0, 1.0, 0.0, 0.0);
#endif
}
#endif
