#version 450 core
// See-through meshes (glass, water in a vessel, tinted plastic) over the lit scene: the body
// tints what lies behind by its opacity, the reflections add on top; written premultiplied.
#include "utils.glsl"
#include "meshinc.glsl"
#include "alphameshinc.glsl"

#ifdef STAGE_PS
void main() {
  vec4 colour = texture(meshTexture, inVertex.uv) * meshColour;
  float opacity = clamp(colour.a, 0.0, 1.0);
  vec3 v = normalize(passEye - inVertex.world);
  vec3 body, sheen;
  AlphaLight(AlphaSurface(colour.rgb, v), inVertex.world, body, sheen);
  outColour = vec4(body * opacity + sheen, opacity);
}
#endif
