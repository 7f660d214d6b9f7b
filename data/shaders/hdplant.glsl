#version 450 core
// High-detail plants (generated trees and shrubs) into the G-buffer: bark and leaf meshes
// swayed by the wind about each branch's root; leaves cut out by their texture; branches whose
// root lies below the plant's trimming height left out.
#include "utils.glsl"
#include "meshinc.glsl"
#include "hdplantinc.glsl"

#ifdef STAGE_VS
out PlantVertex {
  vec3 normal;
  vec2 uv;
  float viewDepth;
  vec3 info;
  float trim;
} outVertex;

void main() {
  vec3 world = InstancePosition(PlantSway(inPositionU.xyz));
  outVertex.normal = InstanceNormal(inNormalV.xyz);
  outVertex.uv = MeshUv(vec2(inPositionU.w, inNormalV.w));
  outVertex.viewDepth = ViewDepth(world);
  outVertex.info = instanceInfo;
  outVertex.trim = inTrim;
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
in PlantVertex {
  vec3 normal;
  vec2 uv;
  float viewDepth;
  vec3 info;
  float trim;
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

void main() {
  // The trimming height: 0 trims nothing (roots stand at or above the ground).
  if (inVertex.info.y > 0.0 && inVertex.trim < inVertex.info.y) discard;
  if (PlantDithered(ditherTexture)) discard;
  vec4 colour = texture(meshTexture, inVertex.uv) * meshColour;
  if (PlantCoverage(meshTexture, inVertex.uv) * meshColour.a < 0.5) discard;
  vec3 n = normalize(inVertex.normal);
  // One-sided materials carry 16 in their flag byte; leaves show their front on both sides.
  bool oneSided = (int(inVertex.info.x * 255.0 + 0.5) & 16) != 0;
  bool mirroredView = determinant(mat3(passView)) < 0.0;
  if (!oneSided && gl_FrontFacing == mirroredView) n = -n;
  vec4 pbr = texture(meshPbrTexture, inVertex.uv);
  outColour = vec4(colour.rgb, 1.0);
  outNormal = vec4(n * 0.5 + 0.5, 1.0);
  outMaterial = vec4(meshPbr * pbr.rg, meshPbr2 * pbr.b, 1.0);
  outFlags = vec4(inVertex.info.x, meshShaderParm, 0.0, 1.0);
  outDepth = vec4(inVertex.viewDepth);
}
#endif
