#version 450 core
// A ground area over one tile into the global illumination's volume: where the area's mask
// covers the tile, the voxel takes the area's colour over the ground's.
#define GI_STORE_VOXELS 1
#include "utils.glsl"
#include "giinc.glsl"

layout(std140, binding = 2) uniform TileRegionBlock {
  vec4 regionPlacement;  // tile origin x, height offset, origin z; opacity
  vec4 regionTextureU;
  vec4 regionTextureV;
  vec4 regionMaskU;
  vec4 regionMaskV;
  vec4 regionValues;
  vec4 regionFlags;  // x: 1 with a mask
};

#ifdef STAGE_VS
layout(location = 0) in vec2 inPosition;
layout(location = 1) in float inHeight;
layout(location = 2) in uvec4 inNormal;

out RegionVertex {
  vec3 world;
  vec2 uv;
  vec2 maskUv;
} outVertex;

void main() {
  vec3 world = vec3(inPosition.x + regionPlacement.x, inHeight + regionPlacement.y,
                    inPosition.y + regionPlacement.z);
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
  vec3 colour = textureLod(areaTexture, inVertex.uv, 16.0).rgb;
  GiStoreVoxel(inVertex.world, colour, vec3(0.0, 1.0, 0.0));
}
#endif
