#version 450 core
// The ground's tiles into the G-buffer. Every tile shares one stream of grid positions (x, z
// from the tile's corner); the second stream holds the tile's heights and packed normals, and
// each item places its tile (origin x, height offset, origin z).
#include "utils.glsl"
#include "tileinc.glsl"

#ifdef STAGE_VS
out TileVertex {
  vec3 normal;
  vec2 fineUv;
  vec2 coarseUv;
  float viewDepth;
} outVertex;
// Areas laid over the tile are drawn at exactly the depth the tile leaves.
invariant gl_Position;

void main() {
  vec3 world = TileWorld();
  vec4 w = vec4(world, 1.0);
  outVertex.normal = UnpackNormal(inNormal);
  outVertex.fineUv = vec2(dot(w, fineURow), dot(w, fineVRow));
  outVertex.coarseUv = vec2(dot(w, coarseURow), dot(w, coarseVRow));
  outVertex.viewDepth = ViewDepth(world);
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
in TileVertex {
  vec3 normal;
  vec2 fineUv;
  vec2 coarseUv;
  float viewDepth;
} inVertex;

layout(binding = 0) uniform sampler2D materialTexture;
layout(binding = 1) uniform sampler2D nearDetailTexture;
layout(binding = 2) uniform sampler2D farDetailTexture;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;
layout(location = 3) out vec4 outFlags;
layout(location = 4) out vec4 outDepth;

void main() {
  vec3 colour = texture(materialTexture, inVertex.fineUv).rgb;
  // Close up, the near detail (at four times the material's frequency) breaks up the repeat;
  // far away the far detail shades large patches. A detail without alpha adds nothing.
  vec4 near = texture(nearDetailTexture, inVertex.fineUv * 4.0);
  float nearWeight = near.a * 0.35 * (1.0 - smoothstep(240.0, 1200.0, inVertex.viewDepth));
  colour = mix(colour, near.rgb, nearWeight);
  vec4 far = texture(farDetailTexture, inVertex.coarseUv);
  colour *= mix(vec3(1.0), far.rgb * 2.0, far.a * 0.5);
  outColour = vec4(colour, 1.0);
  outNormal = vec4(normalize(inVertex.normal) * 0.5 + 0.5, 1.0);
  // Rough, unoccluded, not metal, texture scale 1.
  outMaterial = vec4(0.0, 0.0, 0.0, 1.0);
  outFlags = vec4(0.0, 0.0, 0.0, 1.0);
  outDepth = vec4(inVertex.viewDepth);
}
#endif
