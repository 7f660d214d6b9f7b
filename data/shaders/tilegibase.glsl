#version 450 core
// The ground's tiles into the global illumination's volume: each covered voxel takes the
// ground's colour and normal. Nothing is drawn into render targets.
#define GI_STORE_VOXELS 1
#include "utils.glsl"
#include "giinc.glsl"
#include "tileinc.glsl"

#ifdef STAGE_VS
out TileVertex {
  vec3 world;
  vec3 normal;
  vec2 fineUv;
} outVertex;

void main() {
  vec3 world = TileWorld();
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
