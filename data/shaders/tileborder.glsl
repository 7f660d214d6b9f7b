#version 450 core
// A ground area's border band over one tile: a mesh draped on the ground, written into the
// G-buffer over the tile it lies on.
#include "utils.glsl"

layout(std140, binding = 2) uniform TileBorderBlock {
  vec4 borderUvRow0;  // (u, v, 1, 0) of the mesh to the texture
  vec4 borderUvRow1;
  vec4 borderSurface;  // metallic, smoothness, emission; dimming in w
  vec4 borderFlags;    // x: 1 outside 3D passes
};

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionU;  // position, u
layout(location = 1) in vec4 inNormalV;    // normal, v
layout(location = 2) in vec4 inTangent;

out BorderVertex {
  vec3 normal;
  vec2 uv;
  float viewDepth;
} outVertex;

void main() {
  vec3 world = inPositionU.xyz;
  vec4 t = vec4(inPositionU.w, inNormalV.w, 1.0, 0.0);
  outVertex.uv = vec2(dot(t, borderUvRow0), dot(t, borderUvRow1));
  outVertex.normal = inNormalV.xyz;
  outVertex.viewDepth = ViewDepth(world);
  // The band lies on the ground, whose tile may be drawn coarser than the band was cut: it is
  // drawn a little towards the eye, more with distance as depth precision falls.
  vec3 toEye = passEye - world;
  float distance = length(toEye);
  if (distance > 1e-3) world += toEye * (min(max(1.0, distance * 0.002), distance * 0.5) / distance);
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
in BorderVertex {
  vec3 normal;
  vec2 uv;
  float viewDepth;
} inVertex;

layout(binding = 3) uniform sampler2D borderTexture;
layout(binding = 4) uniform sampler2D borderBump;
layout(binding = 5) uniform sampler2D borderSurfaceValues;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;
layout(location = 3) out vec4 outFlags;
layout(location = 4) out vec4 outDepth;

void main() {
  vec3 colour = mix(texture(borderTexture, inVertex.uv).rgb, vec3(0.5), borderSurface.w);
  vec3 surface = texture(borderSurfaceValues, inVertex.uv).rgb;
  vec3 n = dot(inVertex.normal, inVertex.normal) > 1e-8 ? normalize(inVertex.normal)
                                                        : vec3(0.0, 1.0, 0.0);
  outColour = vec4(colour, 1.0);
  outNormal = vec4(n * 0.5 + 0.5, 1.0);
  outMaterial = vec4(borderSurface.xy * surface.rg, borderSurface.z * surface.b, 1.0);
  outFlags = vec4(0.0, 0.0, 0.0, 1.0);
  outDepth = vec4(inVertex.viewDepth);
}
#endif
