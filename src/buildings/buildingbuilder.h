#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"

namespace caldrix {

class Bsp2D;
class Building;
class ModelPart;
class RoofBuilder;
struct RoofCutter;

class ObjectMaterial;

// The materials of a house's meshes: one of its material slots, or a plain colour (the saved
// colour form, red in the low byte), with the mesh tag that names where it came from.
MaterialRef BuildingSlotMaterial(const ObjectMaterial& slot, int32_t tag);
MaterialRef BuildingColorMaterial(uint32_t color, int32_t tag);

// The corner boards of a house: at each flagged convex corner whose walls meet at 20 to 150
// degrees, two boards `width` wide and `thickness` thick with their edges, from `bottom` to the
// height `topAt` gives for the corner; one texture repeat per `repeat`. The outline runs in
// the builders' accepted winding.
struct CornerTrimBoards {
  float width = 3.5f;
  float thickness = 0.75f;
  float repeat = 18.0f;

  void Add(MeshBuilder& builder, const std::vector<Point2>& points, const std::vector<bool>& corners,
           float bottom, const std::function<float(const Point2&)>& topAt) const;

 private:
  void AddBoard(MeshBuilder& builder, const Point3& a, const Point3& b, const Point3& normal,
                const Point3& viewFrom, const Point3& viewTo, float bottom, float top) const;
};

// Turns a building into meshes for one rebuild: walls by siding slot (inside and outside
// faces), corner trim, floors and ceilings, and the roof, generated over the outline or laid
// flat below the pitch limit. The geometry is built near the origin (the outline's minimum
// corner is subtracted) and moved back before the meshes go into the building's model parts
// "Walls", "Roof", "Other" and "Floor". Lengths are inches, angles radians. UI thread only.
class BuildingBuilder {
 public:
  // Roles of the builders of `builders_`.
  static constexpr int kGableSlots = 0;  // 0 .. 3
  static constexpr int kWallSlots = 4;   // 4 .. 7
  static constexpr int kInnerWalls = 8;
  static constexpr int kCornerTrim = 9;
  static constexpr int kGutters = 10;
  static constexpr int kRoofFaces = 11;
  static constexpr int kRidgeCaps = 12;
  static constexpr int kFascia = 13;
  static constexpr int kSoffit = 14;
  static constexpr int kBuilderCount = 15;
  static constexpr int kRoofAttempts = 10;
  // The most corners a pitched roof is generated for: the generation grows with the cube of
  // the corners (a wavy outline of 100 takes about half a second, one of 200 several seconds
  // for each of up to ten attempts), so larger outlines get walls without a roof.
  static constexpr size_t kMaxRoofCorners = 100;
  // Per-edge flag bits; the low two bits are the wall's siding slot.
  static constexpr uint8_t kEave = 0x10;
  static constexpr uint8_t kGutter = 0x20;
  static constexpr uint8_t kCornerTrimFlag = 0x40;
  static constexpr uint8_t kVeneer = 0x80;

  explicit BuildingBuilder(Building& building);
  ~BuildingBuilder();
  BuildingBuilder(const BuildingBuilder&) = delete;
  BuildingBuilder& operator=(const BuildingBuilder&) = delete;

  // Builds everything as far as it can; false when the outline is unusable or no roof
  // attempt worked (walls, trim and floors are built in either case).
  bool Build();

  // The per-edge values of the last Build, in the outline's accepted winding.
  const std::vector<uint8_t>& EdgeFlags() const { return flags_; }
  const std::vector<float>& LowerPitches() const { return lower_; }
  const std::vector<float>& UpperPitches() const { return upper_; }
  float UpperOffset() const { return upperOffset_; }
  float WallHeight() const { return wallHeight_; }
  // The shared-wall boxes of the last Build.
  size_t CutterCount() const { return cutterSolids_.size(); }
  // The roof generator of the last attempt (null when none ran).
  const RoofBuilder* Roof() const { return roof_.get(); }

  // A horizontal polygon at `height` over the ground points (x, z), one texture repeat per 36.
  static void AddHorizontalPolygon(MeshBuilder& builder, float height,
                                   const std::vector<Point2>& points, bool faceUp);

 private:
  void ReadEdges(std::vector<Point2>& points);
  bool ValidateAndOrient(std::vector<Point2>& points);
  void BuildMaterials();
  bool GenerateRoof(std::vector<Point2>& points, float pitch, float upper);
  void PlaceRoof(float pitch);
  void BuildWalls(const std::vector<Point2>& points);
  bool AddWallAroundOpenings(MeshBuilder& inner, MeshBuilder& outer, const Point3& p, const Point3& q,
                             float bottom, float top);
  void BuildGutters(float pitch);
  void BuildAdjoiningCutters();
  void BuildCornerTrims(const std::vector<Point2>& points);
  void MoveBack();
  void EmitMeshes(ModelPart& walls, ModelPart& roof, ModelPart& other);

  Building& building_;
  std::unique_ptr<RoofBuilder> roof_;
  MeshBuilder interiorGables_{true};
  MeshBuilder floor_{true};
  MeshBuilder ceiling_{true};
  MeshBuilder roofCeiling_{true};
  std::vector<MeshBuilder> builders_;
  float minX_ = 9999999.0f, minZ_ = 9999999.0f, maxX_ = -9999999.0f, maxZ_ = -9999999.0f;
  float wallHeight_ = 0.0f;
  float upperOffset_ = 0.0f;
  bool buildWalls_ = false;
  bool flat_ = false;
  bool roofBuilt_ = false;
  float eaveHeight_ = 0.0f;
  ModelPart* roofPart_ = nullptr;

  std::vector<uint8_t> flags_;
  std::vector<float> lower_;
  std::vector<float> upper_;
  std::vector<int32_t> ids_;
  std::vector<std::vector<Point2>> gutterRuns_;
  // The boxes that keep the roof off walls shared with dormers, and their plan footprints.
  std::vector<std::unique_ptr<Mesh>> cutterSolids_;
  std::vector<RoofCutter> cutters_;
  std::vector<std::unique_ptr<Bsp2D>> cutterFootprints_;

  // Materials of this rebuild, by role.
  MaterialRef roofMat_, ridgeMat_, soffitMat_, fasciaMat_, ceilingMat_, floorMat_, innerMat_,
      gutterMat_, trimMat_;
  std::array<MaterialRef, 4> wallMats_;
  std::array<MaterialRef, 4> gableMats_;
};

}  // namespace caldrix
