#version 450 core
// Lights the global illumination's volume by the sun: drawn over one texel per voxel column
// (x across, z down), each fragment walks its column and stores the light every surface voxel
// sends back (diffuse, sun-facing side only, in the sun's shadow where the cascades say so).
#define SHADOW_MAP_UNIT 1
#include "utils.glsl"
#include "fullscreen.glsl"
#include "giinc.glsl"

layout(std140, binding = 2) uniform GISunLightBlock {
  mat4 giVolumeToWorld;    // 0..1 across the volume's box to world (row vector)
  vec3 giRayDirectionSun;  // the current ray's direction (unused here)
  float giShadowsValid;    // 1 when the sun's cascades were rendered for this frame
};

#ifdef STAGE_PS
#include "sunshadowinc.glsl"
#include "pbr.glsl"

layout(binding = 0) uniform sampler2DArray albedoVolume;
layout(binding = 5) uniform sampler2DArray normalVolume;
layout(binding = GI_LIT_IMAGE, rgba16f) uniform writeonly image2DArray litImage;

void main() {
  ivec3 size = ivec3(textureSize(albedoVolume, 0));
  vec3 voxels = vec3(size.x, size.z, size.y);
  ivec2 column = ivec2(gl_FragCoord.xy);
  vec3 sun = passColour1 * passSunFactor * passLightColour;
  vec3 l = passSunDirection;
  // Half a voxel's diagonal in world units: how far off the surface the shadow is looked up.
  vec3 cell = (vec4(1.0 / voxels, 0.0) * giVolumeToWorld).xyz;
  float lift = 0.5 * length(cell);
  for (int y = 0; y < size.z; ++y) {
    ivec3 texel = ivec3(column, y);
    vec4 albedo = texelFetch(albedoVolume, texel, 0);
    if (albedo.a < 0.5) {
      imageStore(litImage, texel, vec4(0.0));
      continue;
    }
    vec3 n = normalize(texelFetch(normalVolume, texel, 0).xyz * 2.0 - 1.0);
    vec3 centre = (vec3(column.x, y, column.y) + 0.5) / voxels;
    vec3 world = (vec4(centre, 1.0) * giVolumeToWorld).xyz;
    float nl = dot(n, l);
    float shadow = 0.0;
    if (nl > 0.0) shadow = giShadowsValid > 0.5 ? SunShadow(world + n * lift, nl) : 1.0;
    vec3 radiance = albedo.rgb / kPi * sun * max(nl, 0.0) * shadow;
    imageStore(litImage, texel, vec4(radiance, 1.0));
  }
}
#endif
