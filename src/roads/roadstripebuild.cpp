/*
 * Turns a stripe's outline and settings into triangles that follow the ground. Update flattens the
 * curves into a polyline and hands it to BuildStrip, whole or cut up by LayOutStripeDashes; the
 * ribbons share one MeshBuilder and one material. BuildStrip offsets both edges, samples the
 * ground in rows of points across the ribbon, thins those rows and joins neighbours. Heights are
 * read at build time, so the paint follows changed ground only when Update runs again.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/math/colorbytes.h"
#include "foundation/polylines/polylineoffset.h"
#include "foundation/surfaceheight.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "roads/roadstripe.h"
#include "terrain/terrain.h"
#include "walls/lineplaceholder.h"

namespace caldrix {

namespace {

constexpr float kStripeShortSegment = 0.01f;
constexpr float kStripeLift = 1.0f;
constexpr uint32_t kStripeEdgeMask = 0x10000u;
constexpr uint32_t kStripeSurfaceMask = 0x10002u;
constexpr int32_t kStripeShader = 11;
// Stations this close to the line through their neighbours are dropped (squared inches).
constexpr float kStripeThinning = 0.001f;
constexpr float kStripeFlat = 0.01f;
constexpr float kStripeUvRepeat = 36.0f;

float StripeDistance(const Point3& a, const Point3& b) {
  const Point3 d = b - a;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float StripeDistanceXZ(const Point3& a, const Point3& b) {
  return std::hypot(b.x - a.x, b.z - a.z);
}

Point3 StripeLerp(const Point3& a, const Point3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

float StripeGround(float x, float z, uint32_t mask, float missed) {
  float height = 0.0f;
  const SurfaceHeightSource* ground = GetSurfaceHeightSource();
  return ground && ground->PickSurfaceHeight(x, z, mask, &height) ? height : missed;
}

// Squared distance from p to the segment a-b.
float StripeSegmentDistance2(const Point3& p, const Point3& a, const Point3& b) {
  const Point3 ab = b - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
  const float t = len2 > 0.0f
                      ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y + (p.z - a.z) * ab.z) /
                                       len2,
                                   0.0f, 1.0f)
                      : 0.0f;
  const Point3 d = p - StripeLerp(a, b, t);
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

using StripeStation = std::vector<MeshVertex>;

// Drops the inner stations that lie on the line between their neighbours.
void ThinStations(std::vector<StripeStation>& stations) {
  if (stations.size() < 3) return;
  std::vector<StripeStation> kept = {stations.front()};
  for (size_t i = 1; i + 1 < stations.size(); ++i) {
    // Each inner station is tested against the last one kept and the next original one, and goes
    // only if all its samples lie within about 0.03 inches of those lines. On level ground a
    // straight ribbon shrinks to its two end stations.
    const StripeStation& previous = kept.back();
    const StripeStation& next = stations[i + 1];
    bool straight = true;
    for (size_t j = 0; j < stations[i].size() && straight; ++j)
      straight = StripeSegmentDistance2(stations[i][j].position, previous[j].position,
                                        next[j].position) < kStripeThinning;
    if (!straight) kept.push_back(stations[i]);
  }
  kept.push_back(stations.back());
  stations = std::move(kept);
}

// Joins two stations with the same number of samples, two at least. If every sample's height
// changes by less than 0.01 from one station to the other, a single quad between the outer samples
// replaces 2 * (n - 1) triangles.
void AddStationPair(const StripeStation& a, const StripeStation& b, MeshBuilder& builder) {
  const size_t n = a.size();
  bool flat = true;
  for (size_t j = 0; j < n && flat; ++j)
    flat = std::fabs(a[j].position.y - b[j].position.y) < kStripeFlat;
  if (flat) {
    builder.AddQuad(a[0], a[n - 1], b[n - 1], b[0]);
    return;
  }
  for (size_t j = 0; j + 1 < n; ++j) {
    builder.AddTriangle(a[j], a[j + 1], b[j + 1]);
    builder.AddTriangle(a[j], b[j + 1], b[j]);
  }
}

}  // namespace

// Walks the line from break to break. With two points 500 apart, length 120 and spacing 360,
// breaks fall at 120, 480 and 600: the first dash runs from 0 to 120, the second starts at 480 and
// ends short at 500.
std::vector<std::vector<Point3>> LayOutStripeDashes(const std::vector<Point3>& points, bool closed,
                                                    float length, float spacing) {
  std::vector<std::vector<Point3>> dashes;
  if (points.size() < 2) return dashes;
  // Both steps have a floor so that each break lies beyond the last one and the loop ends.
  const float dash = std::max(length, kStripeShortSegment);
  const float gap = std::max(spacing, kStripeShortSegment);
  Point3 current = points[0];
  float walked = 0.0f;
  float nextBreak = dash;
  bool inDash = true;
  std::vector<Point3> run = {current};
  const size_t ends = closed ? points.size() : points.size() - 1;
  for (size_t e = 1; e <= ends;) {
    const Point3& end = points[e % points.size()];
    const float segment = StripeDistance(current, end);
    // A break lying on a segment's end also moves on through here: current then equals end, and
    // the next pass skips to the following point.
    if (segment < kStripeShortSegment) {
      ++e;
      continue;
    }
    if (segment + walked < nextBreak - kStripeShortSegment) {
      if (inDash) run.push_back(end);
      current = end;
      walked += segment;
      ++e;
      continue;
    }
    // The index e stays the same here, so one long segment can hold several breaks. The clamp puts
    // a break just past the end on the end itself.
    const Point3 at = StripeLerp(current, end, std::clamp((nextBreak - walked) / segment, 0.0f, 1.0f));
    current = at;
    walked = nextBreak;
    if (inDash) {
      run.push_back(at);
      dashes.push_back(std::move(run));
      run.clear();
      nextBreak += gap;
    } else {
      run = {at};
      nextBreak += dash;
    }
    inDash = !inDash;
  }
  // A run of one point is a dash that began right at the line's end and is dropped.
  if (inDash && run.size() > 1) dashes.push_back(std::move(run));
  return dashes;
}

// At 10 percent the result is 229.5, cut to 229. The range test precedes the cast, since
// converting a float that does not fit is undefined.
uint32_t StripeAlphaByte(float transparency) {
  const float alpha = (100.0f - transparency) * (255.0f / 100.0f);
  if (!std::isfinite(alpha) || alpha < 0.0f || alpha >= 256.0f) return 255;
  return std::min(static_cast<uint32_t>(alpha), 255u);
}

// A 4 inch stripe on 6 inch cells rounds to 1 and is raised to 2, one sample per edge; 120 inches
// gives 20. The cap of 4096 keeps the cast in range.
int StripeSamplesAcross(float width, float cell) {
  const float across = cell > 0.0f ? std::round(width / cell) : 2.0f;
  return std::max(2, std::isfinite(across) ? static_cast<int>(std::min(across, 4096.0f)) : 2);
}

void RoadStripe::BuildStrip(const std::vector<Point3>& points, bool closed, float cell,
                            MeshBuilder& builder) {
  if (points.size() < 2) return;
  PolylineOffset offset(32.0);
  std::vector<Point3> left;
  std::vector<Point3> right;
  offset.Compute(points, -width / 2.0f, closed);
  offset.GetOffsetPoints(left);
  offset.Compute(points, width / 2.0f, closed);
  offset.GetOffsetPoints(right);
  const size_t count = std::min(left.size(), right.size());
  left.resize(count);
  right.resize(count);
  // A closed ribbon repeats its first pair so that the last segment joins back to the start.
  if (closed && count > 0) {
    left.push_back(left.front());
    right.push_back(right.front());
  }
  // These heights only feed the running lengths used for u; the vertices sample the ground again
  // with the surface mask.
  for (std::vector<Point3>* edge : {&left, &right})
    for (Point3& p : *edge) p.y = StripeGround(p.x, p.z, kStripeEdgeMask, 0.0f);
  // Stations about a cell apart along both edges.
  std::vector<std::pair<Point3, Point3>> pairs;
  for (size_t i = 0; i + 1 < left.size(); ++i) {
    const float longest = std::max({cell, StripeDistanceXZ(left[i], left[i + 1]),
                                    StripeDistanceXZ(right[i], right[i + 1])});
    // A 20 inch piece on 6 inch cells gets 3 steps of about 6.7 inches. The steps stop short of
    // the piece's end, which the next piece or the pair added after the loop supplies.
    const int steps = std::max(1, static_cast<int>(std::min(longest / cell, 100000.0f)));
    for (int k = 0; k < steps; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(steps);
      pairs.emplace_back(StripeLerp(left[i], left[i + 1], t), StripeLerp(right[i], right[i + 1], t));
    }
  }
  if (left.empty()) return;
  pairs.emplace_back(left.back(), right.back());
  const int across = StripeSamplesAcross(width, cell);
  std::vector<StripeStation> stations;
  float runLeft = 0.0f;
  float runRight = 0.0f;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) {
      runLeft += StripeDistance(pairs[i - 1].first, pairs[i].first);
      runRight += StripeDistance(pairs[i - 1].second, pairs[i].second);
    }
    StripeStation station;
    for (int j = 0; j < across; ++j) {
      const float s = static_cast<float>(j) / static_cast<float>(across - 1);
      const Point3 at = StripeLerp(pairs[i].first, pairs[i].second, s);
      MeshVertex vertex;
      // The surface under the sample, lifted off it.
      vertex.position = {at.x, StripeGround(at.x, at.z, kStripeSurfaceMask, 0.0f) + kStripeLift,
                         at.z};
      vertex.normal = {0.0f, 1.0f, 0.0f};
      // The length walked along each edge is blended across the ribbon, so on a bend the outer
      // side gets more repeats; 36 inches make one.
      vertex.u = (runLeft + (runRight - runLeft) * s) / kStripeUvRepeat;
      vertex.v = s;
      station.push_back(vertex);
    }
    stations.push_back(std::move(station));
  }
  ThinStations(stations);
  for (size_t i = 0; i + 1 < stations.size(); ++i)
    AddStationPair(stations[i], stations[i + 1], builder);
}

void RoadStripe::Update() {
  const Terrain* terrain = Terrain::Current();
  const float cell =
      terrain ? std::min(terrain->Grid().CellSizeX(), terrain->Grid().CellSizeZ()) : 6.0f;
  outline.UpdatePolyline(1, 0.0f, cell);
  const std::vector<Point3> line = outline.outline.points;
  const bool closed = !outline.curves.empty() && outline.curves[0]->closed;
  model_->ResetRoot();
  MeshBuilder builder(true);
  if (spacing <= kSolidSpacing) {
    BuildStrip(line, closed, cell, builder);
  } else {
    // Each dash is an open ribbon even on a closed line; only the solid case joins its ends.
    for (const std::vector<Point3>& dash : LayOutStripeDashes(line, closed, length, spacing))
      BuildStrip(dash, false, cell, builder);
  }
  triangles_ = 0;
  if (!builder.ActiveList().empty()) {
    const Float4 paint = ColourFloats(color, static_cast<float>(StripeAlphaByte(transp)) / 255.0f);
    MeshList meshes;
    builder.EmitMesh(meshes, std::make_shared<Material>(Material::FromColor(paint, nullptr, 0,
                                                                            kStripeShader, true)),
                     true);
    for (const auto& mesh : meshes) triangles_ += mesh->Geometry().indices.size() / 3;
    model_->Root()->AppendMeshes(std::move(meshes));
    model_->MarkDirty();
  }
  AddLinePlaceholderWhenEmpty(*model_, line);
  box_ = model_->GetBounds();
  // The line's own points are added so that the box covers the whole line, also where gaps or an
  // empty build leave no mesh.
  for (const Point3& p : line) box_.AddPoint(p);
}

}  // namespace caldrix
