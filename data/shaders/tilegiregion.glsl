#version 450 core
// A ground area over one tile into the global illumination's volume: where the area's mask
// covers the tile, the voxel takes the area's colour over the ground's.
#define GI_STORE_VOXELS 1
#include "utils.glsl"
#include "giinc.glsl"
#include "tileregioninc.glsl"

#ifdef STAGE_VS
out RegionVertex {
  vec3 world;
  vec2 uv;
  vec2 maskUv;
} outVertex;

void main() {
  vec3 world = RegionWorld();
  vec4 w = vec4(world, 1.0);
  outVertex.world = world;
  outVertex.uv = vec2(dot(w, regionTextureU), dot(w, regionTextureV));
  outVertex.maskUv = vec2(dot(w, regionMaskU), dot(w, regionMaskV));
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
in RegionVertex {
  vec3 world;
  vec2 uv;
  vec2 maskUv;
} inVertex;

layout(binding = 3) uniform sampler2D areaTexture;
layout(binding = 5) uniform sampler2D areaMask;

void main() {
  float mask = regionFlags.x > 0.5 ? texture(areaMask, clamp(inVertex.maskUv, 0.0, 1.0)).r : 1.0;
  if (mask * regionPlacement.w < 0.5) discard;
  vec3 colour = textureLod(areaTexture, inVertex.uv, 16.0).rgb * regionValues.xyz;
  GiStoreVoxel(inVertex.world, colour, vec3(0.0, 1.0, 0.0));
}
#endif
