#version 450 core
// One run of a strip light added to the lit picture: every segment is a line of light whose
// inverse-square fall-off is integrated along its length, shaped by the beam about its
// emission axis and brought to 0 at the light's reach.
#include "utils.glsl"

const int kMaxSegments = 512;

layout(std140, binding = 2) uniform StripLightBlock {
  mat4 stripVolume;     // the unit cube onto the light's box
  vec3 stripColour;     // candela per foot of strip
  float stripPad76;
  vec2 stripCone;       // scale, bias
  int stripCount;
  float stripPad92;
  vec3 stripRanges;     // start metres, feet per metre, 1 / reach^2
  float stripPad108;
  // Per segment: start and length (inches), tangent and control flag, emission axis.
  vec4 stripSegments[kMaxSegments * 3];
};

#include "striplightgeom.glsl"
#include "striplightquad.glsl"

#ifdef STAGE_PS
#include "lightvolumeinc.glsl"
layout(location = 0) out vec4 outColour;

void main() {
  LitPixel p = ReadLitPixel();
  vec3 v = normalize(passEye - p.world);
  vec3 colour = vec3(0.0);
  for (int i = 0; i < stripCount && i < kMaxSegments; ++i) {
    vec4 start = stripSegments[i * 3];
    vec3 tangent = stripSegments[i * 3 + 1].xyz;
    vec3 axis = stripSegments[i * 3 + 2].xyz;
    vec3 rel = p.world - start.xyz;
    float along = dot(rel, tangent);
    vec3 nearest = start.xyz + tangent * clamp(along, 0.0, start.w);
    vec3 toLight = nearest - p.world;
    float inches = length(toLight);
    if (inches <= 0.0) continue;
    float metres = inches * kMetresPerInch;
    float x = metres * metres * stripRanges.z;
    if (x >= 1.0) continue;
    vec3 l = toLight / inches;
    float beam = clamp(dot(-l, axis) * stripCone.x + stripCone.y, 0.0, 1.0);
    if (beam <= 0.0) continue;
    // The integral of 1 / r^2 along the segment (metres) from the point's foot on its line,
    // measured from the start range; inside the start range the light fades in smoothly from
    // nothing at the strip (as the path tracer's StripStartFade).
    float across = length(rel - tangent * along) * kMetresPerInch;
    float h = max(across - stripRanges.x, 0.1);
    float fade = stripRanges.x > 0.0 ? smoothstep(0.0, stripRanges.x, across) : 1.0;
    float a = -along * kMetresPerInch;
    float b = (start.w - along) * kMetresPerInch;
    float line = (atan(b / h) - atan(a / h)) / h;
    float window = (1.0 - x * x) * (1.0 - x * x);
    vec3 illuminance = stripColour * stripRanges.y * line * beam * window * fade;
    colour += PbrDirect(p.surface, v, l, illuminance * kLuxToPicture);
  }
  if (all(equal(colour, vec3(0.0)))) discard;
  outColour = vec4(colour * lightExposure, 0.0);
}
#endif
