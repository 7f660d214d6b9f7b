#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "mesh/edgeprofile.h"
#include "mesh/mesh.h"
#include "mesh/meshmaterial.h"

namespace caldrix {

class Bsp2D;
class MeshBuilder;

// Length units per texture repeat of built strips and slabs.
inline constexpr float kBuilderTextureRepeat = 36.0f;

// What a strip is made of, in the order of the coping-type option list
// "None,Flat,Bullnose,Seamless,Rough cut". kNone builds no mesh: only the outline is prepared
// and offset. kSeamless is the bullnose with texture coordinates laid flat in the world.
enum class StripKind : int { kNone = 0, kFlat = 1, kBullnose = 2, kSeamless = 3, kRoughCut = 4 };

// What happens at an outline point.
enum StripCorner : uint8_t {
  kStripMitre = 0,  // an ordinary mitred joint
  kStripSeam = 1,   // a texture seam: u restarts from the world position there
  kStripButtA = 2,  // butt joints: one of the two strips meeting here runs through and the
  kStripButtB = 3,  //   other stops against it; the two values pick opposite strips
};

// The switches of one strip build. The defaults are what most callers pass.
struct StripOptions {
  float width = 0.0f;     // across the strip, at least 0.01
  float height = 0.0f;    // below 0.01 the strip is a level band
  float overhang = 0.0f;  // beyond the outline
  bool closed = false;
  StripKind kind = StripKind::kFlat;
  // Outlines that cut the meshes (each keeping its own side); may be null.
  const std::vector<const Bsp2D*>* clipOutlines = nullptr;
  // +1: the strip lies left of the outline's direction, -1: right of it.
  float side = 1.0f;
  bool twoSided = true;
  // Added to every profile height.
  float yOffset = 0.0f;
  // Without it the strip stands 0.1 above the outline and still reaches the asked depth.
  bool noLift = true;
  // Trim free ends at joints to the neighbouring segment.
  bool trimJoints = false;
  // The rounded-over profile, whatever the kind.
  bool roundOver = false;
  // Joint trims move the outline instead of the offset edge where they can.
  bool trimOutline = false;
  // When given (one point per outline point), the offset edge as it is; no preparation.
  const std::vector<Point3>* offsetOutline = nullptr;
  // Free ends of an open outline grow by the overhang beyond the corner size (else they are
  // pulled back by the corner size).
  bool extendStart = true;
  bool extendEnd = true;
  // Added to every v (before the texture scale).
  float vOffset = 0.0f;
};

// Sweeps an edge profile along an outline into welded meshes: copings, borders, accent
// strips, wall caps, tread nosings, deck and veneer edges; with kind None it only prepares the
// outline and its parallel offset for callers that need the band without a mesh.
//
// A builder serves one build: construct it, call Build once, read the lists or call
// GetSurfaceOutline, destroy it. After Build the six lists all have the prepared outline's
// point count (they stay empty when Build refused its input). Segment i runs from point i to
// point i + 1 (to point 0 for the last segment of a closed outline). Runs on the calling
// thread; touches no shared state but the material services.
class StripBuilder {
 public:
  StripBuilder();

  // Appends the strip's meshes to `out`: one with `material` and, for kind Rough cut, one with
  // `roughMaterial`. `segmentEnabled` has one flag per point (exactly 1: the segment starting
  // there gets a strip), `cornerTypes` one StripCorner per point; shorter lists count as 0
  // there. Builds nothing for fewer than 2 points, a width below 0.01, a kind outside
  // StripKind, or a given offset outline whose length differs from the outline's.
  void Build(MeshList& out, const MaterialRef& material, const std::vector<Point3>& outline,
             const std::vector<uint8_t>& segmentEnabled, const std::vector<uint8_t>& cornerTypes,
             const StripOptions& options);

  // After Build: appends to `inner` the boundary of the surface the strips leave inside the
  // outline, and to `edge` the outline with the joint points inserted, with one flag per point
  // in `edgeFlags` (1 where the strip's own outer face covers the segment starting there). For
  // kind None `inner` and `edge` become the outline and the flags are padded with 0.
  void GetSurfaceOutline(std::vector<Point3>& inner, std::vector<Point3>& edge,
                         std::vector<uint8_t>& edgeFlags) const;

  // --- The results and the state of the build ---

  std::vector<Point3> outline;     // prepared (simplified, reversed for side -1)
  std::vector<Point3> offsetEdge;  // one point per outline point
  std::vector<uint8_t> cornerTypes;
  std::vector<uint8_t> segmentEnabled;
  // `offsetEdge` with the points moved by joint trims.
  std::vector<Point3> trimmedOffsetEdge;
  // 0, or 1 where a trim moved a point onto the neighbour's outline, -1 where it squared an
  // end.
  std::vector<int8_t> trimMarks;
  bool closed = false;
  StripKind kind = StripKind::kBullnose;
  EdgeProfile profile;
  float width = 0.0f;
  float vOffset = 0.0f;
  float overhang = 0.0f;
  MaterialRef material;      // all faces but rough ones
  MaterialRef sideMaterial;  // the caller's material again, the source of `roughMaterial`
  MaterialRef roughMaterial;
  // The length of the sliver split off at texture seams when v runs across the profile.
  float cornerNudge = 0.0f;
  Matrix uvMatrix;  // world-planar map of the Seamless kind: u = x / 36, v = z / 36
  float side = 1.0f;
  // v runs across the profile (long paver textures) rather than along it.
  bool alongProfileV = true;
  float vScale = 1.0f;
  bool twoSided = true;
  const std::vector<const Bsp2D*>* clipOutlines = nullptr;
  bool trimJoints = false;
  bool trimOutline = false;
  bool extendStart = true;
  bool extendEnd = true;

 private:
  struct Segment;

  void PrepareOutline(const std::vector<Point3>& source, const std::vector<uint8_t>& enabled,
                      const std::vector<uint8_t>& corners);
  void BuildSegments(MeshList& out);
  float BuildSegment(int i0, int i1, MeshBuilder& main, MeshBuilder& rough, float u, bool startFree,
                     bool endFree);
  void TrimJoint(Segment& s, bool atStart);
  bool ButtJoint(Segment& s, bool atStart, bool& through);
  float SweepSection(const Segment& s, const Matrix& ms, float ws, const Matrix& me, float we,
                     MeshBuilder& main, MeshBuilder& rough, const Matrix& ns, const Matrix& ne,
                     float u0, float u1, bool worldU, bool startCap, bool endCap);
  void BuildEndCap(const Segment& s, const std::vector<MeshVertex>& section, const Matrix& frame,
                   MeshBuilder& builder, const Matrix& normalFrame, bool start);
  void AddEdgePoint(int i, bool previous, std::vector<Point3>& edge,
                    std::vector<uint8_t>& edgeFlags) const;
  bool Enabled(int i) const { return segmentEnabled[i] == 1; }
  int Count() const { return static_cast<int>(outline.size()); }

  MaterialColorTexture colorTexture_;  // of `material`, read once per build
};

}  // namespace caldrix
