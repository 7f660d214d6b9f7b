#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "mesh/mesh.h"
#include "mesh/meshmaterial.h"

namespace caldrix {

class MeshBuilder;
class ObjectMaterial;

// The coping on a wall's top; the values of the owners' "CopingType" key, named by the option
// list "None,Flat,Bullnose,Seamless,Rough cut".
enum class CopingKind : int32_t {
  kNone = 0,
  kFlat = 1,
  kBullnose = 2,
  kSeamless = 3,
  kRoughCut = 4
};

// The material types that tag a wall's meshes by their role, so that an owner can re-apply
// changed materials to built meshes without rebuilding them.
inline constexpr int32_t kWallBodyMaterialType = 16;
inline constexpr int32_t kWallCapMaterialType = 3;
inline constexpr int32_t kWallCopingMaterialType = 1;
inline constexpr int32_t kWallRoughCopingMaterialType = 47;

// Turns a drawn line into the meshes of a solid wall of constant width: a top, two faces,
// end faces of an open wall, an optional underside, an optional cap band below the top and an
// optional profiled coping. The drawn line is face A (rail A); face B (rail B) is the line
// offset sideways by the width, towards (-dz, 0, dx) of a segment running along (dx, 0, dz).
// Each path point's y is the top there; the bottom is one level for the whole wall.
//
// The one wall routine of retaining walls, edging and pool walls, which all hand it the same
// inputs in the same order. A work object: construct it on the stack, call Build once, take
// the meshes. It touches no scene object; UI thread (materials).
class WallSegmentBuilder {
 public:
  // The wall's body takes `wall`, the cap band `cap` and the coping strip `coping`.
  WallSegmentBuilder(const ObjectMaterial& wall, const ObjectMaterial& cap,
                     const ObjectMaterial& coping);

  // Appends the cap band's and the body's meshes to `meshes` and the coping strip's to
  // `copingMeshes` (which may be the same list); removes nothing from either. `copingFlags`
  // and `cornerFlags` have one entry per path point (shorter lists count as 0): coping flag 1
  // gives the segment starting at the point a coping, a nonzero corner flag keeps the point
  // through every simplification. `footprint` (may be null) is replaced by the outline loops
  // of the wall's plan area. A path of fewer than two points or a width below 0.01 builds
  // nothing.
  void Build(float width, float capHeight, MeshList& meshes, MeshList& copingMeshes, bool caps,
             int32_t copingKind, const std::vector<Point3>& path,
             const std::vector<uint8_t>& copingFlags, float copingHeight, float copingOverhang,
             std::vector<std::vector<Point3>>* footprint, float baseY, bool bottomFace, bool closed,
             const std::vector<uint8_t>& cornerFlags, bool fitCapTexture);

  // --- The state of the build (after Build) ---

  MaterialRef copingMaterial;
  MaterialRef capMaterial;
  MaterialRef wallMaterial;
  std::vector<Point3> railA;
  std::vector<Point3> railB;  // one point per rail A point
  std::vector<uint8_t> cornerFlags;
  std::vector<uint8_t> copingFlags;
  int32_t copingKind = 2;
  float width = 0.0f;
  float copingHeight = 0.0f;
  float copingOverhang = 0.0f;
  float capHeight = 0.0f;
  float uvScale = 1.0f;  // texture repeats per unit of length along the cap band
  bool caps = true;
  float baseY = 0.0f;
  bool closed = false;
  bool fitCapTexture = true;
  bool bottomFace = false;

 private:
  void TakeRails(int32_t kind, const std::vector<Point3>& path, const std::vector<uint8_t>& flags,
                 const std::vector<uint8_t>& corners, MeshList& copingMeshes);
  void SimplifyRails();
  void BuildTop(MeshBuilder& body) const;
  void BuildSides(MeshBuilder& body) const;
  void BuildCaps(MeshBuilder& capBuilder) const;
  void BuildCapSegment(MeshBuilder& capBuilder, int i, int j, float uA0, float uA1, float uB0,
                       float uB1) const;
  void BuildFootprint(std::vector<std::vector<Point3>>& footprint) const;
  int Count() const { return static_cast<int>(railA.size()); }
  int Segments() const { return closed ? Count() : Count() - 1; }
};

}  // namespace caldrix
