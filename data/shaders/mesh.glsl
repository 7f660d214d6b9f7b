#version 450 core
// Opaque meshes into the G-buffer. kLit adds simple sun lighting; kAccent draws accents (the
// depth and stencil states keep them on their hosts); kMovie shows a video frame; kUnblock
// reopens the holes the ground's blockers left; kCovering draws a window's blind down from its
// top (its least V) only to the V coordinate the material's shader parameter gives.
#include "utils.glsl"
#include "meshinc.glsl"
#include "selglow.glsl"
#include "wind.glsl"

#ifdef STAGE_VS
out MeshVertex {
  vec3 normal;
  vec2 uv;
  float viewDepth;
  vec3 info;
#ifdef kCovering
  float modelV;
#endif
} outVertex;

void main() {
  vec3 world = InstancePosition(inPositionU.xyz);
  outVertex.normal = InstanceNormal(inNormalV.xyz);
  outVertex.uv = MeshUv(vec2(inPositionU.w, inNormalV.w));
  outVertex.viewDepth = ViewDepth(world);
  outVertex.info = instanceInfo;
#ifdef kCovering
  outVertex.modelV = inNormalV.w;
#endif
  gl_Position = ToClip(world);
#ifdef kUnblock
  // A hole in the ground goes back to the far depth, so what lies beneath draws into it.
  gl_Position.z = gl_Position.w;
#endif
}
#endif

#ifdef STAGE_PS
in MeshVertex {
  vec3 normal;
  vec2 uv;
  float viewDepth;
  vec3 info;
#ifdef kCovering
  float modelV;
#endif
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
#ifdef kCovering
  if (inVertex.modelV > meshShaderParm) discard;
#endif
#ifdef kMovie
  // A video frame: luma in the colour slot, chroma (U, V) in the bump slot; studio-range
  // BT.601 to gamma-encoded RGB, then to the linear light the G-buffer holds.
  float luma = (texture(meshTexture, inVertex.uv).r - 16.0 / 255.0) * (255.0 / 219.0);
  vec2 chroma = (texture(meshBump, inVertex.uv).rg - 128.0 / 255.0) * (255.0 / 224.0);
  vec3 video = clamp(vec3(luma + 1.402 * chroma.y, luma - 0.344136 * chroma.x - 0.714136 * chroma.y,
                          luma + 1.772 * chroma.x), 0.0, 1.0);
  vec4 colour = vec4(pow(video, vec3(2.2)), 1.0);
#else
  vec4 colour = texture(meshTexture, inVertex.uv) * meshColour;
#endif
  // Cut-outs: without multisampling alpha to coverage does nothing, so discard instead.
  if (colour.a < 0.5) discard;
  vec3 n = normalize(inVertex.normal);
  // Facing is judged on screen: a mirrored view shows a face's front as its back.
  bool mirroredView = determinant(mat3(passView)) < 0.0;
  if (gl_FrontFacing == mirroredView && inVertex.info.y > 0.5) n = -n;
#ifdef kLit
  float sun = max(dot(n, passSunDirection), 0.0) * passSunFactor;
  colour.rgb *= passAmbientScale + sun;
#endif
  vec4 pbr = texture(meshPbrTexture, inVertex.uv);
  outColour = vec4(colour.rgb, 1.0);
  outNormal = vec4(n * 0.5 + 0.5, 1.0);
  outMaterial = vec4(meshPbr * pbr.rg, meshPbr2 * pbr.b, meshScale);
  outFlags = vec4(inVertex.info.x, meshShaderParm, 0.0, 1.0);
  outDepth = vec4(inVertex.viewDepth);
}
#endif
