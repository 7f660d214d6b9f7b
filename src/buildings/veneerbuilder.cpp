/*
 * Builds a layer of even thickness in front of chained wall lines, with optional caps along its
 * top. Build chains the wall pairs into runs, BuildRun offsets each run, and BuildSegment makes
 * the front face of one wall, cut around openings. FinishSegment then finds the open edges of that
 * face, and BuildReturn adds the strips leading back to the wall. Polygons gather in polygons_ and
 * cap lines in capSegments_, so BuildCaps and the final mesh must come after all runs.
 */
#include "buildings/veneerbuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/geometry/meshpolygonclip.h"
#include "foundation/math/dplane.h"
#include "foundation/math/matrix.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/polylineoffset.h"
#include "foundation/polylines/resample.h"
#include "mesh/stripbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "outline/polygonclip.h"

namespace caldrix {

namespace {

// World units covered by one texture repeat, along the wall and in height.
constexpr double kRepeat = 36.0;
// Width of the band beside an edge over which the normals turn to look rounded; the geometry
// itself stays sharp.
constexpr double kRound = 0.65;
constexpr double kSame = 1e-5;
constexpr double kMaxMiter = 32.0;
constexpr int kMaxSmoothSlanted = 13;

DPoint3 VeneerUnitOf(DPoint3 v) {
  const double length = std::sqrt(Dot(v, v));
  // A vector without length gives zero rather than a division by zero, so it fails the direction
  // test when edges are merged.
  return length > 1e-12 ? v * (1.0 / length) : DPoint3{0.0, 0.0, 0.0};
}

double PlanLength(const DPoint3& a, const DPoint3& b) {
  return std::hypot(b.x - a.x, b.z - a.z);
}

bool AtXZ(const DPoint3& p, const DPoint3& q, double tolerance) {
  return std::fabs(p.x - q.x) < tolerance && std::fabs(p.z - q.z) < tolerance;
}

bool Same(const DPoint3& p, const DPoint3& q) { return DPoint3::NearlyEquals(p, q, kSame); }

VeneerVertex Lerp(const VeneerVertex& a, const VeneerVertex& b, double t) {
  return {a.position + (b.position - a.position) * t, a.normal + (b.normal - a.normal) * t,
          a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

VeneerVertex WithNormal(VeneerVertex v, const DPoint3& normal) {
  v.normal = normal;
  return v;
}

// The plane through `at` facing `normal`.
DPlane PlaneAt(const DPoint3& normal, const DPoint3& at) {
  return {normal.x, normal.y, normal.z, -Dot(normal, at)};
}

// Clips every polygon to the front of `plane`; polygons that vanish go.
void ClipAll(std::vector<VeneerPolygon>& polys, const DPlane& plane) {
  std::vector<VeneerPolygon> kept;
  for (const VeneerPolygon& poly : polys) {
    VeneerPolygon out(poly.size() * 2 + 2);
    const int count = ClipDPolygonByPlane(poly.data(), static_cast<int>(poly.size()), out.data(), plane);
    if (count < 3) continue;
    out.resize(static_cast<size_t>(count));
    kept.push_back(std::move(out));
  }
  polys = std::move(kept);
}

}  // namespace

void VeneerBuilder::Build(const std::vector<Point3>& wallPairs, ModelPart& part,
                          const MaterialRef& material, const MaterialRef& capMaterial,
                          const Settings& settings) {
  capType_ = settings.capType;
  capHeight_ = capType_ == 0 ? 0.0f : settings.capHeight;
  capOverhang_ = capType_ == 0 ? 0.0f : settings.capOverhang;
  thickness_ = settings.thickness;
  openings_ = settings.openings;
  // The cap takes its share of the requested height: 40 with a cap of 2 leaves 38 for the face.
  // The lower limit keeps a face even when the cap would use up everything.
  height_ = std::max(settings.veneerHeight - capHeight_, 0.5);
  capMaterial_ = capType_ == 3 ? material : capMaterial;
  capSegments_.clear();
  polygons_.clear();
  std::vector<std::vector<Point3>> runs;
  // Only a single run that closes counts as closed; otherwise the runs are built with free ends.
  const bool closed = ChainSegments(wallPairs, runs, static_cast<float>(kSame)) && runs.size() == 1;
  for (const std::vector<Point3>& run : runs) BuildRun(run, closed);
  if (capType_ != 0) BuildCaps(part);
  MeshBuilder builder(true);
  for (const VeneerPolygon& poly : polygons_) builder.AddConvexPolygon(poly);
  if (builder.ActiveList().empty()) return;
  MeshList meshes;
  builder.EmitMesh(meshes, material, true);
  part.AppendMeshes(std::move(meshes));
  if (part.Owner()) part.Owner()->MarkDirty();
}

void VeneerBuilder::BuildRun(const std::vector<Point3>& points, bool closed) {
  if (points.size() < 2) return;
  PolylineOffset offset(kMaxMiter);
  offset.Compute(points, static_cast<float>(thickness_), closed);
  std::vector<Point3> outer;
  offset.GetOffsetPoints(outer);
  std::vector<Point3> normals;
  // Normals belong to the vertices of the offset line, so both walls at a corner receive the same
  // one.
  ComputePolylineNormalsXZ(outer, nullptr, normals, nullptr, closed);
  const size_t n = outer.size();
  const size_t segments = closed ? n : n - 1;
  double run = 0.0;
  for (size_t i = 0; i < segments; ++i) {
    const size_t j = (i + 1) % n;
    const DPoint3 p = ToDPoint3(outer[i]), q = ToDPoint3(outer[j]);
    const double length = PlanLength(p, q);
    // u counts on along the run, so the texture passes corners without a jump: lengths of 72 and
    // 36 give 0 to 2 and then 2 to 3.
    const VeneerVertex a{p, ToDPoint3(normals[i]), run / kRepeat, 0.0};
    const VeneerVertex b{q, ToDPoint3(normals[j]), (run + length) / kRepeat, 0.0};
    run += length;
    // Only the first start and the last end of an open run are free; the other ends are joints
    // with a neighbouring wall.
    BuildSegment(a, b, closed || i != 0, closed || j != n - 1);
  }
}

void VeneerBuilder::BuildSegment(const VeneerVertex& a, const VeneerVertex& b, bool startJoint,
                                 bool endJoint) {
  const double dx = b.position.x - a.position.x, dz = b.position.z - a.position.z;
  const double length = std::hypot(dx, dz);
  if (length < 0.01) return;
  const DPoint3 n{-dz / length, 0.0, dx / length};
  const double t = std::clamp(kRound / length, 0.0, 1.0);
  const VeneerVertex p1 = WithNormal(Lerp(a, b, t), n);
  const VeneerVertex p2 = WithNormal(Lerp(b, a, t), n);
  // The top is level, measured from the base at a even if b stands at another height.
  const double rise = a.position.y + height_;
  auto top = [&](VeneerVertex v) {
    v.position.y = rise;
    v.v = a.v + height_ / kRepeat;
    return v;
  };
  // Only a 0.65-inch band at each corner shades with the corner's normal.
  std::vector<VeneerPolygon> polys = {{a, p1, top(p1), top(a)}, {p2, b, top(b), top(p2)}};
  // The corner bands stay first and last in the list. The middle goes between them, either whole
  // here or in cells from SplitFaceAroundOpenings.
  if (!SplitFaceAroundOpenings(polys, p1, p2, n)) polys.insert(polys.begin() + 1, {p1, p2, top(p2), top(p1)});
  FinishSegment(polys, n, a, b, startJoint, endJoint);
  for (VeneerPolygon& poly : polys) polygons_.push_back(std::move(poly));
}

bool VeneerBuilder::SplitFaceAroundOpenings(std::vector<VeneerPolygon>& polys, const VeneerVertex& p1,
                                            const VeneerVertex& p2, const DPoint3& n) const {
  if (openings_.empty()) return false;
  const Point3 from = ToPoint3(p1.position), to = ToPoint3(p2.position);
  // The face stands off the wall line by the thickness; the openings lie on that line.
  const std::vector<WallCell> holes =
      OpeningsOnWall(openings_, from, to, static_cast<float>(thickness_) + 0.5f);
  const double length = std::hypot(p2.position.x - p1.position.x, p2.position.z - p1.position.z);
  if (holes.empty() || length < kSame) return false;
  const double bottom = p1.position.y;
  auto at = [&](double u, double y) {
    // Cells are given by distance along the face and absolute height. Their texture coordinates
    // match those of the uncut face, so 18 above the bottom adds 0.5 to v.
    VeneerVertex v = WithNormal(Lerp(p1, p2, u / length), n);
    v.position.y = y;
    v.v = p1.v + (y - bottom) / kRepeat;
    return v;
  };
  const auto cells = SplitAroundOpenings(static_cast<float>(length), static_cast<float>(bottom),
                                         static_cast<float>(bottom + height_), holes);
  for (const WallCell& c : cells)
    polys.insert(polys.end() - 1, {at(c.u0, c.y0), at(c.u1, c.y0), at(c.u1, c.y1), at(c.u0, c.y1)});
  // True even if the openings leave no cell, so that the caller does not put the whole face back.
  return true;
}

void VeneerBuilder::FinishSegment(std::vector<VeneerPolygon>& polys, const DPoint3& n,
                                  const VeneerVertex& a, const VeneerVertex& b, bool startJoint,
                                  bool endJoint) {
  // Positions are copied out because InsertTJunction grows the polygons they come from.
  std::vector<DPoint3> distinct;
  for (const VeneerPolygon& poly : polys)
    for (const VeneerVertex& v : poly)
      if (std::none_of(distinct.begin(), distinct.end(), [&](const DPoint3& p) { return Same(p, v.position); }))
        distinct.push_back(v.position);
  // Each corner is inserted into the polygons whose edges it touches. Neighbours then share whole
  // edges, which IsSharedEdge needs to match them end to end.
  for (const DPoint3& p : distinct)
    for (VeneerPolygon& poly : polys) InsertTJunction(p, poly);
  const std::vector<VeneerEdge> edges = CollectEdges(polys, n, a, b, startJoint, endJoint);
  int slanted = 0;
  for (const VeneerEdge& edge : edges) {
    const DPoint3 d = VeneerUnitOf(edge.end.position - edge.start.position);
    if (std::fabs(d.y) > 0.01 && std::fabs(d.y) < 0.99) ++slanted;
  }
  // Many slanted edges (an arched opening) would round into a mess: no rounding then.
  const bool smooth = slanted < kMaxSmoothSlanted;
  // Returns are kept apart until the end, because RoundBand recuts everything in polys and would
  // cut them as well.
  std::vector<VeneerPolygon> returns;
  for (const VeneerEdge& edge : edges)
    BuildReturn(polys, returns, edge, n, smooth, a, b, startJoint, endJoint);
  for (VeneerPolygon& poly : returns) polys.push_back(std::move(poly));
}

void VeneerBuilder::InsertTJunction(const DPoint3& p, VeneerPolygon& poly) {
  for (size_t i = 0; i < poly.size(); ++i) {
    const VeneerVertex& s = poly[i];
    const VeneerVertex& e = poly[(i + 1) % poly.size()];
    const DPoint3 d = e.position - s.position;
    const double lengthSq = Dot(d, d);
    if (lengthSq <= 0.0) continue;
    const double t = Dot(p - s.position, d) / lengthSq;
    const DPoint3 q = s.position + d * t;
    if (!(t > 0.0 && t < 1.0) || std::sqrt(Dot(p - q, p - q)) >= kSame) continue;
    if (Same(p, s.position) || Same(p, e.position)) continue;
    VeneerVertex inserted = Lerp(s, e, t);
    // Taking p itself instead of the interpolated point makes the vertex coincide with its
    // counterpart in the neighbouring polygon.
    inserted.position = p;
    if (std::sqrt(Dot(inserted.normal, inserted.normal)) > kSame) inserted.normal = VeneerUnitOf(inserted.normal);
    poly.insert(poly.begin() + static_cast<std::ptrdiff_t>(i + 1), inserted);
    ++i;  // the new vertex is not scanned again
  }
}

// Polygons wound the same way pass a common edge in opposite directions, so the match runs from q
// to p. The first corner band goes up from p1, for instance, while the middle face comes down to
// it.
bool VeneerBuilder::IsSharedEdge(const std::vector<VeneerPolygon>& polys, const DPoint3& p,
                                 const DPoint3& q, size_t index) {
  for (size_t k = 0; k < polys.size(); ++k) {
    if (k == index) continue;
    const VeneerPolygon& poly = polys[k];
    for (size_t j = 0; j < poly.size(); ++j)
      if (Same(poly[j].position, q) && Same(poly[(j + 1) % poly.size()].position, p)) return true;
  }
  return false;
}

std::vector<VeneerEdge> VeneerBuilder::CollectEdges(const std::vector<VeneerPolygon>& polys,
                                                    const DPoint3& n, const VeneerVertex& a,
                                                    const VeneerVertex& b, bool startJoint,
                                                    bool endJoint) const {
  std::vector<VeneerEdge> edges;
  for (size_t k = 0; k < polys.size(); ++k) {
    const VeneerPolygon& poly = polys[k];
    for (size_t j = 0; j < poly.size(); ++j) {
      const VeneerVertex& s = poly[j];
      const VeneerVertex& e = poly[(j + 1) % poly.size()];
      // The upright edge at a corner shared with the next wall needs no return.
      if (startJoint && AtXZ(s.position, a.position, kSame) && AtXZ(e.position, a.position, kSame)) continue;
      if (endJoint && AtXZ(s.position, b.position, kSame) && AtXZ(e.position, b.position, kSame)) continue;
      if (IsSharedEdge(polys, s.position, e.position, k)) continue;
      edges.push_back({s, e, false, false});
    }
  }
  // Collinear pieces become one edge running from the first piece's start to the last's end.
  for (bool merged = true; merged;) {
    // Each pass makes one merge, since erasing shifts the indices. An uncut base made of a to p1,
    // p1 to p2 and p2 to b ends as one edge from a to b.
    merged = false;
    for (size_t i = 0; i < edges.size() && !merged; ++i) {
      for (size_t j = 0; j < edges.size() && !merged; ++j) {
        if (i == j) continue;
        const DPoint3 di = VeneerUnitOf(edges[i].end.position - edges[i].start.position);
        const DPoint3 dj = VeneerUnitOf(edges[j].end.position - edges[j].start.position);
        if (Dot(di, dj) < 0.99999 || !Same(edges[i].end.position, edges[j].start.position)) continue;
        const size_t keep = std::min(i, j), drop = std::max(i, j);
        edges[keep] = {edges[i].start, edges[j].end, false, false};
        edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(drop));
        merged = true;
      }
    }
  }
  std::erase_if(edges, [](const VeneerEdge& e) {
    const DPoint3 d = e.end.position - e.start.position;
    return Dot(d, d) < 1e-10;
  });
  if (capType_ == 0) return edges;
  const double capBase = capHeight_ + a.position.y;
  const double top = height_ + a.position.y - kSame;
  for (VeneerEdge& edge : edges) {
    const DPoint3 d = edge.end.position - edge.start.position;
    const DPoint3 c = VeneerUnitOf(Cross(VeneerUnitOf(d), n));
    // The cross product with n points out of the face across the edge: up on the top edge, down on
    // the base. A cap edge must be level, open upward, above capBase and at least 1.5 long, 2.25
    // being the square of that.
    edge.isCapEdge = std::fabs(edge.start.position.y - edge.end.position.y) < 0.5 && c.y > 0.5 &&
                     edge.start.position.y > capBase && Dot(d, d) >= 2.25;
    edge.isTopEdge = edge.isCapEdge && edge.start.position.y >= top;
    // A cap edge below the top lies under an opening's sill; openings do not cut the veneer yet.
    if (edge.isCapEdge && !edge.isTopEdge) edge.isCapEdge = false;
  }
  return edges;
}

void VeneerBuilder::AddCapSegment(const VeneerEdge& edge, const DPoint3& d, const VeneerVertex& b,
                                  const VeneerVertex& a, bool jointAtS, bool jointAtT) {
  // Both walls at a joint have the same position and corner normal there, so their shifted cap
  // ends coincide and BuildCaps can chain them.
  auto out = [](const VeneerVertex& v) {
    DPoint3 p = v.position;
    p.x += v.normal.x * 0.01;
    p.z += v.normal.z * 0.01;
    return p;
  };
  DPoint3 s = out(edge.start), t = out(edge.end);
  s.y = t.y = edge.start.position.y + capHeight_;
  // A free end of the run lets the cap reach past the veneer by its overhang.
  if (!jointAtS && AtXZ(edge.start.position, b.position, 0.01)) s = s - d * capOverhang_;
  // The top edge runs against the wall's direction, from b to a, so its end is the one compared
  // with a.
  if (!jointAtT && AtXZ(edge.end.position, a.position, 0.01)) t = t + d * capOverhang_;
  capSegments_.push_back(ToPoint3(s));
  capSegments_.push_back(ToPoint3(t));
}

void VeneerBuilder::RoundBand(std::vector<VeneerPolygon>& polys, const VeneerEdge& edge,
                              const DPoint3& d, const DPoint3& c, const DPoint3& n,
                              const DPoint3& q) {
  const DPoint3& s = edge.start.position;
  const DPoint3& t = edge.end.position;
  // The planes enclose a strip 0.65 wide inside the face: up to the edge, down to the inner line
  // and between the two ends. What lies beyond them is collected in `outside`.
  const DPlane planes[4] = {PlaneAt(-c, s), PlaneAt(c, s - c * kRound), PlaneAt(d, s), PlaneAt(-d, t)};
  std::vector<VeneerPolygon> band = polys;
  std::vector<VeneerPolygon> outside;
  ClipDMeshPolygonsByFourPlanes(planes, band, outside);
  const DPlane inner = PlaneAt(c, s - c * kRound);
  for (VeneerPolygon& poly : band) {
    for (VeneerVertex& v : poly) {
      // f is 0 on the inner line and 1 on the edge, turning the normal from n to q. At 0.325 from
      // the inner line f is 0.5, so half the difference is added before normalising.
      const double f = std::min(inner.Distance(v.position) / kRound, 1.0);
      v.normal = VeneerUnitOf(n + (q - n) * std::max(f, 0.0));
    }
  }
  polys = std::move(outside);
  for (VeneerPolygon& poly : band) polys.push_back(std::move(poly));
}

void VeneerBuilder::BuildReturn(std::vector<VeneerPolygon>& polys, std::vector<VeneerPolygon>& returns,
                                VeneerEdge edge, const DPoint3& n, bool smooth, const VeneerVertex& a,
                                const VeneerVertex& b, bool startJoint, bool endJoint) {
  // `edge` is a copy, so lengthening its ends below leaves the caller's list as it was.
  VeneerVertex& s = edge.start;
  VeneerVertex& t = edge.end;
  const bool startsAtA = AtXZ(s.position, a.position, 0.01);
  // An edge starting at a follows the wall and takes the joints in order. One starting elsewhere
  // takes them swapped, as the top edge runs from b back to a.
  const bool jointAtS = startsAtA ? startJoint : endJoint;
  const bool jointAtT = startsAtA ? endJoint : startJoint;
  const bool level = std::fabs(s.position.y - t.position.y) < 0.5;
  // The base and capped edges stay sharp. Where many slanted edges have turned rounding off, it
  // comes back for an uncapped top and for the upright edges at the wall's ends, which rise from b
  // and descend to a.
  if (smooth && level) {
    const bool base = s.position.y < a.position.y + kSame && t.position.y < a.position.y + kSame;
    if (base || edge.isCapEdge) smooth = false;
  } else if (!smooth) {
    const double topLine = a.position.y + height_ - kSame;
    if (level) {
      smooth = s.position.y > topLine && t.position.y > topLine && !edge.isCapEdge;
    } else {
      smooth = AtXZ(s.position, b.position, kSame) || AtXZ(t.position, a.position, kSame);
    }
  }
  const DPoint3 span = t.position - s.position;
  if (std::sqrt(Dot(span, span)) < kSame) return;
  const DPoint3 d = VeneerUnitOf(span);
  // c points out of the face across the edge, and q lies halfway between c and the front. On a
  // rounded edge q is the normal that the face and its return share.
  const DPoint3 c = VeneerUnitOf(Cross(d, n));
  const DPoint3 q = VeneerUnitOf(c + n);
  if (edge.isCapEdge) AddCapSegment(edge, d, b, a, jointAtS, jointAtT);
  if (smooth && std::sqrt(Dot(span, span)) > kRound) RoundBand(polys, edge, d, c, n, q);

  // These describe the return's own surface: upright beside an upright edge, flat along a level
  // one, and neither along a slanted one.
  const bool vertical = std::fabs(c.y) < 0.01;
  const bool flat = std::fabs(c.y) > 0.99;
  const double uSign = Cross(c, n).y > 0.0 ? 1.0 : -1.0;
  const double vSign = c.y > 0.0 ? 1.0 : -1.0;
  // The real corners are remembered because the ends may be lengthened next, while the mitre has
  // to cut at the corner itself.
  const DPoint3 jointS = s.position, jointT = t.position;
  const DPoint3 cornerS = s.normal, cornerT = t.normal;
  if (flat && !edge.isCapEdge) {
    // Longer at a corner, so that the mitre below trims it on the bisector.
    const double reach = 4.0 * thickness_;
    // u moves with the end, so the texture keeps its scale. On the base vSign is -1 and u falls as
    // the start moves back from a; on top the start lies at b and u grows.
    if (jointAtS) {
      s.position = s.position - d * reach;
      s.u += vSign * reach / kRepeat;
    }
    if (jointAtT) {
      t.position = t.position + d * reach;
      t.u -= vSign * reach / kRepeat;
    }
  }
  Matrix planar;
  // Slanted returns get their texture by projection, from above when they face mostly up or down
  // and otherwise along the wall.
  if (!vertical && !flat) {
    const DPoint3 along = VeneerUnitOf(b.position - a.position);
    const DPoint3 view = std::fabs(c.y) > 0.5 ? DPoint3{0.0, 1.0, 0.0} : along;
    planar.SetOrthoViewAlong(ToPoint3(a.position), ToPoint3(b.position), ToPoint3(view),
                             static_cast<float>(1.0 / kRepeat));
  }
  auto inward = [&](const VeneerVertex& v, double depth, const DPoint3& normal) {
    // A flat return carries v on with the depth and an upright one changes u at the same scale: a
    // depth of 3.6 is 0.1 of a repeat.
    VeneerVertex w{v.position - n * depth, normal, v.u, v.v};
    if (flat) {
      w.v += vSign * depth / kRepeat;
    } else if (vertical) {
      w.u += uSign * depth / kRepeat;
    }
    return w;
  };
  auto mapped = [&](VeneerPolygon poly) {
    if (!vertical && !flat) {
      for (VeneerVertex& v : poly) {
        Point3 uv = ToPoint3(v.position);
        planar.TransformPoints(&uv, 1);
        v.u = uv.x;
        v.v = uv.y;
      }
    }
    return poly;
  };
  // The return passes the edge from t to s, opposite to the face, so both are wound alike. When
  // rounded, a first strip of 0.65 turns the normal from q to c and a second goes on to the full
  // thickness.
  if (smooth) {
    returns.push_back(mapped({WithNormal(t, q), WithNormal(s, q), inward(s, kRound, c), inward(t, kRound, c)}));
    returns.push_back(mapped({inward(s, kRound, c), inward(s, thickness_, c), inward(t, thickness_, c),
                              inward(t, kRound, c)}));
  } else {
    returns.push_back(mapped({WithNormal(t, c), WithNormal(s, c), inward(s, thickness_, c),
                              inward(t, thickness_, c)}));
  }
  if (!flat) return;
  // Neighbouring walls' returns meet on the corner's bisector.
  auto mitre = [&](const DPoint3& at, const DPoint3& corner, const DPoint3& other) {
    // The cutting plane is upright and contains the corner normal: (0.71, 0, 0.71) gives (-0.71,
    // 0, 0.71). It is flipped where needed to face the edge's other end, so that the wall's own
    // side is kept.
    DPoint3 normal = VeneerUnitOf(Cross(corner, {0.0, 1.0, 0.0}));
    if (Dot(normal, other - at) < 0.0) normal = -normal;
    ClipAll(returns, PlaneAt(normal, at));
  };
  if (jointAtS) mitre(jointS, cornerS, jointT);
  if (jointAtT) mitre(jointT, cornerT, jointS);
}

void VeneerBuilder::BuildCaps(ModelPart& part) {
  std::vector<std::vector<Point3>> chains;
  const bool closed = ChainSegments(capSegments_, chains, static_cast<float>(kSame));
  for (const std::vector<Point3>& chain : chains) {
    StripOptions options;
    options.width = static_cast<float>(thickness_);
    options.height = capHeight_;
    options.overhang = capOverhang_;
    options.closed = closed;
    // capType_ becomes the strip kind by number, so the setting's values have to stay in step with
    // StripKind.
    options.kind = static_cast<StripKind>(capType_);
    MeshList meshes;
    StripBuilder strip;
    strip.Build(meshes, capMaterial_, chain, std::vector<uint8_t>(chain.size(), 1), {}, options);
    part.AppendMeshes(std::move(meshes));
  }
}

}  // namespace caldrix
