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

#include "depthcutoutps.glsl"
