#version 450 core
// The adapted exposure luminance: the previous value moves toward the scene's mean luminance
// at about two thirds of the way a second, or takes it at once.
#include "utils.glsl"
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform LumPixelBlock {
  float lumInstant;   // 1: take the scene's value at once
  float lumTimeStep;  // the frame's time step, seconds
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D previousLuminance;
layout(binding = 1) uniform sampler2D sceneLuminance;
layout(location = 0) out vec4 outColour;
void main() {
  float previous = texelFetch(previousLuminance, ivec2(0), 0).r;
  float scene = texelFetch(sceneLuminance, ivec2(0), 0).r;
  float step = lumInstant > 0.5 ? 1.0 : 1.0 - exp(-max(lumTimeStep, 0.0));
  if (!(previous > 0.0) || isinf(previous)) step = 1.0;
  float adapted = previous + (scene - previous) * clamp(step, 0.0, 1.0);
  outColour = vec4(max(adapted, 1.0e-4), 0.0, 0.0, 1.0);
}
#endif
