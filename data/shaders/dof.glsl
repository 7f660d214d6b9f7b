#version 450 core
// Depth of field: the sharp picture inside the focus band, the blurred one beyond it, with a
// smooth change over the band's half width. The blur's last step, across, is taken here, and
// only where the picture changes: the blend lays the blurred colour over the final colour by
// how far the pixel is out of focus and keeps its alpha; pixels in focus are left alone.
#include "utils.glsl"
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform DofBlock {
  float dofNear;      // where the sharp band starts
  float dofRange;     // the focus range
  float dofHalf;      // half the band, at least 48
  float dofStrength;  // 0..1
};

#ifdef STAGE_PS
#define NTAPS 15  // the taps of the blur program the draw runs before this one
#include "blurinc.glsl"
layout(binding = 1) uniform sampler2D blurredDown;  // the blur, all but its last step across
layout(binding = 2) uniform sampler2D linearDepth;
layout(location = 0) out vec4 outColour;
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  float viewZ = texelFetch(linearDepth, at, 0).r;
  float far = dofNear + 2.0 * dofHalf;
  float outside = max(dofNear - viewZ, viewZ - far);
  float blur = clamp(outside / dofHalf, 0.0, 1.0) * clamp(dofStrength, 0.0, 1.0);
  if (!(blur > 0.0)) discard;
  outColour = vec4(BlurTaps(blurredDown, at, ivec2(1, 0)).rgb, blur);
}
#endif
