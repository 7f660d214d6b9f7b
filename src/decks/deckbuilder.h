#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshmaterial.h"

namespace caldrix {

class Deck;
class ModelPart;

// Turns one deck into the meshes of its model: the decking surface (part "top"), and under
// "Frame" the fascia band, the skirting, the joists on a 16-inch grid across the ledger edge
// (the edge against a building, else the longest), beams every 72 inches parallel to it with
// posts down to the ground and footing pads, and the railings along the edges whose railing
// flag is set (open where stairs leave the deck), with the skirting's corner battens. Lengths
// are inches. One builder per rebuild, on the stack; it keeps nothing afterwards.
class DeckBuilder {
 public:
  // What one build made, for tests and benchmarks.
  struct Counts {
    int joists = 0;
    int beams = 0;
    int posts = 0;
    // The railings: runs handed to the post builder, the posts they stand, and the
    // balusters between them (standard or model balusters, not panels).
    int railRuns = 0;
    int railPosts = 0;
    int balusters = 0;
  };

  // Material kinds of the built meshes, by which the deck dresses them afterwards.
  static constexpr int32_t kKindDecking = 12;
  static constexpr int32_t kKindFrame = 11;
  static constexpr int32_t kKindDefaultFrame = 14;
  static constexpr int32_t kKindPad = 15;
  static constexpr int32_t kKindSkirting = 27;
  static constexpr int32_t kKindFascia = 28;
  static constexpr int32_t kKindBalusters = 14;
  static constexpr int32_t kKindSkirtingTrim = 15;
  static constexpr int32_t kKindRailPosts = 62;
  static constexpr int32_t kKindTopRail = 63;
  static constexpr int32_t kKindBottomRail = 64;
  // The most posts one curve's railing is split into: a huge outline would otherwise be
  // halved into millions of intervals.
  static constexpr int kMaxRailPoints = 4096;

  DeckBuilder();
  ~DeckBuilder();
  DeckBuilder(const DeckBuilder&) = delete;
  DeckBuilder& operator=(const DeckBuilder&) = delete;

  // Rebuilds the deck's model and writes TopHeight, outlineTop, surfaceHeight, railingLength
  // and skirtingArea into it.
  void Build(Deck& deck);
  const Counts& counts() const { return counts_; }

 private:
  void BuildSurfaceAndFrame();
  void FindLedgerEdge(const std::vector<Point2>& outline, Point2& direction, Point2& start,
                      Point2& end) const;
  void AddBeamWithPosts(const Point2 corners[4], float uvOffset);
  void AddLumber(const Point2 corners[4], float uvOffset, float width, float depth, float top,
                 bool drawTop, bool drawEnds);
  void AddFascia(const std::vector<Point3>& edge);
  float AddSkirting(const std::vector<Point3>& edge);
  void AddPost(float x, float top, float z);
  // The railings of outline curve `curve`; their summed length.
  float BuildRailings(size_t curve);
  struct RailStyle;
  // One run of posts and rails along `run`; its length.
  float BuildRailRun(const RailStyle& style, const std::vector<Point3>& run,
                     const std::vector<Point3>& normals, bool prevRail, bool nextRail);
  // The skirting's corner battens at the corner points of the closed `edge`.
  void AddSkirtingTrim(const std::vector<Point3>& edge, const std::vector<uint8_t>& corners);

  Deck* deck_ = nullptr;
  ModelPart* framePart_ = nullptr;
  MaterialRef materials_[9];
  MeshBuilder deckingMesh_{true};
  MeshBuilder frameMesh_{true};
  MeshBuilder padMesh_{true};
  MeshBuilder trimMesh_{true};
  MaterialRef trimMaterial_;
  Box3 bounds_;
  std::vector<Point3> outline_;
  std::vector<uint8_t> seams_;
  float topY_ = 0.0f;
  float lowY_ = 0.0f;
  float skirtingHeight_ = 0.0f;
  float fasciaDepth_ = 0.0f;
  Counts counts_;
};

// How far a rail of `width` runs past the centre of the post where a railing ends (negative:
// it stops inside the post): a rail wider than the post covers it; a narrower one stops
// inside a capped post and runs over a flush one.
float RailOpenEndOffset(float width, float postSize, bool capped);

// The deck outline's points from vertex `first` on to vertex `last`, wrapping past the end,
// both included; never more than the outline's points and one.
std::vector<Point3> EdgeRun(const std::vector<Point3>& points, size_t first, size_t last);

// The crossings of the segment a-b with the polygon's edges, in order along the segment;
// edges whose seam flag is set are not crossed.
void ClipSegmentByPolygon(const std::vector<Point2>& polygon, const std::vector<uint8_t>& seams,
                          const Point2& a, const Point2& b, std::vector<Point2>& out);

// The two long sides of a joist of `width` along start-end (direction n) clipped by the
// polygon: pairs of entry and exit points in sideA and sideB. The joist is nudged by one
// width either way when its sides do not clip alike; both lists are empty when no position
// works.
void ClipJoistLine(const std::vector<Point2>& polygon, const Point2& start, const Point2& end,
                   const Point2& n, float width, std::vector<Point2>& sideA,
                   std::vector<Point2>& sideB, const std::vector<uint8_t>& seams);

// The length of segment a0-a1 that segment b0-b1 runs along, both within `tolerance` of a's
// line; 0 when they do not overlap.
float SegmentOverlapLength(const Point2& a0, const Point2& a1, const Point2& b0, const Point2& b1,
                           float tolerance);

}  // namespace caldrix
