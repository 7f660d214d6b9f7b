/*
 * Builds a wall's meshes from two parallel rails, one along the drawn line and one a width beside
 * it. Build stores its inputs in members, lets the strip builder make the coping and both rails,
 * thins the rails, and then derives the cap band, top, sides and footprint from them. Those later
 * steps share the thinned rails and their per-point flags, so lists indexed by rail point must
 * stay the same length as the rails. The cap band goes into one mesh builder and the body into
 * another, each emitted with its own material.
 */
#include "walls/wallsegmentbuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "foundation/log.h"
#include "foundation/polylines/polylineclean.h"
#include "materials/material.h"
#include "materials/objectmaterial.h"
#include "mesh/meshattributes.h"
#include "mesh/meshbuilder.h"
#include "mesh/stripbuilder.h"
#include "platform/tessellator.h"
#include "render/textures/texture.h"
#include "solids/lofter.h"

namespace caldrix {

namespace {

// One texture repeat per this many units of length on the body.
constexpr float kWallTextureScale = 1.0f / kBuilderTextureRepeat;
// Points this close (in both rails, or to the chord of their neighbours) go.
constexpr float kRailTolerance = 0.001f;
constexpr float kNoSpanLimit = 9999999.0f;
constexpr float kCreaseDot = 0.9f;

MaterialRef SlotMaterial(const ObjectMaterial& slot, int32_t type) {
  Material material;
  material.SetFromObjectMaterial(slot, type);
  return std::make_shared<Material>(std::move(material));
}

// The unit plan direction from `from` to `to` (zero when they share their plan position).
Point3 PlanDirection(const Point3& from, const Point3& to) {
  Point3 d{to.x - from.x, 0.0f, to.z - from.z};
  d.Normalize();
  return d;
}

float PlanLength(const Point3& a, const Point3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// Erases, one after the other, the entries a removal list in replay form names.
template <typename T>
void Replay(std::vector<T>& list, const std::vector<int32_t>& removed) {
  // Each index counts in the list as the earlier erasures left it: {1, 1} on a, b, c, d removes b
  // and then c.
  for (int32_t index : removed) {
    if (index >= 0 && index < static_cast<int32_t>(list.size())) list.erase(list.begin() + index);
  }
}

std::vector<Point3> AtHeight(std::vector<Point3> points, float y) {
  for (Point3& p : points) p.y = y;
  return points;
}

MeshVertex Corner(const Point3& position, const Point3& normal, float u, float v) {
  MeshVertex vertex;
  vertex.position = position;
  vertex.normal = normal;
  vertex.u = u;
  vertex.v = v;
  return vertex;
}

}  // namespace

// The parameters run wall, cap, coping while the members are initialised coping first, so match
// them by name and not by position.
WallSegmentBuilder::WallSegmentBuilder(const ObjectMaterial& wall, const ObjectMaterial& cap,
                                       const ObjectMaterial& coping)
    : copingMaterial(SlotMaterial(coping, kWallCopingMaterialType)),
      capMaterial(SlotMaterial(cap, kWallCapMaterialType)),
      wallMaterial(SlotMaterial(wall, kWallBodyMaterialType)) {}

void WallSegmentBuilder::Build(float width_, float capHeight_, MeshList& meshes,
                               MeshList& copingMeshes, bool caps_, int32_t copingKind_,
                               const std::vector<Point3>& path,
                               const std::vector<uint8_t>& copingFlags_, float copingHeight_,
                               float copingOverhang_, std::vector<std::vector<Point3>>* footprint,
                               float baseY_, bool bottomFace_, bool closed_,
                               const std::vector<uint8_t>& cornerFlags_, bool fitCapTexture_) {
  if (path.size() < 2) return;
  width = width_;
  capHeight = capHeight_;
  caps = caps_;
  copingKind = copingKind_;
  copingHeight = copingHeight_;
  copingOverhang = copingOverhang_;
  baseY = baseY_;
  bottomFace = bottomFace_;
  closed = closed_;
  fitCapTexture = fitCapTexture_;
  // Fitting makes one texture repeat as long as the band is high: a height of 4 gives 0.25 repeats
  // per unit, so a segment of 12 units shows 3. The floor of 0.1 keeps a zero height from dividing
  // by zero.
  uvScale = fitCapTexture ? 1.0f / std::max(capHeight, 0.1f) : kWallTextureScale;

  // The members must be set by now, because TakeRails reads the width, coping sizes and closed
  // state from them.
  TakeRails(copingKind, path, copingFlags_, cornerFlags_, copingMeshes);
  // Without usable rails there is no plan area, so the caller's old outline is emptied too.
  if (Count() < 2 || railB.size() != railA.size()) {
    if (footprint != nullptr) footprint->clear();
    return;
  }
  // Comes after the coping, which is built along the full path, and before everything that reads
  // the rails here.
  SimplifyRails();

  if (caps) {
    MeshBuilder capBuilder(true);
    BuildCaps(capBuilder);
    capBuilder.EmitMesh(meshes, capMaterial, true);
  }
  MeshBuilder body(true);
  BuildTop(body);
  BuildSides(body);
  // Fewer than three indices make no triangle, so no empty mesh is added.
  if (!body.weldList.empty() && body.indices.size() >= 3) body.EmitMesh(meshes, wallMaterial, true);
  if (footprint != nullptr) BuildFootprint(*footprint);
}

// The strip builder prepares both rails (and builds the coping along them).
void WallSegmentBuilder::TakeRails(int32_t kind, const std::vector<Point3>& path,
                                   const std::vector<uint8_t>& flags,
                                   const std::vector<uint8_t>& corners, MeshList& copingMeshes) {
  railA.clear();
  railB.clear();
  copingFlags.clear();
  cornerFlags.clear();
  if (kind < 0 || kind > static_cast<int32_t>(CopingKind::kRoughCut)) kind = 0;
  StripOptions options;
  options.width = width;
  options.height = copingHeight;
  options.overhang = copingOverhang;
  options.closed = closed;
  // The cast relies on StripKind numbering its values as CopingKind does.
  options.kind = static_cast<StripKind>(kind);
  StripBuilder strip;
  const MaterialRef& material =
      kind == static_cast<int32_t>(CopingKind::kSeamless) ? wallMaterial : copingMaterial;
  strip.Build(copingMeshes, material, path, flags, corners, options);
  // The rails were cleared above, so leaving here gives Count() of 0 and makes Build stop.
  if (strip.outline.size() < 2 || strip.offsetEdge.size() != strip.outline.size()) return;
  railA = strip.outline;
  railB = strip.offsetEdge;
  copingFlags = strip.segmentEnabled;
  cornerFlags = strip.cornerTypes;
  // Later loops index both lists by rail point; a padded 0 means no coping and no locked corner.
  copingFlags.resize(railA.size(), 0);
  cornerFlags.resize(railA.size(), 0);
  if (!closed) {
    // The free ends stand square to their segments, exactly one width away.
    const int n = Count();
    const Point3 d0 = PlanDirection(railA[0], railA[1]);
    const Point3 dn = PlanDirection(railA[n - 2], railA[n - 1]);
    // A wall starting at (0, 10, 0) along +x with width 8 gets its first rail B point at (0, 10,
    // 8). The offset has no y part, so the end also takes rail A's height.
    railB[0] = railA[0] + Point3{-d0.z, 0.0f, d0.x} * width;
    railB[n - 1] = railA[n - 1] + Point3{-dn.z, 0.0f, dn.x} * width;
  }
}

// Drops needless points from both rails at once. Besides the corners, it locks both points of any
// segment across which the coping flag changes, so a coped stretch keeps its exact start and end.
// Flags 1, 1, 0, 0 on an open wall lock points 1 and 2.
void WallSegmentBuilder::SimplifyRails() {
  std::vector<uint8_t> locks = cornerFlags;
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    // The last point of a closed wall is compared with the first; on an open wall it has no
    // successor.
    const int j = i + 1 < n ? i + 1 : (closed ? 0 : -1);
    if (j < 0) break;
    if (copingFlags[i] != copingFlags[j]) {
      locks[i] = 1;
      locks[j] = 1;
    }
  }
  std::vector<int32_t> removed;
  ReducePolyline(railA, railB, closed, &removed, kRailTolerance, kNoSpanLimit, &locks);
  // Replaying the same removals keeps each flag beside its rail point.
  Replay(copingFlags, removed);
  Replay(cornerFlags, removed);
}

// Without coping the whole top is one swept strip. With coping only the segments flagged 0 need a
// top of their own, and it lies copingHeight lower, at the level from which the cap band and the
// faces are measured.
void WallSegmentBuilder::BuildTop(MeshBuilder& body) const {
  if (copingKind == static_cast<int32_t>(CopingKind::kNone)) {
    SweepFlatStrip(body, railA, railB, cornerFlags, closed, width, kWallTextureScale,
                   ProfileSpan::kAlongA);
    return;
  }
  for (int i = 0; i < Segments(); ++i) {
    if (copingFlags[i] != 0) continue;  // the coping covers it
    // The modulo wraps for closed walls only; an open wall has one segment fewer than points, so j
    // stays in range.
    const int j = (i + 1) % Count();
    const Point3 down{0.0f, copingHeight, 0.0f};
    BuildStripBetweenPolylines(body, {railB[i] - down, railB[j] - down},
                               {railA[i] - down, railA[j] - down}, kWallTextureScale, false, false,
                               false, 0.0f, false, kCreaseDot);
  }
}

// Builds both long faces, the optional underside and, on an open wall, the two ends. It works on
// copies of the rails because each face drops its own near duplicates and is lowered below the
// band and coping.
void WallSegmentBuilder::BuildSides(MeshBuilder& body) const {
  std::vector<Point3> topA = railA;
  RemoveNearDuplicatePoints(topA, closed, nullptr, cornerFlags.data(), kRailTolerance);
  std::vector<Point3> topB = railB;
  // Levels face B with face A point by point. This has to precede the removal below, while index k
  // still names the same place on both rails.
  for (size_t k = 0; k < topB.size(); ++k) topB[k].y = railA[k].y;
  RemoveNearDuplicatePoints(topB, closed, nullptr, cornerFlags.data(), kRailTolerance);
  // Each bottom is copied from its own cleaned top, so the two lines of a face have equal point
  // counts even if the faces lost different points.
  const std::vector<Point3> bottomA = AtHeight(topA, baseY);
  const std::vector<Point3> bottomB = AtHeight(topB, baseY);

  const bool coped = copingKind != static_cast<int32_t>(CopingKind::kNone);
  // With a top at 20, a coping of 2 and a band of 4 the drop is 6: the band fills 18 to 14 and the
  // face starts at 14.
  const float drop = (caps ? capHeight : 0.0f) + (coped ? copingHeight : 0.0f);
  for (Point3& p : topA) p.y -= drop;
  for (Point3& p : topB) p.y -= drop;

  BuildStripBetweenPolylines(body, topA, bottomA, kWallTextureScale, closed, true, false, 0.0f,
                             false, kCreaseDot);
  // Bottom and top are swapped against face A because this face looks the other way.
  BuildStripBetweenPolylines(body, bottomB, topB, kWallTextureScale, closed, true, false, 0.0f,
                             false, kCreaseDot);
  // Uses the full rails, which still pair up point by point; the cleaned copies may not.
  if (bottomFace) {
    BuildStripBetweenPolylines(body, AtHeight(railA, baseY), AtHeight(railB, baseY),
                               kWallTextureScale, closed, false, false, 0.0f, false, kCreaseDot);
  }
  // A closed wall has no ends, and the empty test keeps size() - 1 from wrapping around.
  if (closed || topA.empty() || topB.empty()) return;
  const size_t a = topA.size() - 1;
  const size_t b = topB.size() - 1;
  BuildStripBetweenPolylines(body, {bottomA[0], bottomB[0]}, {topA[0], topB[0]}, kWallTextureScale,
                             false, true, false, 0.0f, false, kCreaseDot);
  // Top and bottom trade places against the first end, so the two ends face opposite ways.
  BuildStripBetweenPolylines(body, {topA[a], topB[b]}, {bottomA[a], bottomB[b]}, kWallTextureScale,
                             false, true, false, 0.0f, false, kCreaseDot);
}

// Carries the texture position from segment to segment so the pattern runs on across joints. At
// 0.25 repeats per unit, segments of 12 and 8 units cover 0 to 3 and 3 to 5. Each rail keeps its
// own sum, since their lengths differ at bends.
void WallSegmentBuilder::BuildCaps(MeshBuilder& capBuilder) const {
  float uA = 0.0f;
  float uB = 0.0f;
  for (int i = 0; i < Segments(); ++i) {
    const int j = (i + 1) % Count();
    const float uA1 = uA + PlanLength(railA[i], railA[j]) * uvScale;
    const float uB1 = uB + PlanLength(railB[i], railB[j]) * uvScale;
    BuildCapSegment(capBuilder, i, j, uA, uA1, uB, uB1);
    uA = uA1;
    uB = uB1;
  }
}

// Adds one segment's band on both faces, plus the end pieces where an open wall starts or stops.
// Heights hang from the rail point's y, less the coping if there is one.
void WallSegmentBuilder::BuildCapSegment(MeshBuilder& capBuilder, int i, int j, float uA0,
                                         float uA1, float uB0, float uB1) const {
  const bool coped = copingKind != static_cast<int32_t>(CopingKind::kNone);
  // The texture's v is 0 at the band's top edge and falls to this value at its lower edge; a
  // fitted texture shows exactly one repeat.
  const float vBottom = fitCapTexture ? -1.0f : -capHeight * kWallTextureScale;
  auto top = [&](const Point3& p, float railY) {
    return Point3{p.x, railY - (coped ? copingHeight : 0.0f), p.z};
  };
  auto bottom = [&](const Point3& p, float railY) {
    return Point3{p.x, railY - (coped ? copingHeight : 0.0f) - capHeight, p.z};
  };
  const Point3 &ai = railA[i], &aj = railA[j], &bi = railB[i], &bj = railB[j];
  // Normals point from rail B to rail A at each end of the segment; face B uses their negatives.
  const Point3 ni = PlanDirection(bi, ai);
  const Point3 nj = PlanDirection(bj, aj);
  capBuilder.AddQuad(Corner(bottom(ai, ai.y), ni, uA0, vBottom), Corner(top(ai, ai.y), ni, uA0, 0),
                     Corner(top(aj, aj.y), nj, uA1, 0), Corner(bottom(aj, aj.y), nj, uA1, vBottom));
  // Face B is seen from the other side, so u runs backwards here to keep the texture reading the
  // same way on both faces.
  capBuilder.AddQuad(Corner(top(bj, bj.y), -nj, 1.0f - uB1, 0),
                     Corner(top(bi, bi.y), -ni, 1.0f - uB0, 0),
                     Corner(bottom(bi, bi.y), -ni, 1.0f - uB0, vBottom),
                     Corner(bottom(bj, bj.y), -nj, 1.0f - uB1, vBottom));
  if (closed) return;
  const float across = width * uvScale;
  // Both end tests can hold for one segment: a wall of two points gets its two ends in a single
  // call.
  if (i == 0) {
    // Directions run from the second point back to the first, so the normals point out of the
    // wall.
    const Point3 dA = PlanDirection(railA[1], railA[0]);
    const Point3 dB = PlanDirection(railB[1], railB[0]);
    const Point3 &a0 = railA[0], &b0 = railB[0];
    capBuilder.AddQuad(Corner(top(b0, b0.y), dB, 0, 0), Corner(top(a0, a0.y), dA, across, 0),
                       Corner(bottom(a0, a0.y), dA, across, vBottom),
                       Corner(bottom(b0, b0.y), dB, 0, vBottom));
  }
  if (j == Count() - 1) {
    const int n = Count() - 1;
    const Point3 eA = PlanDirection(railA[n - 1], railA[n]);
    const Point3 eB = PlanDirection(railB[n - 1], railB[n]);
    const Point3 &an = railA[n], &bn = railB[n];
    capBuilder.AddQuad(Corner(top(an, an.y), eA, 0, 0), Corner(top(bn, bn.y), eB, across, 0),
                       Corner(bottom(bn, bn.y), eB, across, vBottom),
                       Corner(bottom(an, an.y), eA, 0, vBottom));
  }
}

// The plan area's outline through the system tessellator: closed walls give the ring between
// the rails, open ones the loop of rail A backwards and rail B forwards.
void WallSegmentBuilder::BuildFootprint(std::vector<std::vector<Point3>>& footprint) const {
  footprint.clear();
  std::vector<platform::TessPoint> points;
  // Reversing rail A makes the two loops of a closed wall turn opposite ways. Inside the inner
  // loop the windings cancel to 0, which the nonzero rule leaves out as a hole.
  for (auto it = railA.rbegin(); it != railA.rend(); ++it) points.push_back({it->x, it->y, it->z});
  for (const Point3& p : railB) points.push_back({p.x, p.y, p.z});
  const std::vector<size_t> sizes = closed ? std::vector<size_t>{railA.size(), railB.size()}
                                           : std::vector<size_t>{railA.size() + railB.size()};
  platform::TessOptions options;
  options.windingRule = platform::TessWindingRule::kNonZero;
  options.output = platform::TessOutput::kBoundaryContours;
  options.normal = {0, 1, 0};
  platform::TessResult result;
  if (platform::Tessellate(std::move(points), sizes, options, result) !=
      platform::TessStatus::kOk) {
    // The outline was cleared at the start, so a failure leaves it empty while the meshes already
    // built remain.
    LogError("Triangulation error (%XH): %s", result.errorCode, result.errorText.c_str());
    return;
  }
  for (const std::vector<uint32_t>& contour : result.contours) {
    // Two points or fewer enclose no area.
    if (contour.size() <= 2) continue;
    std::vector<Point3>& loop = footprint.emplace_back();
    for (uint32_t index : contour) {
      // Contour indices refer to the tessellator's own vertices, not to the points passed in.
      const platform::TessPoint& p = result.vertices[index];
      loop.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    }
  }
}

}  // namespace caldrix
