#version 450 core
// Flames among the see-through items: a quad placed in view space by its matrix, showing a
// blend of two frames of its flip-book texture, added to the picture. Without a texture the
// program draws a flickering flame of its own: a hot yellow core in an orange tongue.
#include "utils.glsl"

layout(std140, binding = 1) uniform FireBlock {
  mat4 fireQuadToView;
  vec4 fireFrame;      // u scale, v scale, u offset, v offset
  vec4 fireNextFrame;
  float fireAlpha;     // distance fade
  float fireBlend;     // towards the next frame
  float fireTextured;
};

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;  // -1..1, y up
layout(location = 1) in vec2 inUv;        // v down
layout(location = 0) out vec2 fireUv;
void main() {
  fireUv = inUv;
  vec4 view = vec4(inPosition.xy, 0.0, 1.0) * fireQuadToView;
  gl_Position = view * passProjection;
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 fireUv;
layout(binding = 0) uniform sampler2D fireTexture;
layout(location = 0) out vec4 outColour;

// A flame's shape in the quad: `x` across (-1..1), `y` up (0 at its base, 1 at the top).
float FlameShape(float x, float y, float flicker) {
  float width = 0.85 * pow(max(1.0 - y, 0.0), 0.8) * sqrt(clamp(y * 6.0, 0.0, 1.0));
  float sway = 0.12 * sin(y * 7.0 + flicker * 6.2831) * y;
  return clamp(1.0 - abs(x - sway) / max(width, 1e-3), 0.0, 1.0);
}

void main() {
  vec3 colour;
  if (fireTextured > 0.5) {
    vec4 a = texture(fireTexture, fireUv * fireFrame.xy + fireFrame.zw);
    vec4 b = texture(fireTexture, fireUv * fireNextFrame.xy + fireNextFrame.zw);
    vec4 t = mix(a, b, fireBlend);
    colour = t.rgb * t.a;
  } else {
    // The frame offsets step through the flip-book: they drive the flicker here.
    float flicker = fract(fireFrame.z + fireFrame.w * 0.37 + fireBlend * 0.25);
    float heat = FlameShape(fireUv.x * 2.0 - 1.0, 1.0 - fireUv.y, flicker);
    colour = mix(vec3(0.9, 0.22, 0.02), vec3(1.0, 0.85, 0.45), heat * heat) * heat * 1.6;
  }
  colour *= fireAlpha;
  if (max(colour.r, max(colour.g, colour.b)) <= 0.002) discard;
  outColour = vec4(colour, 0.0);
}
#endif
