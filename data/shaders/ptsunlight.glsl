#version 450 core
// The sun light of a path-traced sample: the rasterised direct sun under the shadow mask, plus
// the traced indirect light: the diffuse image is irradiance times the surface's albedo, the
// specular image is added as it stands.
#include "utils.glsl"
#include "sundirinc.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
#include "gbufferinc.glsl"
#include "pbr.glsl"

layout(std140, binding = 1) uniform PtSunLightBlock {
  vec2 ptState;  // 1 once the traced images hold the sample, their scale
  float ptExposure;
};

layout(binding = 0) uniform sampler2D albedoTexture;
layout(binding = 1) uniform sampler2D normalTexture;
layout(binding = 2) uniform sampler2D materialTexture;
layout(binding = 3) uniform sampler2D flagsTexture;
layout(binding = 4) uniform sampler2D depthTexture;
layout(binding = 5) uniform sampler2D shadowMask;
layout(binding = 6) uniform sampler2D giLighting;
layout(binding = 7) uniform sampler2D tracedDiffuse;
layout(binding = 8) uniform sampler2D tracedSpecular;
layout(location = 0) out vec4 outColour;

void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  PbrSurface s;
  s.albedo = texelFetch(albedoTexture, pixel, 0).rgb;
  s.normal = DecodeNormal(texelFetch(normalTexture, pixel, 0).xyz);
  vec4 material = texelFetch(materialTexture, pixel, 0);
  PbrSetMaterial(s, material.rgb, 0.06);
  vec3 world = WorldFromDepth(gl_FragCoord.xy, texelFetch(depthTexture, pixel, 0).r);
  vec3 v = normalize(passEye - world);
  vec3 sun = passColour1 * passSunFactor * passLightColour;
  vec3 colour = PbrDirect(s, v, SunTowards(), sun) *
                texelFetch(shadowMask, pixel, 0).r;
  vec2 uv = gl_FragCoord.xy * passSize.zw;
  vec3 traced = (s.albedo * texture(tracedDiffuse, uv).rgb + texture(tracedSpecular, uv).rgb) *
                ptState.y;
  // Until the tracer has made its images the sky light stands in.
  float covered = texture(tracedDiffuse, uv).a * clamp(ptState.x, 0.0, 1.0);
  vec3 skyLight = s.albedo * passColour2 * passAmbientScale;
  colour += mix(skyLight, traced, covered);
  colour += PbrEmitted(s.albedo, material.b, ptExposure);
  outColour = vec4(colour * ptExposure, 1.0);
}
#endif
