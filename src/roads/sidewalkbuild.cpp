/*
 * Turns the drawn line and the settings into meshes, plan lines and joint records. BuildGeometry
 * offsets the line by the total width, plans straight and ramp runs along the centre line, and
 * instantiates the piece table's cross-sections as a flat strip for curb and slab. Each segment
 * then lays its part of the strip across the line and on the ground, the sections are joined into
 * meshes, and joint decals are cut from the finished triangles. The order matters: totalWidth must
 * be known before sections are placed, and the joints before decals are cut.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/geometry/meshpolygonclip.h"
#include "foundation/math/angles.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/polylineoffset.h"
#include "foundation/surfaceheight.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "render/shaders/lines/wideline.h"
#include "render/textures/texture.h"
#include "roads/curbramp.h"
#include "roads/sidewalk.h"
#include "roads/sidewalkpieces.h"
#include "walls/lineplaceholder.h"

namespace caldrix {

namespace {

// Lower than real heights, so the first placed vertex replaces it; BuildGeometry also uses it to
// tell that no vertex was placed.
constexpr float kWalkNoTop = -9999999.0f;
constexpr uint32_t kWalkGroundMask = 0x10000u;
constexpr float kWalkPi = 3.14159265358979f;

// The frame of one cross line: from the point on the drawn line towards the far line.
struct WalkFrame {
  Point3 origin;
  Point3 across;  // unit, in the ground plane
  Point3 along;   // unit: up × across
  // Length of this cross line over the total width: 1 where it is square to the line, about 1.414
  // at a mitred right angle (101.8 over 72).
  float stretch = 1.0f;
};

float WalkGroundLength(const Point3& a, const Point3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// The first vertex stands for the whole section: its x is the distance along the centre line. An
// empty section counts as 0.
float ColumnDistance(const VertexColumn& column) {
  return column.vertices.empty() ? 0.0f : column.vertices.front().position.x;
}

// `q` lies on the drawn line and `p` on the far one. Where the two meet, the frame falls back to
// the z axis so that its axes stay unit vectors, and a total width near 0 gives a stretch of 1
// instead of a division by it.
WalkFrame MakeWalkFrame(const Point3& q, const Point3& p, float totalWidth) {
  WalkFrame frame;
  frame.origin = {q.x, 0.0f, q.z};
  const float length = WalkGroundLength(q, p);
  frame.across = length > 1e-6f ? Point3{(p.x - q.x) / length, 0.0f, (p.z - q.z) / length}
                                : Point3{0.0f, 0.0f, 1.0f};
  frame.along = {frame.across.z, 0.0f, -frame.across.x};
  frame.stretch = totalWidth > 1e-6f ? length / totalWidth : 1.0f;
  return frame;
}

// One placed cross-section: the section of `sections` at distance x, laid across q → p.
void PlaceWalkSection(const std::vector<VertexColumn>& sections, std::vector<VertexColumn>& out,
                      const Point3& q, const Point3& p, float x, float totalWidth) {
  // `sections` must hold at least one section and be sorted by distance. A distance beyond either
  // end is held at that end.
  const float first = ColumnDistance(sections.front());
  const float last = ColumnDistance(sections.back());
  x = std::clamp(x, first, last);
  size_t i = 0;
  if (sections.size() > 1) {
    // The first pair s_i, s_i+1 with s_i - 0.01 <= x < s_i+1 + 0.01.
    const auto after = std::upper_bound(
        sections.begin(), sections.end(), x - 0.01f,
        [](float value, const VertexColumn& c) { return value < ColumnDistance(c) + 0.0f; });
    // At a section's own distance this picks the pair that ends there. With sections at 0, 60 and
    // 120, an x of 60 gives i = 0 and, further down, t = 1, so the placed section takes the kind
    // of the one before.
    i = after == sections.begin() ? 0 : static_cast<size_t>(after - sections.begin()) - 1;
    while (i > 0 && ColumnDistance(sections[i]) - 0.01f > x) --i;
    // Past the last section the last pair is used, so i + 1 stays a valid index.
    if (i + 1 >= sections.size()) i = sections.size() - 2;
  }
  const VertexColumn& a = sections[i];
  const VertexColumn& b = sections.size() > 1 ? sections[i + 1] : sections[i];
  const float span = ColumnDistance(b) - ColumnDistance(a);
  // Two sections less than 0.01 apart would make the division blow up, so the divisor becomes 1
  // for them.
  const float t = std::clamp((x - ColumnDistance(a)) / (span < 0.01f ? 1.0f : span), 0.0f, 1.0f);
  const WalkFrame frame = MakeWalkFrame(q, p, totalWidth);
  VertexColumn placed;
  placed.kind = a.kind;
  placed.vertices.resize(a.vertices.size());
  // Vertices are blended by index, so vertex k must mean the same row of the profile in both
  // sections.
  for (size_t k = 0; k < a.vertices.size() && k < b.vertices.size(); ++k) {
    const MeshVertex& va = a.vertices[k];
    const MeshVertex& vb = b.vertices[k];
    MeshVertex v;
    v.position = va.position + (vb.position - va.position) * t;
    v.normal = va.normal + (vb.normal - va.normal) * t;
    v.u = va.u + (vb.u - va.u) * t;
    v.v = va.v + (vb.v - va.v) * t;
    const float dx = v.position.x - x;
    // z runs across the band. On a cross line stretched by 1.414 a curb edge at z 12 lands about
    // 17 inches out, which keeps the edge parallel to the line through a mitre.
    const float z = v.position.z * frame.stretch;
    v.position = frame.origin + frame.along * dx + frame.across * z + Point3{0.0f, v.position.y, 0.0f};
    Point3 n = frame.along * v.normal.x + Point3{0.0f, v.normal.y, 0.0f} +
               frame.across * (v.normal.z * frame.stretch);
    n.Normalize();
    v.normal = n;
    placed.vertices[k] = v;
  }
  out.push_back(std::move(placed));
}

// Where the joint crosses the band, or false when it falls off the far segment at a corner.
bool WalkJointEnds(const Point3& q0, const Point3& q1, const Point3& p0, const Point3& p1, float t,
                   bool corner, float offset, Point3& inner, Point3& outer) {
  // `t` is the fraction along the drawn segment, and `offset` is signed: negative when the band
  // lies on the other side.
  inner = q0 + (q1 - q0) * t;
  const float fdx = p1.x - p0.x;
  const float fdz = p1.z - p0.z;
  // Away from corners, or where the far segment has shrunk to a point, the same fraction on both
  // lines gives the joint.
  if (!corner || (std::fabs(fdx) < 0.01f && std::fabs(fdz) < 0.01f)) {
    outer = p0 + (p1 - p0) * t;
    return true;
  }
  // Next to a corner the joint squares to the drawn line.
  float dx = q1.x - q0.x;
  float dz = q1.z - q0.z;
  const float length = std::hypot(dx, dz);
  if (length > 1e-6f) {
    dx /= length;
    dz /= length;
  }
  // Example: a drawn segment of 100 with offset 72 whose far segment is just 28 long, both from x
  // = 0. At t = 0.2 the joint reaches x = 20, so u is 0.71 and it stands. At t = 0.5 it reaches x
  // = 50, u is 1.79, and the joint is dropped.
  const Point3 reach{inner.x - dz * offset, 0.0f, inner.z + dx * offset};
  const float far2 = fdx * fdx + fdz * fdz;
  const float u = far2 > 1e-5f ? ((reach.x - p0.x) * fdx + (reach.z - p0.z) * fdz) / far2 : 0.0f;
  if (u < -1e-5f || u > 1.00001f) return false;
  outer = p0 + (p1 - p0) * std::clamp(u, 0.0f, 1.0f);
  return true;
}

// The decal material of the joints: white over the joint texture, drawn over the surface.
MaterialRef WalkDecalMaterial(Texture* texture, int32_t type) {
  Material decal = Material::FromColor({1.0f, 1.0f, 1.0f, 1.0f}, texture, type, kMeshDecalShader,
                                       false);
  decal.name.clear();
  // Beyond its strip the decal keeps the clear edge.
  decal.clamp = true;
  return std::make_shared<const Material>(std::move(decal));
}

// One builder for each joint look, shared by both bands, so that each look can be emitted with its
// own material.
struct WalkDecalBuilders {
  MeshBuilder joints{true};
  MeshBuilder falseJoints{true};
  MeshBuilder curbJoints{true};
};

}  // namespace

// ---- Planning ---------------------------------------------------------------------------------

void Sidewalk::PlanPieces(float length, const std::vector<std::pair<float, float>>& rampSpans,
                          std::vector<SidewalkRun>& runs, std::vector<float>& jointsOut) const {
  // Walks the length once, alternating straight runs and ramp openings. Example for an open line
  // of 300 with a slab length of 120 and no ramps: one straight run from 0 to 300 and the
  // positions -60, 120, -180, 240.
  runs.clear();
  // Decided once, before anything is added. The second band's call finds the list filled and
  // leaves it alone, so curb and slab share the same joints.
  const bool planJoints = jointType != 0 && jointsOut.empty();
  if (length < 0.01f) return;
  const bool closed = IsClosed();
  const float step = std::max(slabLength, kMinSlabLength);
  // A closed line already has a joint at 0, so none is set within 0.35 of a step before its end.
  // With length 270 and step 120 the limit is 228: the joint at 240 is left out and the last slab
  // is 150 long.
  const float guard = closed ? std::max(length - 0.35f * step, 0.0f) : length;
  float c = 0.0f;
  size_t next = 0;
  while (c < length) {
    SidewalkRun run;
    float g = 0.0f;
    if (next < rampSpans.size() && c >= rampSpans[next].first - 0.01f) {
      const float f = rampSpans[next].first;
      // An opening is at least 1 long, which keeps a ramp of width 0 from giving an empty run, but
      // it ends where the next one starts.
      float e = f + std::max(rampSpans[next].second, 1.0f);
      if (next + 1 < rampSpans.size()) e = std::min(e, rampSpans[next + 1].first);
      run = {kPieceWalkRamp, f, e};
      // The run keeps its full extent even past the end of the line, while the walk itself stops
      // at `length` and never moves back.
      c = std::max(c, std::min(e, length));
      g = f;
      ++next;
    } else {
      // A straight run reaches to the next opening or to the end of the line.
      const float f = next < rampSpans.size() ? std::min(rampSpans[next].first, length) : length;
      run = {kPieceStraight, c, f};
      g = c;
      c = f;
    }
    runs.push_back(run);
    if (!planJoints) continue;
    const float e = run.to;
    while (g < e) {
      // An open line gets no joint at its very start, where the end cap is; a closed one does.
      if (g >= -0.01f && g < guard && (closed || g > 0.0f)) jointsOut.push_back(g);
      if (run.piece == kPieceWalkRamp) {
        const float h = e - g;
        // A ramp has false joints at 0.3 and 0.7 of its opening: one from 100 to 150 gives -115
        // and -135. Its start gets an expansion joint through the line above.
        if (g + 0.3f * h < length) {
          if (g + 0.3f * h >= -0.01f) jointsOut.push_back(-(g + 0.3f * h));
          if (g + 0.7f * h >= -0.01f) jointsOut.push_back(-(g + 0.7f * h));
        }
        g = e;
      } else {
        const float h = std::min(e - g, step);
        // A false joint halves a slab longer than 0.9 of a step. With a step of 120, a remainder
        // of 108 or less gets none.
        if (h > 0.9f * step && g + h / 2.0f < guard) jointsOut.push_back(-(g + h / 2.0f));
      }
      g += step;
    }
  }
}

// ---- Building ---------------------------------------------------------------------------------

namespace {

// The lines of one build in drawing order: the drawn line at height 0, the far line, the corner
// flags and the distances of the centre line.
struct WalkLines {
  std::vector<Point3> inner;
  std::vector<Point3> far;
  std::vector<uint8_t> corners;
  std::vector<float> along;  // centre-line distance of each point; one more when closed
  float length = 0.0f;
  bool closed = false;
  float offset = 0.0f;
  // A closed line has one segment more, from the last point back to the first; Next wraps the
  // index for it.
  size_t Segments() const {
    if (inner.size() < 2) return 0;
    return closed ? inner.size() : inner.size() - 1;
  }
  size_t Next(size_t j) const { return (j + 1) % inner.size(); }
};

// `offset` is signed and moves the far line to one side or the other. Height is dropped from both
// lines, because the ground is added vertex by vertex later.
WalkLines MakeWalkLines(const Polyline& line, bool closed, float offset) {
  WalkLines lines;
  lines.closed = closed;
  lines.offset = offset;
  lines.inner = line.points;
  for (Point3& p : lines.inner) p.y = 0.0f;
  GetCornerFlags(line.vertexInfo, lines.corners);
  lines.corners.resize(lines.inner.size(), 0);
  if (lines.inner.size() < 2) return lines;
  PolylineOffset offsetter(32.0);
  offsetter.Compute(lines.inner, offset, closed);
  std::vector<int32_t> removed;
  std::vector<int32_t> inserted;
  offsetter.GetResult(lines.inner, lines.far, lines.corners, removed, inserted, false, 0.98f,
                      -0.9397f);
  // GetResult is given the lists themselves, so their sizes are matched again before points are
  // paired by index.
  lines.corners.resize(lines.inner.size(), 0);
  lines.far.resize(lines.inner.size());
  const size_t n = lines.inner.size();
  lines.along.assign(n + 1, 0.0f);
  // The centre line runs midway between paired points. A drawn segment of 100 with a far segment
  // of 28, both starting at the same cross line, counts as 64.
  const auto centre = [&](size_t i) { return (lines.inner[i] + lines.far[i]) * 0.5f; };
  for (size_t i = 1; i < n; ++i)
    lines.along[i] = lines.along[i - 1] + WalkGroundLength(centre(i - 1), centre(i));
  // An open line repeats its last distance here, so along[n] is the total length in both cases.
  lines.along[n] = lines.along[n - 1] + (closed ? WalkGroundLength(centre(n - 1), centre(0)) : 0.0f);
  lines.length = lines.along[n];
  for (Point3& p : lines.far) p.y = 0.0f;
  return lines;
}

}  // namespace

void Sidewalk::BuildGeometry() {
  // What the last build derived is dropped first. decalsPart points into the old model tree, and
  // the cached plan lines show the old outline, so neither may outlive this build.
  joints.clear();
  sectionCount = 0;
  decalsPart = nullptr;
  outlineLine_.reset();
  curbLineLine_.reset();
  topHeight = kWalkNoTop;
  auto meshPart = std::make_unique<ModelPart>("mesh", model_.get());
  // A slab of 60 with a curb of 12 gives 72; a curb alone gives 12. Placing the sections, the
  // decals and the ramp manager all read this value.
  totalWidth = (curbType != 0 ? curbWidth : 0.0f) + (IsCurb() ? 0.0f : width);
  const float offset = switchSides ? -totalWidth : totalWidth;
  const WalkLines lines = MakeWalkLines(shape.outline, IsClosed(), offset);

  // Ramps: where each opening starts along the centre line (a closed line also cuts the part
  // of an opening that runs over its start).
  std::vector<std::pair<float, float>> spans;
  {
    std::vector<Point3> centre(lines.inner.size());
    for (size_t i = 0; i < centre.size(); ++i) centre[i] = (lines.inner[i] + lines.far[i]) * 0.5f;
    // The openings are needed before planning, since they decide where straight pieces are
    // interrupted.
    RampSpansAlong(lines.inner, centre, lines.closed, lines.length, spans);
  }

  // Pieces and joints of each band.
  const SidewalkPieceTable& table = GetSidewalkPieceTable();
  std::vector<float> jointPositions;
  std::array<std::vector<VertexColumn>, 2> sections;
  const auto plan = [&](int part, float z0) {
    std::vector<SidewalkRun> runs;
    // Called for each band with the same jointPositions: the first band fills them and the second
    // leaves them.
    PlanPieces(lines.length, spans, runs, jointPositions);
    const float across = part == kPartSlab ? width : curbWidth;
    for (const SidewalkRun& run : runs)
      table.Entry(curbType, run.piece, part)
          .Instantiate(sections[static_cast<size_t>(part)], {run.to - run.from, height, across},
                       {run.from, 0.0f, z0}, run.piece);
  };
  if (curbType != 0) plan(kPartCurb, 0.0f);
  // The slab starts where the curb ends: with a curb of 12 and a slab of 60 the bands cover 0 to
  // 12 and 12 to 72 across.
  if (!IsCurb()) plan(kPartSlab, curbType != 0 ? curbWidth : 0.0f);
  // Has to come before the meshes are built, because the decals are cut along these records.
  MakeJointRecords(lines.inner, lines.far, lines.corners, lines.along, lines.closed, offset,
                   jointPositions);

  WalkDecalBuilders decals;
  for (int part = 0; part < 2; ++part) {
    const std::vector<VertexColumn>& kind = sections[static_cast<size_t>(part)];
    if (kind.empty()) continue;
    std::vector<VertexColumn> placed;
    for (size_t j = 0; j < lines.Segments(); ++j) {
      const size_t k = lines.Next(j);
      // Segments append to the same list in drawing order, so consecutive sections can be joined
      // afterwards.
      PlaceSegmentSections(kind, placed, lines.inner[j], lines.inner[k], lines.far[j],
                           lines.far[k], lines.along[j], lines.along[j + 1], lines.corners[j] != 0,
                           lines.corners[k] != 0);
    }
    sectionCount += static_cast<int32_t>(placed.size());
    BuildKindMeshes(placed, *meshPart, table.Entry(curbType, kPieceStraight, part), part,
                    decals.joints, decals.falseJoints, decals.curbJoints);
  }
  model_->SetRootPart(std::move(meshPart));
  if (decals.joints.ActiveList().size() + decals.falseJoints.ActiveList().size() +
          decals.curbJoints.ActiveList().size() >
      0) {
    // The finished mesh part moves under a new root beside a part for the decals, so decals and
    // surfaces stay separate meshes.
    std::unique_ptr<ModelPart> mesh = model_->TakeRootPart();
    auto top = std::make_unique<ModelPart>("", model_.get());
    top->AddChild(std::move(mesh));
    auto part = std::make_unique<ModelPart>("Decals", model_.get());
    part->flags &= ~0x10u;
    MeshList made;
    Texture* white = GetTexture(kDefaultTexturePath, 0);
    Texture* jointLook = IsCurb() ? curbJointTexture.get() : jointTexture.get();
    decals.joints.EmitMesh(made, WalkDecalMaterial(jointLook ? jointLook : white, kJointType), true);
    if (!IsCurb() && falseJointTexture.get())
      decals.falseJoints.EmitMesh(made, WalkDecalMaterial(falseJointTexture.get(), kJointType),
                                  true);
    Texture* curbLook = curbJointTexture.get();
    decals.curbJoints.EmitMesh(made, WalkDecalMaterial(curbLook ? curbLook : white, kCurbJointType),
                               true);
    part->AppendMeshes(std::move(made));
    decalsPart = &top->AddChild(std::move(part));
    model_->SetRootPart(std::move(top));
  }
  model_->MarkDirty();
  // With nothing placed the start value must not remain, since plan drawing works out its depths
  // from topHeight.
  if (topHeight == kWalkNoTop) topHeight = 0.0f;

  planOutline.Clear();
  // A closed line is outlined by its far line alone. An open one gets a ring: for drawn points A,
  // B and far points a, b the order is B, A, a, b.
  if (lines.closed) {
    planOutline.points = lines.far;
  } else {
    planOutline.points.assign(lines.inner.rbegin(), lines.inner.rend());
    planOutline.points.insert(planOutline.points.end(), lines.far.begin(), lines.far.end());
  }
  planOutline.closed = true;
  curbLine.Clear();
  if (curbType != 0 && curbMaterial.customView && curbMaterial.planLineStyle.style != 0) {
    // The curb's inner edge lies at this share of the way to the far line: 12 / (12 + 60) = 0.167.
    // For a curb alone it is the far line itself.
    const float o = IsCurb() ? 1.0f : curbWidth / std::max(curbWidth + width, 1e-6f);
    for (size_t i = 0; i < lines.inner.size(); ++i)
      curbLine.points.push_back(lines.inner[i] + (lines.far[i] - lines.inner[i]) * o);
    curbLine.closed = lines.closed;
  }
  AddLinePlaceholderWhenEmpty(*model_, shape.outline.points);
}

void Sidewalk::RampSpansAlong(const std::vector<Point3>& inner, const std::vector<Point3>& centre,
                              bool closed, float length,
                              std::vector<std::pair<float, float>>& spans) {
  // Ramp starts are measured along the drawn line but runs are planned on the centre line. Each
  // start becomes a point on the drawn line, then a fraction of the centre line, then a distance
  // on it; the ramp's width is carried over unchanged.
  spans.clear();
  std::vector<RampStart> starts;
  rampMgr.GetRampStarts(starts);
  if (starts.empty()) return;
  Polyline line;
  line.points = inner;
  line.closed = closed;
  const float around = GetPolylineLengthXZ(inner.data(), static_cast<int>(inner.size()), closed);
  for (const RampStart& ramp : starts) {
    float distance = ramp.start;
    // On a closed line a start before vertex 0 lies near the end.
    if (closed && around > 0.0f) {
      // Example: with 400 around, a start of -30 becomes 370.
      distance = std::fmod(distance, around);
      if (distance < 0.0f) distance += around;
    }
    const Point3 at = line.GetPointAtDistance(distance);
    const float start = GetFractionAlongPolyline(at, centre, closed) * length;
    const float rampWidth = ramp.ramp ? ramp.ramp->width : 0.0f;
    spans.push_back({start, rampWidth});
    // Example: length 300, start 280, width 40. The second span starts at -20, so PlanPieces opens
    // the band from 280 to the end and from 0 to 20.
    if (closed && start + rampWidth > length) spans.push_back({start - length, rampWidth});
  }
  // PlanPieces takes the spans one after another and relies on this order.
  std::sort(spans.begin(), spans.end());
}

// ---- Joints -----------------------------------------------------------------------------------

void Sidewalk::MakeJointRecords(const std::vector<Point3>& inner, const std::vector<Point3>& far,
                                const std::vector<uint8_t>& corners,
                                const std::vector<float>& along, bool closed, float offset,
                                const std::vector<float>& positions) {
  // Walks segments and positions together, so the positions should grow in absolute value. Their
  // sign marks false joints and is removed for the comparison.
  const size_t n = inner.size();
  if (n < 2 || positions.empty()) return;
  const size_t segments = closed ? n : n - 1;
  size_t q = 0;
  for (size_t j = 0; j < segments && q < positions.size(); ++j) {
    const size_t k = (j + 1) % n;
    const float a = along[j];
    const float b = along[j + 1];
    while (q < positions.size()) {
      const float p = positions[q];
      const float at = std::fabs(p);
      // The position belongs to a later segment, so it waits for it. Positions past the end of the
      // line, such as the second false joint of an opening that runs over the start, find no
      // segment and are not recorded.
      if (at > b + 0.01f) break;
      // Counted before the checks below, so a position that is skipped is not tried again on the
      // next segment.
      ++q;
      // A position behind this segment (overlapping openings) is passed over.
      if (at < a - 0.01f) continue;
      const bool isFalse = p < 0.0f;
      if (isFalse && jointType != 2) continue;
      const float t = b - a > 1e-6f ? std::clamp((at - a) / (b - a), 0.0f, 1.0f) : 0.0f;
      Point3 from;
      Point3 to;
      // Near a corner a joint that would miss the far segment gets no record, and so neither a
      // decal nor a plan line.
      if (!WalkJointEnds(inner[j], inner[k], far[j], far[k], t, corners[j] || corners[k], offset,
                         from, to))
        continue;
      SidewalkJoint joint;
      joint.x0 = from.x;
      joint.z0 = from.z;
      joint.x1 = to.x;
      joint.z1 = to.z;
      joint.isFalse = isFalse;
      joints.push_back(std::move(joint));
    }
  }
}

// ---- Sections along the line ------------------------------------------------------------------

void Sidewalk::PlaceSegmentSections(const std::vector<VertexColumn>& sections,
                                    std::vector<VertexColumn>& out, const Point3& q0,
                                    const Point3& q1, const Point3& p0, const Point3& p1, float a,
                                    float b, bool corner0, bool corner1) {
  if (sections.empty()) return;
  const float first = ColumnDistance(sections.front());
  const float last = ColumnDistance(sections.back());
  // `a` and `b` are centre-line distances. Both are held within the strip's sections, and a
  // segment left without length adds nothing.
  const float from = std::clamp(a, first, last);
  const float to = std::min(last, std::max(b, first));
  if (std::fabs(from - to) < 1e-5f || std::fabs(b - a) < 1e-6f) return;
  const size_t begin = out.size();
  const auto place = [&](float x) {
    // The same fraction on both lines gives the cross line, so in a segment between mitres the
    // cross lines turn gradually from one to the other.
    const float f = (x - a) / (b - a);
    PlaceWalkSection(sections, out, q0 + (q1 - q0) * f, p0 + (p1 - p0) * f, x, totalWidth);
  };
  // Each segment places its own first and last section, blended where the strip has none. A corner
  // therefore has two sections at the same place, one for each segment, and BuildKindMeshes skips
  // the gap between them.
  place(from);
  float placed = from;
  for (const VertexColumn& column : sections) {
    const float x = ColumnDistance(column);
    // The margin keeps out sections that coincide with either end or with the one just placed.
    if (x > placed + 1e-5f && x < to - 1e-5f) {
      place(x);
      placed = x;
    }
  }
  place(to);
  // Texture across a corner: the band's u runs on from the section before.
  if (corner0 && begin < out.size()) {
    const std::vector<MeshVertex>& profile = sections.front().vertices;
    const float zFirst = profile.front().position.z;
    const float zLast = profile.back().position.z;
    const Point3 cross = p0 - q0;
    const Point3 dir = q1 - q0;
    const float crossLength = std::hypot(cross.x, cross.z);
    const float dirLength = std::hypot(dir.x, dir.z);
    // Cosine of the angle between the cross line and the segment: 0 when they are square, which
    // leaves the texture unshifted.
    const float cosine =
        crossLength > 1e-6f && dirLength > 1e-6f
            ? (cross.x * dir.x + cross.z * dir.z) / (crossLength * dirLength)
            : 0.0f;
    if (std::fabs(zLast - zFirst) > 1e-6f && totalWidth > 1e-6f) {
      std::vector<MeshVertex>& vertices = out[begin].vertices;
      // Moves each row's u by how far the slanted cross line has advanced along the segment, at 36
      // inches a repeat. With a cross line of 101.8, cosine 0.707 and total width 72, a row 60
      // further across moves by 60 * 72 / (72 * 36) = 1.67.
      for (size_t k = 0; k < vertices.size() && k < profile.size(); ++k)
        vertices[k].u += (profile[k].position.z - zFirst) * cosine * crossLength /
                         (totalWidth * 36.0f);
    }
  }
  if (corner0 || corner1) {
    // Next to corners the rows differ in length, so u is summed along each row from its own ground
    // distance: 36 inches add 1. It starts from the first section, which therefore has to be
    // corrected before this loop.
    for (size_t s = begin + 1; s < out.size(); ++s) {
      std::vector<MeshVertex>& now = out[s].vertices;
      const std::vector<MeshVertex>& before = out[s - 1].vertices;
      for (size_t k = 0; k < now.size() && k < before.size(); ++k)
        now[k].u = before[k].u + WalkGroundLength(now[k].position, before[k].position) / 36.0f;
    }
  }
  // On the ground; a vertex off level ground sits a little deeper into it.
  const SurfaceHeightSource* ground = GetSurfaceHeightSource();
  for (size_t s = begin; s < out.size(); ++s) {
    for (MeshVertex& v : out[s].vertices) {
      float hit = 0.0f;
      // Where there is no height source, or the pick finds nothing, the ground counts as 0;
      // groundOffset is still subtracted.
      if (!ground || !ground->PickSurfaceHeight(v.position.x, v.position.z, kWalkGroundMask, &hit))
        hit = 0.0f;
      float h = hit - groundOffset;
      if (std::fabs(h) >= 0.1f) h += 0.5f;
      v.position.y += h;
      // Gathers the highest vertex over all segments and both bands, which is why BuildGeometry
      // resets it just once.
      topHeight = std::max(topHeight, v.position.y);
    }
  }
}

// ---- Meshes -----------------------------------------------------------------------------------

void Sidewalk::BuildKindMeshes(const std::vector<VertexColumn>& placed, ModelPart& part,
                               const SectionGrid& straight, int kind, MeshBuilder& jointDecals,
                               MeshBuilder& falseDecals, MeshBuilder& curbDecals) {
  const ViewMaterial& look = kind == kPartCurb ? curbMaterial : slabMaterial;
  auto material = std::make_shared<const Material>(Material::FromObjectMaterial(
      look.perspective, kind == kPartCurb ? kCurbSurfaceType : kSlabSurfaceType, -1));
  // One builder for each segment of the profile, at least one. rowSegment tells which of them a
  // strip between two rows belongs to, and the index is clamped to the builders there are.
  const size_t groups = std::max<size_t>(straight.segmentAlongZ.size(), 1);
  std::vector<std::unique_ptr<MeshBuilder>> builders;
  for (size_t g = 0; g < groups; ++g) builders.push_back(std::make_unique<MeshBuilder>(true));
  for (size_t s = 1; s < placed.size(); ++s) {
    const std::vector<MeshVertex>& a = placed[s - 1].vertices;
    const std::vector<MeshVertex>& b = placed[s].vertices;
    if (a.empty() || b.empty()) continue;
    // Sections that coincide at both edges, as at the seam between two segments, would give quads
    // without area. If just one edge coincides, as on the inside of a tight corner, the quad is
    // kept.
    if (WalkGroundLength(a.front().position, b.front().position) < 0.01f &&
        WalkGroundLength(a.back().position, b.back().position) < 0.01f)
      continue;
    const size_t count = std::min(a.size(), b.size());
    for (size_t e = 0; e + 1 < count; ++e) {
      const int32_t group = e < straight.rowSegment.size() ? straight.rowSegment[e] : 0;
      MeshBuilder& builder =
          *builders[static_cast<size_t>(std::clamp<int32_t>(group, 0, int32_t(groups) - 1))];
      // On the other side the band is mirrored, so the corners are taken in reverse to keep the
      // faces turned the same way.
      if (switchSides)
        builder.AddQuad(b[e], b[e + 1], a[e + 1], a[e]);
      else
        builder.AddQuad(a[e], a[e + 1], b[e + 1], b[e]);
    }
  }
  MeshList meshes;
  for (auto& builder : builders) builder->EmitMesh(meshes, material, true);
  if (!IsClosed() && !placed.empty()) AddWalkEndCaps(placed, material, meshes);
  part.AppendMeshes(std::move(meshes));
  // Without the joint texture there is nothing to draw, so the costly cutting is skipped. The
  // meshes must already be in `part`, because the decals are cut from its triangles.
  if (kind == kPartCurb ? (joints.empty() || !curbJointTexture.get()) : !jointTexture.get()) return;
  AddJointDecals(part, kind, jointDecals, falseDecals, curbDecals);
}

void Sidewalk::AddWalkEndCaps(const std::vector<VertexColumn>& placed, const MaterialRef& material,
                              MeshList& meshes) const {
  for (int end = 0; end < 2; ++end) {
    const std::vector<MeshVertex>& section =
        end == 0 ? placed.front().vertices : placed.back().vertices;
    // Fewer than three points make no face.
    if (section.size() < 3) continue;
    std::vector<Point3> cap;
    for (const MeshVertex& v : section) cap.push_back(v.position);
    // The two ends face opposite ways along the line, so the first section is taken in reverse.
    if (end == 0) std::reverse(cap.begin(), cap.end());
    Plane plane;
    ComputePolygonPlane(plane, cap.data(), static_cast<int>(cap.size()));
    Point3 normal{plane.a, plane.b, plane.c};
    Matrix uv;
    const float heading = GetHeadingXZ(normal);
    // Turns the cap to one fixed heading, whichever way the line runs, so that the texture lies
    // the same on all caps.
    if (heading + kWalkPi / 2.0f != 0.0f) uv.RotateY(-(heading + kWalkPi / 2.0f));
    Matrix turn;
    turn.RotateZ(-kWalkPi / 2.0f);
    uv.Multiply(turn);
    Matrix scale;
    // One repeat is 36 inches on the first axis and the slab's width on the second; the limit of 1
    // avoids dividing by a width of 0.
    scale.ScaleXYZ(1.0f / 36.0f, -1.0f / std::max(width, 1.0f), 1.0f);
    uv.Multiply(scale);
    // The lowest transformed corner is moved to 0, so the texture starts at the cap's edge and
    // does not depend on where the cap stands.
    Point3 low{9999999.0f, 9999999.0f, 9999999.0f};
    for (const Point3& p : cap) {
      Point3 t = p;
      uv.TransformPoints(&t, 1);
      low = {std::min(low.x, t.x), std::min(low.y, t.y), std::min(low.z, t.z)};
    }
    Matrix shift;
    shift.TranslateXYZ(-low.x, -low.y, 0.0f);
    uv.Multiply(shift);
    // Done after the texture matrix, which was worked out for the unreversed normal. Corners and
    // normal turn together so that they still agree.
    if (switchSides) {
      std::reverse(cap.begin(), cap.end());
      normal = normal * -1.0f;
    }
    MeshBuilder builder(true);
    builder.AddTessellatedPolygon(&cap, 1, normal, uv);
    builder.EmitMesh(meshes, material, true);
  }
}

void Sidewalk::AddJointDecals(ModelPart& part, int kind, MeshBuilder& jointDecals,
                              MeshBuilder& falseDecals, MeshBuilder& curbDecals) const {
  const bool slab = kind == kPartSlab;
  const float decalWidth = slab ? 4.5f : 0.75f;
  // Share of the texture the strip covers. A slab decal of 4.5 uses u from 0.25 to 0.75 and v from
  // 0.0625 to 0.9375; a curb decal of 0.75 uses u from 0.375 to 0.625 and v from 0.125 to 0.875.
  const float su = slab ? (64.0f - 32.0f) / 64.0f : (32.0f - 24.0f) / 32.0f;
  const float sv = slab ? (512.0f - 64.0f) / 512.0f : (128.0f - 32.0f) / 128.0f;
  struct Triangle {
    std::array<MeshVertex, 3> v;
    float minX, maxX, minZ, maxZ;
  };
  std::vector<Triangle> triangles;
  std::vector<Mesh*> meshes;
  // Takes in all meshes the part holds so far, end caps included. Copying these triangles makes
  // the decals follow the ground and the profile exactly.
  part.CollectMeshes(meshes, false, PartFilter::kAll);
  for (const Mesh* mesh : meshes) {
    const MeshGeometry& geometry = mesh->Geometry();
    for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
      Triangle t;
      for (int c = 0; c < 3; ++c) t.v[static_cast<size_t>(c)] = geometry.vertices[geometry.indices[i + static_cast<size_t>(c)]];
      t.minX = std::min({t.v[0].position.x, t.v[1].position.x, t.v[2].position.x});
      t.maxX = std::max({t.v[0].position.x, t.v[1].position.x, t.v[2].position.x});
      t.minZ = std::min({t.v[0].position.z, t.v[1].position.z, t.v[2].position.z});
      t.maxZ = std::max({t.v[0].position.z, t.v[1].position.z, t.v[2].position.z});
      triangles.push_back(t);
    }
  }
  // The cut reaches 0.1 past the strip on each side, so a slab decal is clipped at 2.35 from the
  // joint's middle.
  const float half = decalWidth / 2.0f + 0.1f;
  for (const SidewalkJoint& joint : joints) {
    // False joints are cut into the slab alone; the curb shows expansion joints.
    if (joint.isFalse && (!slab || !falseJointTexture.get())) continue;
    const Point3 from{joint.x0, 0.0f, joint.z0};
    const Point3 dir{joint.x1 - joint.x0, 0.0f, joint.z1 - joint.z0};
    const float m = std::hypot(dir.x, dir.z);
    // A joint without length has no direction to lay a decal along.
    if (m < 1e-5f) continue;
    const Point3 along{dir.x / m, 0.0f, dir.z / m};
    const Point3 across{along.z, 0.0f, -along.x};
    // The joint's ground box from the decal rectangle's corners.
    float boxMinX = 9999999.0f, boxMaxX = -9999999.0f, boxMinZ = 9999999.0f, boxMaxZ = -9999999.0f;
    for (const float x : {-half, half})
      for (const float z : {-0.1f, m + 0.1f}) {
        const Point3 c = from + across * x + along * z;
        boxMinX = std::min(boxMinX, c.x);
        boxMaxX = std::max(boxMaxX, c.x);
        boxMinZ = std::min(boxMinZ, c.z);
        boxMaxZ = std::max(boxMaxZ, c.z);
      }
    // The joint runs across both bands, so the slab's part starts after the curb. For a joint of
    // 72 with a slab of 60 the shift is 12 and the reach 60; for the curb they are 0 and 12.
    const float shift = slab ? (1.0f - width / std::max(totalWidth, 1e-6f)) * m : 0.0f;
    const float reach = m * (slab ? width : curbWidth) / std::max(totalWidth, 1e-6f);
    MeshBuilder& target = !slab ? curbDecals : joint.isFalse ? falseDecals : jointDecals;
    // The four sides of the decal rectangle as vertical planes, kept sides inward.
    const Float4 sides[4] = {
        {across.x, 0.0f, across.z, half - (from.x * across.x + from.z * across.z)},
        {-across.x, 0.0f, -across.z, half + (from.x * across.x + from.z * across.z)},
        {along.x, 0.0f, along.z, 0.1f - (from.x * along.x + from.z * along.z)},
        {-along.x, 0.0f, -along.z, m + 0.1f + (from.x * along.x + from.z * along.z)},
    };
    for (const Triangle& t : triangles) {
      // A cheap test of ground boxes that spares most triangles the clipping.
      if (t.maxX < boxMinX || t.minX > boxMaxX || t.maxZ < boxMinZ || t.minZ > boxMaxZ) continue;
      // The part of the surface triangle under the decal (the sampler of decals need not
      // clamp, so the copy ends where the strip does).
      MeshVertex source[16];
      MeshVertex clipped[16];
      for (size_t c = 0; c < 3; ++c) source[c] = t.v[c];
      // Each plane adds at most one corner to a triangle, so four planes give at most 7 and the
      // arrays of 16 are large enough.
      const int count = ClipMeshPolygonByPlanes(source, 3, clipped, sides, 4);
      if (count < 3) continue;
      std::vector<MeshVertex> piece(clipped, clipped + count);
      for (MeshVertex& v : piece) {
        const Point3 d = v.position - from;
        const float x = d.x * across.x + d.z * across.z;
        // z is the position along this band's share of the joint, from 0 at its near edge to 1 at
        // its far edge; outside the band it leaves that range.
        const float z = (d.x * along.x + d.z * along.z - shift) / std::max(reach, 1e-6f);
        v.u = 0.5f + su * x / decalWidth;
        v.v = 0.5f + sv * (z - 0.5f);
        // Corners made by the clipping carry blended normals, which need not have unit length.
        v.normal.Normalize();
      }
      target.AddConvexPolygon(piece);
    }
  }
}

}  // namespace caldrix
