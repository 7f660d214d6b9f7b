#version 450 core
// Falling water of curtains and water walls: strands of water as a triangle strip, textured by
// three streak pictures running down at the fall speed (each at its own scale and pace) over a
// noise that breaks them up, fading in below the pipe and out where the water lands.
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
// A vertex of a stream: its position and whether the water is still falling there (0 from
// where it hit something); its direction of motion and the path length from the pipe; the
// side of the ribbon (0 or 1), the texture coordinate along the stream, the stream's index and
// the step's. Both vertices of a pair lie at one point: the ribbon is widened here, across the
// stream as seen from the eye.
layout(location = 0) in vec4 inPositionPresent;
layout(location = 1) in vec4 inDirectionPath;
layout(location = 2) in vec4 inSideAlongStreamStep;
layout(location = 0) out vec2 curtainUv;
layout(location = 1) out float age;
layout(location = 2) out float phase;
layout(location = 3) out float brightness;
const float kStreamWidth = 0.5;
void main() {
  vec3 p = inPositionPresent.xyz;
  vec3 across = cross(inDirectionPath.xyz, passEye - p);
  float l = length(across);
  across = l > 1e-6 ? across / l : vec3(1.0, 0.0, 0.0);
  p += across * (inSideAlongStreamStep.x - 0.5) * kStreamWidth;
  curtainUv = inSideAlongStreamStep.xy;
  // In over the first inches below the pipe, out where the water hit something.
  age = inPositionPresent.w * smoothstep(0.0, 3.0, inDirectionPath.w);
  phase = fract(inSideAlongStreamStep.z * 0.618034);
  brightness = 1.0;
  gl_Position = ToClip(p);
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
  float ends = clamp(age, 0.0, 1.0);
  float sun = max(SunTowards().y, 0.0) * passSunFactor;
  vec3 light = passLightColour * (0.5 + 0.5 * sun) * max(brightness, 0.0);
  vec3 colour = LinearFromGamma(curtainColour.rgb) * (light + vec3(curtainLight));
  outColour = vec4(colour, water * ends * curtainColour.a);
}
#endif
