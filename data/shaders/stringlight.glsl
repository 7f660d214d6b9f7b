#version 450 core
// Each lit string-light bulb lights what lies around it: a small point light at the bulb,
// falling off with the square of the distance and gone at the item's size, added to the lit
// picture on the pixels scene geometry covered.
#include "utils.glsl"
#include "stringlightinc.glsl"

#ifdef STAGE_PS
#include "lightvolumeinc.glsl"

layout(location = 0) out vec4 outColour;

// Candela of a bulb at full effect per unit of its colour: the colours come divided by pi, so
// a white bulb gives about 3 cd, as a small decorative bulb does.
const float kBulbCandela = 10.0;

void main() {
  float strength = stringStrength.x * bulbValue;
  if (strength <= 0.0) discard;
  LitPixel p = ReadLitPixel();
  vec3 toLight = bulbCentre - p.world;
  float inches = length(toLight);
  float range = stringSize.x * 0.5;
  if (inches >= range || inches <= 0.0) discard;
  float metres = max(inches * kMetresPerInch, 0.05);
  float x = inches / range;
  float window = (1.0 - x * x) * (1.0 - x * x);
  vec3 l = toLight / inches;
  vec3 v = normalize(passEye - p.world);
  vec3 illuminance = bulbColour * strength * kBulbCandela * window / (metres * metres);
  vec3 colour = PbrDirect(p.surface, v, l, illuminance * kLuxToPicture);
  outColour = vec4(colour * lightExposure, 0.0);
}
#endif
