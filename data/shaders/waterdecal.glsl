#version 450 core
// Foam lying on the water (splash rings, foam emitters): the foam picture on quads given in
// world space, faded by each particle's alpha and the run's opacity, lit by the sun and the sky
// and brightened by the owner's light (the tint).
#include "utils.glsl"
#include "sundirinc.glsl"

layout(std140, binding = 1) uniform WaterDecalBlock {
  vec3 decalTint;  // linear; zero while the owner's light is off
  float decalOpacity;
};

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;  // world space
layout(location = 1) in vec4 inColour;    // white, the alpha fades
layout(location = 2) in vec2 inUv;
layout(location = 0) out vec2 decalUv;
layout(location = 1) out float decalAlpha;
void main() {
  decalUv = inUv;
  decalAlpha = inColour.a;
  // A hair above the water, so that the surface it lies on never hides it.
  gl_Position = ToClip(inPosition + vec3(0.0, 0.05, 0.0));
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 decalUv;
layout(location = 1) in float decalAlpha;
layout(binding = 0) uniform sampler2D foamTexture;
layout(location = 0) out vec4 outColour;
void main() {
  vec4 foam = texture(foamTexture, decalUv);
  float a = foam.a * decalAlpha * decalOpacity;
  if (a <= 0.003) discard;
  float sun = max(SunTowards().y, 0.0) * passSunFactor;
  vec3 lit = foam.rgb * (passLightColour * (0.45 + 0.55 * sun) + decalTint);
  outColour = vec4(lit, a);
}
#endif
