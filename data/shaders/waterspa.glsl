#version 450 core
// Spa water: the churning foam over the pool surface, the spa's foam picture in two layers
// turning against each other at the spa's churn, pushed about by the ripple simulation, lit by
// the sun where its shadows allow.
#include "utils.glsl"
#define SHADOW_MAP_UNIT 3
#include "sunshadowinc.glsl"
#include "waterinc.glsl"

layout(std140, binding = 2) uniform WaterSpaBlock {
  vec2 simOffset;
  vec2 simScale;
  vec2 simTexel;
  float churn;  // how hard the water churns (0 lies still)
  float phase;  // seconds added to the clock
};

#include "stillwatervertexinc.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D foamTexture;
layout(binding = 1) uniform sampler2D rippleState;
layout(location = 0) out vec4 outColour;

vec2 Turn(vec2 uv, float angle) {
  float c = cos(angle);
  float s = sin(angle);
  return vec2(c * uv.x - s * uv.y, s * uv.x + c * uv.y);
}

void main() {
  vec2 simUv = (surfaceUv + simOffset) * simScale;
  vec2 push = RippleSlope(rippleState, simUv, simTexel) * 4.0;
  float t = (passAnimationClock + phase) * churn;
  vec2 uv = surfaceUv * 2.5 + push;
  float a = texture(foamTexture, Turn(uv, t * 0.21) + vec2(t * 0.05, 0.0)).a;
  float b = texture(foamTexture, Turn(uv * 1.37, -t * 0.17) + vec2(0.0, t * 0.04)).a;
  float foam = clamp((a + b) * 0.5 * clamp(churn, 0.0, 1.5), 0.0, 1.0);
  if (foam <= 0.003) discard;
  float lit = SunShadow(worldPosition, max(SunTowards().y, 0.0));
  vec3 light = passLightColour * (0.4 + 0.6 * lit * passSunFactor);
  outColour = vec4(light, foam * 0.85);
}
#endif
