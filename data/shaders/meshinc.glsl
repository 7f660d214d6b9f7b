// What mesh programs share: the vertex and instance inputs and the item's constant block.

#include "meshblock.glsl"

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionU;  // position, u
layout(location = 1) in vec4 inNormalV;    // normal, v
layout(location = 2) in vec4 inTangent;    // packed tangent and sign
// Per instance: the world matrix by columns, the inverse rows for normals, flags.
layout(location = 3) in vec4 instanceWorld0;
layout(location = 4) in vec4 instanceWorld1;
layout(location = 5) in vec4 instanceWorld2;
layout(location = 6) in vec4 instanceWorld3;
layout(location = 7) in vec3 instanceInverse0;
layout(location = 8) in vec3 instanceInverse1;
layout(location = 9) in vec3 instanceInverse2;
layout(location = 10) in vec3 instanceInfo;  // flags / 255, two-sided, 0

vec3 InstancePosition(vec3 p) {
  return (vec4(p, 1.0) * mat4(instanceWorld0, instanceWorld1, instanceWorld2, instanceWorld3)).xyz;
}
vec3 InstanceNormal(vec3 n) {
  return normalize(vec3(dot(n, instanceInverse0), dot(n, instanceInverse1),
                        dot(n, instanceInverse2)));
}
vec2 MeshUv(vec2 uv) {
  vec4 t = vec4(uv, 1.0, 0.0);
  return vec2(dot(t, meshUvRow0), dot(t, meshUvRow1));
}
#endif
