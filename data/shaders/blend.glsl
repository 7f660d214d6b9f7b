#version 450 core
// Blends a source image over the target by its alpha times the weight. Source and target have
// the same size, so each pixel reads its own texel (a filtered read would spread edges).
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform BlendBlock {
  float blendWeight;
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(location = 0) out vec4 outColour;
void main() {
  vec4 source = texelFetch(sourceTexture, ivec2(gl_FragCoord.xy), 0);
  outColour = vec4(source.rgb, source.a * blendWeight);
}
#endif
