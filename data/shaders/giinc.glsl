// The global illumination's volume: a box over the design cut into voxels, each volume held as
// a 2D texture array with x across, z down and one layer per step in y. Three volumes: the
// surfaces' albedo (alpha 1 where a surface lies), their normals (n * 0.5 + 0.5) and the light
// each surface voxel sends back (alpha 1 where a surface lies).

// Image units the volumes are bound to while they are written.
#define GI_LIT_IMAGE 1
#define GI_ALBEDO_IMAGE 2
#define GI_NORMAL_IMAGE 3

// The array texel of voxel (x, y, z).
ivec3 GiTexel(ivec3 voxel) { return ivec3(voxel.x, voxel.z, voxel.y); }

// The voxel holding `world`, through the world-to-volume matrix (0..1 across the box).
ivec3 GiVoxelOf(vec3 world, mat4 worldToVolume, vec3 voxels) {
  vec3 v = (vec4(world, 1.0) * worldToVolume).xyz;
  return ivec3(floor(v * voxels));
}

bool GiInVolume(ivec3 voxel, vec3 voxels) {
  return all(greaterThanEqual(voxel, ivec3(0))) && all(lessThan(voxel, ivec3(voxels)));
}

#if defined(GI_STORE_VOXELS) && defined(STAGE_PS)
// The voxelisation passes: the volume's placement (binding 4) and the images they fill.
layout(std140, binding = 4) uniform GIVolumeBlock {
  mat4 giWorldToVolume;  // world (row vector) to 0..1 across the volume's box
  vec4 giVoxels;         // voxels along x, y and z; 0
};
layout(binding = GI_ALBEDO_IMAGE, rgba8) uniform writeonly image2DArray giAlbedoImage;
layout(binding = GI_NORMAL_IMAGE, rgba8) uniform writeonly image2DArray giNormalImage;

// Marks the voxel at `world` as holding a surface of `albedo` (linear) facing `normal`.
void GiStoreVoxel(vec3 world, vec3 albedo, vec3 normal) {
  ivec3 voxel = GiVoxelOf(world, giWorldToVolume, giVoxels.xyz);
  if (!GiInVolume(voxel, giVoxels.xyz)) return;
  imageStore(giAlbedoImage, GiTexel(voxel), vec4(albedo, 1.0));
  imageStore(giNormalImage, GiTexel(voxel), vec4(normalize(normal) * 0.5 + 0.5, 1.0));
}
#endif
