/*
 * Lays out a curved flight of deck stairs about a vertical axis and turns it into meshes, railings
 * and guide lines. Build fixes the radii, step angle, placement and step count first, because the
 * part methods read those fields. Treads, risers, stringers, skirting and the header board are
 * gathered in local coordinates and moved into the world by Settle, while guide lines and railing
 * paths are placed point by point through Place. Both ways use placement_ and yOffset_, so these
 * must have their final values before the parts are built.
 */
#include "decks/curveddeckstairsbuilder.h"

#include <algorithm>
#include <cmath>

#include "decks/deck.h"
#include "decks/deckstairs.h"
#include "decks/railprofiles.h"
#include "foundation/math/box3.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/sceneservices.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr float kCurvedTwoPi = 6.2831853f;
// Bounds on what one build lays, whatever the sizes say.
constexpr int kCurvedMaxSegments = 512;

}  // namespace

CurvedDeckStairsBuilder::CurvedDeckStairsBuilder(DeckStairs& stairs, Deck& deck)
    : stairs_(stairs), deck_(deck) {}

CurvedDeckStairsBuilder::~CurvedDeckStairsBuilder() = default;

Point3 CurvedDeckStairsBuilder::Polar(float r, float a, float y) {
  // Angle 0 lies along +x and growing angles turn toward -z, the way down: at radius 10 a quarter
  // turn gives (0, y, -10).
  return {r * std::cos(a), y, -r * std::sin(a)};
}

Point3 CurvedDeckStairsBuilder::Place(const Point3& local) const {
  Point3 p = local;
  placement_.TransformPoints(&p, 1);
  // placement_ holds no height of its own, so the shift is added here for points and in Settle for
  // meshes.
  p.y += yOffset_;
  return p;
}

void CurvedDeckStairsBuilder::AddHex(MeshBuilder& builder, const Point3 (&c)[8], float scale) {
  // The centre is the mean of the eight corners. A face's middle minus the centre points out of
  // the solid, so the order of the corners in the table need not settle which way a face looks.
  Point3 centre{0.0f, 0.0f, 0.0f};
  for (const Point3& p : c) centre = centre + p * 0.125f;
  // Bottom 0-3, top 4-7, both in the same order round.
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& f : faces) {
    const Point3 mid = (c[f[0]] + c[f[1]] + c[f[2]] + c[f[3]]) * 0.25f;
    AddFacingQuad(builder, c[f[0]], c[f[1]], c[f[2]], c[f[3]], mid - centre, scale);
  }
}

void CurvedDeckStairsBuilder::Settle(MeshBuilder& local, MeshBuilder& target) {
  // A part that was not built, such as risers without AddRisers, ends here and adds nothing to the
  // target.
  if (local.indices.empty()) return;
  Matrix m = placement_;
  m.m[3][1] += yOffset_;
  local.Transform(m);
  // A mirrored placement turns every face inside out; the corners go the other way round.
  if (mirrored_)
    for (size_t i = 0; i + 2 < local.indices.size(); i += 3)
      std::swap(local.indices[i + 1], local.indices[i + 2]);
  target.Append(local);
  local.Clear();
}

void CurvedDeckStairsBuilder::Build() {
  DeckStairs& s = stairs_;
  StartDeckStairsBuild(s, deck_, parts_, materials_);
  const std::vector<Point3>& edge = s.TopEdge.points;
  if (edge.size() < 2) return;
  start_ = edge.front();
  end_ = s.TopEdge.closed ? edge[1] : edge.back();
  // With both ends at one height, the width and the direction of the edge are plan measures.
  start_.y = end_.y;
  // Ends less than an inch apart give no usable direction, so a 12 inch stretch along x stands in
  // and width_ cannot be zero.
  if (std::fabs(start_.x - end_.x) < 1.0f && std::fabs(start_.z - end_.z) < 1.0f &&
      std::fabs(start_.y - end_.y) < 1.0f)
    end_ = start_ + Point3{12.0f, 0.0f, 0.0f};

  // Layout.
  const Point3 t = StairsGroundUnit(end_ - start_);
  width_ = std::sqrt((end_.x - start_.x) * (end_.x - start_.x) +
                     (end_.z - start_.z) * (end_.z - start_.z));
  innerRadius_ = s.CurveRadius;
  outerRadius_ = innerRadius_ + width_;
  // The walk line is measured from the inner radius and stops at the outer one. Run holds along
  // it: with inner radius 24, width 36, WalkLine 12 and Run 10 the step angle is 10 / 36 = 0.278
  // radians, and the sample angle is 2 / 60 = 0.033, an arc of two inches at the outer radius.
  walkRadius_ = innerRadius_ + std::min(s.WalkLine, width_);
  stepAngle_ = s.Run / walkRadius_;
  sampleAngle_ = 2.0f / outerRadius_;

  // The frame: x along the edge away from the centre, z against the way down (outward from
  // the deck at angle 0); mirrored when the flight turns the other way.
  const Point3 outward{-t.z, 0.0f, t.x};
  const Point3 x = s.ReverseCurveDir ? t : t * -1.0f;
  // The axis lies innerRadius_ beyond one end of the edge, so at angle 0 the edge itself spans
  // innerRadius_ to outerRadius_.
  const Point3 centre = s.ReverseCurveDir ? start_ - t * innerRadius_ : end_ + t * innerRadius_;
  mirrored_ = s.ReverseCurveDir;
  placement_ = Matrix{};
  placement_.m[0][0] = x.x;
  placement_.m[0][1] = 0.0f;
  placement_.m[0][2] = x.z;
  placement_.m[2][0] = -outward.x;
  placement_.m[2][1] = 0.0f;
  placement_.m[2][2] = -outward.z;
  placement_.m[3][0] = centre.x;
  placement_.m[3][1] = 0.0f;
  placement_.m[3][2] = centre.z;
  yOffset_ = end_.y;

  // Probing places its rays through placement_, so the frame must be complete here; the rise that
  // settles yOffset_ is known only afterwards.
  totalHeight_ = s.AutoHeight ? ProbeAutoHeight() : s.Height;
  s.UsedHeight = totalHeight_;
  // Taking off 0.01 keeps a height of whole rises from gaining a step: 49 at Rise 7 gives k = 6
  // and seven risers of 7. A height of 50 gives k = 7, so eight risers of 6.25 and seven treads.
  const int k =
      static_cast<int>(std::clamp((totalHeight_ - 0.01f) / s.Rise, 0.0f, float{kStairsMaxSteps}));
  riserCount_ = k + 1;
  treadCount_ = k > 1 ? k : 1;
  s.StepCount = treadCount_;
  rise_ = totalHeight_ / static_cast<float>(riserCount_);
  s.ActualRise = rise_;
  totalAngle_ = static_cast<float>(treadCount_) * stepAngle_;
  // From here on tread i has its top at -i * rise_, and the deck edge lies at y = rise_.
  yOffset_ = end_.y - rise_;

  treadInner_ = innerRadius_;
  treadOuter_ = outerRadius_;
  // Posts set inside need room on the treads, which grow by half a post and a quarter inch at both
  // ends: 2.25 inches for a 4 inch post.
  if (!deck_.DefaultRailPosts && deck_.RailPostInside) {
    treadInner_ -= deck_.RailPostSize / 2.0f + 0.25f;
    treadOuter_ += deck_.RailPostSize / 2.0f + 0.25f;
  }
  if (!s.SolidStringers) {
    treadInner_ -= kStairsTreadNosing;
    treadOuter_ += kStairsTreadNosing;
  }

  BuildTreadsAndRisers();
  BuildStringer(innerRadius_, true);
  BuildStringer(outerRadius_, false);
  BuildHeaderBoard();
  BuildPlanLines();
  // ReverseCurveDir swaps the radii that the left and right railing settings stand for.
  const bool leftAtOuter = !s.ReverseCurveDir;
  if ((leftAtOuter && s.LeftRailing) || (!leftAtOuter && s.RightRailing))
    s.RailingLength += BuildRailing(outerRadius_);
  if ((leftAtOuter && s.RightRailing) || (!leftAtOuter && s.LeftRailing))
    s.RailingLength += BuildRailing(innerRadius_);

  MeshBuilder world(true);
  Settle(tread_, world);
  EmitStairsMesh(world, materials_.tread, *parts_.tread);
  Settle(riser_, world);
  EmitStairsMesh(world, materials_.riser, *parts_.frame);
  Settle(stringer_, world);
  EmitStairsMesh(world, materials_.stringer, *parts_.frame);
  Settle(skirting_, world);
  EmitStairsMesh(world, materials_.skirting, *parts_.frame);
  Settle(header_, world);
  EmitStairsMesh(world, materials_.fascia, *parts_.frame);
  s.model().MarkDirty();
}

void CurvedDeckStairsBuilder::AddTread(float angle, float bottom) {
  const DeckStairs& s = stairs_;
  float spanIn = stepAngle_;
  float spanOut = stepAngle_;
  // The nosing is a length, so it takes a larger angle at the inner radius than at the outer one,
  // hence two spans. With RoundNosing the slabs end at the step angle and the rounded piece is set
  // in front of them.
  if (!s.RoundNosing) {
    spanIn += kStairsTreadNosing / treadInner_;
    spanOut += kStairsTreadNosing / treadOuter_;
  }
  const int n = static_cast<int>(spanIn / sampleAngle_);
  // m samples bound m - 1 slabs, and the lower limit of 2 keeps that divisor above zero. A step of
  // 0.278 with samples of 0.033 gives a round-nosed tread 8 samples and 7 slabs.
  const int m = std::clamp(n, 2, kCurvedMaxSegments);
  const float top = bottom + 1.0f;
  for (int j = 0; j + 1 < m; ++j) {
    const float f0 = static_cast<float>(j) / static_cast<float>(m - 1);
    const float f1 = static_cast<float>(j + 1) / static_cast<float>(m - 1);
    const float i0 = angle + spanIn * f0;
    const float i1 = angle + spanIn * f1;
    const float o0 = angle + spanOut * f0;
    const float o1 = angle + spanOut * f1;
    const Point3 c[8] = {Polar(treadInner_, i0, bottom), Polar(treadOuter_, o0, bottom),
                         Polar(treadOuter_, o1, bottom), Polar(treadInner_, i1, bottom),
                         Polar(treadInner_, i0, top),    Polar(treadOuter_, o0, top),
                         Polar(treadOuter_, o1, top),    Polar(treadInner_, i1, top)};
    AddHex(tread_, c, kStairsTextureScale);
  }
  if (s.RoundNosing) {
    const float front = angle + spanIn;
    const Point3 forward{-std::sin(front), 0.0f, -std::cos(front)};
    AddRoundNosing(tread_, Polar(treadInner_, front, bottom), Polar(treadOuter_, front, bottom),
                   forward, kStairsTextureScale);
  }
}

void CurvedDeckStairsBuilder::BuildTreadsAndRisers() {
  const DeckStairs& s = stairs_;
  // Takes back the nosing Build added to the tread ends, so that risers end level with the outside
  // faces of open stringers.
  const float pull = s.SolidStringers ? 0.0f : kStairsTreadNosing;
  auto riser = [&](float angle, float low) {
    Box3 box;
    box.AddPoint({treadInner_ + pull, low, 0.0f});
    box.AddPoint({treadOuter_ - pull, low + rise_, 1.0f});
    Matrix m;
    m.RotateY(angle);
    riser_.AddBox(box, m, kStairsTextureScale, true, 0.0f, false);
  };
  for (int i = 0; i < treadCount_; ++i) {
    const float c = -1.0f - static_cast<float>(i) * rise_;
    const float a = static_cast<float>(i) * stepAngle_;
    AddTread(a, c);
    // Riser i stands where tread i begins and reaches up to the underside of the tread above.
    // Tread 0 gets none because the deck's fascia and the header board are there; the call after
    // the loop closes the front of the last tread.
    if (s.AddRisers && i > 0) riser(a, c);
  }
  if (s.AddRisers)
    riser(static_cast<float>(treadCount_) * stepAngle_,
          -1.0f - static_cast<float>(treadCount_) * rise_);
}

void CurvedDeckStairsBuilder::BuildStringer(float radius, bool inner) {
  DeckStairs& s = stairs_;
  float r = radius;
  const float sign = inner ? -1.0f : 1.0f;
  if (!deck_.DefaultRailPosts && deck_.RailPostInside)
    r += sign * (deck_.RailPostSize / 2.0f + 0.25f);
  // A solid stringer moves out by its own thickness of one inch, so it stands against the tread
  // ends instead of under them.
  if (s.SolidStringers) r += sign;
  const float r0 = inner ? r : r - 1.0f;
  const float r1 = inner ? r + 1.0f : r;
  // The count does not depend on the radius, so both calls store the same stringerSegments_. Zero
  // segments or a radius of zero or less must end the method here, since both are divisors below.
  const int segments = std::min(static_cast<int>(stepAngle_ / sampleAngle_), kCurvedMaxSegments);
  stringerSegments_ = segments;
  if (segments <= 0 || r <= 0.0f) return;
  const float dy = rise_ / static_cast<float>(segments);
  // The angle where the first piece ends. Later pieces are a full step long, so the correction
  // carries down to the foot; the inch left for a riser is 0.0167 radians at r = 60.
  float section = stepAngle_;
  if (s.AddRisers) section -= 1.0f / r;
  if (s.SolidStringers) section += 1.75f / r;
  const bool skirting = deck_.AddSkirting && s.AddSkirting;
  const float ground = -static_cast<float>(treadCount_) * rise_;
  const float face = inner ? r0 : r1;  // the outside face, away from the treads
  // Heights of a solid board, starting at the deck edge. They carry over from tread to tread and
  // fall by dy a segment, one rise_ a tread, so the board slopes without steps. An open stringer
  // starts afresh under each tread instead.
  float solidTop = rise_;
  float solidBottom = -1.0f - rise_;
  for (int i = 0; i < treadCount_; ++i) {
    const float from = i == 0 ? 0.0f : section + static_cast<float>(i - 1) * stepAngle_;
    const float to = section + static_cast<float>(i) * stepAngle_;
    const bool last = i == treadCount_ - 1;
    const float flatTop = -1.0f - static_cast<float>(i) * rise_;
    for (int j = 0; j < segments; ++j) {
      const float a0 = from + (to - from) * static_cast<float>(j) / static_cast<float>(segments);
      const float a1 =
          from + (to - from) * static_cast<float>(j + 1) / static_cast<float>(segments);
      float top0;
      float top1;
      float bottom0;
      float bottom1;
      if (s.SolidStringers) {
        top0 = solidTop;
        top1 = solidTop - dy;
        bottom0 = solidBottom;
        bottom1 = last ? solidBottom : solidBottom - dy;
        solidTop = top1;
        solidBottom = bottom1;
      } else {
        top0 = flatTop;
        top1 = flatTop;
        bottom0 = last ? flatTop - rise_ : flatTop - rise_ - dy * static_cast<float>(j);
        bottom1 = last ? flatTop - rise_ : flatTop - rise_ - dy * static_cast<float>(j + 1);
      }
      const Point3 c[8] = {Polar(r0, a0, bottom0), Polar(r1, a0, bottom0), Polar(r1, a1, bottom1),
                           Polar(r0, a1, bottom1), Polar(r0, a0, top0),    Polar(r1, a0, top0),
                           Polar(r1, a1, top1),    Polar(r0, a1, top1)};
      AddHex(stringer_, c, kStairsTextureScale);
      if (skirting && !last) {
        const Point3 q[4] = {Polar(face, a0, bottom0), Polar(face, a1, bottom1),
                             Polar(face, a1, ground), Polar(face, a0, ground)};
        const Point3 out = Polar(1.0f, (a0 + a1) / 2.0f, 0.0f) * sign;
        AddFacingQuad(skirting_, q[0], q[1], q[2], q[3], out, kStairsTextureScale);
        AddFacingQuad(skirting_, q[0], q[1], q[2], q[3], out * -1.0f, kStairsTextureScale);
        // Mean height times arc length: sides of 40 and 39 inches at radius 60 over 1/30 radian
        // give 39.5 * 2 = 79 square inches.
        const float height = ((bottom0 - ground) + (bottom1 - ground)) / 2.0f;
        s.SkirtingArea += std::max(height, 0.0f) * face * (a1 - a0);
      }
    }
  }
}

void CurvedDeckStairsBuilder::BuildHeaderBoard() {
  const DeckStairs& s = stairs_;
  const float fascia = deck_.DefaultFascia ? 9.5f : deck_.FasciaHeight;
  // The board fills what the fascia leaves open down to the underside of the second tread's level:
  // rise_ 6.25 and a fascia of 9.5 leave 2 * 6.25 + 1 - 9.5 = 4 inches. A deeper fascia leaves no
  // board.
  if (2.0f * rise_ + 1.0f - fascia <= 0.01f) return;
  float inner = innerRadius_;
  float outer = outerRadius_;
  if (!deck_.DefaultRailPosts && deck_.RailPostInside) {
    inner -= deck_.RailPostSize / 2.0f + 0.25f;
    outer += deck_.RailPostSize / 2.0f + 0.25f;
  }
  if (s.SolidStringers) {
    inner -= 1.0f;
    outer += 1.0f;
  }
  const float near = deck_.AddSkirting && s.AddSkirting ? 0.02f : 0.01f;
  Box3 box;
  box.AddPoint({inner, -rise_ - 1.0f, near});
  box.AddPoint({outer, rise_ - fascia, 3.5f});
  header_.AddBox(box, Matrix{}, kStairsHeaderTextureScale, true, 0.0f, false);
}

void CurvedDeckStairsBuilder::BuildPlanLines() {
  DeckStairs& s = stairs_;
  const float treads = static_cast<float>(treadCount_);
  // At least three samples keep n - 1 usable as a divisor; over those n - 1 gaps the walk line
  // falls by treads * rise_.
  const int n = std::clamp(static_cast<int>(std::lround(stepAngle_ / sampleAngle_ * treads)), 3,
                           kCurvedMaxSegments * 8);
  const float startHeight = rise_ + 0.1f + 0.75f * rise_ / s.Run;
  const float fall = treads * rise_ / static_cast<float>(n - 1);
  Polyline walk;
  for (int j = 0; j < n; ++j) {
    const float a = totalAngle_ * static_cast<float>(j) / static_cast<float>(n - 1);
    walk.points.push_back(Place(Polar(walkRadius_, a, startHeight - fall * static_cast<float>(j))));
  }
  s.WalkLineGuide = std::move(walk);
  const float endHeight = startHeight - static_cast<float>(n) * fall;
  Polyline radius;
  radius.points = {Place(Polar(innerRadius_, totalAngle_, endHeight)),
                   Place({0.0f, endHeight, 0.0f}), Place(Polar(innerRadius_, 0.0f, endHeight))};
  s.RadiusGuide = std::move(radius);
  for (int i = 0; i < treadCount_; ++i) {
    // Line i follows the front of tread i, nosing included, a tenth of an inch above its top.
    const float a = static_cast<float>(i + 1) * stepAngle_;
    const float y = 0.1f - static_cast<float>(i) * rise_;
    Polyline line;
    line.points = {Place(Polar(treadInner_, a + kStairsTreadNosing / treadInner_, y)),
                   Place(Polar(treadOuter_, a + kStairsTreadNosing / treadOuter_, y))};
    s.StepLines.push_back(std::move(line));
  }
}

float CurvedDeckStairsBuilder::BuildRailing(float radius) {
  DeckStairs& s = stairs_;
  float postSize = 3.5f;
  PostRunParams params = MakeStairsRailingParams(deck_, materials_, postSize);
  const float r = radius;
  // In each branch below a0 + range stays totalAngle_ - (postSize + 1) / r: what the start gains,
  // the range loses, so the end post keeps its place.
  float range = totalAngle_ - (postSize + 1.0f) / r;
  float a0 = 0.0f;
  if (deck_.DefaultRailPosts) {
    a0 = (postSize / 2.0f) / r;
    range -= a0;
  } else {
    float half = postSize / 2.0f;
    if (deck_.CapStyle == 0) {
      // Flush posts: no wider than the top rail's half width.
      const RailProfile* rail = RailProfileList::GetTop().Get(params.topRailIndex);
      half = std::min(half, rail ? std::fabs(rail->bounds.minX) : 0.0f);
    }
    a0 = half / r;
    range -= half / r;
    if (deck_.RailPostInside) {
      const float k = (deck_.RailPostSize / 2.0f + 1.5f) / r;
      a0 -= k;
      range += k;
    }
  }
  const int n = std::clamp(static_cast<int>(range / sampleAngle_), 0, kCurvedMaxSegments * 8);
  std::vector<Point3> path;
  for (int j = 0; j <= n; ++j) {
    const float f = n > 0 ? static_cast<float>(j) / static_cast<float>(n) : 0.0f;
    // The path falls from the deck edge to one inch above the last tread: with eight risers of
    // 6.25 from 6.25 to 6.25 - (50 - 6.25 - 1) = -36.5, that tread's top being at -37.5.
    const float y =
        rise_ - static_cast<float>(j) *
                    (n > 0 ? (totalHeight_ - rise_ - 1.0f) / static_cast<float>(n) : 0.0f);
    path.push_back(Place(Polar(r, a0 + f * range, y)));
  }
  // A range shorter than one sample leaves a single point, which has no direction, so no railing
  // is built.
  if (path.size() < 2) return 0.0f;
  std::vector<Point3> normals(path.size());
  for (size_t j = 0; j < path.size(); ++j) {
    // The last point has no segment after it and takes the direction of the one before.
    const size_t a = j + 1 < path.size() ? j : j - 1;
    const Point3 d = StairsGroundUnit(path[a + 1] - path[a]);
    normals[j] = {-d.z, 0.0f, d.x};
  }
  params.startPost = false;
  params.endPost = true;
  const float ground = yOffset_ - static_cast<float>(treadCount_) * rise_;
  params.startPostBottom = ground;
  params.endPostBottom = ground;
  PostBuilder builder;
  return builder.Build(path, normals, *parts_.frame, params, s.railingModel().Root());
}

float CurvedDeckStairsBuilder::ProbeAutoHeight() {
  // Follows the slope down step by step with rays across the width, four inches apart, and stops
  // at the first step that hits something; the deepest hit there sets the height. For a width of
  // 36 the extra tenth in length makes sure of the tenth ray, at the inner radius. Without a scene
  // or a hit the result is one Rise.
  const DeckStairs& s = stairs_;
  float result = s.Rise;
  if (!dynamic_cast<Scene*>(&GetSceneServices())) return result;
  const float length = width_ + 0.1f;
  const float top = start_.y;
  // The local frame's y is laid over the edge height while probing.
  const float keep = yOffset_;
  yOffset_ = 0.0f;
  for (int k = 1;; ++k) {
    const float a = static_cast<float>(k) * stepAngle_;
    if (a >= 32.0f * kCurvedTwoPi || k > kStairsMaxSteps) break;
    const float previous = static_cast<float>(k - 1) * stepAngle_;
    const float fromY = top - static_cast<float>(k - 1) * s.Rise + 0.5f;
    const float toY = top - static_cast<float>(k) * s.Rise;
    bool hit = false;
    for (float t = 0.0f; t <= length; t += 4.0f) {
      const float r = outerRadius_ - t;
      const Point3 from = Place(Polar(r, previous, fromY));
      const Point3 to = Place(Polar(r, a, toY));
      float hitY = 0.0f;
      if (ProbeStairsRay(deck_, from, to, hitY)) {
        result = std::max(result, top - hitY);
        hit = true;
      }
    }
    if (hit) break;
  }
  yOffset_ = keep;
  return result;
}

}  // namespace caldrix
