#version 450 core
// The plain sun lighting of top-down views: a diffuse sun and a flat sky light.
#include "utils.glsl"
#include "sundirinc.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
#include "gbufferinc.glsl"
layout(binding = 0) uniform sampler2D albedoTexture;
layout(binding = 1) uniform sampler2D normalTexture;
layout(binding = 2) uniform sampler2D materialTexture;
layout(binding = 3) uniform sampler2D flagsTexture;
layout(binding = 4) uniform sampler2D depthTexture;
layout(location = 0) out vec4 outColour;

void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  vec3 albedo = texelFetch(albedoTexture, pixel, 0).rgb;
  vec3 n = DecodeNormal(texelFetch(normalTexture, pixel, 0).xyz);
  float nl = max(dot(n, SunTowards()), 0.0);
  vec3 light = passColour1 * passSunFactor * passLightColour * nl / 3.14159265 +
               passColour2 * passAmbientScale;
  outColour = vec4(albedo * light, 1.0);
}
#endif
