#version 450 core
// Light shafts: the sky image marched towards the sun's screen position, its bright sky
// samples accumulated with a decay; a Bayer pattern staggers the start to hide banding.
#include "utils.glsl"
#include "sundirinc.glsl"

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
layout(location = 0) out vec2 uv;
void main() {
  uv = inUv;
  gl_Position = vec4(inPosition.xy, 0.0, 1.0);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 uv;
layout(binding = 0) uniform sampler2D skyMask;
layout(binding = 1) uniform sampler2D sceneCopy;
layout(binding = 2) uniform sampler2D bayerPattern;
layout(location = 0) out vec4 outColour;

const int kSteps = 32;

void main() {
  vec3 sun = SunTowards();
  vec4 clip = vec4(passEye + sun * 1000.0, 1.0) * passViewProjection;
  vec3 rays = vec3(0.0);
  // Rays only while the sun is in front of the camera and above the horizon.
  if (clip.w > 0.0 && sun.y > 0.0) {
    vec2 sunUv = vec2(clip.x / clip.w * 0.5 + 0.5, 0.5 - clip.y / clip.w * 0.5);
    vec2 step = (sunUv - uv) / float(kSteps);
    float jitter = texture(bayerPattern, gl_FragCoord.xy / 4.0).r;
    vec2 at = uv + step * jitter;
    float decay = 1.0;
    for (int i = 0; i < kSteps; ++i) {
      // Explicit level: no derivatives inside the march, and no anisotropic footprint.
      vec3 colour = textureLod(sceneCopy, at, 0.0).rgb * textureLod(skyMask, at, 0.0).r;
      rays += colour * decay;
      decay *= 0.94;
      at += step;
    }
    rays *= passColour1 * passSunFactor * 0.02;
  }
  outColour = vec4(rays, 1.0);
}
#endif
