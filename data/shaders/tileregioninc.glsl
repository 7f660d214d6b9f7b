// What the programs of a ground area over a tile share: the area's block and, in the vertex
// stage, the tile's two streams.

layout(std140, binding = 2) uniform TileRegionBlock {
  vec4 regionPlacement;  // tile origin x, height offset, origin z; opacity
  vec4 regionTextureU;   // world (x, y, z, 1) to the area texture
  vec4 regionTextureV;
  vec4 regionMaskU;      // world (x, y, z, 1) to the mask
  vec4 regionMaskV;
  vec4 regionValues;     // linear tint in xyz, dimming in w
  vec4 regionFlags;      // x: 1 with a mask
};

#ifdef STAGE_VS
layout(location = 0) in vec2 inPosition;
layout(location = 1) in float inHeight;
layout(location = 2) in uvec4 inNormal;

// The world position of the vertex.
vec3 RegionWorld() {
  return vec3(inPosition.x + regionPlacement.x, inHeight + regionPlacement.y,
              inPosition.y + regionPlacement.z);
}
#endif
