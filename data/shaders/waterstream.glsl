#version 450 core
// Flowing water: the stream surface over a copy of the lit scene, its waves running downstream
// (along v) at its flow factor and standing as high as its wave height; see-through by the
// water's colour alpha.
#include "utils.glsl"
#define SHADOW_MAP_UNIT 6
#include "sunshadowinc.glsl"
#include "waterinc.glsl"

layout(std140, binding = 2) uniform WaterStreamBlock {
  vec4 waterTint;
  vec2 simOffset;
  vec2 simScale;
  vec2 simTexel;
  float flowFactor;    // B
  float waveHeight15;  // A x 1.5
  float waveHeight;    // A
  float streamUnusedA;
  float streamUnusedB;
  float streamUnusedC;
};

#include "watervertexinc.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sceneCopy;
layout(binding = 1) uniform samplerCube environment;
layout(binding = 3) uniform sampler2D waveTexture;
layout(binding = 4) uniform sampler2D rippleState;
layout(location = 0) out vec4 outColour;

void main() {
  vec2 simUv = (surfaceUv + simOffset) * simScale;
  vec2 flowing = surfaceUv + vec2(0.0, passAnimationClock * flowFactor * 0.5);
  vec2 slope = RippleSlope(rippleState, simUv, simTexel) +
               WaveSlope(waveTexture, flowing, waveHeight15 * 0.1, 1.0 + flowFactor);
  vec3 up = normalize(length(surfaceNormal) > 0.0 ? surfaceNormal : vec3(0.0, 1.0, 0.0));
  vec3 n = normalize(up + vec3(-slope.x, 0.0, -slope.y));
  vec2 screen = gl_FragCoord.xy * passSize.zw;
  vec3 refracted = texture(sceneCopy, clamp(screen + n.xz * 0.03, vec2(0.0), vec2(1.0))).rgb;
  vec3 toEye = normalize(passEye - worldPosition);
  vec3 reflected = texture(environment, reflect(-toEye, n)).rgb;
  float lit = SunShadow(worldPosition, max(dot(n, SunTowards()), 0.0));
  vec3 colour = WaterColour(worldPosition, n, refracted, reflected, waterTint * info, lit);
  outColour = vec4(colour, clamp(0.6 + 0.4 * waterTint.a, 0.0, 1.0));
}
#endif
