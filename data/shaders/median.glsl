#version 450 core
// A median filter: each pixel takes the colour of the window sample whose brightness ranks in
// the middle, so the colours stay those of the picture (no mixing of channels from different
// samples). Specks smaller than half the window vanish; straight edges stay where they are.
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform MedianBlock {
  vec4 medianParms;  // x: window radius in pixels (1: 3 x 3, 2: 5 x 5)
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(location = 0) out vec4 outColour;

const int kMaxRadius = 2;
const int kMaxSamples = (2 * kMaxRadius + 1) * (2 * kMaxRadius + 1);

float Brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
  ivec2 size = textureSize(sourceTexture, 0);
  ivec2 centre = clamp(ivec2(screenUv * vec2(size)), ivec2(0), size - 1);
  int radius = clamp(int(round(medianParms.x)), 0, kMaxRadius);
  vec4 samples[kMaxSamples];
  float brightness[kMaxSamples];
  int count = 0;
  for (int y = -radius; y <= radius; ++y) {
    for (int x = -radius; x <= radius; ++x) {
      // Picture edges repeat their border pixels.
      vec4 s = texelFetch(sourceTexture, clamp(centre + ivec2(x, y), ivec2(0), size - 1), 0);
      samples[count] = s;
      brightness[count] = Brightness(s.rgb);
      ++count;
    }
  }
  // The sample with as many darker samples as brighter ones; equal brightness ranks by
  // position, so exactly one sample has the middle rank.
  int middle = count / 2;
  vec4 result = samples[0];
  for (int i = 0; i < count; ++i) {
    int rank = 0;
    for (int j = 0; j < count; ++j) {
      if (brightness[j] < brightness[i] || (brightness[j] == brightness[i] && j < i)) ++rank;
    }
    if (rank == middle) result = samples[i];
  }
  outColour = result;
}
#endif
