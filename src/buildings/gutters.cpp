/*
 * Builds gutter geometry by sweeping a cross-section along a polyline of eaves points. Sweep
 * fetches the style's profile, loading it from the gutter model through LoadProfile and
 * ExtractGutterProfile when the cache is empty. It then sets a ring of profile points at both ends
 * of each segment, joins the rings with quads, and closes open runs through AddEndCap. The profile
 * cache is static, so all sweepers share it, while the mesh output goes to the builder each
 * sweeper was given.
 */
#include "buildings/gutters.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/polylines/polylineframes.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshgeometry.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"

namespace caldrix {

namespace {

// Serves both as the tolerance for matching vertices and as the shortest segment that Sweep still
// builds.
constexpr float kGutterSame = 1e-5f;
constexpr float kCapMerge = 0.01f;
constexpr float kProfileShift = 0.05f;

bool SamePosition(const MeshVertex& a, const MeshVertex& b) {
  return std::fabs(a.position.x - b.position.x) < kGutterSame &&
         std::fabs(a.position.y - b.position.y) < kGutterSame &&
         std::fabs(a.position.z - b.position.z) < kGutterSame;
}

// Two vertices at one place with different normals or texture coordinates mark a crease, which the
// profile must keep as two points.
bool SameVertex(const MeshVertex& a, const MeshVertex& b) {
  return SamePosition(a, b) && std::fabs(a.normal.x - b.normal.x) < kGutterSame &&
         std::fabs(a.normal.y - b.normal.y) < kGutterSame && std::fabs(a.normal.z - b.normal.z) < kGutterSame &&
         std::fabs(a.u - b.u) < kGutterSame && std::fabs(a.v - b.v) < kGutterSame;
}

// The mitre stretches x before the turn, so it widens the profile across the run and leaves its
// height alone: with a mitre of 1.5, a point at x = 0.1 goes to 0.15. The y of a Point2 is the
// world's z.
Matrix PointFrame(const Point2& at, const Point2& normal, float mitre, float height) {
  Matrix m = Matrix::Identity;
  if (mitre != 1.0f) m.ScaleXYZ(mitre, 1.0f, 1.0f);
  m.RotateY(GetHeadingXZ({normal.x, 0.0f, normal.y}));
  if (at.x != 0.0f || height != 0.0f || at.y != 0.0f) m.TranslateXYZ(at.x, height, at.y);
  return m;
}

}  // namespace

const char* GutterModelPath(int32_t style) {
  return style == 0 ? "data\\building\\gutter\\gutter1.cxm" : "data\\building\\gutter\\gutter2.cxm";
}

std::vector<MeshVertex>& GutterSweeper::Profile(int32_t style) {
  static std::array<std::vector<MeshVertex>, kGutterStyleCount> cache;
  // Clamping keeps the index inside the array, so style 7 uses slot 3. The reference is to the
  // shared slot itself, and writing through it changes the profile for later sweeps.
  return cache[static_cast<size_t>(std::clamp(style, 0, kGutterStyleCount - 1))];
}

// The builder is held by reference and must outlive the sweeper.
GutterSweeper::GutterSweeper(MeshBuilder& target, int32_t style)
    : target_(target), style_(std::clamp(style, 0, kGutterStyleCount - 1)) {}

std::vector<MeshVertex> ExtractGutterProfile(const Mesh& mesh, float backPlane) {
  const MeshGeometry& geometry = mesh.Geometry();
  const std::vector<MeshVertex>& v = geometry.vertices;
  const std::vector<uint32_t>& indices = geometry.indices;
  std::vector<std::array<uint32_t, 2>> pairs;
  auto behind = [&](uint32_t i) { return v[i].position.z < backPlane; };
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const uint32_t corner[3] = {indices[t], indices[t + 1], indices[t + 2]};
    for (int e = 0; e < 3; ++e) {
      const uint32_t a = corner[e], b = corner[(e + 1) % 3];
      if (a < v.size() && b < v.size() && behind(a) && behind(b)) pairs.push_back({a, b});
    }
  }
  std::vector<MeshVertex> profile;
  if (pairs.empty()) return profile;
  uint32_t start = 0;
  float best = 3.4e38f;
  for (uint32_t i = 0; i < v.size(); ++i) {
    const float d = Dot(v[i].position, v[i].position);
    if (d < best) {
      best = d;
      start = i;
    }
  }
  // The chain has to leave the start vertex, so if a pair ends there, all pairs are turned round
  // together, which keeps their directions consistent.
  if (std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p[1] == start; }))
    for (auto& p : pairs) std::swap(p[0], p[1]);
  // If no pair begins at the start vertex, this stays 0 and the walk begins with the first pair
  // collected.
  size_t first = 0;
  for (size_t i = 0; i < pairs.size(); ++i)
    if (pairs[i][0] == start) {
      first = i;
      break;
    }
  std::rotate(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(first), pairs.end());
  profile.push_back(v[pairs[0][0]]);
  MeshVertex end = v[pairs[0][1]];
  std::vector<bool> used(pairs.size(), false);
  used[0] = true;
  for (size_t step = 1; step < pairs.size(); ++step) {
    size_t found = pairs.size();
    for (size_t i = 0; i < pairs.size(); ++i)
      if (!used[i] && SamePosition(v[pairs[i][0]], end)) {
        found = i;
        break;
      }
    if (found == pairs.size()) break;
    used[found] = true;
    // The joint is written once when both edges agree on its vertex, and twice at a crease. Edges
    // P-Q and Q'-R, with Q' differing from Q only in its normal, give P, Q, Q', R; with equal
    // vertices they give P, Q, R.
    if (!SameVertex(v[pairs[found][0]], end)) profile.push_back(end);
    profile.push_back(v[pairs[found][0]]);
    end = v[pairs[found][1]];
  }
  profile.push_back(end);
  for (MeshVertex& p : profile) {
    p.position.x += kProfileShift;
    p.position.z = 0.0f;
  }
  std::reverse(profile.begin(), profile.end());
  return profile;
}

bool GutterSweeper::LoadProfile() {
  Model* model = GetModelInstance(GutterModelPath(style_));
  if (!model || !model->Root()) return false;
  std::vector<Mesh*> meshes;
  model->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  if (meshes.size() != 1) return false;
  // The slack of 0.01 lets vertices lying exactly at the minimum z pass the strict comparison: a
  // minimum of -5 gives a limit of -4.99.
  const float backPlane = model->GetBounds().minZ + 0.01f;
  Profile(style_) = ExtractGutterProfile(*meshes[0], backPlane);
  return !Profile(style_).empty();
}

void GutterSweeper::Sweep(const std::vector<Point2>& chain, bool closed, float height) {
  if (Profile(style_).empty() && !LoadProfile()) return;
  const std::vector<MeshVertex>& profile = Profile(style_);
  const size_t n = chain.size();
  if (n < 2 || profile.size() < 2) return;
  std::vector<Point2> normals;
  std::vector<float> mitres;
  ComputePolylineNormals2D(chain, normals, &mitres, closed);
  // Padding guarantees one mitre and one normal per chain point, so the indexing below stays in
  // range.
  mitres.resize(n, 1.0f);
  normals.resize(n, {0.0f, 0.0f});
  // Four points make four segments when closed, the last wrapping to point 0, and three when open.
  const size_t segments = closed ? n : n - 1;
  const size_t m = profile.size();
  for (size_t i = 0; i < segments; ++i) {
    const size_t j = (i + 1) % n;
    const float dx = chain[j].x - chain[i].x, dz = chain[j].y - chain[i].y;
    const float length = std::sqrt(dx * dx + dz * dz);
    // A piece of no length (a repeated point) adds nothing to see.
    if (length < kGutterSame) continue;
    // The frames belong to the chain points, not the segment, so one piece's end ring falls
    // exactly on the next piece's start ring and corners close without a gap.
    const Matrix startFrame = PointFrame(chain[i], normals[i], mitres[i], height);
    const Matrix endFrame = PointFrame(chain[j], normals[j], mitres[j], height);
    Matrix normalFrame = Matrix::Identity;
    // Normals are turned by the segment's own perpendicular instead of the corner normals, so
    // shading stays even along a straight piece. A run along +x gives the direction (0, 0, 1).
    normalFrame.RotateY(GetHeadingXZ({-dz / length, 0.0f, dx / length}));
    std::vector<MeshVertex> startRing(m), endRing(m);
    for (size_t k = 0; k < m; ++k) {
      Point3 normal = profile[k].normal;
      normalFrame.TransformNormal(normal, true);
      Point3 a = profile[k].position, b = profile[k].position;
      startFrame.TransformPoints(&a, 1);
      endFrame.TransformPoints(&b, 1);
      startRing[k] = {a, normal, 0.0f, 0.0f};
      endRing[k] = {b, normal, 0.0f, 0.0f};
    }
    for (size_t k = 1; k < m; ++k) {
      target_.AddQuad(startRing[k - 1], startRing[k], endRing[k], endRing[k - 1]);
      auto flip = [](MeshVertex x) {
        x.normal = x.normal * -1.0f;
        return x;
      };
      // The same quad in opposite order with negated normals makes the inside visible. A profile
      // of five points thus adds eight quads per segment.
      target_.AddQuad(flip(endRing[k - 1]), flip(endRing[k]), flip(startRing[k]),
                      flip(startRing[k - 1]));
    }
    if (closed) continue;
    const Point3 along{dx / length, 0.0f, dz / length};
    // Each open end gets two caps, facing along and against the run, so that it is seen from both
    // sides.
    if (i == 0) {
      AddEndCap(startRing, along, false);
      AddEndCap(startRing, along * -1.0f, true);
    }
    if (i + 1 == segments) {
      AddEndCap(endRing, along, false);
      AddEndCap(endRing, along * -1.0f, true);
    }
  }
}

void GutterSweeper::AddEndCap(const std::vector<MeshVertex>& ring, const Point3& normal,
                              bool reversed) {
  std::vector<MeshVertex> kept;
  for (size_t k = 0; k < ring.size(); ++k) {
    MeshVertex vertex = ring[reversed ? ring.size() - 1 - k : k];
    vertex.normal = normal;
    vertex.u = vertex.v = 0.0f;
    // Each point is compared with the last one kept, which drops the doubled points at creases
    // that would give the polygon edges of no length. P, Q, Q', R becomes P, Q, R.
    if (!kept.empty() && std::fabs(kept.back().position.x - vertex.position.x) < kCapMerge &&
        std::fabs(kept.back().position.y - vertex.position.y) < kCapMerge &&
        std::fabs(kept.back().position.z - vertex.position.z) < kCapMerge)
      continue;
    kept.push_back(vertex);
  }
  if (kept.size() >= 3) target_.AddTessellatedVertices(kept.data(), static_cast<int>(kept.size()), nullptr);
}

}  // namespace caldrix
