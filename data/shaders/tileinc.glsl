// What the programs of a tile's base share: the terrain's texture rows, the tile's placement
// and, in the vertex stage, the two streams (the shared grid positions, x and z from the tile's
// corner; the tile's heights and packed normals).

layout(std140, binding = 1) uniform TerrainBlock {
  vec4 coarseURow;  // texture rows applied to (x, y, z, 1) of the world position
  vec4 coarseVRow;
  vec4 fineURow;
  vec4 fineVRow;
};

layout(std140, binding = 2) uniform TileBlock {
  vec4 tilePlacement;  // origin x, height offset, origin z, 0
};

#ifdef STAGE_VS
layout(location = 0) in vec2 inPosition;
layout(location = 1) in float inHeight;
layout(location = 2) in uvec4 inNormal;

// Magnitudes in x, y, z and the octant's signs in the fourth byte (1, 2: x < 0; 2, 3: z < 0;
// 4: y < 0); all zero means no direction, taken as up.
vec3 UnpackNormal(uvec4 p) {
  vec3 n = vec3(p.xyz) / 255.0;
  uint octant = p.w & 3u;
  if (octant == 1u || octant == 2u) n.x = -n.x;
  if (octant == 2u || octant == 3u) n.z = -n.z;
  if ((p.w & 4u) != 0u) n.y = -n.y;
  return dot(n, n) > 1e-8 ? normalize(n) : vec3(0.0, 1.0, 0.0);
}

// The world position of the vertex.
vec3 TileWorld() {
  return vec3(inPosition.x + tilePlacement.x, inHeight + tilePlacement.y,
              inPosition.y + tilePlacement.z);
}
#endif
