#pragma once

#include <cstdint>
#include <vector>

#include "buildings/roof/roofrecords.h"
#include "foundation/math/dpoint2.h"
#include "foundation/math/point2.h"
#include "foundation/polylines/stripchains.h"

namespace caldrix {

class MeshBuilder;

using RoofStrip = SweepStrip;

// Turns a building outline into roof geometry. Every outline edge moves inward as the height
// rises, at the cotangent of its pitch; the surfaces the edges sweep are the roof planes, and
// the faces cut from that sweep go as triangles into the caller's mesh builders together with
// undersides, fascias, rakes, ridge caps, gable-end returns, gutter and ridge lines and one
// anchor record per edge. One builder serves one generation and is then only asked where its
// roof is (RayCast).
//
// The outline runs so that (dz, -dx) of every edge points into the building; entry i of every
// per-edge vector describes the edge from point i to point i + 1. Lengths are inches, angles
// radians, heights from the wall top.
class RoofBuilder {
 public:
  // Edge flag bits (the low two bits are the edge's wall-material slot).
  static constexpr uint8_t kFullRake = 0x10;
  static constexpr uint8_t kGutter = 0x20;
  static constexpr double kNoUpperOffset = 4800.0;

  RoofBuilder();
  ~RoofBuilder();
  RoofBuilder(const RoofBuilder&) = delete;
  RoofBuilder& operator=(const RoofBuilder&) = delete;

  // `gableWalls` points at four consecutive builders, one per wall-material slot. Mesh
  // builders may be null: nothing is written for them. Returns true when the roof was built;
  // false for an unusable outline (logged) or when the wavefront did not close (silent: the
  // caller retries with a slightly moved outline).
  bool Generate(const std::vector<Point2>& outline, const std::vector<float>& lowerPitch,
                const std::vector<float>& upperPitch, float upperOffset, MeshBuilder* roofSurface,
                MeshBuilder* ridgeCaps, MeshBuilder* soffit, MeshBuilder* fascia,
                MeshBuilder* gableWalls, MeshBuilder* gableWallsInside, MeshBuilder* ceiling,
                float ridgeCapWidth, const std::vector<uint8_t>& edgeFlags,
                const std::vector<int32_t>& edgeIds, float overhang, float thickness,
                int32_t gutterStyle, float wallHeight, std::vector<RoofCutter>* cutters,
                float pitch, float upperPitchValue, float gableEndLength, int32_t gableEndStyle,
                std::vector<RoofEdgeInfo>& edgeInfos,
                std::vector<std::vector<Point2>>& gutterLines, std::vector<Point3>& ridgeLines,
                bool useLegacyElevation);

  // The nearest hit of the ray on a roof surface (walls are not tested); `reversed` tests the
  // faces from below. `hit` and `normal` (three doubles) are optional.
  bool RayCast(const DPoint3& origin, const DPoint3& direction, double maxDistance, DPoint3* hit,
               double* normal, bool reversed) const;

  // --- The state of the run, for the building's details and for checks ---
  bool Failed() const { return failed_; }
  const std::vector<RoofLevel>& Levels() const { return levels_; }
  const std::vector<RoofFace>& Faces() const { return faces_; }
  const std::vector<RoofPlane>& Planes() const { return planes_; }
  const std::vector<RoofStrip>& Strips() const { return strips_; }
  // The undersides of the faces that have soffits.
  const std::vector<RoofFace>& Undersides() const { return undersides_; }
  const std::vector<Point2>& Outline() const { return outline_; }
  const std::vector<float>& LowerPitches() const { return lowerPitch_; }
  const std::vector<float>& UpperPitches() const { return upperPitch_; }
  double Overhang() const { return overhang_; }
  double GableEndLength() const { return gableEndLength_; }
  double MinLowerPitch() const { return minLowerPitch_; }
  double LowerDrop() const { return lowerDrop_; }
  // The height of the eaves below the wall top.
  double EaveHeight() const;

  // --- Steps of a generation, public for the building's own checks ---
  // Copies and simplifies the outline with its per-edge data; false (logged) when fewer than
  // three usable corners remain.
  bool SetInput(const std::vector<Point2>& outline, const std::vector<float>& lowerPitch,
                const std::vector<float>& upperPitch, const std::vector<uint8_t>& edgeFlags,
                const std::vector<int32_t>& edgeIds, float fallbackPitch);
  void BuildBaseLevel();
  // Runs the event loop from the last level up to `target` or until the roof closes.
  void PropagateTo(double target);

 private:
  friend class RoofCreaseSet;

  // Wavefront phases.
  bool RunWavefront();
  void RepairLevel(RoofLevel& level);
  double NextEventStep(const RoofLevel& cur, const RoofLevel& next, double dt) const;
  void SetSpeeds(RoofLevel& level, const std::vector<float>& pitches) const;

  // Faces.
  void BuildFaces();
  void BuildPairFaces(int pair);
  void AddRakeStrips(int pair, const RoofLevel& lower, const RoofRing& ring, int i,
                     const DPoint3 q[4], const DPlane& plane, int planeIndex);
  void AddOverlapStrips(const RoofLevel& against, const DPoint3& a, const DPoint3& b,
                        const DPoint3& dirA, const DPoint3& dirB, const DPlane& plane,
                        int planeIndex, int edge);
  void AddStrip(const DPoint3& a, const DPoint3& b, const DPoint3& dirA, const DPoint3& dirB,
                const DPlane& plane, int planeIndex, int edge, double distance);
  struct Stretch {
    DPoint2 a, b;
    int32_t edge;
  };
  void CollectVerticalOverlaps(const RoofLevel& level, const DPoint2& a, const DPoint2& b,
                               std::vector<Stretch>& out, int& calls);
  bool RayToSlopes(const DPoint3& from, const DPoint3& to, DPoint3& hit) const;
  int FindOrAddPlane(int edge, const DPlane& plane, bool isWall);
  void AddFace(RoofFace face);
  void AddStripFaces();
  void WeldFaces();
  // Puts the corners of faces lying within `reach` of another face's edge into that edge;
  // `unpairedOnly` looks only at edges no other face runs the other way.
  void MendTJunctions(double reach, bool unpairedOnly);
  // Drops what mending folded flat: the spikes of faces, and faces left without area.
  void RemoveFoldedFaces();
  int FindFaceAcrossEdge(int face, const DPoint3& a, const DPoint3& b) const;

  // Meshes.
  void EmitFaces();
  void BuildRidgeCaps(std::vector<Point3>& ridgeLines);
  void BuildUnderside(std::vector<std::vector<Point2>>& gutterLines);
  void MitreUndersides(std::vector<int>& underside);

  // Finishing.
  void BuildGableEnds();
  void BuildReturnWedge(int corner, const DPoint2& d1, const DPoint2& d2, int side);
  void BuildReturnBox(int corner, const DPoint2& d1, const DPoint2& d2, int side);
  void GetEdgeInfo(int edge, RoofEdgeInfo& info) const;

  std::vector<RoofLevel> levels_;
  float minX_ = 9999999.0f, minZ_ = 9999999.0f, maxX_ = -9999999.0f, maxZ_ = -9999999.0f;
  std::vector<RoofPlane> planes_;
  double overhang_ = 0.0;
  float ridgeCapWidth_ = 11.0f;
  MeshBuilder* roofSurface_ = nullptr;
  MeshBuilder* ridgeCaps_ = nullptr;
  MeshBuilder* soffit_ = nullptr;
  MeshBuilder* fascia_ = nullptr;
  MeshBuilder* gableWalls_ = nullptr;
  MeshBuilder* gableWallsInside_ = nullptr;
  MeshBuilder* ceiling_ = nullptr;
  std::vector<RoofFace> faces_;
  std::vector<uint8_t> edgeFlags_;
  std::vector<int32_t> edgeIds_;
  double minLowerPitch_ = 0.0;
  double minUpperPitch_ = 0.0;
  std::vector<float> lowerPitch_;
  std::vector<float> upperPitch_;
  std::vector<Point2> outline_;
  double upperOffset_ = kNoUpperOffset;
  double thickness_ = 1.0;
  double lowerDrop_ = 0.0;
  double upperDrop_ = 0.0;
  bool failed_ = false;
  // Set once a vertical-overlap search ran out of calls: later searches give nothing.
  bool overlapsExhausted_ = false;
  std::vector<RoofStrip> strips_;
  std::vector<RoofFace> undersides_;
  double wallHeight_ = 0.0;
  int32_t gutterStyle_ = 0;
  std::vector<RoofCutter>* cutters_ = nullptr;
  double gableEndLength_ = 0.0;
  int32_t gableEndStyle_ = 0;
};

}  // namespace caldrix
