#version 450 core
// Still water: pools, spas, ponds and the water parts of models. The surface refracts a copy of
// the lit scene, mirrors the reflection image where its mask says the mirror holds (else the
// pass's environment), and moves with its ripples and the wind waves of its water state.
#include "utils.glsl"
#define SHADOW_MAP_UNIT 6
#include "sunshadowinc.glsl"
#include "waterinc.glsl"

layout(std140, binding = 2) uniform WaterPoolBlock {
  vec4 waterTint;
  vec2 simOffset;
  vec2 simScale;
  vec2 simTexel;
  vec2 waterState;  // wave strength, wave speed
  float waveScale;
  float causticsOn;  // 1: the scene copy's alpha holds the caustics under the water
  float poolUnusedB;
  float poolUnusedC;
};

#include "stillwatervertexinc.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sceneCopy;
layout(binding = 1) uniform sampler2D reflectionImage;
layout(binding = 2) uniform samplerCube environment;
layout(binding = 3) uniform sampler2D waveTexture;
layout(binding = 4) uniform sampler2D rippleState;
layout(binding = 10) uniform sampler2D mirrorMask;
layout(location = 0) out vec4 outColour;

void main() {
  vec2 simUv = (surfaceUv + simOffset) * simScale;
  vec2 slope = RippleSlope(rippleState, simUv, simTexel) +
               WaveSlope(waveTexture, surfaceUv / max(waveScale, 0.05), waterState.x, waterState.y);
  vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
  vec2 screen = gl_FragCoord.xy * passSize.zw;
  vec4 below = texture(sceneCopy, clamp(screen + n.xz * 0.03, vec2(0.0), vec2(1.0)));
  vec3 refracted = below.rgb;
  vec3 toEye = normalize(passEye - worldPosition);
  vec3 environmentColour = texture(environment, reflect(-toEye, n)).rgb;
  // The mirror image's alpha is its plane's fade, written by the masked copy of the mirrors.
  vec4 mirrorImage = texture(reflectionImage, clamp(screen + n.xz * 0.02, vec2(0.0), vec2(1.0)));
  float mirror = texture(mirrorMask, screen).g * mirrorImage.a;
  vec3 mirrored = mirrorImage.rgb;
  vec3 reflected = mix(environmentColour, mirrored, clamp(mirror, 0.0, 1.0));
  float lit = SunShadow(worldPosition, max(dot(n, SunTowards()), 0.0));
  // Sunlight focused by the waves on what lies below.
  if (causticsOn > 0.5) refracted *= 1.0 + below.a * 1.2 * lit * passSunFactor;
  outColour = vec4(WaterColour(worldPosition, n, refracted, reflected, waterTint, lit), 1.0);
}
#endif
