#version 450 core
// A ground area laid over one tile: the tile's own geometry drawn again at the depth its base
// left, the area's texture blended in by the area's mask. kOverlay marks the overlay kind.
#include "utils.glsl"
#include "tileregioninc.glsl"

#ifdef STAGE_VS
out RegionVertex {
  vec2 uv;
  vec2 maskUv;
  float viewDepth;
} outVertex;
invariant gl_Position;

void main() {
  vec3 world = RegionWorld();
  vec4 w = vec4(world, 1.0);
  outVertex.uv = vec2(dot(w, regionTextureU), dot(w, regionTextureV));
  outVertex.maskUv = vec2(dot(w, regionMaskU), dot(w, regionMaskV));
  outVertex.viewDepth = ViewDepth(world);
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
in RegionVertex {
  vec2 uv;
  vec2 maskUv;
  float viewDepth;
} inVertex;

layout(binding = 3) uniform sampler2D areaTexture;
layout(binding = 4) uniform sampler2D areaBump;
layout(binding = 5) uniform sampler2D areaMask;
layout(binding = 6) uniform sampler2D areaSurface;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;
layout(location = 3) out vec4 outFlags;
layout(location = 4) out vec4 outDepth;

void main() {
  vec4 colour = texture(areaTexture, inVertex.uv);
  float mask = regionFlags.x > 0.5 ? texture(areaMask, clamp(inVertex.maskUv, 0.0, 1.0)).r : 1.0;
  float alpha = clamp(mask * regionPlacement.w * colour.a, 0.0, 1.0);
  vec3 rgb = mix(colour.rgb * regionValues.xyz, vec3(0.5), regionValues.w);
  outColour = vec4(rgb, alpha);
  outNormal = vec4(0.5, 1.0, 0.5, alpha);
  outMaterial = vec4(0.0, 0.0, 0.0, alpha);
  // Drawn first in its cell the area stands in for the tile's base: the flags and the view
  // depth, from which later passes rebuild the ground's points, are the base's.
  outFlags = vec4(0.0, 0.0, 0.0, 1.0);
  outDepth = vec4(inVertex.viewDepth);
}
#endif
