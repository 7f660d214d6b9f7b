/*
 * Turns a path into a descending flight of stairs. LayoutSteps cuts the path and its parallel
 * offset into steps, each a list of paired stations on side A and side B, and both Build and
 * BuildTerrainCuts run it first. Build then makes treads and frame step by step, and the side
 * lines, borders and railings from the same steps. The side lines link the later stages: borders
 * and railings read them, so they must be filled beforehand. Heights start at baseHeight and fall
 * by one rise per step. The terrain pass makes no meshes and only hands cut polygons to the stairs
 * object.
 */
#include "hardscape/pathstairsbuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "decks/postlists.h"
#include "decks/railingstyle.h"
#include "decks/railprofiles.h"
#include "foundation/curves/curve.h"
#include "foundation/math/angles.h"
#include "foundation/math/dpoint2.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/polylineoffset.h"
#include "foundation/surfaceheight.h"
#include "hardscape/pathstairs.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "mesh/postbuilder.h"
#include "mesh/stripbuilder.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

constexpr double kStairsPi = 3.14159265358979323846;
// Inches per texture repeat.
constexpr float kStairsRepeat = 36.0f;
// The side stringers of open stairs.
constexpr float kStairsStringerWidth = 1.5f;

double StairsLengthXZ(const DPoint3& a, const DPoint3& b) {
  return std::hypot(b.x - a.x, b.z - a.z);
}

float StairsLengthXZ(const Point3& a, const Point3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// upTo is the index of the last point to include, and larger values stop at the end of the line.
// With three points, upTo 1 measures the first segment and upTo 3 measures the whole line.
float StairsPolylineLengthXZ(const std::vector<Point3>& points, size_t upTo) {
  float length = 0.0f;
  for (size_t k = 1; k <= upTo && k < points.size(); ++k)
    length += StairsLengthXZ(points[k - 1], points[k]);
  return length;
}

// A zero vector comes back unchanged instead of being divided by zero, so callers that scale the
// result and add it leave their point where it was.
Point3 StairsUnitOr(const Point3& v) {
  const float length = std::sqrt(Dot(v, v));
  return length > 0.0f ? v * (1.0f / length) : v;
}

// Texture coordinates come from uvSource rather than from the position, which lets callers lay the
// texture out along the unrolled flight while the mesh follows the bends of the path.
MeshVertex StairsVertex(const Point3& position, const Point3& normal, const Matrix& uvMap,
                        const Point3& uvSource) {
  Point3 uv;
  uvMap.TransformCoord(uv, uvSource);
  return {position, normal, uv.x, uv.y};
}

// The order of the four points decides which way the normal faces, so a caller that reorders a
// quad also flips its shading.
Point3 StairsPlaneNormal(const Point3 (&p)[4]) {
  Plane plane;
  ComputePolygonPlane(plane, p, 4);
  return {plane.a, plane.b, plane.c};
}

// The quad (a, b, c, d), or the one of its two triangles that has an area.
void StairsAddCheckedQuad(MeshBuilder& builder, const MeshVertex& a, const MeshVertex& b,
                          const MeshVertex& c, const MeshVertex& d) {
  // The quad is split along a-c. On a tight bend one side of a step can shrink to a point, which
  // leaves a single usable triangle; a quad without area adds nothing. Both triangles keep the
  // winding of the quad.
  const bool first = IsTriangleNonDegenerate(a.position, b.position, c.position);
  const bool second = IsTriangleNonDegenerate(a.position, c.position, d.position);
  if (first && second) {
    builder.AddQuad(a, b, c, d);
  } else if (first) {
    builder.AddTriangle(a, b, c);
  } else if (second) {
    builder.AddTriangle(a, c, d);
  }
}

// A quad whose four vertices share the plane normal of their positions.
void StairsAddPlaneQuad(MeshBuilder& builder, const Point3 (&p)[4], const Matrix& uvMap,
                        const Point3 (&uv)[4]) {
  const Point3 n = StairsPlaneNormal(p);
  StairsAddCheckedQuad(builder, StairsVertex(p[0], n, uvMap, uv[0]),
                       StairsVertex(p[1], n, uvMap, uv[1]), StairsVertex(p[2], n, uvMap, uv[2]),
                       StairsVertex(p[3], n, uvMap, uv[3]));
}

// Keeps the plan position and replaces the height, so one station can serve the tread underside,
// the riser foot and the sloping soffit.
Point3 StairsAt(const Point3& p, float y) { return {p.x, y, p.z}; }

// Even-odd point-in-polygon test over the closed polygon g.
bool StairsInsidePolygon(const std::vector<DPoint2>& g, const DPoint2& p) {
  bool inside = false;
  // Starting j at the last vertex brings in the closing edge without a repeated point. An empty
  // polygon skips the loop and counts as outside.
  for (size_t i = 0, j = g.size() - 1; i < g.size(); j = i++) {
    // An edge counts only when its ends lie on different sides of p.y, with equality put on the
    // lower side. This keeps the divisor nonzero and stops a vertex at exactly p.y from being
    // counted wrongly for its two edges.
    if ((g[i].y > p.y) != (g[j].y > p.y) &&
        p.x < (g[j].x - g[i].x) * (p.y - g[i].y) / (g[j].y - g[i].y) + g[i].x)
      inside = !inside;
  }
  return inside;
}

// The crossing of segments a-b and c-d, both parameters clamped to their segments; false when
// the clamped points lie apart.
bool StairsSegmentCrossing(const DPoint2& a, const DPoint2& b, const DPoint2& c, const DPoint2& d,
                           DPoint2& out) {
  const double rx = b.x - a.x, ry = b.y - a.y;
  const double sx = d.x - c.x, sy = d.y - c.y;
  const double denom = rx * sy - ry * sx;
  // Parallel segments have no single crossing and report none, even when they overlap.
  if (std::fabs(denom) < 1e-12) return false;
  const double qx = c.x - a.x, qy = c.y - a.y;
  const double t = std::clamp((qx * sy - qy * sx) / denom, 0.0, 1.0);
  const double u = std::clamp((qx * ry - qy * rx) / denom, 0.0, 1.0);
  const DPoint2 p{a.x + rx * t, a.y + ry * t};
  const DPoint2 q{c.x + sx * u, c.y + sy * u};
  // The limit is a squared distance, so clamped points up to about 0.003 apart still meet. A
  // segment that ends a hair short of the other one therefore counts as crossing it.
  if ((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) > 1e-5) return false;
  out = p;
  return true;
}

}  // namespace

PathStairsBuilder::PathStairsBuilder(PathStairs& stairs) : stairs_(stairs) {
  baseHeight = stairs.BaseHeight;
  rise = stairs.Rise;
  run = stairs.Run;
  // atan2 copes with a run of zero without dividing. A rise of 7 and a run of 12 give about 0.528
  // radians, or 30.3 degrees.
  const double angle = std::atan2(static_cast<double>(rise), static_cast<double>(run));
  slope = std::isnan(angle) ? 0.0f : static_cast<float>(angle);
  width = stairs.Width;
  treadType = stairs.TreadType;
  // A tread thicker than the rise would put its underside below the foot of its own step, and the
  // frame faces between those two levels would turn over.
  treadHeight = std::min(stairs.TreadHeight, rise);
  treadOverhang = stairs.TreadOverhang;
  if (treadType == 0) treadOverhang = std::max(treadOverhang, 0.1f);
  useOutline = stairs.UseProfile && !stairs.OutlineInvalid;
  cutTerrain = stairs.CutTerrain;
  addRisers = stairs.AddRisers;
  addBorder = stairs.AddBorder;
  reverseDir = stairs.ReverseDir;
  // Reversing the path swaps its left and right. Flipping the side choice as well keeps the stairs
  // on the same strip of ground, and only the direction of descent changes.
  switchSides = stairs.ReverseDir ? !stairs.SwitchSides : stairs.SwitchSides;
  borderWidth = stairs.BorderWidth;
  leftRailing = stairs.LeftRailing;
  rightRailing = stairs.RightRailing;
  noPostCap = stairs.CapStyle == 0;
  // The drop of the pitch line over a distance of treadOverhang + 1. With an overhang of 1, rise 7
  // and run 12 this is 2 * 7 / 12, about 1.17. BuildBorder lifts its top edges by this amount.
  nosingRise = (treadOverhang + 1.0f) * std::tan(slope);
  // The bottom rail may not be set higher than the top rail. nosingRise is added because the
  // railing follows the side line, which is not lifted itself.
  lowerRailOffset = nosingRise + std::min(stairs.TopRailHeight, stairs.BottomRailOffset);
}

// ---- Step layout ------------------------------------------------------------------------------

void PathStairsBuilder::LayoutSteps() {
  // Emptying the steps and both counts first means that an early return, for a path with fewer
  // than two points or a run that is not positive, leaves a flight of no steps rather than the
  // former one.
  steps.clear();
  stepCount = 0;
  stairs_.StepCount = 0;
  std::vector<Point3> path = stairs_.PathShape.outline.points;
  std::vector<uint8_t> corners;
  GetCornerFlags(stairs_.PathShape.outline.vertexInfo, corners);
  corners.resize(path.size(), 0);
  if (path.size() < 2 || !(run > 0.0f)) return;
  if (reverseDir) {
    // The corner flags are matched to the points by index, so both lists have to be reversed
    // together.
    std::reverse(path.begin(), path.end());
    std::reverse(corners.begin(), corners.end());
  }
  // The layout is done purely in plan. Heights come from baseHeight and rise, and any height on
  // the drawn path is ignored.
  for (Point3& p : path) p.y = 0.0f;

  PolylineOffset offset(32.0);
  offset.Compute(path, switchSides ? width : -width, false);
  std::vector<Point3> sourcePoints = path;
  std::vector<Point3> offsetPoints;
  std::vector<int32_t> removed, inserted;
  offset.GetResult(sourcePoints, offsetPoints, corners, removed, inserted, false, 0.9961947f, 0.5f);
  // The two lists are read as pairs from here on, source point k facing offset point k, so a
  // surplus in either one is cut off.
  const size_t count = std::min(sourcePoints.size(), offsetPoints.size());
  if (count < 2) return;
  std::vector<DPoint3> P(count), O(count);
  double L = 0.0;
  for (size_t k = 0; k < count; ++k) {
    P[k] = {sourcePoints[k].x, 0.0, sourcePoints[k].z};
    O[k] = {offsetPoints[k].x, 0.0, offsetPoints[k].z};
    // Only the path itself is measured. On a bend the offset side is longer or shorter, yet the
    // run of a step is kept along the path.
    if (k > 0) L += StairsLengthXZ(P[k - 1], P[k]);
  }

  // A path of 47.6 with a run of 12 first gives 48.1 / 12, so 4 steps; the check below finds that
  // 48 exceeds 47.61 and takes one off, leaving 3. A path of 47.995 keeps 4. Paths shorter than
  // two runs still get one step.
  int n = static_cast<int>((L + 0.5) / run);
  if (n < 2) n = 1;
  if (static_cast<float>(n) * run > static_cast<float>(L) + 0.01f) n = std::max(n - 1, 1);
  stairs_.StepCount = n;

  // Stores one station. Whichever of the two lines is the path, the swap at the end makes
  // crossDirs point from side B to side A, and the frame faces rely on that for their normals.
  // Where the two points nearly coincide the direction stays close to zero.
  auto addStation = [this](StairStep& step, const DPoint3& p, const DPoint3& o, float h) {
    DPoint3 cross{p.x - o.x, 0.0, p.z - o.z};
    const double length = std::hypot(cross.x, cross.z);
    if (length > 1e-5) cross = {cross.x / length, 0.0, cross.z / length};
    const Point3 pp{static_cast<float>(p.x), h, static_cast<float>(p.z)};
    const Point3 oo{static_cast<float>(o.x), h, static_cast<float>(o.z)};
    const Point3 c{static_cast<float>(cross.x), 0.0f, static_cast<float>(cross.z)};
    step.sideA.push_back(switchSides ? oo : pp);
    step.sideB.push_back(switchSides ? pp : oo);
    step.crossDirs.push_back(switchSides ? c * -1.0f : c);
  };

  // The walk is held in these variables: q is the last path vertex passed, p and o the current
  // pair of points, d the distance covered on the path, and c the distance at which the current
  // step ends.
  size_t q = 0;
  DPoint3 p = P[0], o = O[0];
  double d = 0.0;
  double c = run;
  float h = baseHeight;
  for (int i = 0; i < n; ++i) {
    StairStep step;
    // Each step opens at the point where the one before it closed, so neighbouring steps share a
    // plan position at different heights.
    addStation(step, p, o, h);
    while (q + 1 < count) {
      const double s = StairsLengthXZ(p, P[q + 1]);
      // With run 12 and segments of 20, the second step starts at 12 and ends at 24. The first
      // segment stops at 20, so that vertex becomes a station; then t = (24 - 20) / 20 = 0.2 on
      // the next segment gives the last one. This step has three stations and bends with the path.
      if (c <= d + s - 0.01) {
        // When a step ends within 0.01 of a vertex the vertex is taken first, and c may then lie
        // slightly behind d. The clamp turns this into t = 0 instead of stepping backwards.
        const double t = std::clamp((c - d) / std::max(s, 0.01), 0.0, 1.0);
        const DPoint3 p2{p.x + (P[q + 1].x - p.x) * t, 0.0, p.z + (P[q + 1].z - p.z) * t};
        // The offset side is cut at the same fraction as the path, not at the same length, which
        // makes the treads fan out around a bend.
        const DPoint3 o2{o.x + (O[q + 1].x - o.x) * t, 0.0, o.z + (O[q + 1].z - o.z) * t};
        addStation(step, p2, o2, h);
        d += StairsLengthXZ(p, p2);
        p = p2;
        o = o2;
        break;
      }
      addStation(step, P[q + 1], O[q + 1], h);
      d += s;
      p = P[q + 1];
      o = O[q + 1];
      ++q;
    }
    // Once the path is used up a step has only its opening station and is dropped. The height
    // falls only for steps that are kept, so there is no gap in the descent.
    if (step.sideA.size() >= 2) {
      step.height = h;
      steps.push_back(std::move(step));
      h -= rise;
    }
    // The next target is counted from the planned end rather than the point reached, so small
    // deviations at vertices do not add up along the flight.
    c += run;
  }
  // Replaces the planned number by the steps really made, which the railing uses for the level of
  // its lower post.
  stepCount = static_cast<int32_t>(steps.size());
  stairs_.StepCount = stepCount;

  if (useOutline && !stairs_.OutlineInvalid) {
    // The ring of the whole flight, down side A and back up side B. It is taken before clipping,
    // so it shows the full band even where the outline trims the steps.
    std::vector<Point3> band;
    for (const StairStep& s : steps)
      for (const Point3& a : s.sideA) band.push_back(StairsAt(a, baseHeight));
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
      for (auto b = it->sideB.rbegin(); b != it->sideB.rend(); ++b)
        band.push_back(StairsAt(*b, baseHeight));
    stairs_.OutlineBand.Clear();
    stairs_.OutlineBand.points = band;
    stairs_.OutlineBand.closed = true;
    // Clipping changes the stations in place and may fail halfway down the flight. The copy
    // restores every step, so the stairs are either fully clipped or not clipped at all.
    const std::vector<StairStep> copies = steps;
    for (StairStep& s : steps)
      if (!ClipStationsToOutline(s.sideA, s.sideB)) break;
    if (stairs_.OutlineInvalid) steps = copies;
  }

  // The inner edges of the stringers are derived after clipping so that they follow the trimmed
  // sides.
  for (StairStep& s : steps) {
    s.innerA.clear();
    s.innerB.clear();
    for (size_t k = 0; k < s.sideA.size(); ++k) {
      const Point3 u = StairsUnitOr(s.sideA[k] - s.sideB[k]);
      s.innerA.push_back(s.sideA[k] - u * kStairsStringerWidth);
      s.innerB.push_back(s.sideB[k] + u * kStairsStringerWidth);
    }
  }
}

// Pulls the stations of one step onto the outline. Points already inside stay; a point outside
// moves along its own cross line to the nearest crossing. It fails when there is no crossing or
// when the line between the final points leaves the outline. Failure marks the outline invalid on
// the stairs object, and points moved before that stay moved.
bool PathStairsBuilder::ClipStationsToOutline(std::vector<Point3>& sideA,
                                              std::vector<Point3>& sideB) {
  if (stairs_.OutlineInvalid) return false;
  std::vector<DPoint2> g;
  for (const Point3& p : stairs_.OutlineShape.outline.points) g.push_back({p.x, p.z});
  const size_t m = g.size();
  auto fail = [this]() {
    stairs_.OutlineInvalid = true;
    return false;
  };
  // The crossing of segment from-to with the outline nearest `from`.
  auto nearest = [&g, m](const DPoint2& from, const DPoint2& to, DPoint2& out) {
    // Starts as a distance larger than any expected one, so the first crossing found is accepted
    // and nearer ones replace it.
    double best = 99999983599616.0;
    bool found = false;
    for (size_t i = 0; i < m; ++i) {
      DPoint2 x;
      if (!StairsSegmentCrossing(from, to, g[i], g[(i + 1) % m], x)) continue;
      const double d = (x.x - from.x) * (x.x - from.x) + (x.y - from.y) * (x.y - from.y);
      if (d < best) {
        best = d;
        out = x;
        found = true;
      }
    }
    return found;
  };
  for (size_t k = 0; k < sideA.size() && k < sideB.size(); ++k) {
    DPoint2 a{sideA[k].x, sideA[k].z};
    DPoint2 b{sideB[k].x, sideB[k].z};
    const DPoint2 a0 = a, b0 = b;
    if (!(m >= 3 && StairsInsidePolygon(g, a0))) {
      if (!nearest(a0, b0, a)) return fail();
      sideA[k].x = static_cast<float>(a.x);
      sideA[k].z = static_cast<float>(a.y);
    }
    if (!(m >= 3 && StairsInsidePolygon(g, b0))) {
      // The search uses the original points a0 and b0, so the result for side B does not depend on
      // whether side A has just been moved.
      if (!nearest(b0, a0, b)) return fail();
      sideB[k].x = static_cast<float>(b.x);
      sideB[k].z = static_cast<float>(b.y);
    }
    const double e = std::hypot(b.x - a.x, b.y - a.y);
    // Clipped ends lie right on the outline and would count as crossing it, so the test line is
    // shortened by 0.01 at each end. A line of 48 is tested from 0.01 to 47.99. At 0.02 or less
    // nothing would remain to test.
    if (e > 0.02) {
      const DPoint2 dir{(b.x - a.x) / e, (b.y - a.y) / e};
      const DPoint2 a1{a.x + 0.01 * dir.x, a.y + 0.01 * dir.y};
      const DPoint2 b1{b.x - 0.01 * dir.x, b.y - 0.01 * dir.y};
      if (m < 3 || !StairsInsidePolygon(g, a1) || !StairsInsidePolygon(g, b1)) return fail();
      // Both ends may lie inside a concave outline while the middle runs outside it. Any crossing
      // in between exposes that case.
      for (size_t i = 0; i < m; ++i) {
        DPoint2 x;
        if (StairsSegmentCrossing(a1, b1, g[i], g[(i + 1) % m], x)) return fail();
      }
    }
  }
  return true;
}

// ---- Geometry pass ----------------------------------------------------------------------------

void PathStairsBuilder::Build() {
  // Everything below reads the steps, so they are laid out first. The part pointers are set only
  // after the root has been reset, because the new parts belong to that root.
  LayoutSteps();
  stairs_.RailingLength = 0.0f;
  Model& model = stairs_.GetStairsModel();
  model.ResetRoot();
  Model& selection = stairs_.GetRailingSelectionModel();
  selection.ResetRoot();
  treadPart_ = &model.Root()->AddChild(std::make_unique<ModelPart>("Tread", &model));
  framePart_ = &treadPart_->AddChild(std::make_unique<ModelPart>("Frame", &model));
  // Ray picks of the tools look through the frame to the treads and the ground.
  framePart_->flags |= kPartNoToolPick;

  const ObjectMaterial& mainSlot = stairs_.material.perspective;
  auto make = [](const ObjectMaterial& slot, int32_t kind) {
    return std::make_shared<Material>(Material::FromObjectMaterial(slot, kind, -1));
  };
  main_ = make(mainSlot, PathStairs::kMainKind);
  // Tread, riser and border each fall back to the main material when their default flag is set,
  // but keep their own kind number.
  tread_ = make(stairs_.TreadUseDefault ? mainSlot : stairs_.treadMaterial, PathStairs::kTreadKind);
  riser_ = make(stairs_.RiserUseDefault ? mainSlot : stairs_.riserMaterial, PathStairs::kRiserKind);
  border_ =
      make(stairs_.BorderUseDefault ? mainSlot : stairs_.borderMaterial, PathStairs::kBorderKind);
  auto rail = [](const std::string& texture) {
    return std::make_shared<Material>(
        Material::FromColor({1, 1, 1, 1}, GetTexture(texture, 0), PathStairs::kRailKind, -1, true));
  };
  post_ = rail(stairs_.RailPostTexture);
  topRail_ = rail(stairs_.TopRailTexture);
  bottomRail_ = rail(stairs_.BottomRailTexture);
  // Balusters use the texture of the top rail. BuildRailing hands this material to the box
  // balusters.
  baluster_ = rail(stairs_.TopRailTexture);

  // The side lines are needed even without borders, since the railings run along the top ones.
  BuildSideLines(leftBottom, leftTop, leftOuterBottom, leftOuterTop, leftNormals, true, addBorder);
  BuildSideLines(rightBottom, rightTop, rightOuterBottom, rightOuterTop, rightNormals, false,
                 addBorder);
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) BuildStepFrame(i);
  if (addBorder) {
    BuildBorder(leftOuterBottom, leftOuterTop, leftBottom, leftTop, leftNormals, true);
    BuildBorder(rightBottom, rightTop, rightOuterBottom, rightOuterTop, rightNormals, false);
  }

  // BuildTread has collected both sides during the loop above. Side A forwards followed by side B
  // backwards closes the ring in plan.
  if (!outlineA.empty()) {
    stairs_.PlanOutline.Clear();
    stairs_.PlanOutline.closed = true;
    stairs_.PlanOutline.points = outlineA;
    stairs_.PlanOutline.points.insert(stairs_.PlanOutline.points.end(), outlineB.rbegin(),
                                      outlineB.rend());
  }
  if (leftRailing) stairs_.RailingLength += BuildRailing(true);
  if (rightRailing) stairs_.RailingLength += BuildRailing(false);
  // The railings also put their meshes into the frame part, so merging has to wait until they are
  // built.
  model.Root()->MergeChildMeshes();
  model.Root()->OptimizeMeshes();
  model.MarkDirty();
  selection.MarkDirty();
}

// Builds the body under one tread: outer and inner stringer faces, risers or open stringers, and
// the soffit. All pieces use the same top level T and the same sloping bottom, which is why
// neighbouring steps join up.
void PathStairsBuilder::BuildStepFrame(int i) {
  const StairStep& S = steps[static_cast<size_t>(i)];
  const size_t n = std::min(S.sideA.size(), S.sideB.size());
  BuildTread(i, S.sideA, S.sideB);
  if (n < 2) return;
  const bool last = i + 1 == static_cast<int>(steps.size());
  const float fi = static_cast<float>(i);
  std::vector<float> sA(n), sB(n), w(n), fA(n), fB(n);
  // The small minimum avoids dividing by zero when one side of a step has shrunk to a point on a
  // bend.
  const float LA = std::max(StairsPolylineLengthXZ(S.sideA, n), 1e-5f);
  const float LB = std::max(StairsPolylineLengthXZ(S.sideB, n), 1e-5f);
  // Lengths along each side up to point k, summed in order as StairsPolylineLengthXZ does.
  float alongA = 0.0f;
  float alongB = 0.0f;
  for (size_t k = 0; k < n; ++k) {
    sA[k] = fi * run + alongA;
    sB[k] = fi * run + alongB;
    w[k] = StairsLengthXZ(S.sideA[k], S.sideB[k]);
    // The fraction of the side covered at station k. It lets the bottom edge fall by one rise
    // across the step; the last step uses 0 throughout, so its bottom is level.
    fA[k] = last ? 0.0f : std::clamp((sA[k] - fi * run) / LA, 0.0f, 1.0f);
    fB[k] = last ? 0.0f : std::clamp((sB[k] - fi * run) / LB, 0.0f, 1.0f);
    if (k + 1 < n) {
      alongA += StairsLengthXZ(S.sideA[k], S.sideA[k + 1]);
      alongB += StairsLengthXZ(S.sideB[k], S.sideB[k + 1]);
    }
  }
  // Coordinates of the unrolled flight: x runs across, y is the height relative to baseHeight and
  // z is the distance along the side. The bottom heights bA and bB are read back from them, which
  // keeps texture and geometry in agreement. With rise 7 and baseHeight 0, the first bottom falls
  // from -7 to -14 and the second step starts at -14.
  auto uA = [&](size_t k) { return Point3{0.0f, -fi * rise, sA[k]}; };
  auto uB = [&](size_t k) { return Point3{w[k], -fi * rise, sB[k]}; };
  auto uC = [&](size_t k) { return Point3{0.0f, -(fi + 1) * rise - fA[k] * rise, sA[k]}; };
  auto uD = [&](size_t k) { return Point3{w[k], -(fi + 1) * rise - fB[k] * rise, sB[k]}; };
  const Point3 down{0.0f, treadHeight, 0.0f};
  // The underside of the tread and the top of the frame. For the second step with baseHeight 0,
  // rise 7 and treadHeight 1 this is -8.
  const float T = baseHeight + uA(0).y - treadHeight;
  auto bA = [&](size_t k) { return baseHeight + uC(k).y; };
  auto bB = [&](size_t k) { return baseHeight + uD(k).y; };
  auto N = [&](size_t k) { return S.crossDirs[k]; };

  constexpr float kScale = 1.0f / kStairsRepeat;
  // One matrix for each direction of face: M1 for the sides, M2 for level faces, M3 for the pitch
  // of the stairs and M4 for upright cross faces. Each scales so that the texture repeats every 36
  // inches.
  Matrix M1 = Matrix::Identity;
  M1.RotateY(static_cast<float>(kStairsPi * 0.5));
  M1.ScaleXYZ(kScale, kScale, 1.0f);
  Matrix M2 = Matrix::Identity;
  // Turning back by the heading of the first cross line aligns the texture with the step, as level
  // faces use world positions for their texture.
  M2.RotateY(-(GetHeadingXZ(S.sideB[0] - S.sideA[0]) + static_cast<float>(kStairsPi * 0.5)));
  M2.RotateX(static_cast<float>(kStairsPi * 0.5));
  M2.ScaleXYZ(kScale, kScale, 1.0f);
  Matrix M3 = Matrix::Identity;
  M3.RotateX(static_cast<float>(kStairsPi * 0.5) - slope);
  M3.ScaleXYZ(kScale, kScale, 1.0f);
  Matrix M4 = Matrix::Identity;
  M4.ScaleXYZ(kScale, kScale, 1.0f);

  // Risers are gathered separately because they are emitted with their own material.
  MeshBuilder frame(true);
  MeshBuilder risers(true);
  const auto& a = S.sideA;
  const auto& b = S.sideB;
  const auto& ia = S.innerA;
  const auto& ib = S.innerB;
  for (size_t j = 0; j + 1 < n; ++j) {
    const size_t j1 = j + 1;
    // With a border these faces are left out, since BuildBorder draws the sides of the flight
    // instead.
    if (!addBorder) {
      StairsAddCheckedQuad(frame, StairsVertex(StairsAt(a[j], T), N(j), M1, uA(j) - down),
                           StairsVertex(StairsAt(a[j], bA(j)), N(j), M1, uC(j)),
                           StairsVertex(StairsAt(a[j1], bA(j1)), N(j1), M1, uC(j1)),
                           StairsVertex(StairsAt(a[j1], T), N(j1), M1, uA(j1) - down));
      StairsAddCheckedQuad(frame, StairsVertex(StairsAt(b[j], T), N(j) * -1.0f, M1, uB(j) - down),
                           StairsVertex(StairsAt(b[j1], T), N(j1) * -1.0f, M1, uB(j1) - down),
                           StairsVertex(StairsAt(b[j1], bB(j1)), N(j1) * -1.0f, M1, uD(j1)),
                           StairsVertex(StairsAt(b[j], bB(j)), N(j) * -1.0f, M1, uD(j)));
    }
    if (addRisers) {
      // The riser at the lower end of the step, reaching from the tread underside to the frame
      // bottom. It is added once, on the last segment.
      if (j1 == n - 1) {
        const size_t e = n - 1;
        const Point3 p[4] = {StairsAt(a[e], T), StairsAt(a[e], bA(e)), StairsAt(b[e], bB(e)),
                             StairsAt(b[e], T)};
        const Point3 uv[4] = {{0, 0, 0}, {0, bA(e) - T, 0}, {w[e], bB(e) - T, 0}, {w[e], 0, 0}};
        StairsAddPlaneQuad(risers, p, M4, uv);
      }
      if (j == 0) {
        const Point3 p[4] = {StairsAt(a[0], T), StairsAt(b[0], T), StairsAt(b[0], bB(0)),
                             StairsAt(a[0], bA(0))};
        const Point3 uv[4] = {uA(0) - down, uB(0) - down, uD(0), uC(0)};
        StairsAddPlaneQuad(risers, p, M4, uv);
      }
      const float flat = S.height - rise;
      // Despite its name this normal points down, because the level face is seen from below.
      const Point3 up{0.0f, -1.0f, 0.0f};
      const Point3 fp[4] = {StairsAt(a[j], flat), StairsAt(b[j], flat), StairsAt(b[j1], flat),
                            StairsAt(a[j1], flat)};
      StairsAddCheckedQuad(frame, StairsVertex(fp[0], up, M2, fp[0]),
                           StairsVertex(fp[1], up, M2, fp[1]), StairsVertex(fp[2], up, M2, fp[2]),
                           StairsVertex(fp[3], up, M2, fp[3]));
      const Point3 sp[4] = {StairsAt(a[j], bA(j)), StairsAt(b[j], bB(j)), StairsAt(b[j1], bB(j1)),
                            StairsAt(a[j1], bA(j1))};
      const Point3 suv[4] = {uC(j), uD(j), uD(j1), uC(j1)};
      StairsAddPlaneQuad(frame, sp, M3, suv);
    }
    if (!addBorder) {
      // The inner faces of the stringers, wound the other way round and with normals opposite to
      // the outer faces on the same side.
      StairsAddCheckedQuad(frame,
                           StairsVertex(StairsAt(ia[j1], T), N(j1) * -1.0f, M1, uA(j1) - down),
                           StairsVertex(StairsAt(ia[j1], bA(j1)), N(j1) * -1.0f, M1, uC(j1)),
                           StairsVertex(StairsAt(ia[j], bA(j)), N(j) * -1.0f, M1, uC(j)),
                           StairsVertex(StairsAt(ia[j], T), N(j) * -1.0f, M1, uA(j) - down));
      StairsAddCheckedQuad(frame, StairsVertex(StairsAt(ib[j], bB(j)), N(j), M1, uD(j)),
                           StairsVertex(StairsAt(ib[j1], bB(j1)), N(j1), M1, uD(j1)),
                           StairsVertex(StairsAt(ib[j1], T), N(j1), M1, uB(j1) - down),
                           StairsVertex(StairsAt(ib[j], T), N(j), M1, uB(j) - down));
    }
    // Open stairs show the stringers from below and at their ends, so their undersides and end
    // caps are closed here. The 1.5 in the texture coordinates matches kStairsStringerWidth.
    if (!addBorder && !addRisers) {
      const Point3 pa[4] = {StairsAt(ia[j], bA(j)), StairsAt(ia[j1], bA(j1)),
                            StairsAt(a[j1], bA(j1)), StairsAt(a[j], bA(j))};
      const Point3 uva[4] = {{0, 0, sA[j]}, {0, 0, sA[j1]}, {1.5f, 0, sA[j1]}, {1.5f, 0, sA[j]}};
      StairsAddPlaneQuad(frame, pa, M3, uva);
      const Point3 pb[4] = {StairsAt(b[j], bB(j)), StairsAt(b[j1], bB(j1)),
                            StairsAt(ib[j1], bB(j1)), StairsAt(ib[j], bB(j))};
      const Point3 uvb[4] = {{0, 0, sB[j]}, {0, 0, sB[j1]}, {1.5f, 0, sB[j1]}, {1.5f, 0, sB[j]}};
      StairsAddPlaneQuad(frame, pb, M3, uvb);
      const Point3 capUv[4] = {{0, 0, 0}, {1.5f, 0, 0}, {1.5f, bA(0) - T, 0}, {0, bA(0) - T, 0}};
      // Only the first step needs a cap at its upper end; further down, the stringer of the step
      // above covers that place.
      if (i == 0 && j == 0) {
        const Point3 ca[4] = {StairsAt(a[0], T), StairsAt(ia[0], T), StairsAt(ia[0], bA(0)),
                              StairsAt(a[0], bA(0))};
        StairsAddPlaneQuad(frame, ca, M4, capUv);
        const Point3 cb[4] = {StairsAt(ib[0], T), StairsAt(b[0], T), StairsAt(b[0], bA(0)),
                              StairsAt(ib[0], bA(0))};
        StairsAddPlaneQuad(frame, cb, M4, capUv);
      }
      // Every step gets a cap at its lower end, because the next stringer starts one rise lower
      // and leaves the upper part of this end open.
      if (j1 == n - 1) {
        const size_t e = n - 1;
        const Point3 uv[4] = {{0, 0, 0}, {0, bA(e) - T, 0}, {1.5f, bB(e) - T, 0}, {1.5f, 0, 0}};
        const Point3 ca[4] = {StairsAt(a[e], T), StairsAt(a[e], bA(e)), StairsAt(ia[e], bA(e)),
                              StairsAt(ia[e], T)};
        StairsAddPlaneQuad(frame, ca, M4, uv);
        const Point3 cb[4] = {StairsAt(ib[e], T), StairsAt(ib[e], bA(e)), StairsAt(b[e], bA(e)),
                              StairsAt(b[e], T)};
        StairsAddPlaneQuad(frame, cb, M4, uv);
      }
    }
  }
  Model& model = stairs_.GetStairsModel();
  if (!frame.ActiveList().empty()) {
    MeshList meshes;
    frame.EmitMesh(meshes, main_, true);
    framePart_->AppendMeshes(std::move(meshes));
    model.MarkDirty();
  }
  if (!risers.ActiveList().empty()) {
    MeshList meshes;
    risers.EmitMesh(meshes, riser_, true);
    framePart_->AppendMeshes(std::move(meshes));
    model.MarkDirty();
  }
}

void PathStairsBuilder::BuildTread(int i, const std::vector<Point3>& sideA,
                                   const std::vector<Point3>& sideB) {
  std::vector<Point3> lineB = sideB;
  std::vector<Point3> lineA = sideA;
  const size_t n = std::min(lineA.size(), lineB.size());
  if (n >= 2) {
    for (std::vector<Point3>* line : {&lineB, &lineA}) {
      std::vector<Point3>& l = *line;
      // The nosing: the lower end is pushed out along its last segment, so it keeps to the
      // direction of the path there.
      l[n - 1] = l[n - 1] + StairsUnitOr(l[n - 1] - l[n - 2]) * treadOverhang;
    }
    // Without a border the tread also hangs over at both sides, so a width of 48 with an overhang
    // of 1 becomes 50. With a border it stops at the sides of the flight.
    if (!addBorder) {
      for (size_t k = 0; k < n; ++k) {
        const Point3 u = StairsUnitOr(lineA[k] - lineB[k]);
        lineB[k] = lineB[k] - u * treadOverhang;
        lineA[k] = lineA[k] + u * treadOverhang;
      }
    }
    // Clipping and bends can make the width differ from station to station. The strip gets the
    // average as its width and the true far edge through offsetOutline.
    float across = 0.0f;
    for (size_t k = 0; k < n; ++k) across += StairsLengthXZ(lineB[k], lineA[k]);
    across /= static_cast<float>(n);
    StripOptions options;
    options.width = across;
    options.height = treadHeight;
    // Tread types 0 to 3 map to strip kinds 1 to 4, and any other value gives a flat strip.
    options.kind =
        treadType >= 0 && treadType <= 3 ? static_cast<StripKind>(treadType + 1) : StripKind::kFlat;
    options.side = 1.0f;
    options.noLift = true;
    options.offsetOutline = &lineA;
    options.extendStart = true;
    options.extendEnd = true;
    options.vOffset = -treadHeight;
    MeshList meshes;
    StripBuilder strip;
    strip.Build(meshes, tread_, lineB, std::vector<uint8_t>(n, 1), std::vector<uint8_t>(n, 0),
                options);
    if (!meshes.empty()) {
      treadPart_->AppendMeshes(std::move(meshes));
      stairs_.GetStairsModel().MarkDirty();
    }
  }
  // The plan outline takes the sides as passed in, without the overhang added above.
  outlineA.insert(outlineA.end(), sideA.begin(), sideA.end());
  outlineB.insert(outlineB.end(), sideB.begin(), sideB.end());
  // Marks where each step begins. The first step is left out because its edge already belongs to
  // the outline, so four steps give three lines.
  if (i >= 1 && !sideA.empty() && !sideB.empty()) {
    Polyline line;
    line.points = {sideA[0], sideB[0]};
    line.closed = false;
    stairs_.PlanStepLines.push_back(std::move(line));
  }
}

// ---- Side lines, borders, railings -------------------------------------------------------------

void PathStairsBuilder::BuildSideLines(std::vector<Point3>& bottom, std::vector<Point3>& top,
                                       std::vector<Point3>& outerBottom,
                                       std::vector<Point3>& outerTop, std::vector<Point3>& normals,
                                       bool left, bool withBorder) {
  // Joins the steps into continuous top and bottom lines for one side. Within a step the top falls
  // from h + rise to h and so passes through the nosings. With rise 7 and h 0, the top goes from 7
  // to 0 and the bottom from -7 to -14, matching the frame; the last step has a level bottom.
  bottom.clear();
  top.clear();
  outerBottom.clear();
  outerTop.clear();
  normals.clear();
  for (size_t i = 0; i < steps.size(); ++i) {
    const bool last = i + 1 == steps.size();
    std::vector<Point3> q = left ? steps[i].sideA : steps[i].sideB;
    SimplifyPolyline(q, false, nullptr, 0.005f, 0.0f);
    if (q.empty()) continue;
    // The shared junction point is taken from the next step.
    const size_t m = last ? q.size() : q.size() - 1;
    // The length is taken after simplifying, so that the fraction below fits the points that
    // remain.
    const float length = std::max(StairsPolylineLengthXZ(q, q.size()), 0.01f);
    const float h = steps[i].height;
    float along = 0.0f;
    for (size_t k = 0; k < m; ++k) {
      const float f = std::clamp(along / length, 0.0f, 1.0f);
      top.push_back({q[k].x, h + rise - f * rise, q[k].z});
      bottom.push_back({q[k].x, last ? h - rise : h - rise - f * rise, q[k].z});
      if (k + 1 < q.size()) along += StairsLengthXZ(q[k], q[k + 1]);
    }
  }
  if (top.size() >= 2) ComputePolylineNormalsXZ(top, nullptr, normals, nullptr, false);
  normals.resize(top.size());
  // Turned over on the right so that the normals point away from the stairs on both sides, as
  // BuildBorder expects.
  if (!left)
    for (Point3& n : normals) n = n * -1.0f;
  if (!withBorder || top.size() < 2) return;
  const size_t count = top.size();
  Point3 d = top[count - 1] - top[count - 2];
  d = StairsUnitOr(d);
  // The border has to reach past the last nosing. The top continues down its slope, while the
  // bottom moves only sideways and stays on its level. nosingRise is based on the same distance.
  const float e = treadOverhang + 1.0f;
  top[count - 1] = top[count - 1] + d * e;
  bottom[count - 1].x += d.x * e;
  bottom[count - 1].z += d.z * e;
  const float distance = left ? borderWidth : -borderWidth;
  auto outer = [distance](const std::vector<Point3>& line, std::vector<Point3>& out) {
    PolylineOffset offset(32.0);
    offset.Compute(line, distance, false);
    offset.GetOffsetPoints(out);
    // The offset is worked out in plan, so each outer point takes the height of the nearest point
    // on the inner line.
    for (Point3& p : out) {
      Point3 nearest;
      FindClosestPointOnPolyline(nearest, {p.x, 0.0f, p.z}, line, false, nullptr, nullptr, nullptr,
                                 true);
      p.y = nearest.y;
    }
  };
  outer(bottom, outerBottom);
  outer(top, outerTop);
}

void PathStairsBuilder::BuildBorder(const std::vector<Point3>& bottom1,
                                    const std::vector<Point3>& top1Line,
                                    const std::vector<Point3>& bottom2,
                                    const std::vector<Point3>& top2Line,
                                    const std::vector<Point3>& normals, bool left) {
  // Copies are lifted because BuildRailing still needs the original top lines and allows for
  // nosingRise on its own.
  std::vector<Point3> top1 = top1Line;
  std::vector<Point3> top2 = top2Line;
  for (Point3& p : top1) p.y += nosingRise;
  for (Point3& p : top2) p.y += nosingRise;
  // The offset may have changed the number of points on the outer lines, so only the part common
  // to all lists is built.
  const size_t count =
      std::min({bottom1.size(), top1.size(), bottom2.size(), top2.size(), normals.size()});
  if (count < 2) return;
  const float ref = top1[0].y;
  std::vector<float> s(count, 0.0f);
  // Distances along the first bottom line serve all faces, so the texture lines up around the band
  // on bends too.
  for (size_t k = 1; k < count; ++k) s[k] = s[k - 1] + StairsLengthXZ(bottom1[k - 1], bottom1[k]);
  const float bw = borderWidth;
  const float scale = 1.0f / kStairsRepeat;
  auto n1 = [&](size_t k) { return left ? normals[k] : normals[k] * -1.0f; };
  auto n2 = [&](size_t k) { return left ? normals[k] * -1.0f : normals[k]; };
  auto topPlane = [&](size_t j) {
    const Point3 p[4] = {top2[j], top1[j], top1[j + 1], top2[j + 1]};
    return StairsPlaneNormal(p);
  };
  auto vertex = [](const Point3& p, const Point3& n, float u, float v) {
    return MeshVertex{p, n, u, v};
  };
  MeshBuilder builder(true);
  for (size_t j = 0; j + 1 < count; ++j) {
    const size_t j1 = j + 1;
    auto v = [&](const Point3& p) { return (p.y - ref) * scale; };
    if (j == 0) {
      const Point3 p[4] = {top1[0], top2[0], bottom2[0], bottom1[0]};
      const Point3 n = StairsPlaneNormal(p);
      StairsAddCheckedQuad(builder, vertex(p[0], n, 0, v(p[0])),
                           vertex(p[1], n, bw * scale, v(p[1])),
                           vertex(p[2], n, bw * scale, v(p[2])), vertex(p[3], n, 0, v(p[3])));
    }
    if (j1 == count - 1) {
      const Point3 p[4] = {top2[j1], top1[j1], bottom1[j1], bottom2[j1]};
      const Point3 n = StairsPlaneNormal(p);
      StairsAddCheckedQuad(builder, vertex(p[0], n, -bw * scale, v(p[0])),
                           vertex(p[1], n, 0, v(p[1])), vertex(p[2], n, 0, v(p[2])),
                           vertex(p[3], n, -bw * scale, v(p[3])));
    }
    StairsAddCheckedQuad(builder, vertex(top1[j], n1(j), s[j] * scale, v(top1[j])),
                         vertex(bottom1[j], n1(j), s[j] * scale, v(bottom1[j])),
                         vertex(bottom1[j1], n1(j1), s[j1] * scale, v(bottom1[j1])),
                         vertex(top1[j1], n1(j1), s[j1] * scale, v(top1[j1])));
    StairsAddCheckedQuad(builder, vertex(bottom2[j], n2(j), s[j] * scale, v(bottom2[j])),
                         vertex(top2[j], n2(j), s[j] * scale, v(top2[j])),
                         vertex(top2[j1], n2(j1), s[j1] * scale, v(top2[j1])),
                         vertex(bottom2[j1], n2(j1), s[j1] * scale, v(bottom2[j1])));
    const Point3 P = topPlane(j);
    const Point3 prev = j > 0 ? topPlane(j - 1) : Point3{};
    const Point3 next = j + 2 < count ? topPlane(j1) : Point3{};
    // Adding the normal of the neighbouring piece gives both pieces the same shading at their
    // joint. The first and last piece add zero there and keep their own direction.
    const Point3 nj = P + prev;
    const Point3 nj1 = P + next;
    StairsAddCheckedQuad(builder, vertex(top2[j], nj, -bw * scale, -s[j] * scale),
                         vertex(top1[j], nj, 0, -s[j] * scale),
                         vertex(top1[j1], nj1, 0, -s[j1] * scale),
                         vertex(top2[j1], nj1, -bw * scale, -s[j1] * scale));
    const Point3 under = nj * -1.0f;
    StairsAddCheckedQuad(builder, vertex(bottom1[j], under, (-bw - rise) * scale, -s[j] * scale),
                         vertex(bottom2[j], under, -rise * scale, -s[j] * scale),
                         vertex(bottom2[j1], under, -rise * scale, -s[j1] * scale),
                         vertex(bottom1[j1], under, (-bw - rise) * scale, -s[j1] * scale));
  }
  if (builder.ActiveList().empty()) return;
  MeshList meshes;
  builder.EmitMesh(meshes, border_, true);
  framePart_->AppendMeshes(std::move(meshes));
  stairs_.GetStairsModel().MarkDirty();
}

// Samples the top side line, smooths it into a curve and passes it to the post builder with rails,
// posts, caps and balusters. The result is added to the railing length of the stairs, and lines
// shorter than 6 get no railing and return 0.
float PathStairsBuilder::BuildRailing(bool left) {
  // Descents steeper than this between two samples are dropped from the run.
  constexpr float kMaxRailPitch = static_cast<float>(kStairsPi / 180.0 * 60.0);
  RailProfileList& tops = RailProfileList::GetTop();
  RailProfileList& bottoms = RailProfileList::GetBottom();
  tops.Load();
  bottoms.Load();
  const std::vector<Point3>& line = left ? leftTop : rightTop;
  const float L = StairsPolylineLengthXZ(line, line.size());
  if (L < 6.0f) return 0.0f;
  std::vector<Point3> points;
  // Samples lie half a run apart. Four straight steps of 12 give a line of five points and length
  // 48, which takes 9 samples out of 10 allowed. The limit also guarantees that the loop ends.
  const size_t budget = 2 * line.size();
  float t = 0.0f;
  Point3 previous = line.front();
  int cursor = 0;
  float cursorDistance = 0.0f;
  for (size_t sample = 0; sample < budget; ++sample) {
    // Setting t to L itself makes the exact comparison t == L below reliable.
    t = std::min(t, L);
    Point3 p;
    GetPolylinePointAtDistanceXZ(line, t, p, cursor, cursorDistance, false);
    const float pitch = GetPitch(p - previous);
    // Updated for dropped samples as well, so the next pitch is measured from the neighbouring
    // sample and not from the last one kept.
    previous = p;
    if (pitch <= kMaxRailPitch) {
      points.push_back(p);
      if (t == L && line.size() >= 2) break;
    }
    t += run * 0.5f;
  }
  if (points.size() >= 2) {
    Curve curve;
    // If the curve does not accept the points, the plain samples are used as they are.
    if (curve.SetPoints(points, nullptr, false)) curve.Tessellate(points);
  }
  SimplifyPolyline(points, false, nullptr, 0.005f, 0.0f);
  std::vector<Point3> normals;
  if (points.size() >= 2) ComputePolylineNormalsXZ(points, nullptr, normals, nullptr, false);
  normals.resize(points.size());

  float topElevation = baseHeight;
  // The foot of the lower post: four steps with a rise of 7 put it 28 below baseHeight.
  float bottomElevation = baseHeight - static_cast<float>(stepCount) * rise;
  const float postSize = stairs_.RailPostSize;
  // Without a cap the top rail runs over the post and a little beyond; with a cap it stops at the
  // post. For a post of 4 that is 2.1 past the end of the line or 2 short of it. The bottom rail
  // stops short in either case.
  const float D = noPostCap ? postSize / 2 + 0.1f : -postSize / 2;
  const float C = -postSize / 2;
  bool startPost = stairs_.UpperPost;
  bool endPost = stairs_.LowerPost;
  float F = (startPost ? D : 0.0f) + stairs_.ExtendTopRail;
  float E = (endPost ? D : 0.0f) + stairs_.ExtendBottomRail;
  float G = (startPost ? C : 0.0f) + stairs_.ExtendTopRail;
  float H = (endPost ? C : 0.0f) + stairs_.ExtendBottomRail;
  if (!left) {
    // The right railing runs up the flight.
    std::reverse(points.begin(), points.end());
    // Turning the direction round exchanges start and end, so the normals, posts, extensions and
    // elevations must all be swapped together with the points.
    std::reverse(normals.begin(), normals.end());
    for (Point3& n : normals) n = n * -1.0f;
    std::swap(startPost, endPost);
    std::swap(F, E);
    std::swap(G, H);
    std::swap(topElevation, bottomElevation);
  }
  // The flight's own instance, dressed in the user's baluster materials.
  const Model* baluster = stairs_.GetBalusterInstance();
  const float depth = BalusterDepthOf(stairs_, baluster);
  ModelListMgr& trims = GetPostTrimList();
  trims.Load();
  const Model* trim = nullptr;
  // Style 0 means no trim. Other values are used directly as an index, and one beyond the list
  // falls back to the first model.
  if (stairs_.PostTrimStyle != 0 && !trims.models().empty()) {
    const size_t index = static_cast<size_t>(stairs_.PostTrimStyle);
    trim = index < trims.models().size() ? trims.models()[index] : trims.models().front();
  }
  PostCapMgr& caps = PostCapMgr::Get();
  caps.Load();
  const Model* cap = nullptr;
  // Style 0 places the posts under the top rail and style 1 has no cap model either. From 2 on the
  // style is the index itself: 2 picks models()[2], and an index too large picks the first.
  if (stairs_.CapStyle >= 2 && !caps.models().empty()) {
    const size_t index = static_cast<size_t>(stairs_.CapStyle);
    cap = index < caps.models().size() ? caps.models()[index] : caps.models().front();
  }
  PostRunParams p = PostRunOfLook(stairs_, tops, bottoms, postSize, depth);
  // These values are set after PostRunOfLook, so they replace whatever it put into the same
  // fields.
  p.postMaterial = post_;
  p.topRailMaterial = topRail_;
  p.bottomRailMaterial = bottomRail_;
  p.boxBalusterMaterial = baluster_;
  p.balusterModel = baluster;
  p.capModel = cap;
  p.trimModel = trim;
  p.bottomRailOffset = lowerRailOffset;
  p.startPost = startPost;
  p.endPost = endPost;
  p.topRailExtendStart = F;
  p.topRailExtendEnd = E;
  p.bottomRailExtendStart = G;
  p.bottomRailExtendEnd = H;
  p.postsUnderTopRail = noPostCap;
  p.startPostBottom = topElevation;
  p.endPostBottom = bottomElevation;
  PostBuilder builder;
  return builder.Build(points, normals, *framePart_, p, stairs_.GetRailingSelectionModel().Root());
}

// ---- Terrain pass -----------------------------------------------------------------------------

void PathStairsBuilder::BuildTerrainCuts() {
  // The pass lays out the steps itself and therefore does not depend on Build having run.
  LayoutSteps();
  std::vector<Point3> A, B;
  for (size_t i = 0; i < steps.size(); ++i) {
    const StairStep& s = steps[i];
    size_t count = std::min(s.sideA.size(), s.sideB.size());
    // Consecutive steps share a station position: each one is taken once.
    if (i + 1 < steps.size() && count > 0) --count;
    // Leaving out the last station of all but the final step means that a shared position carries
    // the lower height of the step that follows.
    A.insert(A.end(), s.sideA.begin(), s.sideA.begin() + static_cast<std::ptrdiff_t>(count));
    B.insert(B.end(), s.sideB.begin(), s.sideB.begin() + static_cast<std::ptrdiff_t>(count));
  }
  const SurfaceHeightSource* surface = GetSurfaceHeightSource();
  std::vector<Point2> runA, runB;
  // Ends the current run. Side A forwards and side B backwards form the polygon; a run of one
  // station has no area and is discarded.
  auto close = [&](float limit) {
    if (runA.size() >= 2) {
      std::vector<Point2> polygon = runA;
      polygon.insert(polygon.end(), runB.rbegin(), runB.rend());
      stairs_.AddTerrainCut(polygon, limit);
    }
    runA.clear();
    runB.clear();
  };
  float limit = 0.0f;
  for (size_t k = 0; k < A.size(); ++k) {
    const Point3& a = A[k];
    const Point3& b = B[k];
    const float w = StairsLengthXZ(a, b);
    // About one sample per inch of width, and at least two so that both ends are tested and the
    // divisor samples - 1 is never zero.
    const int samples = std::max(2, static_cast<int>(std::lround(w)));
    float top = -9999999.0f;
    for (int j = 0; j < samples; ++j) {
      const float t = std::clamp(static_cast<float>(j) / static_cast<float>(samples - 1), 0.f, 1.f);
      const float x = a.x + (b.x - a.x) * t;
      const float z = a.z + (b.z - a.z) * t;
      float ground = 0.0f;
      // Without a surface, or where the pick finds none, the ground counts as height 0.
      if (!surface || !surface->PickSurfaceHeight(x, z, 0x10000u, &ground)) ground = 0.0f;
      top = std::max(top, ground);
    }
    // One rise below the step is the level the ground must not exceed. With baseHeight 28, rise 7
    // and four steps the limits are 21, 14, 7, 0 and 0. Ground at height 10 leaves the first two
    // clear, and the last three form one cut down to 0.
    limit = a.y - rise;
    if (top > limit) {
      runA.push_back({a.x, a.z});
      runB.push_back({b.x, b.z});
    } else if (!runA.empty()) {
      // The cut uses the limit of the first clear station, which is no higher than those in the
      // run because the stairs only descend.
      close(limit);
    }
  }
  if (!runA.empty()) close(limit);
}

}  // namespace caldrix
