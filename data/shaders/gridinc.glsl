// The snap grid's block and its lines, shared by the grid's programs.
#include "utils.glsl"

layout(std140, binding = 1) uniform GridBlock {
  vec4 gridMajorColour;   // linear
  vec4 gridMinorColour;   // linear
  vec4 gridMajorSpacing;  // 1/M, 30 M, 1/(60 M), M
  vec4 gridMinorSpacing;  // the same for the minor spacing
  vec4 gridExtents;       // terrain width and depth
  mat4 gridPlane;         // screen quad to the grid's plane
  mat4 gridRotation;      // world to the grid's directions
};

#ifdef STAGE_PS
// How much a line of the spacing covers this pixel: about one pixel wide, anti-aliased, and
// fading out where lines would come closer than a few pixels and fill the view.
float GridLineCover(vec2 p, vec4 spacing) {
  const vec2 cell = p * spacing.x;
  const vec2 width = max(fwidth(cell), vec2(1e-6));
  const vec2 away = abs(fract(cell + 0.5) - 0.5) / width;
  const float line = 1.0 - clamp(min(away.x, away.y), 0.0, 1.0);
  const float pixelsPerCell = 1.0 / max(width.x, width.y);
  return line * clamp((pixelsPerCell - 3.0) / 5.0, 0.0, 1.0);
}

// The grid's colour (straight alpha) at a world position on the ground.
vec4 GridColourAt(vec3 world) {
  const vec2 p = (vec4(world, 1.0) * gridRotation).xz;
  const float major = GridLineCover(p, gridMajorSpacing);
  const float minor = GridLineCover(p, gridMinorSpacing);
  vec4 colour = vec4(gridMinorColour.rgb, gridMinorColour.a * minor);
  colour = mix(colour, gridMajorColour, major);
  return colour;
}
#endif
