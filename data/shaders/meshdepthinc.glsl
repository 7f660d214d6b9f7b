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
void main() {
  vec3 world = InstancePosition(inPositionU.xyz);
  depthUv = MeshUv(vec2(inPositionU.w, inNormalV.w));
  gl_Position = ToClip(world);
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
  // Selected objects mark red, objects that are only highlighted green.
  outGlow = IsSelectedFlag(meshFlags) ? vec4(1.0, 0.0, 0.0, 0.0) : vec4(0.0, 1.0, 0.0, 0.0);
#endif
}
#endif
