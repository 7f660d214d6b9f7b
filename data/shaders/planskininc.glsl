// Skinned meshes in the plan: the material block (binding 1, as the mesh programs have it) and
// the bone palette (binding 2): 120 bones, each the transpose of its row-vector matrix M
// (p' = (p, 1) . M), which a column-major mat4 reads back as M itself.
#include "utils.glsl"
#include "planinc.glsl"

layout(std140, binding = 1) uniform SkinMaterialBlock {
  vec4 meshUvRow0;
  vec4 meshUvRow1;
  vec4 meshColour;
  vec2 meshPbr;
  float meshPbr2;
  float meshScale;
  vec4 meshShading;
  float meshFlags;
  float meshShaderParm;
  float meshOne;
  float meshNotPerspective;
};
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
layout(location = 0) out vec2 skinUv;

vec3 BonePoint(uint bone, vec3 p) { return (vec4(p, 1.0) * bones[bone]).xyz; }

void main() {
  const vec3 p = inPositionU.xyz + inMorph0 + inMorph1 + inMorph2 + inMorph3;
  const float w3 = 1.0 - inWeights.x - inWeights.y - inWeights.z;
  const vec3 skinned = BonePoint(inBones.x, p) * inWeights.x +
                       BonePoint(inBones.y, p) * inWeights.y +
                       BonePoint(inBones.z, p) * inWeights.z + BonePoint(inBones.w, p) * w3;
  const vec4 t = vec4(inPositionU.w, inNormalV.w, 1.0, 0.0);
  skinUv = vec2(dot(t, meshUvRow0), dot(t, meshUvRow1));
  gl_Position = ToClip(skinned);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 skinUv;
layout(binding = 0) uniform sampler2D skinTexture;
layout(location = 0) out vec4 outColour;
#endif
