#version 450 core
// Adds one gathering ray to the global illumination's sums: from every covered pixel's surface
// the ray of this frame's direction walks the lit volume; the light of the first surface it
// meets (seen from the front), times the cosine at the pixel, is added to the pixel's sum and
// 1 to its count.
#include "utils.glsl"
#include "fullscreen.glsl"
#include "giinc.glsl"
#include "aodist.glsl"

layout(std140, binding = 1) uniform GIAddRayBlock {
  mat4 giRayMatrix;       // world (row vector) to 0..1 across the volume's box
  vec2 giRayParams;       // voxel steps per voxel (2), the ray's reach in voxels
  float giRayOffset;      // 0..1: where along the first step this ray starts
  int giRayIndex;         // rays added since the sums were cleared
  vec3 giRayDirection;    // unit, world
  float giUnused;
};

#ifdef STAGE_PS
#include "gbufferinc.glsl"

layout(binding = 0) uniform sampler2D normalTexture;
layout(binding = 1) uniform sampler2D depthTexture;
layout(binding = 2) uniform sampler2DArray litVolume;
layout(binding = 3) uniform sampler2DArray albedoVolume;
layout(binding = 4) uniform sampler2DArray normalVolume;
layout(location = 0) out vec4 outSum;

void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  vec3 stored = texelFetch(normalTexture, pixel, 0).xyz;
  vec3 n = stored * 2.0 - 1.0;
  float cosine = dot(n, giRayDirection);
  if (dot(n, n) < 0.25 || cosine <= 0.0) {
    outSum = vec4(0.0, 0.0, 0.0, 1.0);
    return;
  }
  n = normalize(n);
  ivec3 size = ivec3(textureSize(litVolume, 0));
  vec3 voxels = vec3(size.x, size.z, size.y);
  vec3 world = WorldFromDepth(gl_FragCoord.xy, texelFetch(depthTexture, pixel, 0).r);
  // In voxel units: the start, one voxel's diagonal off the surface so that the ray leaves the
  // pixel's own voxel, and the step of half a voxel along the ray.
  vec3 p = (vec4(world, 1.0) * giRayMatrix).xyz * voxels;
  vec3 dn = (vec4(n, 0.0) * giRayMatrix).xyz * voxels;
  vec3 d = (vec4(giRayDirection, 0.0) * giRayMatrix).xyz * voxels;
  float perVoxel = max(max(abs(d.x), abs(d.y)), abs(d.z));
  vec3 stride = d / (perVoxel * giRayParams.x);
  p += normalize(dn) * 1.75 + stride * giRayOffset;
  int steps = int(giRayParams.y * giRayParams.x);
  vec3 light = vec3(0.0);
  for (int i = 0; i < steps; ++i, p += stride) {
    ivec3 voxel = ivec3(floor(p));
    if (!GiInVolume(voxel, voxels)) break;
    vec4 lit = texelFetch(litVolume, GiTexel(voxel), 0);
    if (lit.a < 0.5) continue;
    // A surface met from behind sends nothing this way.
    vec3 facing = texelFetch(normalVolume, GiTexel(voxel), 0).xyz * 2.0 - 1.0;
    if (dot(facing, giRayDirection) < 0.0)
      light = lit.rgb * GiReachFade(float(i) / giRayParams.x, giRayParams.y);
    break;
  }
  outSum = vec4(light * cosine, 1.0);
}
#endif
