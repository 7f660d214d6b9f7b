/*
 * Turns the polygons of one roof into cap strips along the lines where they fold. Faces are added
 * first, then SetCaps, CollectEdges, MergeCollinearEdges, FindCreases and PlaceRidgeCaps run in
 * that order, since segments_ is rewritten at each stage: raw face edges, then merged runs, then
 * creases. Each crease becomes a flat footprint that is cut against the faces in plan and dropped
 * onto their planes. The resulting pieces are stored on the faces, where they keep later caps off
 * the same ground, and go to the mesh builder at the end.
 */
#include "buildings/roof/roofcreases.h"

#include <algorithm>
#include <cmath>

#include "buildings/roof/roofbuilder.h"
#include "foundation/math/lines.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/rays.h"
#include "foundation/math/triangles.h"
#include "mesh/meshbuilder.h"
#include "outline/bsp2d.h"

namespace caldrix {

namespace {

// Faces meeting at less than 20 degrees do not crease.
constexpr double kCreaseCosine = 0.9396926;

// Gives 0 at a and 1 at b without clamping, so points beyond the ends stay distinguishable: with a
// at 0 and b at 10, a point at 15 gives 1.5. A line of no length gives 0 instead of dividing by
// zero.
double ParameterOn(const DPoint3& p, const DPoint3& a, const DPoint3& b) {
  const DPoint3 ab = b - a;
  const double length2 = Dot(ab, ab);
  return length2 > 0.0 ? Dot(p - a, ab) / length2 : 0.0;
}

double Distance3(const DPoint3& a, const DPoint3& b) {
  const DPoint3 d = b - a;
  return std::sqrt(Dot(d, d));
}

// The caller picks keepOutside to match the later query: false for faces, which are asked for what
// lies inside them, and true for cap pieces, which are asked for what lies outside.
std::unique_ptr<Bsp2D> RegionOf(const std::vector<DPoint2>& outline, double minY, double maxY,
                                 bool keepOutside) {
  auto region = std::make_unique<Bsp2D>();
  region->SetTolerance(0.005);
  std::vector<DPoint2> copy = outline;
  region->Build(copy, minY, maxY, keepOutside, 0.0f);
  return region;
}

}  // namespace

// Defined here and not in the header because the unique_ptr members need the complete Bsp2D to
// destroy it, and the header only forward declares it.
RidgeCapPiece::RidgeCapPiece() = default;
RidgeCapPiece::~RidgeCapPiece() = default;
RoofCreaseFace::RoofCreaseFace() = default;
RoofCreaseFace::~RoofCreaseFace() = default;
RoofCreaseSet::RoofCreaseSet() = default;
RoofCreaseSet::~RoofCreaseSet() = default;

// The caller's plane is stored and used for normals and heights; the one recomputed from the
// points serves only to detect a polygon without area. Such a face still widens box_ and so has a
// say in the centre. Polygons with fewer than three points are ignored.
void RoofCreaseSet::AddFace(const std::vector<DPoint3>& points, const DPlane& plane) {
  if (points.size() < 3) return;
  auto face = std::make_unique<RoofCreaseFace>();
  face->points = points;
  face->plane = plane;
  face->box.AddPoints(points);
  box_.AddBox(face->box);
  DPlane newell;
  ComputePolygonDPlane(newell, points.data(), static_cast<int>(points.size()), sizeof(DPoint3));
  face->degenerate = newell.a * newell.a + newell.b * newell.b + newell.c * newell.c < 1e-10;
  faces_.push_back(std::move(face));
}

// Call it once the faces are in: a face added later no longer moves centre_, which decides the
// direction of level ridges. Both pointers are borrowed and must stay valid until PlaceRidgeCaps
// returns.
void RoofCreaseSet::SetCaps(float capWidth, MeshBuilder* capBuilder, const RoofBuilder* roof) {
  capWidth_ = capWidth;
  capBuilder_ = capBuilder;
  roof_ = roof;
  centre_ = {0.5 * (box_.minX + box_.maxX), 0.5 * (box_.minY + box_.maxY),
             0.5 * (box_.minZ + box_.maxZ)};
}

// t0 and t1 stay 0 here; MergeCollinearEdges has to fill them in before FindCreases can use them.
void RoofCreaseSet::CollectEdges() {
  segments_.clear();
  for (const auto& face : faces_) {
    const std::vector<DPoint3>& pts = face->points;
    const DPoint3 normal{face->plane.a, face->plane.b, face->plane.c};
    // The index wraps so the closing edge is included: with four points, i = 4 pairs point 3 with
    // point 0.
    for (size_t i = 1; i <= pts.size(); ++i) {
      const DPoint3& a = pts[i - 1];
      const DPoint3& b = pts[i % pts.size()];
      RoofSegment s;
      s.start = a;
      s.end = b;
      s.dir = b - a;
      if (s.dir.Normalize() <= 1e-5) continue;
      s.normal = normal;
      segments_.push_back(s);
    }
  }
  // A face without area gives its edges but takes no caps.
  faces_.erase(std::remove_if(faces_.begin(), faces_.end(),
                              [](const auto& face) { return face->degenerate; }),
               faces_.end());
}

// Joins edges of equal normal and direction on one line, so that a ridge bordered by several
// coplanar faces yields one long run and not a cap per face. Candidates are compared with the
// group's first edge, not with each other, which keeps the tolerances from adding up along a
// chain.
void RoofCreaseSet::MergeCollinearEdges() {
  std::vector<RoofSegment> output;
  std::vector<RoofSegment> rest = segments_;
  while (!rest.empty()) {
    RoofSegment r = rest.front();
    rest.erase(rest.begin());
    r.t0 = 0.0;
    r.t1 = 1.0;
    std::vector<RoofSegment> group{r};
    for (size_t k = 0; k < rest.size();) {
      const RoofSegment& b = rest[k];
      const DPoint3 dn = r.normal - b.normal;
      const bool joins = std::fabs(dn.x) < 0.001 && std::fabs(dn.y) < 0.001 &&
                         std::fabs(dn.z) < 0.001 && Dot(r.dir, b.dir) > 0.999 &&
                         DistanceToLineSquaredDouble(b.start, r.start, r.end) < 1e-4 &&
                         DistanceToLineSquaredDouble(b.end, r.start, r.end) < 1e-4;
      if (!joins) {
        ++k;
        continue;
      }
      RoofSegment member = b;
      // Members are measured on the first edge's line: if that runs from 0 to 100, an edge from
      // 100 to 150 gets 1.0 and 1.5. One lying before it gets negative values.
      member.t0 = ParameterOn(b.start, r.start, r.end);
      member.t1 = ParameterOn(b.end, r.start, r.end);
      group.push_back(member);
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // The sweep below compares each edge with the last run only, which works because starts are in
    // ascending order. The group's first edge need not come out first.
    std::stable_sort(group.begin(), group.end(),
                     [](const RoofSegment& a, const RoofSegment& b) { return a.t0 < b.t0; });
    output.push_back(group.front());
    for (size_t k = 1; k < group.size(); ++k) {
      RoofSegment& last = output.back();
      const RoofSegment& next = group[k];
      // The 0.01 is a share of the first edge's length, not a distance: on a 200 in edge, gaps up
      // to 2 in are bridged. An edge that ends inside the current run adds nothing.
      if (last.t1 + 0.01 < next.t0) {
        output.push_back(next);
      } else if (next.t1 > last.t1) {
        last.t1 = next.t1;
        last.end = next.end;
      }
    }
  }
  // Each merged run measures its own line from 0 to 1 again, the way the crease search reads
  // it.
  for (RoofSegment& s : output) {
    s.t0 = 0.0;
    s.t1 = 1.0;
  }
  segments_ = std::move(output);
}

// Looks for two runs on one line in opposite directions, which is how neighbouring faces with the
// same winding pass their common edge. Each pair is tested once, and the result replaces the edges
// in segments_.
void RoofCreaseSet::FindCreases() {
  std::vector<RoofSegment> creases;
  for (size_t i = 0; i < segments_.size(); ++i) {
    const RoofSegment& a = segments_[i];
    for (size_t j = i + 1; j < segments_.size(); ++j) {
      const RoofSegment& b = segments_[j];
      const DPoint3 sum = a.dir + b.dir;
      if (std::fabs(sum.x) >= 0.01 || std::fabs(sum.y) >= 0.01 || std::fabs(sum.z) >= 0.01) {
        continue;
      }
      if (DistanceToLineSquaredDouble(b.start, a.start, a.end) >= 1e-4 ||
          DistanceToLineSquaredDouble(b.end, a.start, a.end) >= 1e-4) {
        continue;
      }
      const double fold = Dot(a.normal, b.normal);
      // Two 45 degree slopes falling away from each other have a dot product of 0 and crease;
      // coplanar faces give 1 and do not. The lower bound drops faces that are almost back to
      // back. Ridges and valleys are not told apart.
      if (!(fold > -0.9 && fold < kCreaseCosine)) continue;
      // b runs against a, so its end comes first along a. With a from 0 to 10 and b from 15 to 5,
      // p0 is 0.5 and p1 is 1.5, and the crease runs from b's end at 5 to a's end at 10.
      const double p0 = ParameterOn(b.end, a.start, a.end);
      const double p1 = ParameterOn(b.start, a.start, a.end);
      if (!(p0 < p1)) continue;
      RoofSegment crease;
      crease.start = p0 < a.t0 ? a.start : b.end;
      crease.end = p1 > a.t1 ? a.end : b.start;
      crease.t0 = p0;
      crease.t1 = p1;
      crease.dir = -b.dir;
      crease.normal = b.normal;
      creases.push_back(crease);
    }
  }
  segments_ = std::move(creases);
}

// Probes the roof an inch to either side of p with rays dropped from 12 in above. While the two
// normals differ by no more than 20 degrees, p moves on by d; a real fold or a miss on either side
// stops it. The step count is rounded down, and below one step p stays put.
void RoofCreaseSet::TrimCreaseEnd(DPoint3& p, const DPoint3& d, double maxSteps) const {
  if (maxSteps < 1.0 || !roof_) return;
  const int steps = static_cast<int>(maxSteps);
  const DPoint3 side{d.z, -d.y, -d.x};
  const DPoint3 down{0.0, -1.0, 0.0};
  for (int step = 0; step < steps; ++step) {
    double normals[2][3];
    bool hits = true;
    for (int s = 0; s < 2 && hits; ++s) {
      const DPoint3 origin = (s == 0 ? p + side : p - side) + DPoint3{0.0, 12.0, 0.0};
      hits = roof_->RayCast(origin, down, 4800.0, nullptr, normals[s], false);
    }
    if (!hits) return;
    const double cosine = normals[0][0] * normals[1][0] + normals[0][1] * normals[1][1] +
                          normals[0][2] * normals[1][2];
    if (cosine < kCreaseCosine) return;
    p = p + d;
  }
}

void RoofCreaseSet::PlaceRidgeCaps() {
  if (capWidth_ < 0.01f) return;
  for (RoofSegment& crease : segments_) {
    // The lower end goes first because BuildRidgeCap shortens the far end of a sloping cap. dir is
    // flipped with every swap, since the trimming below walks along it.
    if (crease.start.y > crease.end.y) {
      std::swap(crease.start, crease.end);
      crease.dir = -crease.dir;
    }
    if (std::fabs(crease.start.y - crease.end.y) < 1.0) {
      auto flat = [this](const DPoint3& p) {
        return std::hypot(p.x - centre_.x, p.z - centre_.z);
      };
      // A level ridge runs from its outer end inward.
      if (flat(crease.start) < flat(crease.end)) {
        std::swap(crease.start, crease.end);
        crease.dir = -crease.dir;
      }
    }
    // Neither end may pass the middle of what is left. A 30 in crease allows the start 15 steps;
    // if all are taken, the remaining 15 in allow the end 7.
    TrimCreaseEnd(crease.start, crease.dir,
                  std::min(Distance3(crease.start, crease.end) / 2.0, 24.0));
    TrimCreaseEnd(crease.end, -crease.dir,
                  std::min(Distance3(crease.start, crease.end) / 2.0, 24.0));
    // Whatever trimming leaves shorter than 6 in gets no cap.
    if (Distance3(crease.start, crease.end) >= 6.0) BuildRidgeCap(crease.start, crease.end);
  }
  EmitRidgeCaps();
}

void RoofCreaseSet::BuildRidgeCap(const DPoint3& start, DPoint3 end) {
  DPoint3 dir = end - start;
  dir.Normalize();
  // The pointed tip of a hip or valley cap stops at the crease's own end.
  if (std::fabs(dir.y) > 0.01) end = end - dir * (capWidth_ / 2.0);
  const float g = capWidth_ / 2.0f;
  const float f = static_cast<float>(Distance3(start, end));
  const float m = g / 36.0f;
  const float along = f / 36.0f;
  // Each row is across, along, u, v. The outline is a strip with tapered tips reaching g past both
  // ends: for a 12 in cap of length 100 it spans -6 to 106 and narrows to 2.4 in at the tips. The
  // texture runs once across the width and repeats every 36 in along it.
  const float table[8][4] = {{-0.2f * g, -g, 0.4f, -m},          {-g, 0.0f, 0.0f, 0.0f},
                             {-g, f, 0.0f, along},                {-0.2f * g, f + g, 0.4f, m + along},
                             {0.2f * g, f + g, 0.6f, m + along}, {g, f, 1.0f, along},
                             {g, 0.0f, 1.0f, 0.0f},               {0.2f * g, -g, 0.6f, -m}};
  Matrix frame;
  frame.SetFrame(ToPoint3(start), ToPoint3(end), {0.0f, 1.0f, 0.0f});
  std::vector<MeshVertex> footprint(8);
  DBox3 box;
  for (int k = 0; k < 8; ++k) {
    frame.TransformCoord(footprint[k].position, {table[k][0], 0.0f, table[k][1]});
    footprint[k].normal = {0.0f, 1.0f, 0.0f};
    footprint[k].u = table[k][2];
    footprint[k].v = table[k][3];
    box.AddPoint(ToDPoint3(footprint[k].position));
  }
  box.minY = -9999999.0;
  box.maxY = 9999999.0;
  std::vector<RidgeCapPiece*> pieces;
  // pieces receives just what this cap adds, so the normals of earlier caps are not blended again.
  ClipCapToFaces(start, end, footprint, box, pieces);

  // Normals turn from the faces' own at the cap's edges to their average on the centre line.
  DPoint3 average;
  for (const RidgeCapPiece* piece : pieces) {
    for (const MeshVertex& v : piece->vertices) average = average + ToDPoint3(v.normal);
  }
  average.Normalize();
  // The pieces lie 0.5 above the faces: the distance is measured to the cap's own centre line.
  const DPoint3 lift{0.0, 0.5, 0.0};
  for (RidgeCapPiece* piece : pieces) {
    for (MeshVertex& v : piece->vertices) {
      const DPoint3 p = ToDPoint3(v.position);
      // The weight is 0 on the centre line and 1 at half the cap width: with g = 6, a vertex 3 in
      // off the line gets an even mix of the average and its face's normal.
      const double t = std::clamp(
          std::sqrt(DistanceToLineSquaredDouble(p, start + lift, end + lift)) / g, 0.0, 1.0);
      DPoint3 n = average + (ToDPoint3(v.normal) - average) * t;
      n.Normalize();
      v.normal = ToPoint3(n);
    }
  }
}

// Clipping works in plan only, so a piece may also lie over a roof part at quite another height.
// One vertex is enough to accept it, if the face below that vertex is within a cap width of the
// crease's height there. The clamp makes the tips compare with the height of the nearer end.
bool RoofCreaseSet::CapPieceTouchesFace(const RoofCreaseFace& face, const DPoint3& start,
                                        const DPoint3& end,
                                        const std::vector<MeshVertex>& piece) const {
  const std::vector<DPoint3>& pts = face.points;
  if (pts.size() < 3) return false;
  const DPoint3 down{0.0, -1.0, 0.0};
  for (size_t i = 2; i < pts.size(); ++i) {
    for (const MeshVertex& v : piece) {
      const DPoint3 origin = ToDPoint3(v.position) + DPoint3{0.0, 1.0, 0.0};
      DPoint3 hit;
      if (!IntersectRayTriangleDouble(origin, down, capWidth_, nullptr, pts[0], pts[i - 1],
                                      pts[i], &hit)) {
        continue;
      }
      const double t = std::clamp(ParameterOn(hit, start, end), 0.0, 1.0);
      const double creaseHeight = start.y + (end.y - start.y) * t;
      if (std::fabs(creaseHeight - hit.y) < capWidth_) return true;
    }
  }
  return false;
}

void RoofCreaseSet::ClipCapToFaces(const DPoint3& start, const DPoint3& end,
                                   const std::vector<MeshVertex>& footprint,
                                   const DBox3& footprintBox, std::vector<RidgeCapPiece*>& out) {
  for (const auto& facePtr : faces_) {
    RoofCreaseFace& face = *facePtr;
    if (!face.region) {
      std::vector<DPoint2> outline;
      for (const DPoint3& p : face.points) {
        outline.push_back({static_cast<float>(p.x), static_cast<float>(p.z)});
      }
      face.region = RegionOf(outline, face.box.minY - 1e-5, face.box.maxY + 1e-5, false);
    }
    const DBox3& bounds = face.region->Bounds();
    if (bounds.maxX < footprintBox.minX || footprintBox.maxX < bounds.minX ||
        bounds.maxZ < footprintBox.minZ || footprintBox.maxZ < bounds.minZ) {
      continue;
    }
    std::vector<std::vector<MeshVertex>> inside;
    face.region->ClipPolygons(footprint, inside, nullptr, Bsp2D::Keep::kInside);
    std::vector<std::vector<MeshVertex>> touching;
    for (auto& piece : inside) {
      if (CapPieceTouchesFace(face, start, end, piece)) touching.push_back(std::move(piece));
    }
    // Leave out what earlier caps on this face already cover.
    for (const auto& earlier : face.pieces) {
      // Each earlier piece cuts what the previous one left over, and a cut may split a polygon in
      // several. The cap of the crease handled first therefore keeps the shared ground.
      std::vector<std::vector<MeshVertex>> outside;
      for (const auto& piece : touching) {
        earlier->region->ClipPolygons(piece, outside, nullptr, Bsp2D::Keep::kOutside);
      }
      touching = std::move(outside);
    }
    const DPlane& plane = face.plane;
    const Point3 normal{static_cast<float>(plane.a), static_cast<float>(plane.b),
                        static_cast<float>(plane.c)};
    for (auto& vertices : touching) {
      if (vertices.size() <= 2) continue;
      auto piece = std::make_unique<RidgeCapPiece>();
      double minY = 9999999.0, maxY = -9999999.0;
      std::vector<DPoint2> outline;
      for (MeshVertex& v : vertices) {
        // Puts the vertex on the face's plane: with a = 0.6, b = 0.8, c = 0, d = 0 and x = 4, y
        // becomes -3. A nearly vertical plane has no usable height at a given x and z, so the
        // clipped height is kept.
        if (std::fabs(plane.b) > 1e-9) {
          v.position.y = static_cast<float>(-(plane.a * v.position.x + plane.c * v.position.z +
                                              plane.d) / plane.b);
        }
        v.normal = normal;
        v.position.y += 0.5f;
        minY = std::min(minY, static_cast<double>(v.position.y));
        maxY = std::max(maxY, static_cast<double>(v.position.y));
        outline.push_back({v.position.x, v.position.z});
      }
      piece->region = RegionOf(outline, minY, maxY, true);
      piece->vertices = std::move(vertices);
      // The face owns the piece; the raw pointer stays good after the move and while face.pieces
      // grows, because the piece itself stays where it is on the heap.
      out.push_back(piece.get());
      face.pieces.push_back(std::move(piece));
    }
  }
}

// Runs after all caps are laid, when the blended normals are final. Without a builder the pieces
// remain on the faces but nothing is written.
void RoofCreaseSet::EmitRidgeCaps() {
  if (!capBuilder_) return;
  for (const auto& face : faces_) {
    for (const auto& piece : face->pieces) {
      const std::vector<MeshVertex>& vs = piece->vertices;
      if (vs.size() <= 2) continue;
      capBuilder_->AddConvexPolygon(std::vector<MeshVertex>(vs));
      // The skirt closes the slab down to the roof surface.
      for (size_t i = 0; i < vs.size(); ++i) {
        // Works on copies, so the flat side normals do not spoil the blended ones on top. The 0.5
        // has to equal the lift given in ClipCapToFaces, or the skirt would miss the roof surface.
        MeshVertex a = vs[i], b = vs[(i + 1) % vs.size()];
        MeshVertex a2 = a, b2 = b;
        a2.position.y -= 0.5f;
        b2.position.y -= 0.5f;
        const Point3 quad[4] = {b.position, a.position, a2.position, b2.position};
        Plane side;
        ComputePolygonPlane(side, quad, 4);
        for (MeshVertex* v : {&a, &b, &a2, &b2}) v->normal = {side.a, side.b, side.c};
        capBuilder_->AddQuad(b, a, a2, b2);
      }
    }
  }
}

}  // namespace caldrix
