/*
 * Turns loose edge segments into bands of quads. Build chains the stored segments into polylines
 * whose vertices carry a piece normal, an offset, a remaining width and a segment index. AddLevel
 * takes such polylines and repeatedly cleans them, finds how far they can move while staying
 * whole, and moves them inward. The segment index points into segments_, where heights and ids are
 * looked up, so the segments must be added first. The stop flag outlives a call: once a step comes
 * out too short, later AddLevel calls append no quads until it is cleared.
 */
#include "foundation/geometry/contourtree.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/polylines/polylineclean.h"

namespace caldrix {

namespace {

bool Within(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; }

bool Within(const DPoint3& a, const DPoint3& b, double tolerance) {
  return Within(a.x, b.x, tolerance) && Within(a.y, b.y, tolerance) && Within(a.z, b.z, tolerance);
}

// Without withD only the tilt is compared, so parallel faces at different heights agree.
bool PlanesAgree(const DPlane& p, const DPlane& q, double tolerance, bool withD) {
  return Within(p.a, q.a, tolerance) && Within(p.b, q.b, tolerance) &&
         Within(p.c, q.c, tolerance) && (!withD || Within(p.d, q.d, tolerance));
}

// The unit vector along (x, z); a zero vector stays zero.
DPoint2 Unit(double x, double z) {
  const double length = std::sqrt(x * x + z * z);
  if (length == 0.0) return {0.0, 0.0};
  return {x / length, z / length};
}

// Whether the piece from a to b (plan) points against `normal`'s piece, turned back.
bool Reversed(double dx, double dz, const DPoint2& normal) {
  // As the normal is the piece's direction turned by 90 degrees, this is the dot product of the
  // old direction and (dx, dz). A piece along +x has normal (0, 1), so dx = -2 gives -2 and counts
  // as reversed. A zero vector gives 0 and does not, hence the callers' separate length tests.
  return dx * normal.y - dz * normal.x < 0.0;
}

// Removes vertex k when it ends its polyline's first or last piece; that piece's other end
// takes over its offset direction. False (and nothing removed) for an inner piece.
bool RemoveEndPiece(ContourPolyline& polyline, size_t k) {
  if (k == 0) {
    polyline[1].offset = polyline[0].offset;
    polyline.erase(polyline.begin());
  } else if (k + 2 == polyline.size()) {
    // For the last piece it is vertex k + 1 that goes: k becomes the tail and must inherit the end
    // direction, because ComputeMiters leaves end vertices alone.
    polyline[k].offset = polyline[k + 1].offset;
    polyline.pop_back();
  } else {
    return false;
  }
  return true;
}

// Removes every piece that has shrunk to a point or turned over, in one sweep; true when
// something went.
bool RemoveCollapsedPieces(ContourPolyline& polyline) {
  bool removed = false;
  size_t k = 0;
  while (k + 1 < polyline.size()) {
    const ContourVertex& a = polyline[k];
    const ContourVertex& b = polyline[k + 1];
    const double dx = b.x - a.x;
    const double dz = b.z - a.z;
    const bool collapsed =
        (std::abs(dx) <= 0.001 && std::abs(dz) <= 0.001) || Reversed(dx, dz, a.normal);
    if (!collapsed) {
      ++k;
      continue;
    }
    removed = true;
    // k stays put after a removal, since another piece may now start there. Erasing an inner
    // vertex also stretches piece k - 1 to the next vertex, which can turn it over behind the
    // sweep, so Clean repeats the sweep until nothing goes.
    if (!RemoveEndPiece(polyline, k))
      polyline.erase(polyline.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return removed;
}

// Handles the first vertex (not the last of its polyline) whose band width is used up: an end
// piece goes, an inner one splits its polyline in two. True when there was one.
bool SplitAtUsedUpWidths(std::vector<ContourPolyline>& polylines) {
  for (size_t j = 0; j < polylines.size(); ++j) {
    ContourPolyline& polyline = polylines[j];
    for (size_t k = 0; k + 1 < polyline.size(); ++k) {
      if (polyline[k].width > 1e-5) continue;
      if (!RemoveEndPiece(polyline, k)) {
        // Piece k vanishes between the halves: with five vertices and k = 1, vertices 0 and 1 stay
        // and 2 to 4 become a new polyline. The rest is copied before the resize destroys it, and
        // push_back may invalidate `polyline`, which is not used afterwards.
        ContourPolyline rest(polyline.begin() + static_cast<std::ptrdiff_t>(k + 1), polyline.end());
        polyline.resize(k + 1);
        polylines.push_back(std::move(rest));
      }
      return true;
    }
  }
  return false;
}

}  // namespace

int32_t ContourTree::AddSegment(const ContourSegment& segment) {
  const auto index = static_cast<int32_t>(segments_.size());
  segments_.push_back(segment);
  // Replaces any index the caller set; Build hands it on to the vertices, and HeightAt uses it as
  // a position in segments_.
  segments_.back().index = index;
  return index;
}

double ContourTree::HeightAt(int32_t segment, double x, double z) const {
  const DPlane& plane = segments_[static_cast<size_t>(segment)].plane;
  // Solves a*x + b*y + c*z + d = 0 for y: with a = 0, b = 1, c = -0.5, d = 0 and z = 10 the height
  // is 5. A vertical plane has no single height and yields 0.
  if (plane.b == 0.0) return 0.0;
  return -(plane.a * x + plane.c * z + plane.d) / plane.b;
}

void ContourTree::Build(std::vector<ContourPolyline>& out) const {
  std::vector<ContourSegment> remaining = segments_;
  while (!remaining.empty()) {
    std::vector<ContourSegment> chain = {remaining.front()};
    remaining.erase(remaining.begin());
    const double width = chain.front().width;
    for (bool took = true; took;) {
      took = false;
      for (size_t i = 0; i < remaining.size(); ++i) {
        const ContourSegment& s = remaining[i];
        // Compared with the first segment's width, not the neighbour's, so small differences
        // cannot add up along the chain.
        if (!Within(s.width, width, 1e-5)) continue;
        if (Within(s.start, chain.back().end, 0.001)) {
          chain.push_back(s);
        } else if (Within(s.end, chain.front().start, 0.001)) {
          chain.insert(chain.begin(), s);
        } else {
          continue;
        }
        // The scan restarts after each hit because the new chain end may fit a segment already
        // passed over. A closed ring is not joined: its first and last vertices simply coincide.
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
        took = true;
        break;
      }
    }

    // Collinear neighbours on one face become one piece.
    for (size_t i = 0; i + 1 < chain.size();) {
      ContourSegment& first = chain[i];
      const ContourSegment& second = chain[i + 1];
      if (first.id == second.id && PlanesAgree(first.plane, second.plane, 0.001, true) &&
          Within(first.endDirection, second.startDirection, 1e-5) &&
          IsPointNearSegment3D(first.start, second.start, second.end, 0.001)) {
        // The merged piece keeps the first one's index, which still gives the right heights
        // because the planes agree. i does not advance, so a longer collinear run folds into one
        // piece.
        first.end = second.end;
        first.endDirection = second.endDirection;
        chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i + 1));
      } else {
        ++i;
      }
    }

    ContourPolyline polyline;
    for (const ContourSegment& s : chain) {
      polyline.push_back({s.start.x, s.start.z, Unit(s.startDirection.x, s.startDirection.z),
                          Unit(-(s.end.z - s.start.z), s.end.x - s.start.x),
                          static_cast<int32_t>(s.index), s.width});
    }
    const ContourSegment& last = chain.back();
    polyline.push_back({last.end.x, last.end.z, Unit(last.endDirection.x, last.endDirection.z),
                        polyline.back().normal, static_cast<int32_t>(last.index), last.width});

    // Ends: square for narrow bands, else along the given directions, mitred at most twice.
    ContourVertex& head = polyline.front();
    ContourVertex& tail = polyline.back();
    if (head.width < 1.0) {
      head.offset = head.normal;
      tail.offset = tail.normal;
    } else {
      for (ContourVertex* end : {&head, &tail}) {
        // Lengthens a slanted direction so that moving by d still advances the edge by d: a dot
        // product of 0.8 gives length 1.25, and 1.25 * 0.8 = 1. The floor of 0.5 caps the length
        // at 2.
        end->offset = end->offset * (1.0 / std::max(Dot(end->normal, end->offset), 0.5));
      }
    }
    out.push_back(std::move(polyline));
  }
}

void ContourTree::ComputeMiters(ContourPolyline& polyline) const {
  for (size_t k = 1; k + 1 < polyline.size(); ++k) {
    const ContourVertex& p = polyline[k - 1];
    ContourVertex& v = polyline[k];
    DPoint2 direction;
    if (Within(p.normal.x, v.normal.x, 1e-5) && Within(p.normal.y, v.normal.y, 1e-5)) {
      const DPlane& a = segments_[static_cast<size_t>(p.segment)].plane;
      const DPlane& b = segments_[static_cast<size_t>(v.segment)].plane;
      direction = v.normal;
      // The fold's plan direction comes from the cross product of the two plane normals: (0, 1,
      // -1) and (1, 1, -1) give (0, 1). Its sign is arbitrary, so it is flipped to the side the
      // normal points to.
      if (!PlanesAgree(a, b, 1e-5, false)) {
        // A straight edge across a fold between two faces: along the fold's plan direction.
        const DPoint2 fold = Unit(a.c * b.b - b.c * a.b, b.a * a.b - b.b * a.a);
        if (fold.x != 0.0 || fold.y != 0.0) direction = Dot(fold, v.normal) < 0.0 ? -fold : fold;
      }
    } else {
      direction = Unit(p.normal.x + v.normal.x, p.normal.y + v.normal.y);
    }
    // At a right-angled corner the dot product is about 0.707, so the offset is about 1.414 long.
    v.offset = direction * (1.0 / std::max(Dot(v.normal, direction), 0.5));
  }
}

void ContourTree::Clean(Level& level) const {
  // Repeats until a pass changes nothing, since each removal or split gives vertices new
  // neighbours and so needs new miters.
  for (;;) {
    bool changed = false;
    for (ContourPolyline& polyline : level.polylines) ComputeMiters(polyline);
    for (ContourPolyline& polyline : level.polylines) {
      while (RemoveCollapsedPieces(polyline)) changed = true;
    }
    const size_t before = level.polylines.size();
    std::erase_if(level.polylines, [](const ContourPolyline& p) { return p.size() < 2; });
    if (level.polylines.size() != before) changed = true;
    if (SplitAtUsedUpWidths(level.polylines)) changed = true;
    // A corner that stands at different heights on its two faces cannot be laid: the
    // polyline goes, and the cleaning starts over.
    bool dropped = false;
    for (size_t j = 0; j < level.polylines.size() && !dropped; ++j) {
      const ContourPolyline& polyline = level.polylines[j];
      for (size_t k = 1; k + 1 < polyline.size(); ++k) {
        const ContourVertex& v = polyline[k];
        if (std::abs(HeightAt(polyline[k - 1].segment, v.x, v.z) - HeightAt(v.segment, v.x, v.z)) >=
            0.001) {
          level.polylines.erase(level.polylines.begin() + static_cast<std::ptrdiff_t>(j));
          dropped = true;
          break;
        }
      }
    }
    if (!changed && !dropped) return;
  }
}

bool ContourTree::IsOffsetInvalid(const Level& level, double x) const {
  for (const ContourPolyline& polyline : level.polylines) {
    for (size_t k = 0; k + 1 < polyline.size(); ++k) {
      const ContourVertex& a = polyline[k];
      const ContourVertex& b = polyline[k + 1];
      if (x >= a.width) return true;  // an offset may not use up a band
      const double f = std::min(x, a.width);
      const double dx = b.x - a.x;
      const double dz = b.z - a.z;
      const double movedX = dx + f * (b.offset.x - a.offset.x);
      const double movedZ = dz + f * (b.offset.y - a.offset.y);
      if (std::hypot(dx, dz) < 1e-5 || std::hypot(movedX, movedZ) < 1e-5 ||
          Reversed(movedX, movedZ, a.normal)) {
        return true;
      }
      if (k + 2 < polyline.size()) {
        const double px = b.x + f * b.offset.x;
        const double pz = b.z + f * b.offset.y;
        // The moved corner must have one height on both faces, or the two quads meeting there
        // would part.
        if (std::abs(HeightAt(a.segment, px, pz) - HeightAt(b.segment, px, pz)) >= 0.001) {
          return true;
        }
      }
    }
  }
  return false;
}

void ContourTree::AddLevel(std::vector<ContourPolyline> polylines,
                           std::vector<ContourQuad>& quads) {
  double widest = 0.0;
  for (const ContourPolyline& polyline : polylines) {
    for (size_t k = 0; k + 1 < polyline.size(); ++k) widest = std::max(widest, polyline[k].width);
  }
  std::vector<Level> levels;
  levels.push_back({std::move(polylines), 0.0});
  if (!(widest >= 1e-5) || !(widest - 1e-5 > 0.0)) return;

  // Levels come in pairs: a cleaned level, then its offset.
  double sum = 0.0;
  do {
    // Cleaning works on a copy, because the previous offset level must keep its vertices as the
    // inner side of its own pair.
    if (levels.size() > 1) levels.push_back({levels.back().polylines, sum});
    Clean(levels.back());
    if (stop_ || levels.back().polylines.empty()) {
      levels.pop_back();
      break;
    }
    double d = widest - sum;
    // With bands of 6 and 10 and no earlier collapse, the first step comes out at about 6; Clean
    // then removes the used-up pieces and the next step covers the remaining 4.
    if (IsOffsetInvalid(levels.back(), d)) {
      // The largest step that keeps every piece whole, from above within 1e-5.
      double low = 0.0;
      double high = d;
      while (high - low > 1e-5) {
        const double middle = (low + high) / 2;
        (IsOffsetInvalid(levels.back(), middle) ? high : low) = middle;
      }
      d = high;
    }
    if (d < 1e-5) {
      // Only the unpaired cleaned level is discarded; pairs completed earlier still yield their
      // quads below.
      stop_ = true;
      levels.pop_back();
      break;
    }
    levels.push_back({levels.back().polylines, sum + d});
    for (ContourPolyline& polyline : levels.back().polylines) {
      for (ContourVertex& v : polyline) {
        // Limited to the vertex's own width, so the remaining width never drops below zero.
        const double f = std::min(d, v.width);
        v.x += f * v.offset.x;
        v.z += f * v.offset.y;
        v.width -= f;
      }
    }
    sum += d;
  } while (sum < widest - 1e-5);

  // Indices j and k match only within a pair, as the inner level is a moved copy of the outer one;
  // cleaning between pairs may change the counts.
  for (size_t pair = 0; pair + 1 < levels.size(); pair += 2) {
    const Level& outer = levels[pair];
    const Level& inner = levels[pair + 1];
    for (size_t j = 0; j < outer.polylines.size(); ++j) {
      const ContourPolyline& a = outer.polylines[j];
      const ContourPolyline& b = inner.polylines[j];
      for (size_t k = 0; k + 1 < a.size(); ++k) {
        const int32_t segment = a[k].segment;
        const auto lift = [&](const ContourVertex& v) {
          return DPoint3{v.x, HeightAt(segment, v.x, v.z), v.z};
        };
        // Both edges are lifted onto the plane of the outer piece's segment, so the quad lies flat
        // on one face.
        quads.push_back({{lift(b[k]), lift(b[k + 1]), lift(a[k + 1]), lift(a[k])},
                         segments_[static_cast<size_t>(segment)].id});
      }
    }
  }
}

}  // namespace caldrix
