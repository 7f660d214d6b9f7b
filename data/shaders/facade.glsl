#version 450 core
// The openings of doors and windows as the room behind them: the eye ray through each pixel of
// the opening runs on into the object's unit room (-1..1 on each axis, through the facade
// mapping) and the room's cube picture is shown where the ray meets a wall, floor or ceiling.
#include "utils.glsl"
#include "meshinc.glsl"

// The object's matrices (binding 2, 128 bytes), both transposed: row-vector matrices as
// they stand.
layout(std140, binding = 2) uniform FacadeBlock {
  mat4 facadeWorld;
  mat4 facadeMapping;  // world to room
};

#ifdef STAGE_VS
out FacadeVertex {
  vec3 world;
  vec3 normal;
  float viewDepth;
  vec3 info;
} outVertex;

void main() {
  vec3 world = InstancePosition(inPositionU.xyz);
  outVertex.world = world;
  outVertex.normal = InstanceNormal(inNormalV.xyz);
  outVertex.viewDepth = ViewDepth(world);
  outVertex.info = instanceInfo;
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
in FacadeVertex {
  vec3 world;
  vec3 normal;
  float viewDepth;
  vec3 info;
} inVertex;

layout(binding = 4) uniform samplerCube facadeRoom;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;
layout(location = 3) out vec4 outFlags;
layout(location = 4) out vec4 outDepth;

// Where the ray from `p` (inside the unit room) along `d` leaves the room.
vec3 RoomExit(vec3 p, vec3 d) {
  vec3 safe = mix(d, vec3(1e-6), lessThan(abs(d), vec3(1e-6)));
  vec3 t = (sign(safe) - p) / safe;
  return p + d * min(t.x, min(t.y, t.z));
}

void main() {
  vec3 p = (vec4(inVertex.world, 1.0) * facadeMapping).xyz;
  vec3 eye = (vec4(passEye, 1.0) * facadeMapping).xyz;
  // A plan or parallel view looks along the view direction, not from the eye point.
  vec3 axis = vec3(passWorld[0][2], passWorld[1][2], passWorld[2][2]);
  vec3 forward = normalize((vec4(axis, 0.0) * facadeMapping).xyz);
  vec3 d = meshNotPerspective > 0.5 ? forward : normalize(p - eye);
  vec3 room = texture(facadeRoom, RoomExit(clamp(p, -0.999, 0.999), d)).rgb;
  // The opening's surface faces whoever looks through it, from outside or in.
  vec3 n = normalize(inVertex.normal);
  if (dot(n, passEye - inVertex.world) < 0.0) n = -n;
  outColour = vec4(room * meshColour.rgb, 1.0);
  outNormal = vec4(n * 0.5 + 0.5, 1.0);
  // The picture is of a lit room: it shows as it is, lit by daylight, by its own lamps at night
  // (the shader parameter) or, at night with the lamps off, hardly at all. The opening lies
  // deep in the wall, where the scene's light would leave it black.
  float daylight = clamp(passSunFactor, 0.0, 1.0);
  outMaterial = vec4(meshPbr, max(max(meshPbr2, meshShaderParm), daylight), meshScale);
  outFlags = vec4(inVertex.info.x, 0.0, 0.0, 1.0);
  outDepth = vec4(inVertex.viewDepth);
}
#endif
