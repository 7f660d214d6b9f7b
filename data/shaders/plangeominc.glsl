// The shapes, wide lines and gradients of the plan: 20-byte vertices (position, uv) drawn
// through the pass camera, each vertex carrying the values of its item (texture-coordinate
// rows, linear colour, dim value, gradient or not), so that one draw holds a run of items of
// all three kinds that share a texture. Gradients define kGradientRamp; the program for runs
// of gradients and other items together, kMixedRun; the program for runs with the white
// texture, kUntextured.
#include "utils.glsl"
#include "planinc.glsl"

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
layout(location = 2) in vec4 inURow;  // texture-coordinate rows applied to (u, v, 0, 1)
layout(location = 3) in vec4 inVRow;
layout(location = 4) in vec4 inColour;        // linear
layout(location = 5) in vec2 inDimGradient;  // dim above 0 while dimmed; gradient above 0.5
layout(location = 0) out vec2 shapeUv;
layout(location = 1) flat out vec4 shapeColour;
layout(location = 2) flat out vec2 shapeDimGradient;
void main() {
  const vec4 t = vec4(inUv, 0.0, 1.0);
  shapeUv = vec2(dot(t, inURow), dot(t, inVRow));
  shapeColour = inColour;
  shapeDimGradient = inDimGradient;
  gl_Position = ToClip(inPosition);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 shapeUv;
layout(location = 1) flat in vec4 shapeColour;
layout(location = 2) flat in vec2 shapeDimGradient;
layout(binding = 0) uniform sampler2D shapeTexture;
layout(location = 0) out vec4 outColour;

// A gradient's texture is its colour ramp, read along u between the two nearest texels of the
// first row; the ends hold, never wrap.
vec4 GradientRamp() {
  const int width = textureSize(shapeTexture, 0).x;
  const float x = clamp(shapeUv.x * float(width) - 0.5, 0.0, float(width - 1));
  const int left = int(floor(x));
  return mix(texelFetch(shapeTexture, ivec2(left, 0), 0),
             texelFetch(shapeTexture, ivec2(min(left + 1, width - 1), 0), 0), x - float(left));
}

void main() {
#if defined(kUntextured)
  // The white texture reads 1 everywhere, for a ramp too. Not sampling it matters on the
  // software device, where an anisotropic read costs several times the rest of the pixel.
  const vec4 base = vec4(1.0);
#elif defined(kMixedRun)
  // A run of both kinds. Sampled outside the branch, where its derivatives are defined for
  // every pixel.
  const vec4 texel = texture(shapeTexture, shapeUv);
  const vec4 base = shapeDimGradient.y > 0.5 ? GradientRamp() : texel;
#elif defined(kGradientRamp)
  const vec4 base = GradientRamp();
#else
  const vec4 base = texture(shapeTexture, shapeUv);
#endif
  outColour = PlanDimmed(base * shapeColour, shapeDimGradient.x);
}
#endif
