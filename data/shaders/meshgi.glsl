#version 450 core
// Opaque meshes into the global illumination's volume: each covered voxel takes the mesh's
// colour and normal. Nothing is drawn into render targets.
#define GI_STORE_VOXELS 1
#include "utils.glsl"
#include "meshinc.glsl"
#include "giinc.glsl"

#ifdef STAGE_VS
out MeshVertex {
  vec3 world;
  vec3 normal;
  vec2 uv;
} outVertex;

void main() {
  vec3 world = InstancePosition(inPositionU.xyz);
  outVertex.world = world;
  outVertex.normal = InstanceNormal(inNormalV.xyz);
  outVertex.uv = MeshUv(vec2(inPositionU.w, inNormalV.w));
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
in MeshVertex {
  vec3 world;
  vec3 normal;
  vec2 uv;
} inVertex;

layout(binding = 0) uniform sampler2D meshTexture;

void main() {
  vec4 colour = textureLod(meshTexture, inVertex.uv, 16.0) * meshColour;
  if (colour.a < 0.5) discard;
  GiStoreVoxel(inVertex.world, colour.rgb, inVertex.normal);
}
#endif
