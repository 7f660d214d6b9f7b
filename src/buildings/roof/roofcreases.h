#pragma once

#include <memory>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/dbox3.h"
#include "foundation/math/dplane.h"
#include "foundation/math/dpoint3.h"

namespace caldrix {

class Bsp2D;
class MeshBuilder;
class RoofBuilder;

// An edge of a roof face or, after FindCreases, a crease between two faces.
struct RoofSegment {
  DPoint3 start;
  // Parameters of start and end on the line of the segment the merge measured against.
  double t0 = 0.0;
  DPoint3 end;
  double t1 = 0.0;
  DPoint3 dir;
  // The unit normal of the face the segment belongs to.
  DPoint3 normal;
};

// A piece of a ridge cap lying on one face.
struct RidgeCapPiece {
  RidgeCapPiece();
  ~RidgeCapPiece();
  std::vector<MeshVertex> vertices;
  // What lies under the piece, so that later caps on the face leave it alone.
  std::unique_ptr<Bsp2D> region;
};

struct RoofCreaseFace {
  RoofCreaseFace();
  ~RoofCreaseFace();
  std::vector<DPoint3> points;
  DPlane plane;
  DBox3 box;
  // The face's ground-plane outline, made when the first cap is clipped against it.
  std::unique_ptr<Bsp2D> region;
  std::vector<std::unique_ptr<RidgeCapPiece>> pieces;
  bool degenerate = false;
};

// Finds the ridges, hips and valleys between the faces of one roof and lays a ridge cap along
// each: a 0.5 in slab that follows both faces, with normals turning across its centre line so
// that it reads as rounded. Caps on one face never overlap.
class RoofCreaseSet {
 public:
  RoofCreaseSet();
  ~RoofCreaseSet();
  RoofCreaseSet(const RoofCreaseSet&) = delete;
  RoofCreaseSet& operator=(const RoofCreaseSet&) = delete;

  void AddFace(const std::vector<DPoint3>& points, const DPlane& plane);
  // The cap width (below 0.01: no caps), where caps go, and the roof the crease ends are
  // probed against (may be null: ends are not trimmed). Sets the centre from the faces' box.
  void SetCaps(float capWidth, MeshBuilder* capBuilder, const RoofBuilder* roof);
  void CollectEdges();
  void MergeCollinearEdges();
  void FindCreases();
  void PlaceRidgeCaps();

  // Moves p along d, an inch a step for at most maxSteps steps, while the roof is flat across
  // it.
  void TrimCreaseEnd(DPoint3& p, const DPoint3& d, double maxSteps) const;

  const std::vector<RoofSegment>& Segments() const { return segments_; }
  const std::vector<std::unique_ptr<RoofCreaseFace>>& Faces() const { return faces_; }

 private:
  void BuildRidgeCap(const DPoint3& start, DPoint3 end);
  void ClipCapToFaces(const DPoint3& start, const DPoint3& end,
                      const std::vector<MeshVertex>& footprint, const DBox3& footprintBox,
                      std::vector<RidgeCapPiece*>& out);
  bool CapPieceTouchesFace(const RoofCreaseFace& face, const DPoint3& start, const DPoint3& end,
                           const std::vector<MeshVertex>& piece) const;
  void EmitRidgeCaps();

  DBox3 box_;
  float capWidth_ = 0.0f;
  std::vector<std::unique_ptr<RoofCreaseFace>> faces_;
  std::vector<RoofSegment> segments_;
  DPoint3 centre_;
  MeshBuilder* capBuilder_ = nullptr;
  const RoofBuilder* roof_ = nullptr;
};

}  // namespace caldrix
