#version 450 core
// Falling water of curtains and water walls: strands of water as a triangle strip, textured by
// three streak pictures running down at the fall speed (each at its own scale and pace) over a
// noise that breaks them up, fading in below the lip and out where the water lands.
#include "utils.glsl"
#include "sundirinc.glsl"

layout(std140, binding = 1) uniform WaterCurtainBlock {
  vec4 curtainColour;  // alpha below 0: the colour as it is (the wireframe display)
  float curtainTime;
  float fallSpeed;
  float curtainLight;
  float curtainUnused;
};

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionAge;
layout(location = 1) in vec4 inVelocityPhase;
layout(location = 2) in vec4 inUvWidthBrightness;
layout(location = 0) out vec2 curtainUv;
layout(location = 1) out float age;
layout(location = 2) out float phase;
layout(location = 3) out float brightness;
void main() {
  curtainUv = inUvWidthBrightness.xy;
  age = inPositionAge.w;
  phase = inVelocityPhase.w;
  brightness = inUvWidthBrightness.w;
  gl_Position = ToClip(inPositionAge.xyz);
}
#endif

#ifdef STAGE_PS
layout(binding = 1) uniform sampler2D noiseTexture;
layout(binding = 7) uniform sampler2D streak0;
layout(binding = 8) uniform sampler2D streak1;
layout(binding = 9) uniform sampler2D streak2;
layout(location = 0) in vec2 curtainUv;
layout(location = 1) in float age;
layout(location = 2) in float phase;
layout(location = 3) in float brightness;
layout(location = 0) out vec4 outColour;

void main() {
  if (curtainColour.a < 0.0) {
    outColour = vec4(curtainColour.rgb, 1.0);
    return;
  }
  float fall = curtainTime * fallSpeed;
  vec2 uv = curtainUv + vec2(phase, 0.0);
  float s0 = texture(streak0, uv * vec2(1.0, 0.5) - vec2(0.0, fall)).a;
  float s1 = texture(streak1, uv * vec2(2.0, 0.8) - vec2(0.0, fall * 1.3)).a;
  float s2 = texture(streak2, uv * vec2(4.0, 1.2) - vec2(0.0, fall * 1.7)).a;
  float breakUp = texture(noiseTexture, uv * vec2(3.0, 0.7) - vec2(0.0, fall * 0.5)).r;
  float water = clamp((s0 * 0.5 + s1 * 0.35 + s2 * 0.25) * (0.6 + 0.8 * breakUp), 0.0, 1.0);
  // In below the lip, out where the water lands.
  float ends = smoothstep(0.0, 0.08, age) * (1.0 - smoothstep(0.9, 1.0, age));
  float sun = max(SunTowards().y, 0.0) * passSunFactor;
  vec3 light = passLightColour * (0.5 + 0.5 * sun) * max(brightness, 0.0);
  vec3 colour = LinearFromGamma(curtainColour.rgb) * (light + vec3(curtainLight));
  outColour = vec4(colour, water * ends * curtainColour.a);
}
#endif
