// The constant block of the mesh programs, skinned ones included.

// The item's constants (binding 1, 96 bytes); the renderer fills it byte for byte.
layout(std140, binding = 1) uniform MeshBlock {
  vec4 meshUvRow0;            // 0: texture transform, first row
  vec4 meshUvRow1;            // 16: second row
  vec4 meshColour;            // 32: linear colour, alpha
  vec2 meshPbr;               // 48: metallic and smoothness
  float meshPbr2;             // 56: emission
  float meshScale;            // 60
  vec4 meshShading;           // 64: the object's four shading parameters
  float meshFlags;            // 80: flag byte / 255
  float meshShaderParm;       // 84
  float meshOne;              // 88
  float meshNotPerspective;   // 92: 0 in a perspective pass
};
