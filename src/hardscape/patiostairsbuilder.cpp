// The build of patio stairs: how many steps the total rise needs, and the treads, risers,
// back wall and staircase sides laid outward from the top edge, with the plan step lines.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/math/angles.h"
#include "foundation/math/lines.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/polylineoffset.h"
#include "hardscape/patiostairs.h"
#include "materials/material.h"
#include "mesh/meshattributes.h"
#include "mesh/meshbuilder.h"
#include "mesh/stripbuilder.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/sceneservices.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// The corner angle handed to MarkCornerVertices, which fills the tread path's corner marks.
constexpr float kStairsCornerAngle = 0.6108652f;  // 35 degrees
constexpr float kStairsTextureScale = 1.0f / 36.0f;
// Stands for "nothing found yet" in the search for the lowest outline point and for "no limit" on
// the run. It has to stay far above real heights and runs.
constexpr float kStairsNoHeight = 9999999.0f;
constexpr int32_t kProbeMask = 0x30000;
constexpr int32_t kProbeMode = 6;

// Gives null when the scene services are not a Scene, so each caller tests the result before using
// it.
Scene* StairsDesign() { return dynamic_cast<Scene*>(&GetSceneServices()); }

// The builder of one Update: see PatioStairs.
class PatioStairsBuilder {
 public:
  // Holds a reference only, so the stairs must outlive the builder. The meshes gathered in it are
  // never emptied, so a new builder is needed for each build.
  explicit PatioStairsBuilder(PatioStairs& stairs) : stairs_(stairs) {}

  // Settles the step count and the real rise first, then cuts an open flight that would run into
  // itself, and only then lays the geometry. The later stages read stepCount, rise_ and outline_,
  // so the order matters.
  void Build(float baseHeight);

 private:
  float GroundRise();
  void LimitOpenRun();
  void BuildSteps();
  bool Closed() const { return !stairs_.shape.curves.empty() && stairs_.shape.curves[0]->closed; }

  PatioStairs& stairs_;
  float rise_ = 0.0f;
  float totalRun_ = 0.0f;
  // Set by LimitOpenRun for open flights. A closed flight never has its run limited.
  float runLimit_ = kStairsNoHeight;
  MaterialRef mainMaterial_;
  MaterialRef treadMaterial_;
  MaterialRef riserMaterial_;
  ModelPart* treadPart_ = nullptr;
  ModelPart* framePart_ = nullptr;
  // Risers and walls of all steps gather in these two meshes and are emitted once at the end of
  // Build, while treads are added to their part step by step.
  MeshBuilder riserMesh_{true};
  MeshBuilder wallMesh_{true};
  float baseHeight_ = 0.0f;
  std::vector<Point3> outline_;
};

void PatioStairsBuilder::Build(float baseHeight) {
  baseHeight_ = baseHeight;
  outline_ = stairs_.shape.outline.points;
  // A closed outline may repeat its first point at the end. The copy is dropped because closing is
  // passed on as a flag, and the repeat would add an edge of no length.
  if (Closed() && outline_.size() >= 2 && Point3::IsNear(outline_.front(), outline_.back(), 1e-5f))
    outline_.pop_back();
  // The offset distance is always positive, so the direction of the points decides on which side
  // of the top edge the steps go down. Reversing them moves the flight to the other side.
  if (!stairs_.switchSides) std::reverse(outline_.begin(), outline_.end());
  Model& model = stairs_.model();
  model.ResetRoot();
  treadPart_ = &model.Root()->AddChild(std::make_unique<ModelPart>("Tread", &model));
  framePart_ = &treadPart_->AddChild(std::make_unique<ModelPart>("Frame", &model));
  // Risers and walls are not what tools stand things on: only the treads answer their picks.
  framePart_->flags |= kPartNoToolPick;
  const ObjectMaterial& main = stairs_.material.perspective;
  mainMaterial_ =
      std::make_shared<Material>(Material::FromObjectMaterial(main, PatioStairs::kMainKind, -1));
  treadMaterial_ = std::make_shared<Material>(Material::FromObjectMaterial(
      stairs_.treadUseDefault ? main : stairs_.treadMaterial, PatioStairs::kTreadKind, -1));
  riserMaterial_ = std::make_shared<Material>(Material::FromObjectMaterial(
      stairs_.riserUseDefault ? main : stairs_.riserMaterial, PatioStairs::kRiserKind, -1));

  // The flight gets the fewest equal steps that keep each rise at or below the set one, give or
  // take the 0.01 allowance. A total of 30 with a rise of 7 gives trunc(29.99 / 7) = 4, plus 1 = 5
  // steps of 6. Taking off 0.01 keeps an exact multiple from gaining a step: 28 gives 3 + 1 = 4
  // steps of 7.
  const float total = stairs_.autoTotalRise ? GroundRise() : stairs_.totalRise;
  // The rise is kept at least 4 by the object, so the count stays bounded by the total rise.
  const float stepRise = std::max(stairs_.rise, PatioStairs::kMinRise);
  // A typed total rise is at most 600 and a measured one at most 600 rises; the bound only
  // keeps the conversion defined.
  float steps = std::trunc((total - 0.01f) / stepRise);
  // Written as a negated test so that a value that is not a number also becomes 0, as a negative
  // one does, before the conversion to int.
  if (!(steps >= 0.0f)) steps = 0.0f;
  int n = static_cast<int>(std::min(steps, 100000.0f)) + 1;
  n = std::max(n, 1);
  rise_ = total / static_cast<float>(n);
  stairs_.stepCount = n;
  stairs_.computedRise = rise_;
  // LimitOpenRun may lower both the run and the step count. It leaves rise_ as worked out from the
  // full count, so a shortened flight keeps its step height.
  totalRun_ = static_cast<float>(n) * stairs_.run;
  if (!Closed()) LimitOpenRun();
  stairs_.stepCount = std::max(stairs_.stepCount, 1);
  // One point has no edge to offset, so nothing is built and Update falls back to its placeholder.
  if (outline_.size() >= 2) BuildSteps();
  MeshList meshes;
  if (!riserMesh_.ActiveList().empty()) {
    riserMesh_.EmitMesh(meshes, riserMaterial_, true);
    model.MarkDirty();
  }
  if (!wallMesh_.ActiveList().empty()) {
    wallMesh_.EmitMesh(meshes, mainMaterial_, true);
    model.MarkDirty();
  }
  for (auto& mesh : meshes) framePart_->AddMesh(std::move(mesh));
}

// Measures the drop to the ground by casting a ray from each point of the top edge along the slope
// of the stairs, and takes the deepest hit. The answer is never less than one rise, which is also
// the answer without a scene, without points or without a hit.
float PatioStairsBuilder::GroundRise() {
  float result = stairs_.rise;
  const Scene* scene = StairsDesign();
  if (!scene || outline_.empty()) return result;
  std::vector<Point3> normals;
  ComputePolylineNormalsXZ(outline_, nullptr, normals, nullptr, Closed());
  for (size_t i = 0; i < outline_.size() && i < normals.size(); ++i) {
    const Point3& p = outline_[i];
    Matrix m;
    m.RotateY(GetHeadingXZ(normals[i]) + std::numbers::pi_v<float> / 2.0f);
    // 600 rises down and 600 runs out, so the ray falls as steeply as a flight with the set rise
    // and run. With a rise of 7 and a run of 12 it reaches 4200 down and 7200 out.
    Point3 reach{0, -600.0f * stairs_.rise, 600.0f * stairs_.run};
    m.TransformNormal(reach, false);
    PickRecord pick(p, p + reach, kProbeMask, nullptr, nullptr, &stairs_, kProbeMode);
    scene->RayTest(pick);
    if (pick.hit) result = std::max(result, p.y - pick.hitPoint.y);
  }
  return result;
}

// Keeps the two ends of a bent open flight from crossing. It follows the perpendiculars of the
// first and last edges in plan, and where they meet it shortens the run to whole steps that fit
// before that point.
void PatioStairsBuilder::LimitOpenRun() {
  runLimit_ = totalRun_;
  // With fewer than three points the edge is straight, so its ends cannot close in on each other
  // and the full run stands.
  if (outline_.size() < 3) return;
  auto perpendicular = [](const Point3& a, const Point3& b) {
    Point3 d{b.x - a.x, 0, b.z - a.z};
    Point3 n{-d.z, 0, d.x};
    n.Normalize();
    return n;
  };
  const Point3 a = perpendicular(outline_[0], outline_[1]);
  const size_t last = outline_.size() - 1;
  const Point3 b = perpendicular(outline_[last - 1], outline_[last]);
  const Point3 p0{outline_[0].x, 0, outline_[0].z};
  const Point3 p1{outline_[last].x, 0, outline_[last].z};
  Point3 onA, onB;
  if (ClosestPointsOfLines(p0, p0 + a * (2 * totalRun_), p1, p1 + b * (2 * totalRun_), onA, onB,
                           nullptr, nullptr, true)) {
    const Point3 gap = onA - onB;
    // The lines lie in one plane, so the closest points coincide where the lines really cross. A
    // wider gap means no crossing, and the limit stays at the full run.
    if (Dot(gap, gap) < 1e-5f) {
      // Rounding can push the dot product of two unit vectors just past 1, where acos is not
      // defined, hence the clamp.
      const float theta = std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f));
      const Point3 along = onA - p0;
      // With the crossing 100 away and the perpendiculars at 90 degrees, the limit is 100 - 24 *
      // tan(45) = 76. A run of 12 then leaves trunc(76 / 12) = 6 steps and a total run of 72. The
      // limit is at least one run, so one step remains.
      runLimit_ =
          std::max(std::sqrt(Dot(along, along)) - 24.0f * std::tan(theta / 2.0f), stairs_.run);
    }
  }
  if (totalRun_ > runLimit_) {
    const int n = std::max(1, static_cast<int>(std::trunc(runLimit_ / stairs_.run)));
    stairs_.stepCount = n;
    totalRun_ = static_cast<float>(n) * stairs_.run;
  }
}

// Works from the top step outward and down. Each pass offsets the top edge, lays the tread, the
// plan line and the riser, and adds to the side profiles; `prev` holds the edge of the step above
// and `top` the height of the current tread.
void PatioStairsBuilder::BuildSteps() {
  const int n = stairs_.stepCount;
  const float s = rise_;
  const bool closed = Closed();
  float top = baseHeight_;
  const float bottom = baseHeight_ - static_cast<float>(n) * s;
  // The tread stays at least 0.1 thinner than the step, which leaves a strip of riser between it
  // and the next tread.
  const float thickness = std::min(stairs_.treadHeight, s - 0.1f);
  const float overhang = stairs_.treadOverhang;
  std::vector<Point3> base = outline_;
  for (Point3& p : base) p.y = 0.0f;
  std::vector<Point3> prev = outline_;
  std::vector<Point3> leftSide, rightSide;
  PolylineOffset offsetter(32.0);
  static constexpr StripKind kProfiles[4] = {StripKind::kFlat, StripKind::kBullnose,
                                             StripKind::kSeamless, StripKind::kRoughCut};
  for (int i = 0; i < n; ++i) {
    // Offsets start from the original edge, not from the previous step, so errors do not add up:
    // with a run of 12 the third step is offset by 36.
    offsetter.Compute(base, static_cast<float>(i + 1) * stairs_.run, closed);
    std::vector<Point3> off;
    offsetter.GetOffsetPoints(off);
    for (Point3& p : off) p.y = top;
    // With fewer than two points left the offset has no edge to build on, so the flight stops
    // here.
    if (off.size() < 2) break;

    // The tread: a profiled strip whose front edge follows `off`, reaching back one run.
    std::vector<Point3> path = off;
    // Drops points closer than 0.1 to their neighbour (0.01 is the squared distance) but keeps at
    // least two. After an erase `k` stays put, so the next point is tested against the same one.
    // At the end of an open path the earlier point goes, which keeps the end where the sides meet
    // it.
    for (size_t k = 0; path.size() >= 3 && k + 1 < path.size();) {
      const Point3 d = path[k + 1] - path[k];
      if (Dot(d, d) < 0.01f) {
        path.erase(path.begin() +
                   static_cast<std::ptrdiff_t>(!closed && k + 2 == path.size() ? k : k + 1));
      } else {
        ++k;
      }
    }
    // The loop above does not compare the last point with the first, which are neighbours in a
    // closed path.
    if (closed && path.size() >= 3) {
      const Point3 d = path.back() - path.front();
      if (Dot(d, d) < 0.01f) path.pop_back();
    }
    std::vector<uint8_t> corners;
    MarkCornerVertices(path, corners, kStairsCornerAngle, closed);
    std::vector<uint8_t> cornerTypes(path.size(), kStripMitre);
    const std::vector<uint8_t> enabled(path.size(), 1);
    StripOptions options;
    const int type = stairs_.treadType;
    // A tread type outside the four known profiles is built flat.
    options.kind = type >= 0 && type < 4 ? kProfiles[type] : StripKind::kFlat;
    options.width = i == 0 && type == 1 ? stairs_.run - overhang : stairs_.run;
    options.height = thickness;
    options.overhang = overhang;
    options.closed = closed;
    options.side = -1.0f;
    MeshList treads;
    StripBuilder strip;
    strip.Build(treads, treadMaterial_, path, enabled, cornerTypes, options);
    for (auto& mesh : treads) treadPart_->AddMesh(std::move(mesh));

    // Plan lines: each step's front edge, the last as the footprint of the flight.
    Polyline line;
    if (i + 1 < n) {
      line.points = off;
      line.closed = closed;
    } else if (closed) {
      line.points = outline_;
      line.closed = true;
    } else {
      // The top edge backwards and then the last front edge forwards make one ring around the
      // flight. With both in the same direction the ring would cross itself.
      line.points.assign(outline_.rbegin(), outline_.rend());
      line.points.insert(line.points.end(), off.begin(), off.end());
      line.closed = true;
    }
    stairs_.planLines.push_back(std::move(line));

    // The staircase sides of an open flight.
    if (!closed) {
      auto at = [](const Point3& p, float y) { return Point3{p.x, y, p.z}; };
      // Each side profile starts at the foot of the back wall, climbs to the first tread's
      // underside and steps down with the treads. For two steps of 6 with treads 2 thick and the
      // base at 0, the heights are -12, -2, -2, -8, -8, -12.
      if (i == 0) {
        leftSide.push_back(at(prev.front(), bottom));
        rightSide.push_back(at(prev.back(), bottom));
      }
      leftSide.push_back(at(prev.front(), top - thickness));
      leftSide.push_back(at(off.front(), top - thickness));
      rightSide.push_back(at(prev.back(), top - thickness));
      rightSide.push_back(at(off.back(), top - thickness));
      if (i + 1 == n) {
        leftSide.push_back(at(off.front(), top - s));
        rightSide.push_back(at(off.back(), top - s));
        // Both profiles are gathered in the same order. Reversing one turns its polygon normal
        // round, so the two sides face opposite ways.
        std::reverse(leftSide.begin(), leftSide.end());
        for (int side = 0; side < 2; ++side) {
          const std::vector<Point3>& points = side == 0 ? leftSide : rightSide;
          Plane plane;
          ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
          const Point3 normal{plane.a, plane.b, plane.c};
          // A profile without a usable area has no normal to lay the face or its texture by, so it
          // is skipped.
          if (Dot(normal, normal) <= 0.0001f) continue;
          Matrix uv;
          uv.SetOrthoViewAlong(points.front(), points.back(), normal, kStairsTextureScale);
          if (side == 1) {
            Matrix mirror;
            mirror.ScaleXYZ(-1, -1, 1);
            uv.Multiply(mirror);
          }
          wallMesh_.AddTessellatedPolygon(&points, 1, normal, uv);
        }
      }
    }

    // The back wall under the top edge.
    if (i == 0) {
      // The wall reaches 0.1 above the underside of the first tread, so no gap shows between them.
      // Its two lines are passed upper first, the reverse of the risers, as it faces the other
      // way.
      std::vector<Point3> upper = prev, lower = prev;
      for (Point3& p : upper) p.y = top - thickness + 0.1f;
      for (Point3& p : lower) p.y = bottom;
      BuildStripBetweenPolylines(wallMesh_, upper, lower, kStairsTextureScale, closed, true, true,
                                 0.0f, false, 0.9f);
    }
    // The riser under the step's front edge.
    if (bottom + 0.1f < top - thickness) {
      // A riser runs 0.25 past the underside of the next tread, so the joint stays covered, but
      // not below the foot of the flight. With the top at 0, a step of 6 and a tread of 2 it spans
      // -2 to -8.25; the last one ends at the foot.
      const float low = i + 1 == n ? bottom : std::max(top - thickness - s - 0.25f, bottom);
      std::vector<Point3> lower = off, upper = off;
      for (Point3& p : lower) p.y = low;
      for (Point3& p : upper) p.y = top - thickness;
      BuildStripBetweenPolylines(riserMesh_, lower, upper, kStairsTextureScale, closed, true, true,
                                 0.0f, false, 0.9f);
    }
    prev = off;
    top -= s;
  }
}

}  // namespace

// The outline is built twice: first to find its lowest point, then at that height plus the
// elevation, which becomes the top of the flight.
void PatioStairs::Update() {
  const bool absolute = IsAbsoluteHeight();
  shape.UpdatePolyline(absolute ? 5 : 1, 0.0f);
  float lowest = kStairsNoHeight;
  for (const Point3& p : shape.outline.points) lowest = std::min(lowest, p.y);
  if (lowest == kStairsNoHeight) lowest = 0.0f;
  const float base = lowest + elevation;
  shape.UpdatePolyline(0, base);
  // During a change only the outline follows. The model, plan lines and top height stay as the
  // last full build left them.
  if (IsInChange()) return;
  // BuildSteps appends to the plan lines, so the old ones must go first.
  planLines.clear();
  PatioStairsBuilder builder(*this);
  builder.Build(base);
  Model& built = model();
  const Box3& box = built.GetBounds();
  // A model with no extent in plan could not be seen, so a placeholder box marks the first point,
  // provided there is a scene and a point.
  if ((box.IsEmpty() || (box.maxX - box.minX < 1e-5f && box.maxZ - box.minZ < 1e-5f)) &&
      !shape.outline.points.empty()) {
    if (Scene* scene = StairsDesign()) {
      AddPlaceholderBox(built, *scene, shape.outline.points.front());
      built.MarkDirty();
    }
  }
  // Read again because the placeholder may have been added since.
  const Box3& after = built.GetBounds();
  topHeight = after.IsEmpty() ? base : after.maxY;
}

}  // namespace caldrix
