/*
 * Joins two rails with quads by setting a copy of a flat cross-section across each pair of rail
 * vertices and bridging each ring to the one before it. Only the last two rings are kept, while
 * running lengths along the rails supply u. Quads go into the builders named by the spans, and
 * folds noted on the way are smoothed once the whole sweep is done, because that step rewrites the
 * builders' vertex lists. The flat strip is the same sweep with a two-point profile.
 */
#include "solids/lofter.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "mesh/meshbuilder.h"

namespace caldrix {

namespace {

// Profile edges shorter than this on every axis make no quads.
constexpr float kCreaseTolerance = 0.01f;
// A quad edge this short whose ends differ in normal marks a pole.
constexpr float kPoleTolerance = 0.001f;
constexpr float kPoleMatch = 1e-5f;
constexpr float kMinWidth = 0.1f;

// u at the ends of a segment and the weight of the corner projection for one span.
struct SpanRule {
  float uStart = 0.0f;
  float uEnd = 0.0f;
  float weight = 0.0f;
  // Rail whose vertex is the zero point of the corner projection; null leaves the projection at 0.
  const std::vector<Point3>* reference = nullptr;
};

Matrix RotationY(float angle) {
  Matrix m;
  m.RotateY(angle);
  return m;
}

void TurnNormal(MeshVertex& vertex, const Matrix& m) {
  m.TransformNormal(vertex.normal, false);
  vertex.normal.Normalize();
}

// Where smooth quads fold onto themselves (rails meeting in a point) the vertices at the fold
// share one normal: each span's vertices since `starts` at its poles.
void SharePoleNormals(const std::vector<ProfileSpan>& spans, const std::vector<size_t>& starts,
                      const std::vector<std::vector<Point3>>& poles) {
  // Works on a copy of the builder's vertices, averages the normals found at each pole, then
  // writes the list back with one vertex per index.
  for (size_t s = 0; s < spans.size(); ++s) {
    if (poles[s].empty()) continue;
    MeshBuilder& builder = *spans[s].builder;
    std::vector<MeshVertex> copy = builder.weldList;
    for (const Point3& pole : poles[s]) {
      Point3 sum;
      std::vector<size_t> matches;
      // Starting at the span's first new vertex keeps the normals of geometry that was in the
      // builder before this sweep.
      for (size_t v = starts[s]; v < copy.size(); ++v) {
        if (!Point3::IsNear(copy[v].position, pole, kPoleMatch)) continue;
        sum = sum + copy[v].normal;
        matches.push_back(v);
      }
      sum.Normalize();
      for (size_t v : matches) copy[v].normal = sum;
    }
    if (builder.weldList.empty()) continue;
    // Gives every index a vertex of its own and renumbers the indices to match: 6 indices over 4
    // shared vertices become 6 vertices numbered 0 to 5. The list is then no longer welded, which
    // the flag records.
    std::vector<MeshVertex> expanded;
    expanded.reserve(builder.indices.size());
    for (int32_t& index : builder.indices) {
      expanded.push_back(copy[static_cast<size_t>(index)]);
      index = static_cast<int32_t>(expanded.size() - 1);
    }
    builder.weldList = std::move(expanded);
    builder.welded = false;
  }
}

}  // namespace

void Lofter::SweepProfileAlongPath(const std::vector<ProfileSpan>& spans,
                                   const std::vector<MeshVertex>& profile,
                                   const std::vector<Point3>& railA,
                                   const std::vector<Point3>& railB,
                                   const std::vector<uint8_t>& cornerFlags, bool closed,
                                   float width, Point3* lengths) {
  const size_t n = railA.size();
  const size_t p = profile.size();
  if (n < 2 || p < 2) return;
  if (width == 0.0f) width = std::fabs(profile.back().position.x - profile.front().position.x);
  // The ring scale divides by the width, so the lower limit also keeps a profile with no x extent
  // from dividing by zero.
  width = std::max(width, kMinWidth);

  std::vector<size_t> starts(spans.size());
  for (size_t s = 0; s < spans.size(); ++s) starts[s] = spans[s].builder->weldList.size();

  std::vector<Point3> across(n);
  std::vector<float> gap(n);
  for (size_t i = 0; i < n; ++i) {
    across[i] = railB[i] - railA[i];
    // Normalize returns the length it had, so the direction and the gap come from one call.
    gap[i] = across[i].Normalize();
  }

  double lenA = lengths ? lengths->x : 0.0;
  double lenB = lengths ? lengths->y : 0.0;
  double lenMean = lengths ? lengths->z : 0.0;

  std::vector<MeshVertex> previous(p);
  std::vector<MeshVertex> current(p);
  std::vector<std::vector<Point3>> poles(spans.size());
  float previousHeading = 0.0f;
  // An index beyond the flags counts as no corner.
  auto corner = [&cornerFlags](size_t i) { return i < cornerFlags.size() && cornerFlags[i] != 0; };

  // A closed sweep takes one more pass that builds ring 0 again: 4 rail vertices give 3 segments
  // when open and 4 when closed. The repeated ring gets the full running length as u, so the
  // texture does not run backwards over the closing segment.
  for (size_t t = 0; t <= n; ++t) {
    if (t == n && !closed) break;
    const size_t i = t == n ? 0 : t;
    const float heading = GetHeadingXZ(-across[i]);
    Matrix ring;
    // Only x is stretched, so heights in the profile stay as drawn. With a width of 2 and a gap of
    // 3 the factor is 1.5, and the point at x = -2 lands 3 away from rail A.
    ring.ScaleXYZ(gap[i] / width, 1.0f, 1.0f);
    ring.RotateY(heading);
    ring.Translate(railA[i]);
    for (size_t k = 0; k < p; ++k) {
      MeshVertex vertex = profile[k];
      ring.TransformPoints(&vertex.position, 1);
      ring.TransformNormal(vertex.normal, false);
      current[k] = vertex;
    }

    if (t > 0) {
      const size_t prev = t - 1;
      // The lengths before this segment give u at its start, those after the additions below give
      // u at its end. Rail segments of 2 and 4 move the mean on by 3.
      const double startA = lenA, startB = lenB, startMean = lenMean;
      const double dA = std::sqrt(Dot(railA[i] - railA[prev], railA[i] - railA[prev]));
      const double dB = std::sqrt(Dot(railB[i] - railB[prev], railB[i] - railB[prev]));
      lenA += dA;
      lenB += dB;
      lenMean += (dA + dB) * 0.5;
      Point3 dir = (railA[i] - railA[prev]) + (railB[i] - railB[prev]);
      dir.Normalize();
      const bool prevCorner = corner(prev);
      const bool curCorner = corner(i);
      Matrix turnPrev, turnCur;
      if (prevCorner || curCorner) {
        // Heading square to the segment. Each turn is the difference from the heading the ring
        // already has: a ring at 0.3 with a segment at 0.5 turns its normals by 0.2. The two agree
        // on a straight run only if rail A lies on the +x side of rail B for a path running
        // towards +z.
        const float g = GetHeadingXZ({dir.z, 0.0f, -dir.x});
        turnPrev = RotationY(g - previousHeading);
        turnCur = RotationY(g - heading);
      }

      for (size_t s = 0; s < spans.size(); ++s) {
        const ProfileSpan& span = spans[s];
        SpanRule rule;
        switch (span.uMode) {
          case ProfileSpan::kAlongA:
            rule = {static_cast<float>(startA * span.uScale),
                    static_cast<float>(lenA * span.uScale), span.uScale, &railA};
            break;
          case ProfileSpan::kAlongB:
            rule = {static_cast<float>(-startB * span.uScale),
                    static_cast<float>(-lenB * span.uScale), -span.uScale, &railB};
            break;
          case ProfileSpan::kAlongMean:
            rule = {static_cast<float>(startMean * span.uScale),
                    static_cast<float>(lenMean * span.uScale), span.uScale, &railA};
            break;
          default:
            break;
        }
        const size_t first = static_cast<size_t>(span.first);
        const size_t last = static_cast<size_t>(span.last);
        // How far the vertex lies ahead of its rail vertex along the segment, in texture units: 2
        // ahead at a weight of 0.5 adds 1. This keeps the texture unsheared on mitred ends.
        auto projection = [&](const MeshVertex& v, size_t at) {
          if (!rule.reference) return 0.0f;
          return rule.weight * (Dot(dir, v.position) - Dot(dir, (*rule.reference)[at]));
        };
        for (size_t k = first; k <= last; ++k) {
          // No earlier pass has set u on the very first ring; later rings bring theirs from the
          // segment before, unless a corner restarts it.
          if (prev == 0) previous[k].u = rule.uStart;
          if (prevCorner) previous[k].u = rule.uStart + projection(previous[k], prev);
          current[k].u = rule.uEnd;
          if (curCorner || prevCorner) current[k].u += projection(current[k], i);
        }
        for (size_t j = first; j < last; ++j) {
          // Neighbouring profile points in one place can carry different normals or v. Skipping
          // the edge between them leaves a hard crease without a sliver quad. The test uses the
          // profile before it is stretched.
          if (Point3::IsNear(profile[j].position, profile[j + 1].position, kCreaseTolerance))
            continue;
          // Copies, because the corner turns and the planar mapping belong to this quad only; the
          // next segment needs the ring's own normals.
          MeshVertex a = previous[j];
          MeshVertex b = current[j];
          MeshVertex c = current[j + 1];
          MeshVertex d = previous[j + 1];
          if (prevCorner) {
            TurnNormal(a, turnPrev);
            TurnNormal(d, turnPrev);
          }
          if (curCorner) {
            TurnNormal(b, turnCur);
            TurnNormal(c, turnCur);
          }
          if (span.uMode == ProfileSpan::kPlanar) {
            for (MeshVertex* v : {&a, &b, &c, &d}) ApplyUvMap(span.uvMatrix, *v);
          }
          if (!prevCorner && !curCorner) {
            // Two rings meeting at one profile point while their normals differ mark a fold.
            // Corner segments are left out, since their normals are meant to differ.
            auto pole = [](const MeshVertex& x, const MeshVertex& y) {
              return Point3::IsNear(x.position, y.position, kPoleTolerance) &&
                     !Point3::IsNear(x.normal, y.normal, kPoleTolerance);
            };
            if (pole(a, b)) poles[s].push_back(a.position);
            if (pole(c, d)) poles[s].push_back(c.position);
          }
          span.builder->AddQuad(a, b, c, d);
        }
      }
    }
    // The finished ring becomes the start of the next segment, and the old one is overwritten on
    // the next pass.
    std::swap(previous, current);
    previousHeading = heading;
  }

  SharePoleNormals(spans, starts, poles);

  if (lengths) {
    *lengths = {static_cast<float>(lenA), static_cast<float>(lenB), static_cast<float>(lenMean)};
  }
}

// The profile runs from rail B to rail A, so a width of 2 at a scale of 0.5 ends at v = 1. Passing
// 0 as the sweep's width makes it read the extent from these two points. A strip narrower than
// 0.01 adds nothing, as its only edge falls under the crease tolerance.
void SweepFlatStrip(MeshBuilder& builder, const std::vector<Point3>& railA,
                    const std::vector<Point3>& railB, const std::vector<uint8_t>& cornerFlags,
                    bool closed, float width, float uScale, int32_t uMode) {
  std::vector<MeshVertex> profile(2);
  profile[0].position = {-width, 0.0f, 0.0f};
  profile[0].normal = {0.0f, 1.0f, 0.0f};
  profile[1].position = {0.0f, 0.0f, 0.0f};
  profile[1].normal = {0.0f, 1.0f, 0.0f};
  profile[1].v = width * uScale;
  ProfileSpan span;
  span.builder = &builder;
  span.first = 0;
  span.last = 1;
  span.uScale = uScale;
  span.uMode = uMode;
  Lofter().SweepProfileAlongPath({span}, profile, railA, railB, cornerFlags, closed, 0.0f, nullptr);
}

}  // namespace caldrix
