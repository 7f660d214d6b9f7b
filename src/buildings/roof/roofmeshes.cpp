/*
 * Turns the finished faces_ of a roof into drawn geometry. EmitFaces writes the visible slopes and
 * gable walls, BuildRidgeCaps feeds the slopes to a crease set for ridge lines and caps, and
 * BuildUnderside copies slopes downward to make soffits, fascias and gutter lines, with
 * MitreUndersides closing the joint between two pitches. All of them read faces_ and planes_, so
 * the faces must be complete first. Undersides are found through an index per face, which is -1
 * where a face has none.
 */
#include <algorithm>
#include <cmath>

#include "buildings/roof/roofbuilder.h"
#include "buildings/roof/roofcreases.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "mesh/meshbuilder.h"

// Writing the welded faces as triangles: surfaces, gable walls, ridge caps, soffits and
// fascias, with the ridge and gutter lines.

namespace caldrix {

namespace {

constexpr double kOneDegree = 0.017453292519943295;

std::vector<Point3> ToFloat(const std::vector<DPoint3>& points) {
  std::vector<Point3> out;
  out.reserve(points.size());
  for (const DPoint3& p : points) out.push_back(ToPoint3(p));
  return out;
}

Point3 NormalOf(const DPlane& plane) {
  return {static_cast<float>(plane.a), static_cast<float>(plane.b), static_cast<float>(plane.c)};
}

// Where the line a→b meets the plane, as a parameter; false when it runs within a degree of
// parallel to it.
bool MeetPlane(const DPlane& plane, const DPoint3& a, const DPoint3& b, DPoint3& out) {
  // The line is unbounded, so the point may lie before a or past b. For the plane y = 0 with a at
  // y = 2 and b at y = 3, the distance is 2 and the cosine 1, which steps back from a to y = 0.
  DPoint3 d = b - a;
  const double length = d.Normalize();
  if (length <= 0.0) return false;
  const double cosine = plane.a * d.x + plane.b * d.y + plane.c * d.z;
  if (std::fabs(cosine) <= 0.01745) return false;
  out = a - d * (plane.Distance(a) / cosine);
  return true;
}

}  // namespace

void RoofBuilder::EmitFaces() {
  for (const RoofFace& face : faces_) {
    if (face.points.size() < 3) continue;
    const RoofPlane& plane = planes_[face.plane];
    std::vector<Point3> points = ToFloat(face.points);
    const Point3 normal = NormalOf(plane.plane);
    if (!face.isWall) {
      if (roofSurface_) roofSurface_->AddPolygonUV(points, normal, plane.uvMap);
      continue;
    }
    // The gable wall reaches down to the underside of the roof slab.
    for (Point3& p : points) {
      // Points at or above upperOffset_ keep their height; the margin spares a point that rounding
      // left just under it.
      if (p.y < upperOffset_ - 0.01) p.y -= static_cast<float>(lowerDrop_);
    }
    // The low two bits of the edge flags choose the outer gable surface. The same polygon is then
    // reversed, with a negated normal, for the inner side.
    if (gableWalls_) gableWalls_[edgeFlags_[face.edge] & 3].AddPolygonUV(points, normal, plane.uvMap);
    std::reverse(points.begin(), points.end());
    if (gableWallsInside_) gableWallsInside_->AddPolygonUV(points, -normal, plane.uvMap);
  }
}

void RoofBuilder::BuildRidgeCaps(std::vector<Point3>& ridgeLines) {
  RoofCreaseSet set;
  for (const RoofFace& face : faces_) {
    if (face.isWall) continue;
    set.AddFace(face.points, planes_[face.plane].plane);
  }
  // The crease set works in stages: all faces go in before the edges are collected, and the
  // creases are found before they are read and capped.
  set.SetCaps(ridgeCapWidth_, ridgeCaps_, this);
  set.CollectEdges();
  set.MergeCollinearEdges();
  set.FindCreases();
  for (const RoofSegment& crease : set.Segments()) {
    ridgeLines.push_back(ToPoint3(crease.start));
    ridgeLines.push_back(ToPoint3(crease.end));
  }
  set.PlaceRidgeCaps();
}

void RoofBuilder::MitreUndersides(std::vector<int>& underside) {
  // Undersides of the lower and the upper slope meet in one line at the pitch break.
  std::vector<std::vector<char>> moved(faces_.size());
  // A corner belongs to two edges and either could shift it, so `moved` lets only the first
  // successful one do so.
  for (size_t f = 0; f < faces_.size(); ++f) {
    if (underside[f] < 0) continue;
    moved[f].assign(faces_[f].points.size(), 0);
  }
  std::vector<RoofFace>& unders = undersides_;
  for (size_t f = 0; f < faces_.size(); ++f) {
    if (underside[f] < 0) continue;
    const std::vector<DPoint3>& top = faces_[f].points;
    RoofFace& under = unders[underside[f]];
    const size_t n = top.size();
    for (size_t k = 0; k < n; ++k) {
      const size_t k1 = (k + 1) % n;
      // Only level edges above the wall top qualify, which leaves out those at or below height 0.
      if (std::fabs(top[k].y - top[k1].y) >= 1e-5 || top[k].y <= 1e-5) continue;
      const int across = FindFaceAcrossEdge(static_cast<int>(f), top[k], top[k1]);
      if (across < 0 || underside[across] < 0) continue;
      const DPlane& other = planes_[unders[underside[across]].plane].plane;
      DPoint3 at;
      // The side edge leading into the corner is extended until it meets the neighbour's underside
      // plane. The corner thus slides within its own slope and this underside stays flat.
      if (!moved[f][k] && MeetPlane(other, under.points[(k + n - 1) % n], under.points[k], at)) {
        under.offsets[k] = at - under.points[k];
        moved[f][k] = 1;
      }
      if (!moved[f][k1] &&
          MeetPlane(other, under.points[(k1 + 1) % n], under.points[k1], at)) {
        under.offsets[k1] = at - under.points[k1];
        moved[f][k1] = 1;
      }
    }
  }
  // Offsets are applied only after all corners are solved, so each intersection above used unmoved
  // points.
  for (RoofFace& under : unders) {
    for (size_t k = 0; k < under.points.size(); ++k) {
      under.points[k] = under.points[k] + under.offsets[k];
    }
  }
}

void RoofBuilder::BuildUnderside(std::vector<std::vector<Point2>>& gutterLines) {
  undersides_.clear();
  std::vector<int> underside(faces_.size(), -1);
  for (size_t f = 0; f < faces_.size(); ++f) {
    const RoofFace& face = faces_[f];
    if (face.isWall) continue;
    const DPlane& plane = planes_[face.plane].plane;
    const double slope = std::acos(std::clamp(plane.b, -1.0, 1.0));
    // A slope more than a degree away from both minimum pitches gets no underside, and so no
    // soffit, fascia or gutter line.
    if (std::fabs(slope - minLowerPitch_) >= kOneDegree &&
        std::fabs(slope - minUpperPitch_) >= kOneDegree) {
      continue;
    }
    RoofFace under;
    // The thickness is measured square to the slope, so the vertical drop is larger: at 60 degrees
    // plane.b is 0.5 and the drop is twice the thickness. The floor of 0.01745 bounds the drop on
    // nearly vertical faces.
    const double drop = thickness_ / std::max(plane.b, 0.01745);
    for (const DPoint3& p : face.points) {
      DPoint3 q = ToDPoint3(ToPoint3(p));
      q.y -= drop;
      under.points.push_back(q);
    }
    DPlane lowered;
    ComputePolygonDPlane(lowered, under.points.data(), static_cast<int>(under.points.size()),
                         sizeof(DPoint3));
    // A face without area has no usable plane; its index stays -1 and the later loops pass over
    // it.
    if (lowered.a * lowered.a + lowered.b * lowered.b + lowered.c * lowered.c <= 1e-4) continue;
    under.plane = FindOrAddPlane(face.edge, lowered, false);
    under.edge = face.edge;
    under.offsets.assign(under.points.size(), DPoint3{});
    underside[f] = static_cast<int>(undersides_.size());
    undersides_.push_back(std::move(under));
  }
  if (upperOffset_ < kNoUpperOffset) MitreUndersides(underside);

  const double eave = EaveHeight();
  for (size_t f = 0; f < faces_.size(); ++f) {
    if (underside[f] < 0) continue;
    const RoofFace& face = faces_[f];
    const RoofFace& under = undersides_[underside[f]];
    const RoofPlane& underPlane = planes_[under.plane];
    if (soffit_) {
      std::vector<Point3> contour = ToFloat(under.points);
      std::reverse(contour.begin(), contour.end());
      soffit_->AddTessellatedPolygon(&contour, 1, -NormalOf(underPlane.plane), underPlane.uvMap);
    }
    const size_t n = face.points.size();
    for (size_t k = 0; k < n; ++k) {
      const size_t k1 = (k + 1) % n;
      const DPoint3& a = face.points[k];
      const DPoint3& b = face.points[k1];
      // An edge with another face across it is interior and needs no fascia. The underside keeps
      // the face's point order and count, so k names the same corner in both.
      if (FindFaceAcrossEdge(static_cast<int>(f), a, b) >= 0) continue;
      const std::vector<Point3> quad = {ToPoint3(b), ToPoint3(a), ToPoint3(under.points[k]),
                                        ToPoint3(under.points[k1])};
      Plane quadPlane;
      ComputePolygonPlane(quadPlane, quad.data(), 4);
      const Point3 normal{quadPlane.a, quadPlane.b, quadPlane.c};
      if (fascia_ && Dot(normal, normal) > 1e-4f) {
        Matrix uvMap;
        uvMap.SetOrthoViewAlong(quad[0], quad[1], normal, 0.027777778f);
        fascia_->AddPolygonUV(quad, normal, uvMap);
      }
      // A gutter needs a level edge at eave height whose outline edge carries the flag; it is
      // recorded even when there is no fascia mesh.
      if (std::fabs(a.y - b.y) <= 0.01 && std::fabs(a.y - eave) <= 0.01 &&
          (edgeFlags_[face.edge] & kGutter)) {
        gutterLines.push_back({Point2{static_cast<float>(a.x), static_cast<float>(a.z)},
                               Point2{static_cast<float>(b.x), static_cast<float>(b.z)}});
      }
    }
  }
}

}  // namespace caldrix
