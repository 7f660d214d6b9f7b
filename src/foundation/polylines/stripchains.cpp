/*
 * Links sloped strips end to end and offsets them in the ground plane, where a DPoint2's y holds
 * world z. Build comes first: it orders the strips into chains and gives each vertex a sweep
 * direction. Sweep then advances a working copy of each chain in steps, each ending at the full
 * distance or at the next collapsing segment, and emits one quad per remaining segment per step.
 * Heights are dropped while chaining and recovered from each strip's plane through HeightOn.
 */
#include "foundation/polylines/stripchains.h"

#include <algorithm>
#include <cmath>

namespace caldrix {

namespace {

bool EndsMeet(const DPoint3& a, const DPoint3& b) {
  return std::fabs(a.x - b.x) < 0.001 && std::fabs(a.y - b.y) < 0.001 &&
         std::fabs(a.z - b.z) < 0.001;
}

DPoint2 Flat(const DPoint3& v) { return Unit(DPoint2{v.x, v.z}); }

// The height of the plane above (x, z); a vertical plane leaves `fallback`.
double HeightOn(const DPlane& plane, const DPoint2& p, double fallback) {
  // The line from 3600 above to 3600 below meets the plane where a·x + b·y + c·z + d = 0.
  if (std::fabs(plane.b) < 1e-12) return fallback;
  const double y = -(plane.a * p.x + plane.c * p.y + plane.d) / plane.b;
  return std::clamp(y, -3600.0, 3600.0);
}

}  // namespace

void StripChains::Build(const std::vector<SweepStrip>& strips) {
  chains_.clear();
  // Vertices refer to strips by index, so Sweep needs this copy in the same order.
  strips_ = strips;
  const size_t n = strips.size();
  std::vector<char> used(n, 0);
  auto joins = [&](size_t a, size_t b) {
    return EndsMeet(strips[a].end, strips[b].start) &&
           std::fabs(strips[a].distance - strips[b].distance) < 1e-5;
  };
  for (size_t seed = 0; seed < n; ++seed) {
    if (used[seed]) continue;
    used[seed] = 1;
    std::vector<size_t> order{seed};
    // Grow backward, then forward.
    for (bool grew = true; grew;) {
      grew = false;
      // After a hit the pass goes on against the new front, and `used` ends a closed ring: strips
      // joined 0 to 1 to 2 to 0 give the order 1, 2, 0, left open.
      for (size_t k = 0; k < n; ++k) {
        if (!used[k] && joins(k, order.front())) {
          used[k] = 1;
          order.insert(order.begin(), k);
          grew = true;
        }
      }
    }
    for (bool grew = true; grew;) {
      grew = false;
      for (size_t k = 0; k < n; ++k) {
        if (!used[k] && joins(order.back(), k)) {
          used[k] = 1;
          order.push_back(k);
          grew = true;
        }
      }
    }
    Chain chain;
    // Only neighbours had their distances compared; the whole chain sweeps by its seed's.
    chain.distance = strips[seed].distance;
    for (size_t m = 0; m < order.size(); ++m) {
      const SweepStrip& s = strips[order[m]];
      Vertex v;
      v.position = {s.start.x, s.start.z};
      v.direction = m == 0 ? Flat(s.startDir)
                           : Unit(Flat(strips[order[m - 1]].endDir) + Flat(s.startDir));
      v.strip = static_cast<int32_t>(order[m]);
      chain.vertices.push_back(v);
    }
    const SweepStrip& last = strips[order.back()];
    Vertex tail;
    tail.position = {last.end.x, last.end.z};
    tail.direction = Flat(last.endDir);
    tail.strip = static_cast<int32_t>(order.back());
    chain.vertices.push_back(tail);
    // Segment normals on the side the chain sweeps to; the last vertex repeats the last one.
    std::vector<Vertex>& vs = chain.vertices;
    for (size_t k = 0; k + 1 < vs.size(); ++k) {
      const DPoint2 along = Unit(vs[k + 1].position - vs[k].position);
      DPoint2 normal{along.y, -along.x};
      // A segment along (1, 0) gets (0, -1); if its ends sweep towards (0, 1), the dot product is
      // negative and the normal flips.
      if (Dot(normal, vs[k].direction + vs[k + 1].direction) < 0.0) normal = -normal;
      vs[k].normal = normal;
    }
    vs.back().normal = vs[vs.size() - 2].normal;
    // The ends move square to their segments by the distance.
    for (Vertex* end : {&vs.front(), &vs.back()}) {
      // Dividing by the cosine to the normal lets a slanted end advance fully: at 45 degrees the
      // length becomes about 1.41. The 0.5 floor caps it at 2, reached at 60 degrees.
      end->direction = end->direction * (1.0 / std::max(Dot(end->direction, end->normal), 0.5));
    }
    chains_.push_back(std::move(chain));
  }
}

void StripChains::Sweep(std::vector<SweptQuad>& out) const {
  for (const Chain& chain : chains_) {
    std::vector<Vertex> vs = chain.vertices;
    double done = 0.0;
    while (vs.size() >= 2 && chain.distance - done >= 1e-5) {
      const double remaining = chain.distance - done;
      // The first segment to shrink to nothing within the remaining reach.
      auto shrinks = [&](size_t k, double t) {
        // True once the segment has shrunk to a point or turned round: length 2 with ends closing
        // at 1 each gives 2 - 2t, zero at t = 1.
        const DPoint2 now = vs[k + 1].position - vs[k].position;
        const DPoint2 later = now + (vs[k + 1].direction - vs[k].direction) * t;
        return Dot(later, now) <= 1e-10;
      };
      double step = remaining;
      size_t collapsed = vs.size();
      for (size_t k = 0; k + 1 < vs.size(); ++k) {
        if (!shrinks(k, step)) continue;
        double lo = 0.0, hi = step;
        while (hi - lo > 1e-5) {
          const double mid = 0.5 * (lo + hi);
          (shrinks(k, mid) ? hi : lo) = mid;
        }
        // Taking `hi` lands just past the collapse; later segments are tested against this shorter
        // step, so the earliest collapse wins.
        step = hi;
        collapsed = k;
      }
      if (step < 1e-5) break;
      for (size_t k = 0; k + 1 < vs.size(); ++k) {
        const SweepStrip& strip = strips_[vs[k].strip];
        const DPoint2 p0 = vs[k].position, p1 = vs[k + 1].position;
        const DPoint2 s0 = p0 + vs[k].direction * step, s1 = p1 + vs[k + 1].direction * step;
        SweptQuad quad;
        const DPoint2 corners[4] = {s0, s1, p1, p0};
        for (int c = 0; c < 4; ++c) {
          quad.corners[c] = {corners[c].x, HeightOn(strip.plane, corners[c], strip.start.y),
                             corners[c].y};
        }
        quad.id = strip.id;
        out.push_back(quad);
      }
      for (Vertex& v : vs) v.position = v.position + v.direction * step;
      done += step;
      if (collapsed < vs.size()) {
        // The two ends of the vanished segment go on as one vertex.
        vs[collapsed].direction = Unit(vs[collapsed].direction + vs[collapsed + 1].direction) *
                                  Length(vs[collapsed].direction);
        // The segment after the vanished one now starts at the joined vertex.
        vs[collapsed].strip = vs[collapsed + 1].strip;
        // Must come last, since the joined vertex has just read its direction and strip from this
        // one.
        vs.erase(vs.begin() + static_cast<std::ptrdiff_t>(collapsed) + 1);
      }
    }
  }
}

}  // namespace caldrix
