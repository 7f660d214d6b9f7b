#version 450 core
// The ground's tiles into the global illumination's volume: each covered voxel takes the
// ground's colour and normal. Nothing is drawn into render targets.
#define GI_STORE_VOXELS 1
#include "utils.glsl"
#include "giinc.glsl"

layout(std140, binding = 1) uniform TerrainBlock {
  vec4 coarseURow;
  vec4 coarseVRow;
  vec4 fineURow;
  vec4 fineVRow;
};

layout(std140, binding = 2) uniform TileBlock {
  vec4 tilePlacement;
};

#ifdef STAGE_VS
layout(location = 0) in vec2 inPosition;
layout(location = 1) in float inHeight;
layout(location = 2) in uvec4 inNormal;

out TileVertex {
  vec3 world;
  vec3 normal;
  vec2 fineUv;
} outVertex;

vec3 UnpackNormal(uvec4 p) {
  vec3 n = vec3(p.xyz) / 255.0;
  uint octant = p.w & 3u;
  if (octant == 1u || octant == 2u) n.x = -n.x;
  if (octant == 2u || octant == 3u) n.z = -n.z;
  if ((p.w & 4u) != 0u) n.y = -n.y;
  return dot(n, n) > 1e-8 ? normalize(n) : vec3(0.0, 1.0, 0.0);
}

void main() {
  vec3 world = vec3(inPosition.x + tilePlacement.x, inHeight + tilePlacement.y,
                    inPosition.y + tilePlacement.z);
  outVertex.world = world;
  outVertex.normal = UnpackNormal(inNormal);
  outVertex.fineUv = vec2(dot(vec4(world, 1.0), fineURow), dot(vec4(world, 1.0), fineVRow));
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
in TileVertex {
  vec3 world;
  vec3 normal;
  vec2 fineUv;
} inVertex;

layout(binding = 0) uniform sampler2D materialTexture;

void main() {
  // The material's average colour: the volume is far coarser than its pattern.
  vec3 colour = textureLod(materialTexture, inVertex.fineUv, 16.0).rgb;
  GiStoreVoxel(inVertex.world, colour, inVertex.normal);
}
#endif
