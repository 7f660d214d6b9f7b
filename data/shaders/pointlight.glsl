#version 450 core
// One point light added to the lit picture at the pixels it reaches: inverse-square fall-off
// to its range, shaped by its light profile when it has one.
#include "utils.glsl"

layout(std140, binding = 2) uniform PointLightBlock {
  mat4 pointVolume;        // the unit cube to world
  mat4 pointLightFrame;    // world to the light's frame (z along the beam) over its range
  vec3 pointPosition;      // inches
  float pointInvRange;     // 1 / range, metres
  vec3 pointColour;        // candela
  float pointInvRangeSq;   // 1 / range^2, metres
  int pointHasProfile;
};

#include "pointlightgeom.glsl"
#include "pointlightquad.glsl"

#ifdef STAGE_PS
#include "lightvolumeinc.glsl"
// Relative intensity: down the picture the angle from the beam (0 to pi), across it the turn
// about the beam (0 to 2 pi).
layout(binding = 4) uniform sampler2D pointProfile;

const float kPointPi = 3.14159265;

float ProfileIntensity(vec3 world) {
  if (pointHasProfile == 0) return 1.0;
  vec3 local = (vec4(world, 1.0) * pointLightFrame).xyz;
  float len = length(local);
  if (len <= 0.0) return 1.0;
  float vertical = acos(clamp(local.z / len, -1.0, 1.0));
  float turn = atan(local.y, local.x);
  if (turn < 0.0) turn += 2.0 * kPointPi;
  return texture(pointProfile, vec2(turn / (2.0 * kPointPi), vertical / kPointPi)).r;
}

layout(location = 0) out vec4 outColour;

void main() {
  LitPixel p = ReadLitPixel();
  vec3 toLight = pointPosition - p.world;
  float inches = length(toLight);
  if (inches <= 0.0) discard;
  vec3 l = toLight / inches;
  float metres = inches * kMetresPerInch;
  float falloff = DistanceFalloff(metres * metres, pointInvRangeSq);
  if (falloff <= 0.0) discard;
  float shape = ProfileIntensity(p.world);
  if (shape <= 0.0) discard;
  vec3 v = normalize(passEye - p.world);
  vec3 colour = PbrDirect(p.surface, v, l, pointColour * falloff * shape * kLuxToPicture);
  outColour = vec4(colour * lightExposure, 0.0);
}
#endif
