#version 450 core
// The sky dome: two sky states blended by the time of day, each a picture and an overlay
// through its own texture transform and tint, with a glow around the sun. Drawn into the
// G-buffer where no geometry is. Below the horizon the ground runs on past the lot: rays that
// reach the ground plane show the terrain's material there, written as ground (normal up, its
// depth) so that the frame lights, shadows and fogs it like the lot. The sky and the ground
// are drawn apart (groundParms.y: 0 the sky only, 1 the ground only, 2 both in one draw).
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

layout(std140, binding = 2) uniform SkyGroundBlock {
  vec4 groundFineU;  // the terrain's texture rows, applied to (x, y, z, 1) of a world point
  vec4 groundFineV;
  vec4 groundCoarseU;
  vec4 groundCoarseV;
  vec4 groundParms;  // x: height of the ground plane, y: what to draw, z: 1 with a material
};

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionU;
layout(location = 1) in vec4 inNormalV;
layout(location = 2) in vec4 inTangent;
out SkyVertex {
  vec3 direction;
  vec3 eyeRay;
  vec2 uv1;
  vec2 uv2;
} outVertex;

void main() {
  vec3 world = (vec4(inPositionU.xyz, 1.0) * skyDome).xyz;
  vec4 uv = vec4(inPositionU.w, inNormalV.w, 0.0, 1.0);
  outVertex.direction = world - vec3(passEye.x, 0.0, passEye.z);
  outVertex.eyeRay = world - passEye.xyz;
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
  vec3 eyeRay;
  vec2 uv1;
  vec2 uv2;
} inVertex;

layout(binding = 0) uniform sampler2D skyPicture1;
layout(binding = 1) uniform sampler2D skyPicture2;
layout(binding = 2) uniform sampler2D skyOverlay1;
layout(binding = 3) uniform sampler2D skyOverlay2;
layout(binding = 4) uniform sampler2D groundMaterial;
layout(binding = 5) uniform sampler2D groundFarDetail;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;
layout(location = 3) out vec4 outFlags;
layout(location = 4) out vec4 outDepth;

// Where the eye's ray meets the ground plane: the distance along the ray, or a negative value
// for rays that pass over it (and for an eye under it).
float GroundDistance(vec3 ray) {
  float above = passEye.y - groundParms.x;
  if (above <= 0.0 || ray.y >= -1e-6 * length(ray)) return -1.0;
  return above / -ray.y;
}

void WriteGround(vec3 ray, float along) {
  vec4 p = vec4(passEye.xyz + ray * along, 1.0);
  vec2 fine = vec2(dot(p, groundFineU), dot(p, groundFineV));
  vec2 coarse = vec2(dot(p, groundCoarseU), dot(p, groundCoarseV));
  vec3 colour = texture(groundMaterial, fine).rgb;
  // Past the lot the far detail's patches would repeat the lot's own: its mean shades instead.
  vec4 far = textureLod(groundFarDetail, coarse, 16.0);
  colour *= mix(vec3(1.0), far.rgb * 2.0, far.a * 0.5);
  outColour = vec4(colour, 1.0);
  outNormal = vec4(0.5, 1.0, 0.5, 1.0);
  outMaterial = vec4(0.0, 0.0, 0.0, 1.0);
  outFlags = vec4(0.0, 0.0, 0.0, 1.0);
  outDepth = vec4(ViewDepth(p.xyz));
}

void main() {
  float along = groundParms.z > 0.5 ? GroundDistance(inVertex.eyeRay) : -1.0;
  int part = int(groundParms.y + 0.5);
  if (along > 0.0) {
    if (part == 0) discard;
    WriteGround(inVertex.eyeRay, along);
    return;
  }
  if (part == 1) discard;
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
