#version 450 core
// Simulated cloth (flags) into the G-buffer: colour, normal and the two material targets. The
// vertices are already in world space; both faces are drawn, each lit from its own side.
#include "clothinc.glsl"

#ifdef STAGE_VS
out ClothVertex {
  vec3 normal;
  vec2 uv;
  vec3 world;
} outVertex;

void main() {
  // The vertex normal is the unnormalized sum of its triangles' normals.
  outVertex.normal = inNormal;
  outVertex.uv = ClothUv(inUv);
  outVertex.world = inPosition;
  gl_Position = ToClip(inPosition);
}
#endif

#ifdef STAGE_PS
in ClothVertex {
  vec3 normal;
  vec2 uv;
  vec3 world;
} inVertex;

layout(binding = 0) uniform sampler2D clothTexture;
layout(binding = 1) uniform sampler2D clothPbrTexture;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;
layout(location = 3) out vec4 outFlags;

void main() {
  vec4 colour = texture(clothTexture, inVertex.uv) * clothColour;
  // Cut-outs: without multisampling alpha to coverage does nothing, so discard instead.
  if (colour.a < 0.5) discard;
  float length2 = dot(inVertex.normal, inVertex.normal);
  vec3 n = length2 > 1e-12 ? inVertex.normal * inversesqrt(length2) : vec3(0.0, 1.0, 0.0);
  // Each side is lit as its own face: the normal turns towards the eye.
  if (dot(n, passEye - inVertex.world) < 0.0) n = -n;
  outColour = vec4(colour.rgb, 1.0);
  outNormal = vec4(n * 0.5 + 0.5, 1.0);
  vec4 pbr = texture(clothPbrTexture, inVertex.uv);
  outMaterial = vec4(clothPbr * pbr.rg, clothPbr2 * pbr.b, 1.0);
  outFlags = vec4(clothFlags, 0.0, 0.0, 1.0);
}
#endif
