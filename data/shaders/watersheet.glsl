#version 450 core
// Falling water: the sheet over a waterfall lip or a pool's edge, a fountain's streams, a jet's
// arcs. The scene shows through it (a copy of the scene colour, bent by the sheet's ripples)
// by its colour alpha; foam runs down it (along v) at its wave factor, its ripples stand as
// high as its wave height, and the owner's light brightens it.
#include "utils.glsl"
#include "sundirinc.glsl"

layout(std140, binding = 1) uniform WaterSheetBlock {
  vec4 sheetColour;
  vec3 sheetLight;
  float waveFactor;
  float waveHeight;
  float flatColour;  // 1: the sheet's colour as it is (the wireframe display)
  float sheetUnusedB;
  float sheetUnusedC;
};

#include "watervertexinc.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sceneCopy;
layout(binding = 1) uniform sampler2D waveTexture;
layout(binding = 2) uniform sampler2D foamTexture;
layout(binding = 3) uniform samplerCube environment;
layout(location = 0) out vec4 outColour;

void main() {
  if (flatColour > 0.5) {
    outColour = sheetColour;
    return;
  }
  float alpha = clamp(sheetColour.a * info.a, 0.0, 1.0);
  vec2 screen = gl_FragCoord.xy * passSize.zw;
  vec3 behind = texture(sceneCopy, screen).rgb;
  // Water falls along v: everything on the sheet runs that way at the wave factor.
  float fall = passAnimationClock * waveFactor * 0.35;
  vec2 slope = texture(waveTexture, surfaceUv * vec2(1.0, 0.5) + vec2(0.0, fall)).xy * 2.0 - 1.0;
  vec3 n0 = length(surfaceNormal) > 0.0 ? normalize(surfaceNormal) : vec3(0.0, 0.0, 1.0);
  vec3 toEye = normalize(passEye - worldPosition);
  if (dot(n0, toEye) < 0.0) n0 = -n0;
  vec3 bend = vec3(slope.x, slope.y, -slope.x) * (0.1 + 0.15 * waveHeight);
  vec3 n = normalize(n0 + bend - n0 * dot(bend, n0));
  vec3 refracted =
      texture(sceneCopy, clamp(screen + bend.xy * 0.04 * alpha, vec2(0.0), vec2(1.0))).rgb;
  vec3 reflected = texture(environment, reflect(-toEye, n)).rgb;
  float facing = clamp(dot(n, toEye), 0.0, 1.0);
  float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 5.0);
  float foam = texture(foamTexture, surfaceUv * vec2(2.0, 1.0) + vec2(0.0, fall * 1.3)).a;
  foam = clamp(foam * (0.35 + 0.1 * waveFactor), 0.0, 1.0);
  vec3 tint = LinearFromGamma(sheetColour.rgb * info.rgb);
  float sun = max(dot(n, SunTowards()), 0.0) * passSunFactor;
  vec3 lit = passLightColour * (0.35 + 0.65 * sun) + sheetLight;
  vec3 water = mix(refracted * tint, reflected, fresnel) + foam * lit * 0.8 + sheetLight * 0.25;
  outColour = vec4(mix(behind, water, alpha), 1.0);
}
#endif
