#pragma once

#include <cstdint>
#include <vector>

#include "buildings/wallopenings.h"
#include "foundation/geometry/dmeshvertex.h"
#include "foundation/math/point3.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"

namespace caldrix {

class ModelPart;

// The vertices of the veneer in double precision, converted when they go to the mesh.
using VeneerVertex = DMeshVertex;
using VeneerPolygon = std::vector<VeneerVertex>;

// A free edge of the veneer's faces.
struct VeneerEdge {
  VeneerVertex start;
  VeneerVertex end;
  // A cap runs along the edge; `isTopEdge`: at the top of the veneer.
  bool isCapEdge = false;
  bool isTopEdge = false;
};

// The stone or brick veneer on the lower part of a house's marked walls, for one rebuild: the
// outer face standing off the wall by the thickness up to the veneer height (less the cap),
// returns back to the wall along every free edge (the top and the open ends of a run) with a
// 0.65-inch rounded look, and an optional cap strip along the top. One texture repeat per 36
// inches, running on round corners and edges. UI thread only.
class VeneerBuilder {
 public:
  struct Settings {
    // The top of the veneer above the wall base (the caller keeps it within the wall).
    double veneerHeight = 36.0;
    double thickness = 2.0;
    // 0 none, 1 flat, 2 bullnose, 3 seamless (the cap wears the veneer), 4 rough cut.
    int32_t capType = 1;
    float capHeight = 2.0f;
    float capOverhang = 1.0f;
    // The doors and windows on the walls: the veneer is cut round them.
    std::vector<WallOpening> openings;
  };

  // Builds the veneer of the walls `wallPairs` (start and end at the wall base, two points per
  // wall, in the house's winding) into `part`'s meshes.
  void Build(const std::vector<Point3>& wallPairs, ModelPart& part, const MaterialRef& material,
             const MaterialRef& capMaterial, const Settings& settings);

  // The face height: the veneer height less the cap, at least 0.5.
  double height() const { return height_; }
  // The cap edges of the last Build, two points each.
  const std::vector<Point3>& capSegments() const { return capSegments_; }
  // The faces and returns of the last Build.
  const std::vector<VeneerPolygon>& polygons() const { return polygons_; }

 private:
  void BuildRun(const std::vector<Point3>& points, bool closed);
  void BuildSegment(const VeneerVertex& a, const VeneerVertex& b, bool startJoint, bool endJoint);
  void FinishSegment(std::vector<VeneerPolygon>& polys, const DPoint3& n, const VeneerVertex& a,
                     const VeneerVertex& b, bool startJoint, bool endJoint);
  std::vector<VeneerEdge> CollectEdges(const std::vector<VeneerPolygon>& polys, const DPoint3& n,
                                       const VeneerVertex& a, const VeneerVertex& b,
                                       bool startJoint, bool endJoint) const;
  void BuildReturn(std::vector<VeneerPolygon>& polys, std::vector<VeneerPolygon>& returns,
                   VeneerEdge edge, const DPoint3& n, bool smooth, const VeneerVertex& a,
                   const VeneerVertex& b, bool startJoint, bool endJoint);
  void AddCapSegment(const VeneerEdge& edge, const DPoint3& d, const VeneerVertex& b,
                     const VeneerVertex& a, bool jointAtS, bool jointAtT);
  static void RoundBand(std::vector<VeneerPolygon>& polys, const VeneerEdge& edge,
                        const DPoint3& d, const DPoint3& c, const DPoint3& n, const DPoint3& q);
  static bool IsSharedEdge(const std::vector<VeneerPolygon>& polys, const DPoint3& p,
                           const DPoint3& q, size_t index);
  static void InsertTJunction(const DPoint3& p, VeneerPolygon& poly);
  void BuildCaps(ModelPart& part);
  // The face between p1 and p2 as rectangles round the openings on it; false when none is.
  bool SplitFaceAroundOpenings(std::vector<VeneerPolygon>& polys, const VeneerVertex& p1,
                               const VeneerVertex& p2, const DPoint3& n) const;

  double height_ = 0.5;
  double thickness_ = 2.0;
  int32_t capType_ = 0;
  float capHeight_ = 0.0f;
  float capOverhang_ = 0.0f;
  std::vector<WallOpening> openings_;
  MaterialRef capMaterial_;
  std::vector<Point3> capSegments_;
  std::vector<VeneerPolygon> polygons_;
};

}  // namespace caldrix
