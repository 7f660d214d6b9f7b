// Shared helpers of every program, with the pass block they all read.
#include "pass.glsl"

// Linear light from a gamma-encoded colour, as colours are given in materials.
vec3 LinearFromGamma(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

// A world position through the pass camera: row vectors, so the point comes first.
vec4 ToClip(vec3 worldPosition) { return vec4(worldPosition, 1.0) * passViewProjection; }
float ViewDepth(vec3 worldPosition) { return (vec4(worldPosition, 1.0) * passView).z; }
