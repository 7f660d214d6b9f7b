#version 450 core
// Deferred sun, sky and indirect lighting of the covered pixels into the final colour.
#include "utils.glsl"
#include "sundirinc.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
#include "gbufferinc.glsl"
#include "pbr.glsl"

layout(std140, binding = 1) uniform SunLightBlock {
  vec2 sunJitter;
  float sunIndirect;     // global-illumination strength; 0 without it
  float sunFilterScale;  // 512
  float sunExposure;     // exposure factor
};

layout(binding = 0) uniform sampler2D albedoTexture;
layout(binding = 1) uniform sampler2D normalTexture;
layout(binding = 2) uniform sampler2D materialTexture;
layout(binding = 3) uniform sampler2D flagsTexture;
layout(binding = 4) uniform sampler2D depthTexture;
layout(binding = 5) uniform sampler2D shadowMask;
layout(binding = 6) uniform sampler2D brdfTable;
layout(binding = 7) uniform sampler2D giLighting;
layout(binding = 8) uniform samplerCube reflectionProbe;
layout(binding = 9) uniform samplerCube irradianceCube;
layout(location = 0) out vec4 outColour;

#ifdef SUN_ALBEDO_ONLY
// The pixels the lighting does not cover (the sky) keep the albedo as it is.
void main() { outColour = texelFetch(albedoTexture, ivec2(gl_FragCoord.xy), 0); }
#else
void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  PbrSurface s;
  s.albedo = texelFetch(albedoTexture, pixel, 0).rgb;
  s.normal = DecodeNormal(texelFetch(normalTexture, pixel, 0).xyz);
  vec4 material = texelFetch(materialTexture, pixel, 0);
  // The smoothest surface is that of a Blinn-Phong exponent of sunFilterScale.
  PbrSetMaterial(s, material.rgb, sqrt(2.0 / (sunFilterScale + 2.0)));
  float viewZ = texelFetch(depthTexture, pixel, 0).r;
  float shadow = texelFetch(shadowMask, pixel, 0).r;
  // The share of the sky the ambient occlusion left open (1 without it).
  float open = texelFetch(shadowMask, pixel, 0).b;
  vec3 world = WorldFromDepth(gl_FragCoord.xy, viewZ);
  vec3 v = normalize(passEye - world);
  vec3 l = SunTowards();

  vec3 sun = passColour1 * passSunFactor * passLightColour;
  vec3 colour = PbrDirect(s, v, l, sun) * shadow;

  // Sky light from the upper hemisphere, plus what the probes and the GI volume add.
  float up = s.normal.y * 0.5 + 0.5;
  vec3 sky = passColour2 * passAmbientScale * mix(0.6, 1.0, up);
  vec3 irradiance = sky + texture(irradianceCube, s.normal).rgb * passAmbientScale;
  vec3 r = reflect(-v, s.normal);
  vec3 prefiltered = PbrPrefiltered(reflectionProbe, r, s.roughness);
  colour += PbrAmbient(s, v, irradiance, prefiltered, brdfTable) * open;
  vec2 uv = (gl_FragCoord.xy + sunJitter) * passSize.zw;
  colour += s.albedo * texture(giLighting, uv).rgb * sunIndirect;
  colour += PbrEmitted(s.albedo, material.b, sunExposure);

  outColour = vec4(colour * sunExposure, 1.0);
}
#endif
#endif
