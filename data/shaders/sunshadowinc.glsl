// The sun's four shadow cascades: their constant block (pixel block 3) and the filtered lookup.
// A program sets SHADOW_MAP_UNIT to the first of the four texture units holding the maps.
#ifndef SHADOW_MAP_UNIT
#define SHADOW_MAP_UNIT 2
#endif

layout(std140, binding = 3) uniform SunShadowBlock {
  mat4 shadowCascade[4];  // world to each map's clip space
  float shadowMargin;     // 4 / S
  float shadowEdge;       // (S - 5) / S
  float shadowSize;       // S
  float shadowTexel;      // 1 / S
};

layout(binding = SHADOW_MAP_UNIT + 0) uniform sampler2DShadow shadowMap0;
layout(binding = SHADOW_MAP_UNIT + 1) uniform sampler2DShadow shadowMap1;
layout(binding = SHADOW_MAP_UNIT + 2) uniform sampler2DShadow shadowMap2;
layout(binding = SHADOW_MAP_UNIT + 3) uniform sampler2DShadow shadowMap3;

float ShadowTap(int cascade, vec3 uvz) {
  if (cascade == 0) return texture(shadowMap0, uvz);
  if (cascade == 1) return texture(shadowMap1, uvz);
  if (cascade == 2) return texture(shadowMap2, uvz);
  return texture(shadowMap3, uvz);
}

// 1 where the sun reaches `world`, 0 in full shadow; 1 outside every cascade. The nearest
// cascade whose map holds the point with a border of four texels is used, filtered over 3 x 3
// texels; `nl` (normal . sun) scales the depth bias on slopes. A cascade's depth range spans
// its casters only: a point nearer the sun than all of them is lit, one beyond them all is
// compared at the far end (a receiver that casts nothing still takes their shadows).
float SunShadow(vec3 world, float nl) {
  for (int i = 0; i < 4; ++i) {
    vec4 clip = vec4(world, 1.0) * shadowCascade[i];
    vec3 p = clip.xyz / clip.w;
    vec2 uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
    if (any(lessThan(uv, vec2(shadowMargin))) || any(greaterThan(uv, vec2(shadowEdge))))
      continue;
    if (p.z < 0.0) return 1.0;
    p.z = min(p.z, 1.0);
    float slope = sqrt(max(1.0 - nl * nl, 0.0)) / max(nl, 0.2);
    float bias = shadowTexel * (1.0 + 2.0 * slope) * (1.0 + float(i));
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x)
        lit += ShadowTap(i, vec3(uv + vec2(x, y) * shadowTexel, p.z - bias));
    return lit / 9.0;
  }
  return 1.0;
}
