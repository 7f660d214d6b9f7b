#version 450 core
// The sky dome: two sky states blended by the time of day, each a picture and an overlay
// through its own texture transform and tint, with a glow around the sun. Drawn into the
// G-buffer where no geometry is.
#include "utils.glsl"
#include "sundirinc.glsl"

layout(std140, binding = 1) uniform SkydomeBlock {
  mat4 skyDome;
  mat4 skyState1;
  mat4 skyState2;
  vec3 skyColour1;  // linear
  float skyBlend;
  vec3 skyColour2;
};

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionU;
layout(location = 1) in vec4 inNormalV;
layout(location = 2) in vec4 inTangent;
out SkyVertex {
  vec3 direction;
  vec2 uv1;
  vec2 uv2;
} outVertex;

void main() {
  vec3 world = (vec4(inPositionU.xyz, 1.0) * skyDome).xyz;
  vec4 uv = vec4(inPositionU.w, inNormalV.w, 0.0, 1.0);
  outVertex.direction = world - vec3(passEye.x, 0.0, passEye.z);
  outVertex.uv1 = (uv * skyState1).xy;
  outVertex.uv2 = (uv * skyState2).xy;
  vec4 clip = ToClip(world);
  // The dome may reach past the far plane; depth is not tested, so keep it inside.
  clip.z = min(clip.z, clip.w * 0.999999);
  gl_Position = clip;
}
#endif

#ifdef STAGE_PS
in SkyVertex {
  vec3 direction;
  vec2 uv1;
  vec2 uv2;
} inVertex;

layout(binding = 0) uniform sampler2D skyPicture1;
layout(binding = 1) uniform sampler2D skyPicture2;
layout(binding = 2) uniform sampler2D skyOverlay1;
layout(binding = 3) uniform sampler2D skyOverlay2;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;
layout(location = 3) out vec4 outFlags;
layout(location = 4) out vec4 outDepth;

void main() {
  vec3 d = normalize(inVertex.direction);
  vec3 state1 = texture(skyPicture1, inVertex.uv1).rgb * texture(skyOverlay1, inVertex.uv1).rgb *
                skyColour1;
  vec3 state2 = texture(skyPicture2, inVertex.uv2).rgb * texture(skyOverlay2, inVertex.uv2).rgb *
                skyColour2;
  vec3 sky = mix(state1, state2, clamp(skyBlend, 0.0, 1.0));
  // The sun's glow: a wide halo and a tight core, by the sun's light and only while it is up.
  vec3 sun = SunTowards();
  float toward = max(dot(d, sun), 0.0);
  float up = smoothstep(-0.1, 0.1, sun.y);
  vec3 glow = passColour1 * passSunFactor * passLightColour * up *
              (0.35 * pow(toward, 6.0) + 0.6 * pow(toward, 200.0));
  outColour = vec4(min(sky + glow, vec3(1.0)), 1.0);
  outNormal = vec4(0.5, 1.0, 0.5, 1.0);
  outMaterial = vec4(0.0);
  outFlags = vec4(0.0);
  outDepth = vec4(1.0e6);
}
#endif
