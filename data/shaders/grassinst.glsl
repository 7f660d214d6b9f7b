#version 450 core
// Grass blades, one instance each, written into the G-buffer over the ground. Near blades
// (the default) bend in three segments; with GRASS_FAR a blade is a single quad.
#include "utils.glsl"

#ifdef STAGE_VS
layout(location = 0) in vec4 inRoot;   // root (x, y, z), heading
layout(location = 1) in vec4 inBlade;  // height, width, shade, phase

out BladeVertex {
  vec3 normal;
  float along;  // 0 at the root, 1 at the tip
  float shade;
  float viewDepth;
} outVertex;

void main() {
#ifdef GRASS_FAR
  const float rows = 1.0;
#else
  const float rows = 3.0;
#endif
  float row = float(gl_VertexID / 2);
  float side = float(gl_VertexID % 2) - 0.5;
  float t = row / rows;
  vec2 across = vec2(cos(inRoot.w), sin(inRoot.w));
  vec2 facing = vec2(-across.y, across.x);
  // The blade narrows to a point; it leans away from its face, more at the top, and sways
  // with the wind.
  float width = inBlade.y * (1.0 - 0.9 * t);
  float sway = passWind * 0.35 * sin(passAnimationClock * 1.7 + inBlade.w);
  float lean = (0.25 + sway) * inBlade.x * t * t;
  vec3 world = inRoot.xyz + vec3(across.x * side * width + facing.x * lean,
                                 inBlade.x * t * (1.0 - 0.15 * t),
                                 across.y * side * width + facing.y * lean);
  // Lit mostly as the ground below it, so that a lawn reads as one surface.
  outVertex.normal = normalize(vec3(facing.x, 0.0, facing.y) * 0.4 + vec3(0.0, 1.0, 0.0));
  outVertex.along = t;
  outVertex.shade = inBlade.z;
  outVertex.viewDepth = ViewDepth(world);
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
in BladeVertex {
  vec3 normal;
  float along;
  float shade;
  float viewDepth;
} inVertex;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;
layout(location = 3) out vec4 outFlags;
layout(location = 4) out vec4 outDepth;

void main() {
  vec3 root = vec3(0.05, 0.16, 0.03);
  vec3 tip = mix(vec3(0.22, 0.42, 0.08), vec3(0.34, 0.50, 0.12), inVertex.shade);
  vec3 colour = mix(root, tip, sqrt(clamp(inVertex.along, 0.0, 1.0)));
  outColour = vec4(colour, 1.0);
  outNormal = vec4(normalize(inVertex.normal) * 0.5 + 0.5, 1.0);
  outMaterial = vec4(0.0, 0.25, 0.0, 1.0);
  outFlags = vec4(0.0, 0.0, 0.0, 1.0);
  outDepth = vec4(inVertex.viewDepth);
}
#endif
