/*
 * Moves the horizontal sections of a rising roof and mends them when they degenerate.
 * ComputeVelocities turns the normals and speeds of the ring edges into corner velocities,
 * CopyRoofLevel and AdvanceRoofLevel carry a section to a new height, and the two time searches
 * tell when an edge shrinks away or a corner strikes another edge. The erase and split functions
 * repair the rings afterwards. Repairs change neighbours and speeds, so velocities must be
 * computed again before the next advance.
 */
#include "buildings/roof/roofwavefront.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/lines.h"

namespace caldrix {

namespace {

DPoint2 Position(const RoofVertex& v) { return {v.x, v.y}; }

bool SamePosition(const RoofVertex& a, const RoofVertex& b) {
  return std::fabs(a.x - b.x) < 1e-4 && std::fabs(a.y - b.y) < 1e-4;
}

// The parameter of p's projection on a-b and the squared distance to it; a segment without
// length gives the distance to a with parameter 0.
double ProjectOnSegment(const DPoint2& p, const DPoint2& a, const DPoint2& b, double& distance2) {
  const DPoint2 ab = b - a;
  const double length2 = Dot(ab, ab);
  if (length2 < 1e-10) {
    const DPoint2 d = p - a;
    distance2 = Dot(d, d);
    return 0.0;
  }
  const double t = Dot(p - a, ab) / length2;
  const DPoint2 d = p - (a + ab * t);
  distance2 = Dot(d, d);
  return t;
}

// Erasing vertex i folds its ring edge into the previous one; a previous edge that does not
// move inward takes over the erased edge's speed.
void EraseVertex(RoofRing& ring, size_t i) {
  std::vector<RoofVertex>& vs = ring.vertices;
  const size_t prev = (i + vs.size() - 1) % vs.size();
  // A previous speed of 0 and an erased speed of 1 leave the merged edge moving at 1; its normal
  // and outline edge stay its own.
  if (vs[prev].speed < 1e-5) vs[prev].speed = vs[i].speed;
  vs.erase(vs.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

RoofLevel CopyRoofLevel(const RoofLevel& level, int32_t index, double height) {
  RoofLevel copy = level;
  copy.index = index;
  copy.height = height;
  return copy;
}

void AdvanceRoofLevel(const RoofLevel& from, RoofLevel& to, double dt) {
  // Only positions are written, using the velocities in `from`. Vertices are paired by index, so
  // `to` should be a copy of the same section; surplus rings or vertices are left untouched.
  for (size_t r = 0; r < from.rings.size() && r < to.rings.size(); ++r) {
    const std::vector<RoofVertex>& src = from.rings[r].vertices;
    std::vector<RoofVertex>& dst = to.rings[r].vertices;
    for (size_t i = 0; i < src.size() && i < dst.size(); ++i) {
      dst[i].x = src[i].x + dt * src[i].vx;
      dst[i].y = src[i].y + dt * src[i].vy;
    }
  }
}

void ComputeVelocities(RoofLevel& level) {
  for (RoofRing& ring : level.rings) {
    std::vector<RoofVertex>& vs = ring.vertices;
    const size_t n = vs.size();
    for (size_t i = 0; i < n; ++i) {
      RoofVertex& v = vs[i];
      const RoofVertex& p = vs[(i + n - 1) % n];
      const RoofVertex& q = vs[(i + 1) % n];
      const DPoint2 here = Position(v);
      const DPoint2 dirA = Position(q) - here;
      const DPoint2 dirB = Position(p) - here;
      v.vx = v.vy = 0.0;
      const double lengthA = Length(dirA), lengthB = Length(dirB);
      if (lengthA == 0.0 || lengthB == 0.0) continue;
      // At a straight or folded-back corner the two edge lines have no single meeting point, so
      // the corner keeps zero velocity. The limit is an angle of about 0.001 degree.
      if (std::fabs(Dot(dirA, dirB)) / (lengthA * lengthB) >= 0.999999999848) continue;
      // Each edge line is shifted as far as it travels in one unit of height. For a corner at (0,
      // 0) with edge normals (0, 1) and (1, 0) and speeds of 1, the lines y = 1 and x = 1 meet at
      // (1, 1), which is the velocity.
      const DPoint2 a0 = here + DPoint2{v.nx, v.ny} * v.speed;
      const DPoint2 b0 = here + DPoint2{p.nx, p.ny} * p.speed;
      DPoint2 onA, onB;
      if (!IntersectLines2DDouble(a0, a0 + dirA, b0, b0 + dirB, onA, onB, nullptr, nullptr,
                                  false)) {
        continue;
      }
      v.vx = onA.x - here.x;
      v.vy = onA.y - here.y;
    }
  }
}

bool RemoveDuplicateVertices(RoofLevel& level) {
  bool changed = false;
  for (size_t r = 0; r < level.rings.size();) {
    RoofRing& ring = level.rings[r];
    for (size_t i = 0; i < ring.vertices.size() && ring.vertices.size() >= 2;) {
      const size_t j = (i + 1) % ring.vertices.size();
      if (SamePosition(ring.vertices[i], ring.vertices[j])) {
        // Vertex i goes rather than its successor, because the edge starting at i has no length
        // while the successor holds the edge that continues. The index stays put so that the
        // vertex shifted into its place is compared too.
        EraseVertex(ring, i);
        changed = true;
      } else {
        ++i;
      }
    }
    if (ring.vertices.size() < 3) {
      level.rings.erase(level.rings.begin() + static_cast<std::ptrdiff_t>(r));
      changed = true;
    } else {
      ++r;
    }
  }
  return changed;
}

bool RemoveVertexOnNeighbourSegment(RoofRing& ring) {
  std::vector<RoofVertex>& vs = ring.vertices;
  const size_t n = vs.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    const DPoint2 p = Position(vs[(i + n - 1) % n]);
    const DPoint2 q = Position(vs[(i + 1) % n]);
    double distance2 = 0.0;
    const double t = ProjectOnSegment(Position(vs[i]), q, p, distance2);
    // The vertex must project between its neighbours, so the tip of a spike reaching past them is
    // left alone.
    if (t >= 0.0 && t <= 1.0 && distance2 < 1e-8) {
      EraseVertex(ring, i);
      return true;
    }
  }
  return false;
}

bool SplitAtCoincidentVertices(RoofLevel& level, size_t r) {
  // A copy, because the ring is overwritten and the ring list may reallocate below.
  const std::vector<RoofVertex> vs = level.rings[r].vertices;
  const size_t n = vs.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (!SamePosition(vs[i], vs[j])) continue;
      RoofRing kept, split;
      // With six vertices, i = 1 and j = 4, one ring gets 1, 2, 3 and the other 4, 5, 0. Adjacent
      // coincident vertices give a ring of one, which RemoveDuplicateVertices drops.
      kept.vertices.assign(vs.begin() + static_cast<std::ptrdiff_t>(i),
                           vs.begin() + static_cast<std::ptrdiff_t>(j));
      for (size_t k = j; k != i; k = (k + 1) % n) split.vertices.push_back(vs[k]);
      level.rings[r] = std::move(kept);
      level.rings.push_back(std::move(split));
      return true;
    }
  }
  return false;
}

bool SplitAtVertexOnEdge(RoofLevel& level, size_t r) {
  const std::vector<RoofVertex> vs = level.rings[r].vertices;
  const size_t n = vs.size();
  if (n < 4) return false;
  for (size_t i = 0; i < n; ++i) {
    // These steps leave out the two edges that touch vertex i.
    for (size_t step = 1; step + 1 < n; ++step) {
      const size_t k = (i + step) % n;
      const size_t k1 = (k + 1) % n;
      double distance2 = 0.0;
      const double t = ProjectOnSegment(Position(vs[i]), Position(vs[k]), Position(vs[k1]),
                                        distance2);
      if (!(t >= 0.0 && t <= 1.0 && distance2 < 1e-8)) continue;
      RoofRing kept, split;
      for (size_t m = i;; m = (m + 1) % n) {
        kept.vertices.push_back(vs[m]);
        if (m == k) break;
      }
      // Edge k is cut in two. The first ring closes along it from k back to vertex i, and this
      // copy of vs[k] starts the remainder in the second ring with the same normal, speed and
      // outline edge.
      RoofVertex onEdge = vs[k];
      onEdge.x = vs[k].x + (vs[k1].x - vs[k].x) * t;
      onEdge.y = vs[k].y + (vs[k1].y - vs[k].y) * t;
      split.vertices.push_back(onEdge);
      for (size_t m = k1; m != i; m = (m + 1) % n) split.vertices.push_back(vs[m]);
      level.rings[r] = std::move(kept);
      level.rings.push_back(std::move(split));
      return true;
    }
  }
  return false;
}

double EdgeCollapseTime(const DPoint2& a0, const DPoint2& a1, const DPoint2& b0,
                        const DPoint2& b1) {
  const DPoint2 da = a1 - a0, db = b1 - b0;
  const bool aMoves = Dot(da, da) >= 1e-10;
  const bool bMoves = Dot(db, db) >= 1e-10;
  if (aMoves && bMoves) {
    DPoint2 onA, onB;
    double s = 0.0, t = 0.0;
    if (!IntersectLines2DDouble(a0, a1, b0, b1, onA, onB, &s, &t, true)) return kRoofNever;
    const DPoint2 gap = onA - onB;
    return Dot(gap, gap) < 1e-10 ? s : kRoofNever;
  }
  // One end stands still: the other must reach it.
  const DPoint2 moving0 = aMoves ? a0 : b0;
  const DPoint2 path = aMoves ? da : db;
  const DPoint2 still = aMoves ? b0 : a0;
  if (!aMoves && !bMoves) return kRoofNever;
  // With a moving from (0, 0) to (4, 0) and b still at (1, 0), t is 4 / 16 = 0.25. The gap is
  // measured from the clamped point, so a target well beyond the path's ends counts as never
  // reached.
  const double t = Dot(still - moving0, path) / Dot(path, path);
  const DPoint2 nearest = moving0 + path * std::clamp(t, 0.0, 1.0);
  const DPoint2 gap = still - nearest;
  return Dot(gap, gap) < 1e-10 ? t : kRoofNever;
}

double SplitEventTime(const RoofRing& ring, const RoofRing& advanced, double dt) {
  const std::vector<RoofVertex>& vs = ring.vertices;
  const std::vector<RoofVertex>& ws = advanced.vertices;
  const size_t n = vs.size();
  double best = kRoofNever;
  for (size_t i = 0; i < n; ++i) {
    for (size_t step = 1; step + 1 < n; ++step) {
      const size_t k = (i + step) % n;
      const size_t k1 = (k + 1) % n;
      const double f = MovingPointHitTime(Position(vs[i]), Position(ws[i]), Position(vs[k]),
                                          Position(vs[k1]), Position(ws[k]), Position(ws[k1]));
      best = std::min(best, f);
    }
  }
  // The hit fraction is scaled to a height: 0.4 of a step of 10 gives 4. Without a hit the whole
  // step is available.
  return best >= kRoofNever ? dt : std::min(best * dt, dt);
}

}  // namespace caldrix
