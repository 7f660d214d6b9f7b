// What the high-detail plant programs share: the plant's wind and trim streams, the 32 wind
// matrices, and the vertex stage that sways each branch about its root.
//   kWind    1: sway with the wind (the mesh carries wind data);
//   kDither  1: dithered transparency for a fading material.
#ifndef kWind
#define kWind 0
#endif
#ifndef kDither
#define kDither 0
#endif

#ifdef STAGE_VS
// The wind rotations, eased and advanced by the renderer (vertex block 2).
layout(std140, binding = 2) uniform PlantWindBlock { mat4 plantWind[32]; };

// Per vertex: the root of its branch (x, y, z) and the root's wind matrix plus its flex
// (index + flex, flex below 1); the root's height (9999999 for the trunk).
layout(location = 11) in vec4 inWind;
layout(location = 12) in float inTrim;

// A plant-space position swayed about its branch's root by the branch's wind matrix, as far
// as the branch bends there.
vec3 PlantSway(vec3 p) {
#if kWind
  float index = floor(inWind.w);
  float flex = inWind.w - index;
  vec3 root = inWind.xyz;
  vec3 swayed = root + (vec4(p - root, 0.0) * plantWind[int(index) & 31]).xyz;
  return mix(p, swayed, flex);
#else
  return p;
#endif
}
#endif

#ifdef STAGE_PS
// Whether a leaf covers this pixel: its picture's alpha two levels sharper than the colour,
// so that distant leaves keep their share of the crown instead of fading below the cut-out
// threshold as the smaller levels average their edges away.
float PlantCoverage(sampler2D picture, vec2 uv) { return texture(picture, uv, -2.0).a; }

// A fading plant drops pixels by an ordered pattern: more of them as its fade falls.
bool PlantDithered(sampler2D pattern) {
#if kDither
  float threshold = texelFetch(pattern, ivec2(gl_FragCoord.xy) & 3, 0).r;
  return threshold >= meshScale;
#else
  return false;
#endif
}
#endif
