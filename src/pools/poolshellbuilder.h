#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "solids/lofter.h"
#include "watersurfaces/splashpoint.h"

namespace caldrix {

class Bsp2D;
class Pool;
class Shape;
class WaterList;

// One cross-section of a pool wall, in profile coordinates: x across the wall (0 the water
// side, -wallWidth its outer face), y relative to the pool top, z 0. `spans` send runs of the
// vertices to the builder's mesh builders; `endCap` closes the wall where the edge kind
// changes (empty for the plain wall), in material slot `endCapSlot`.
struct WallProfile {
  std::vector<MeshVertex> vertices;
  std::vector<ProfileSpan> spans;
  std::vector<Point3> spillPath;
  std::vector<MeshVertex> endCap;
  int32_t endCapSlot = -1;
};

// One run of negative edge with flowing water, as the loft found it: the profile's spill path,
// the run's outline points (world coordinates, a closed run's first point repeated at its
// end), one unit direction per point towards the wall's outer face, and which ends meet
// another edge kind (bit 0 the start, bit 1 the end).
struct SpillRim {
  std::vector<Point3> profile;
  std::vector<Point3> path;
  std::vector<Point3> directions;
  uint8_t endFlags = 0;
};

// What one build of one pool hands its shell builder, as the pool's update derived it.
struct PoolShellSettings {
  float wallWidth = 9.0f;
  float tileSize = 6.0f;
  const Shape* depthShape = nullptr;
  float floorBottomY = 0.0f;
  float outerBottomY = 0.0f;
  float topY = 0.0f;
  bool addTile = true;
  int32_t copingType = 2;
  float copingHeight = 2.0f;
  float copingOverhang = 0.0f;
  float waterY = 0.0f;
  int32_t negEdgeWater = 0;
  bool copingFlush = false;
  bool singleTile = true;
  float glassHeight = 36.0f;
  float glassThickness = 3.0f;
  int32_t numTiers = 1;
  bool negEdgeSurface = true;
  // The coping regions of the higher overlapping pools (each keeps what lies outside it);
  // may be null.
  const std::vector<const Bsp2D*>* context = nullptr;
  uint32_t waterColor = 0xFFFFFFFFu;
};

// Builds a pool's shell for one rebuild: sweeps one wall cross-section per edge kind along
// the outline's curves, lays the coping strip, closes the walls where kinds change, lays the
// floor from the depth profile and emits the meshes, each tagged by its role in its
// material's type. Construct, LoftOutline, EmitMeshes, destroy. UI thread only.
class PoolShellBuilder {
 public:
  // Material slots (and mesh builders, for slots 0..6).
  enum Slot : int32_t {
    kCopingSlot = 0,
    kTileSlot = 1,
    kFinishSlot = 2,
    kFloorSlot = 3,
    kWallSlot = 4,
    kGlassSlot = 5,
    kNegEdgeSlot = 6,
    kTerrainSlot = 7,
  };
  static constexpr int kMaterialCount = 8;
  static constexpr int kBuilderCount = 7;
  static constexpr int kProfileCount = 7;

  PoolShellBuilder(const Pool& pool, const PoolShellSettings& settings);

  // Sweeps every curve of `shape` (the pool outline); fills `outlinePaths` (the water-side
  // face) and `offsetPaths` (the outer face), one list per curve, and appends the coping and
  // end-cap meshes to `meshes`. The walls and floor stay in the mesh builders.
  void LoftOutline(const Shape& shape, MeshList& meshes,
                   std::vector<std::vector<Point3>>& outlinePaths,
                   std::vector<std::vector<Point3>>& offsetPaths);
  // At every hard corner between two edge kinds the lower kind turns the corner and runs on
  // copingOverhang + 0.1 along the edge of the higher kind: inserts those points.
  void InsertKindTransitions(std::vector<Point3>& points, std::vector<uint8_t>& corners,
                             std::vector<uint8_t>& kinds) const;
  void BuildCoping(MeshList& meshes, const std::vector<Point3>& points,
                   const std::vector<uint8_t>& corners, const std::vector<uint8_t>& kinds) const;
  // Prepares the curve's path (P, C, E replaced), fills its outer-face path Q and sweeps the
  // runs of equal kind, adding the end caps to `meshes`.
  void LoftCurve(MeshList& meshes, std::vector<Point3>& points, std::vector<uint8_t>& corners,
                 std::vector<uint8_t>& kinds, std::vector<Point3>& outer);
  void BuildFloor(const Box3& box);
  // One water sheet per spill rim the loft recorded, appended to `waters`; where the falling
  // water lands on water, the point goes to `splashes`. Picks the design's surfaces (the pool
  // itself left out) to find where the water lands.
  void BuildWaterSheets(WaterList& waters, SplashPointList& splashes) const;
  const std::vector<SpillRim>& spillRims() const { return spillRims_; }
  // Emits the builders' contents into `meshes` (clipped by the context; the floor also to
  // the inside of `innerRegion`), the glass meshes also listed in `glassMeshes`, and the
  // terrain pieces inside `outerRegion` into `terrainMeshes`.
  void EmitMeshes(MeshList& meshes, std::vector<Mesh*>& glassMeshes, MeshList& terrainMeshes,
                  const Bsp2D* innerRegion, const Bsp2D* outerRegion);
  // Appends `span` to the profile's spans and gives its index.
  int32_t AddSpan(WallProfile& profile, const ProfileSpan& span) const;
  // The span of the material slot's builder.
  ProfileSpan Span(int32_t slot, int32_t first, int32_t last, float uScale, int32_t uMode) const;

  const PoolShellSettings& settings() const { return settings_; }
  const Material& material(int32_t slot) const { return *materials_[static_cast<size_t>(slot)]; }
  MeshBuilder& builder(int32_t slot) { return builders_[static_cast<size_t>(slot)]; }
  const WallProfile& profile(int32_t kind) const { return profiles_[static_cast<size_t>(kind)]; }
  float tileV() const { return tileV_; }
  float floorMinY() const { return floorMinY_; }
  float floorMaxY() const { return floorMaxY_; }
  const Matrix& planarUV() const { return planarUV_; }

 private:
  void SetUpMaterials(const Pool& pool);
  void SweepRuns(const std::vector<Point3>& points, const std::vector<Point3>& outer,
                 const std::vector<uint8_t>& corners, const std::vector<uint8_t>& kinds);
  void AddEndCaps(MeshList& meshes, const std::vector<Point3>& points,
                  const std::vector<Point3>& outer, const std::vector<uint8_t>& kinds);
  void BuildSlopedFloor(const Box3& box, std::vector<Point3> floor);
  void RecordSpillRim(const WallProfile& profile, std::vector<Point3> rim,
                      std::vector<Point3> outer, bool closed, uint8_t endFlags);

  PoolShellSettings settings_;
  std::array<WallProfile, kProfileCount> profiles_;
  std::array<std::shared_ptr<Material>, kMaterialCount> materials_;
  std::vector<MeshBuilder> builders_;
  float tileV_ = 1.0f / 36.0f;
  float floorMinY_ = 9999999.0f;
  float floorMaxY_ = -9999999.0f;
  Matrix planarUV_;
  std::vector<SpillRim> spillRims_;
  const Pool* pool_ = nullptr;
};

// The solid cross-sections: the plain wall (edge kind 0), the wall under a coping (1) and the
// glass wall (5).
void BuildPlainProfile(const PoolShellBuilder& shell, WallProfile& profile);
void BuildCopingProfile(const PoolShellBuilder& shell, WallProfile& profile);
void BuildGlassProfile(const PoolShellBuilder& shell, WallProfile& profile);

// The negative (vanishing) edges: the wall's top, the crest, lies 2 below the coping's
// underside at the water level and the outer side drops away as a weir: stepped (edge kind
// 2), one slope (3), a quarter round (4) and a glass pane (6). With flowing water each records
// in `spillPath` the cross-section of the sheet that runs over it, from the crest out and down.
void BuildSteppedWeirProfile(const PoolShellBuilder& shell, WallProfile& profile);
void BuildSlopedWeirProfile(const PoolShellBuilder& shell, WallProfile& profile);
void BuildRoundedWeirProfile(const PoolShellBuilder& shell, WallProfile& profile);
void BuildGlassWeirProfile(const PoolShellBuilder& shell, WallProfile& profile);
// The steps of the stepped weir: `numTiers` when above 1, else one.
int32_t WeirStepCount(int32_t numTiers);

// The free fall of the water thrown off a weir at `start`, leaving square to `direction` (a
// quarter turn counter-clockwise in the profile plane), harder for more flowing water: up to
// kWaterFallPoints points appended to `path`, the last one put kWaterFallDepth below the top.
// Nothing without flowing water.
inline constexpr int32_t kWaterFallPoints = 36;
inline constexpr float kWaterFallDepth = 720.0f;
inline constexpr float kFallMinOutward = 0.3f;
inline constexpr float kFallGravity = 0.3f;
void AppendWaterFall(const PoolShellSettings& settings, std::vector<Point3>& path,
                     const Point3& start, const Point3& direction);

// Emits the builder's triangles, cut by `regions` (each keeping its own side; may be null), as
// one welded mesh of `material` into `out`; a weld that fails logs and leaves that mesh out
// rather than ending the program. The builder is empty afterwards.
void EmitPoolMesh(MeshBuilder& builder, MeshList& out, const MaterialRef& material,
                  const std::vector<const Bsp2D*>* regions);

// Closed copies of the paths with the parts inside the regions taken out (each region keeps
// its own side); `closed` says whether one whole loop is left, its repeated end point then
// dropped.
std::vector<std::vector<Point3>> ClipPlanPaths(const std::vector<std::vector<Point3>>& paths,
                                               const std::vector<const Bsp2D*>& context,
                                               bool& closed);

// Adds the end-cap polygon `cap` (profile coordinates) placed across the wall from `inner` to
// `outer` as the swept sections are; reversed for the end of a run. Fewer than 3 vertices add
// nothing.
void AddWallEndCap(MeshBuilder& builder, const std::vector<MeshVertex>& cap, const Point3& inner,
                   const Point3& outer, bool reversed);

}  // namespace caldrix
