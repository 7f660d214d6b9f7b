#version 450 core
// Each lit string-light bulb lights what lies around it: a small point light at the bulb,
// falling off with the square of the distance and gone at the item's size, added to the lit
// picture on the pixels scene geometry covered.
#include "utils.glsl"
#include "stringlightinc.glsl"

#ifdef STAGE_PS
#include "gbufferinc.glsl"
#include "pbr.glsl"

layout(binding = 0) uniform sampler2D albedoTexture;
layout(binding = 1) uniform sampler2D normalTexture;
layout(binding = 2) uniform sampler2D materialTexture;
layout(binding = 3) uniform sampler2D depthTexture;

layout(location = 0) out vec4 outColour;

const float kMetresPerInch = 0.0254;
// Candela of a bulb at full effect per unit of its colour: the colours come divided by pi, so
// a white bulb gives about 3 cd, as a small decorative bulb does.
const float kBulbCandela = 10.0;
const float kLuxToPicture = 0.1;

void main() {
  float strength = stringStrength.x * bulbValue;
  if (strength <= 0.0) discard;
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  PbrSurface s;
  s.albedo = texelFetch(albedoTexture, pixel, 0).rgb;
  s.normal = DecodeNormal(texelFetch(normalTexture, pixel, 0).xyz);
  PbrSetMaterial(s, texelFetch(materialTexture, pixel, 0).rgb, 0.05);
  vec3 world = WorldFromDepth(gl_FragCoord.xy, texelFetch(depthTexture, pixel, 0).r);
  vec3 toLight = bulbCentre - world;
  float inches = length(toLight);
  float range = stringSize.x * 0.5;
  if (inches >= range || inches <= 0.0) discard;
  float metres = max(inches * kMetresPerInch, 0.05);
  float x = inches / range;
  float window = (1.0 - x * x) * (1.0 - x * x);
  vec3 l = toLight / inches;
  vec3 v = normalize(passEye - world);
  vec3 illuminance = bulbColour * strength * kBulbCandela * window / (metres * metres);
  vec3 colour = PbrDirect(s, v, l, illuminance * kLuxToPicture);
  outColour = vec4(colour * stringExposure, 0.0);
}
#endif
