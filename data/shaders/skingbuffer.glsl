// The colour programs of skinned meshes (skin, hair, fur): one vertex routine and the G-buffer
// targets the opaque meshes write.
#include "utils.glsl"
#include "skininc.glsl"

#ifdef STAGE_VS
out SkinVertex {
  vec3 normal;
  vec2 uv;
  float viewDepth;
} outVertex;

// Poses the vertex, lifted `lift` units out along its posed normal (fur shells).
void EmitSkinnedVertex(float lift) {
  const mat4 skin = SkinMatrix();
  const vec3 normal = SkinNormal(skin, inNormalV.xyz);
  const vec3 world = SkinPoint(skin, MorphedPosition()) + normal * lift;
  outVertex.normal = normal;
  outVertex.uv = SkinUv();
  outVertex.viewDepth = ViewDepth(world);
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
in SkinVertex {
  vec3 normal;
  vec2 uv;
  float viewDepth;
} inVertex;

layout(binding = 0) uniform sampler2D meshTexture;
layout(binding = 1) uniform sampler2D meshBump;
layout(binding = 2) uniform sampler2D meshPbrTexture;
layout(binding = 3) uniform sampler2D ditherTexture;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;
layout(location = 3) out vec4 outFlags;
layout(location = 4) out vec4 outDepth;

vec4 SkinColour() { return texture(meshTexture, inVertex.uv) * meshColour; }

// Writes the five targets as opaque meshes do; `alpha` goes with the colour, and with the normal
// and material too when `blendAll` says a blended pass mixes those as well (the hair's second
// pass).
void WriteSkinTargets(vec3 colour, float alpha, bool blendAll) {
  vec3 n = normalize(inVertex.normal);
  // Facing is judged on screen: a mirrored view shows a face's front as its back.
  if (gl_FrontFacing == (determinant(mat3(passView)) < 0.0)) n = -n;
  const vec4 pbr = texture(meshPbrTexture, inVertex.uv);
  outColour = vec4(colour, alpha);
  outNormal = vec4(n * 0.5 + 0.5, blendAll ? alpha : 1.0);
  outMaterial = vec4(meshPbr * pbr.rg, meshPbr2 * pbr.b, blendAll ? alpha : meshScale);
  outFlags = vec4(meshFlags, meshShaderParm, 0.0, 1.0);
  outDepth = vec4(inVertex.viewDepth);
}
#endif
