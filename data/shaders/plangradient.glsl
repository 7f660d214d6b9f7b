#version 450 core
// A gradient fill of the plan: the texture is the colour ramp, read along u.
#include "planshapeinc.glsl"
#include "planinc.glsl"

#ifdef STAGE_PS
void main() {
  // Between the two nearest texels of the ramp's first row; the ends hold, never wrap.
  const int width = textureSize(shapeTexture, 0).x;
  const float x = clamp(shapeUv.x * float(width) - 0.5, 0.0, float(width - 1));
  const int left = int(floor(x));
  const vec4 ramp = mix(texelFetch(shapeTexture, ivec2(left, 0), 0),
                        texelFetch(shapeTexture, ivec2(min(left + 1, width - 1), 0), 0),
                        x - float(left));
  outColour = PlanDimmed(ramp * shapeColour, shapeDim);
}
#endif
