#version 450 core
// Screen-space ambient occlusion of the 3D view: around each pixel's surface point, sample
// points of a half-ball over its normal are projected into the depth buffer; the surfaces found
// there that rise above the pixel's tangent plane within the radius hide part of the sky. The
// result (1 open .. 0 hidden) goes to the blue channel of the sun-shadow target, which the sun
// lighting multiplies the ambient light by. Compiled with SSAO_BLUR, the program blurs the raw
// result once over 3 x 3 pixels, weighting each neighbour down as its depth departs from the
// pixel's so that the blur does not cross the edges of objects.
#include "utils.glsl"
#include "fullscreen.glsl"
#include "gbufferinc.glsl"

#if defined(STAGE_PS) && defined(SSAO_BLUR)
layout(binding = 0) uniform sampler2D rawOcclusion;  // blue channel
layout(binding = 1) uniform sampler2D linearDepth;
layout(location = 0) out vec4 outColour;

// 1: neighbours beyond the depth tolerance do not count at all; 0: a plain blur.
const float kSharpness = 1.0;
// Neighbours within this share of the pixel's depth count fully; at 1.6 times it, not at all.
const float kDepthTolerance = 0.025;

void main() {
  ivec2 size = textureSize(rawOcclusion, 0);
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  float z = texelFetch(linearDepth, pixel, 0).r;
  float sum = 0.0;
  float weights = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) {
      ivec2 at = clamp(pixel + ivec2(x, y), ivec2(0), size - 1);
      float tent = float((2 - abs(x)) * (2 - abs(y)));
      float dz = abs(texelFetch(linearDepth, at, 0).r - z);
      float edge = clamp(1.6 - dz / max(kDepthTolerance * z, 1e-4), 0.0, 1.0);
      float w = tent * mix(1.0, edge, kSharpness);
      sum += w * texelFetch(rawOcclusion, at, 0).b;
      weights += w;
    }
  float open = sum / weights;
  outColour = vec4(open, open, open, 1.0);
}
#elif defined(STAGE_PS)
layout(binding = 0) uniform sampler2D normalTexture;
layout(binding = 1) uniform sampler2D linearDepth;
layout(location = 0) out vec4 outColour;

// The effect's settings, lengths in inches.
const float kRadius = 22.14;
const float kShadowMultiplier = 0.35;
const float kShadowPower = 1.0;
const float kShadowClamp = 1.0;
const float kHorizonThreshold = 0.05;
const float kFadeFrom = 600.0;
const float kFadeTo = 3600.0;
// Obscurance is scaled up so that a multiplier of 1 darkens fully hidden points completely.
const float kStrengthScale = 4.3;
const int kSamples = 12;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  float viewZ = texelFetch(linearDepth, pixel, 0).r;
  if (viewZ >= kFadeTo || viewZ <= 0.0) {
    outColour = vec4(1.0);
    return;
  }
  vec3 n = DecodeNormal(texelFetch(normalTexture, pixel, 0).rgb);
  vec3 p = WorldFromDepth(gl_FragCoord.xy, viewZ) + n * 0.5;
  // A frame around the normal, turned per pixel so that the few samples cover all directions.
  vec3 helper = abs(n.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
  vec3 t = normalize(cross(helper, n));
  vec3 b = cross(n, t);
  float turn = Hash(gl_FragCoord.xy) * 6.2831853;
  float obscurance = 0.0;
  ivec2 size = textureSize(linearDepth, 0);
  for (int i = 0; i < kSamples; ++i) {
    float k = (float(i) + 0.5) / float(kSamples);
    float angle = turn + float(i) * 2.3999632;  // the golden angle
    float spread = sqrt(k);
    vec3 direction = normalize(t * cos(angle) * spread + b * sin(angle) * spread +
                               n * sqrt(max(1.0 - k, 0.05)));
    vec3 s = p + direction * kRadius * mix(0.25, 1.0, k);
    vec4 clip = vec4(s, 1.0) * passViewProjection;
    if (clip.w <= 0.0) continue;
    vec2 ndc = clip.xy / clip.w;
    vec2 at = vec2((ndc.x + 1.0) * 0.5, (1.0 - ndc.y) * 0.5) * passSize.xy;
    ivec2 texel = ivec2(at);
    if (any(lessThan(texel, ivec2(0))) || any(greaterThanEqual(texel, size))) continue;
    float sceneZ = texelFetch(linearDepth, texel, 0).r;
    vec3 q = WorldFromDepth(vec2(texel) + 0.5, sceneZ);
    vec3 v = q - p;
    float distance = length(v);
    if (distance < 1e-3) continue;
    float falloff = clamp(1.0 - distance * distance / (kRadius * kRadius), 0.0, 1.0);
    obscurance += max(dot(n, v / distance) - kHorizonThreshold, 0.0) * falloff;
  }
  obscurance /= float(kSamples);
  obscurance = clamp(obscurance * kShadowMultiplier * kStrengthScale, 0.0, kShadowClamp);
  obscurance *= 1.0 - clamp((viewZ - kFadeFrom) / (kFadeTo - kFadeFrom), 0.0, 1.0);
  float open = pow(clamp(1.0 - obscurance, 0.0, 1.0), kShadowPower);
  outColour = vec4(open, open, open, 1.0);
}
#endif
