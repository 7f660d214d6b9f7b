// What the pool and stream programs share: the slope of a surface from its ripple simulation
// and the wind waves, and the lit look of water over what lies below it.
#include "sundirinc.glsl"

// The surface's slope (x along u, y along v) from the simulation's height differences;
// nothing where the block has no simulation (texel 0).
vec2 RippleSlope(sampler2D ripples, vec2 simUv, vec2 texel) {
  if (texel.x <= 0.0 || texel.y <= 0.0) return vec2(0.0);
  float l = texture(ripples, simUv - vec2(texel.x, 0.0)).r;
  float r = texture(ripples, simUv + vec2(texel.x, 0.0)).r;
  float t = texture(ripples, simUv - vec2(0.0, texel.y)).r;
  float b = texture(ripples, simUv + vec2(0.0, texel.y)).r;
  return vec2(r - l, b - t) * 0.15;
}

// Two layers of the wave picture drifting against each other, `strength` high, at `speed`.
vec2 WaveSlope(sampler2D waves, vec2 uv, float strength, float speed) {
  float t = passAnimationClock * speed * 0.04;
  vec2 a = texture(waves, uv * 0.9 + vec2(t, t * 0.6)).xy * 2.0 - 1.0;
  vec2 b = texture(waves, uv * vec2(-0.61, 0.73) + vec2(-t * 0.8, t * 0.3)).xy * 2.0 - 1.0;
  // Even still water shows a faint swell, so that it reads as water and not glass.
  return (a + b) * (0.03 + 0.25 * strength);
}

// The colour of water whose surface normal is `n` at `world`: the refracted scene tinted by the
// water's colour, the reflection `reflected` by the Fresnel term, and the sun's glint where the
// sun reaches (`sunLit`).
vec3 WaterColour(vec3 world, vec3 n, vec3 refracted, vec3 reflected, vec4 tint, float sunLit) {
  vec3 toEye = normalize(passEye - world);
  float facing = clamp(dot(n, toEye), 0.0, 1.0);
  float fresnel = 0.02 + 0.98 * pow(1.0 - facing, 5.0);
  vec3 body = mix(refracted, refracted * LinearFromGamma(tint.rgb), clamp(tint.a, 0.0, 1.0));
  vec3 sun = SunTowards();
  float glint = pow(max(dot(reflect(-toEye, n), sun), 0.0), 240.0) * sunLit * passSunFactor;
  return mix(body, reflected, fresnel) + passLightColour * glint * 4.0;
}
