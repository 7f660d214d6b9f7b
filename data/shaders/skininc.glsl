// What skinned-mesh programs share: the material block (binding 1), the bone palette
// (binding 2) and the skinned vertex inputs. The palette holds 120 bones, each the transpose of
// its row-vector matrix M (p' = (p, 1) . M), which a column-major mat4 reads back as M itself.
// A mesh without morph targets binds zero streams for its deltas, one without weights a zero
// stream for those (every vertex then follows bone 0, the identity).
#include "meshblock.glsl"

layout(std140, binding = 2) uniform BoneBlock {
  mat4 bones[120];
};

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionU;
layout(location = 1) in vec4 inNormalV;
layout(location = 2) in vec4 inTangent;
layout(location = 3) in vec3 inWeights;
layout(location = 4) in uvec4 inBones;
layout(location = 5) in vec3 inMorph0;
layout(location = 6) in vec3 inMorph1;
layout(location = 7) in vec3 inMorph2;
layout(location = 8) in vec3 inMorph3;

vec3 MorphedPosition() { return inPositionU.xyz + inMorph0 + inMorph1 + inMorph2 + inMorph3; }

vec4 BoneWeights() {
  return vec4(inWeights, 1.0 - inWeights.x - inWeights.y - inWeights.z);
}

// The blend of the four bones' matrices the vertex follows.
mat4 SkinMatrix() {
  const vec4 w = BoneWeights();
  return bones[min(inBones.x, 119u)] * w.x + bones[min(inBones.y, 119u)] * w.y +
         bones[min(inBones.z, 119u)] * w.z + bones[min(inBones.w, 119u)] * w.w;
}

vec3 SkinPoint(mat4 skin, vec3 p) { return (vec4(p, 1.0) * skin).xyz; }
vec3 SkinNormal(mat4 skin, vec3 n) {
  const vec3 posed = (vec4(n, 0.0) * skin).xyz;
  return dot(posed, posed) > 0.0 ? normalize(posed) : vec3(0.0, 1.0, 0.0);
}

vec2 SkinUv() {
  const vec4 t = vec4(inPositionU.w, inNormalV.w, 1.0, 0.0);
  return vec2(dot(t, meshUvRow0), dot(t, meshUvRow1));
}
#endif
