// Depth-only and stencil-only meshes: the position through the pass camera, and cut-outs
// discarded where the material's texture is transparent. No colour is written; the blend state
// masks every channel.
#include "utils.glsl"
#include "meshinc.glsl"
#ifdef GLOW_SILHOUETTE
#include "selglow.glsl"
#endif

#ifdef STAGE_VS
layout(location = 0) out vec2 depthUv;
#ifdef kCovering
// A blind's own V, which its material's shader parameter cuts off (see mesh.glsl).
layout(location = 1) out float depthModelV;
#endif
void main() {
  vec3 world = InstancePosition(inPositionU.xyz);
  depthUv = MeshUv(vec2(inPositionU.w, inNormalV.w));
#ifdef kCovering
  depthModelV = inNormalV.w;
#endif
  gl_Position = ToClip(world);
}
#endif

#include "depthcutoutps.glsl"
