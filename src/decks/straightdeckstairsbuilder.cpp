/*
 * Builds a straight flight along a deck edge by moving the edge outward one run and down one rise
 * per step. Build first sets the level edge and its mitred directions, from which the height
 * probe, the step lines and the header board are measured; then it settles height, rise and step
 * count. BuildSteps gathers the boards in separate mesh builders and records the side end points
 * that the railings need, so it has to run before them. A closed edge has no sides, hence no
 * stringers, railings or skirting.
 */
#include "decks/straightdeckstairsbuilder.h"

#include <algorithm>
#include <cmath>

#include "decks/deck.h"
#include "decks/deckstairs.h"
#include "foundation/math/matrix.h"
#include "models/model.h"
#include "models/modelpart.h"

namespace caldrix {

namespace {

constexpr float kStraightThickness = 1.0f;
// How far a round nosing reaches ahead of the board it finishes.
constexpr float kStraightNosingReach = 0.625f;

// The outside of an edge running along `t` (the stairs' outlines are wound for this).
Point3 StraightOutward(const Point3& t) { return StairsGroundUnit({-t.z, 0.0f, t.x}); }

Point3 StraightAt(const Point3& p, float y) { return {p.x, y, p.z}; }

// Quads between two lines of equal length, facing `facing` (per segment, the side normal
// pointing along it when `sideFacing`), segment by segment; closed lines wrap.
void StraightStrip(MeshBuilder& builder, const std::vector<Point3>& a, const std::vector<Point3>& b,
                   bool closed, const Point3& facing) {
  const size_t count = std::min(a.size(), b.size());
  // Four points give three quads on an open line and four on a closed one, whose last quad runs
  // from point 3 back to point 0.
  const size_t segments = closed ? count : (count > 0 ? count - 1 : 0);
  for (size_t j = 0; j < segments; ++j) {
    const size_t k = (j + 1) % count;
    AddFacingQuad(builder, a[j], a[k], b[k], b[j], facing, kStairsTextureScale);
  }
}

// Quads between two lines facing outward (per segment) or inward.
void StraightSideStrip(MeshBuilder& builder, const std::vector<Point3>& a,
                       const std::vector<Point3>& b, bool closed, bool outward) {
  const size_t count = std::min(a.size(), b.size());
  const size_t segments = closed ? count : (count > 0 ? count - 1 : 0);
  for (size_t j = 0; j < segments; ++j) {
    const size_t k = (j + 1) % count;
    Point3 facing = StraightOutward(a[k] - a[j]);
    if (!outward) facing = facing * -1.0f;
    AddFacingQuad(builder, a[j], a[k], b[k], b[j], facing, kStairsTextureScale);
  }
}

std::vector<Point3> StraightLifted(const std::vector<Point3>& line, float y) {
  std::vector<Point3> out = line;
  for (Point3& p : out) p.y = y;
  return out;
}

}  // namespace

StraightDeckStairsBuilder::StraightDeckStairsBuilder(DeckStairs& stairs, Deck& deck)
    : stairs_(stairs), deck_(deck) {}

StraightDeckStairsBuilder::~StraightDeckStairsBuilder() = default;

// Directions are longer than 1 at corners so that the edges between them move by `distance`: at a
// right angle the direction is 1.414 long, and an offset of 10 shifts the corner 14.14 but both
// edges 10.
std::vector<Point3> StraightDeckStairsBuilder::Offset(float distance, float y) const {
  std::vector<Point3> out(edge_.size());
  for (size_t j = 0; j < edge_.size(); ++j)
    out[j] = StraightAt(edge_[j] + directions_[j] * distance, y);
  return out;
}

void StraightDeckStairsBuilder::Build() {
  DeckStairs& s = stairs_;
  StartDeckStairsBuild(s, deck_, parts_, materials_);
  edge_ = StraightLifted(s.TopEdge.points, deck_.TopHeight);
  closed_ = s.TopEdge.closed;
  if (edge_.size() < 2) return;

  // Mitred outward directions: a unit step outward from every edge point.
  const size_t c = edge_.size();
  directions_.assign(c, Point3{0.0f, 0.0f, 0.0f});
  for (size_t j = 0; j < c; ++j) {
    const bool hasPrev = closed_ || j > 0;
    const bool hasNext = closed_ || j + 1 < c;
    const Point3 nPrev = hasPrev ? StraightOutward(edge_[j] - edge_[(j + c - 1) % c]) : Point3{};
    const Point3 nNext = hasNext ? StraightOutward(edge_[(j + 1) % c] - edge_[j]) : Point3{};
    Point3 m = StairsGroundUnit(nPrev + nNext);
    // Opposite normals cancel where the edge doubles back on itself; one neighbour's normal is
    // used then.
    if (Dot(m, m) < 0.5f) m = hasNext ? nNext : nPrev;
    // Held at 0.25 or more, so a very sharp corner reaches out at most 4 times the offset.
    const float cosine = std::max(Dot(m, hasNext ? nNext : nPrev), 0.25f);
    directions_[j] = m * (1.0f / cosine);
  }

  const float height = s.AutoHeight ? ComputeAutoHeight() : s.Height;
  s.UsedHeight = height;
  // There is one rise more than there are treads. A height of 30 with a rise of 7 gives 29.99 / 7,
  // so 4 treads and 5 rises of 6. The 0.01 keeps exact multiples from gaining a step: 28 gives 3
  // treads and 4 rises of 7, not 4 treads and rises of 5.6.
  int n = static_cast<int>(std::clamp((height - 0.01f) / s.Rise, 0.0f, float{kStairsMaxSteps}));
  rise_ = height / static_cast<float>(n + 1);
  s.ActualRise = rise_;
  s.StepCount = n;
  totalRun_ = static_cast<float>(n) * s.Run;
  if (!closed_) LimitRunToConvergingSides();
  s.StepCount = std::max(s.StepCount, 1);

  BuildSteps();

  s.RailingLength = 0.0f;
  if (!closed_) {
    if (s.LeftRailing) s.RailingLength += BuildSideRailing(leftBottom_, leftTop_, true);
    if (s.RightRailing) s.RailingLength += BuildSideRailing(rightBottom_, rightTop_, false);
  }
  EmitStairsMesh(tread_, materials_.tread, *parts_.tread);
  EmitStairsMesh(riser_, materials_.riser, *parts_.frame);
  EmitStairsMesh(stringer_, materials_.stringer, *parts_.frame);
  EmitStairsMesh(header_, materials_.fascia, *parts_.frame);
  EmitStairsMesh(skirting_, materials_.skirting, *parts_.frame);
  s.model().MarkDirty();
}

// Sends a ray from each edge point down the slope of the stairs: with a run of 10 and a rise of 7
// it ends 6000 out and 4200 down. The deepest hit sets the height, and one rise is the least. The
// direction is made unit length again, as a stretched corner direction would flatten the ray.
float StraightDeckStairsBuilder::ComputeAutoHeight() {
  const DeckStairs& s = stairs_;
  float result = s.Rise;
  for (size_t j = 0; j < edge_.size(); ++j) {
    const Point3& p = edge_[j];
    const Point3 out = StairsGroundUnit(directions_[j]);
    const Point3 end = p + out * (600.0f * s.Run) + Point3{0.0f, -600.0f * s.Rise, 0.0f};
    float hitY = 0.0f;
    if (ProbeStairsRay(deck_, p, end, hitY)) result = std::max(result, p.y - hitY);
  }
  return result;
}

// Shortens an open flight whose two sides run toward each other, so that the steps stop before the
// sides cross. With two points there is one edge and the sides are parallel.
void StraightDeckStairsBuilder::LimitRunToConvergingSides() {
  DeckStairs& s = stairs_;
  const size_t c = edge_.size();
  if (c < 3) return;
  const Point3 m1 = StraightOutward(edge_[1] - edge_[0]);
  const Point3 m2 = StraightOutward(edge_[c - 1] - edge_[c - 2]);
  // Where the two sides, each 2 x totalRun long, meet in the ground plane.
  const Point3 a = edge_[0];
  const Point3 b = edge_[c - 1];
  const Point3 r = m1 * (2.0f * totalRun_);
  const Point3 q = m2 * (2.0f * totalRun_);
  // Solves a + t r = b + u q in the ground plane. A denominator near zero means parallel sides or
  // no run; t or u outside 0 to 1 means the sides do not meet within twice the run.
  const float denom = r.x * q.z - r.z * q.x;
  if (std::fabs(denom) < 1e-9f) return;
  const Point3 ab = b - a;
  const float t = (ab.x * q.z - ab.z * q.x) / denom;
  const float u = (ab.x * r.z - ab.z * r.x) / denom;
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return;
  const float reach = t * std::sqrt(r.x * r.x + r.z * r.z);
  const float alpha = std::acos(std::clamp(Dot(m1, m2), -1.0f, 1.0f));
  // With the meeting point 100 out and 90 degrees between the sides the limit is 100 - 24 x 1 =
  // 76, and a run of 10 then allows 7 steps.
  const float runLimit = std::max(reach - 24.0f * std::tan(alpha / 2.0f), s.Run);
  if (totalRun_ > runLimit) {
    s.StepCount = std::max(1, static_cast<int>(runLimit / s.Run));
    totalRun_ = static_cast<float>(s.StepCount) * s.Run;
  }
}

void StraightDeckStairsBuilder::BuildSteps() {
  DeckStairs& s = stairs_;
  const int n = s.StepCount;
  const float top = deck_.TopHeight;
  const size_t c = edge_.size();
  leftTop_ = edge_.front();
  rightTop_ = edge_.back();
  const bool skirting = deck_.AddSkirting && s.AddSkirting;

  // A header is needed where the second tread's level lies below the fascia: with a rise of 7 and
  // a fascia 9.25 deep, 14 exceeds 9.26, and the board covers the span from 9.25 to 14 below the
  // top.
  if (2.0f * rise_ > deck_.GetFasciaDepth() + 0.01f) BuildHeaderBoard(edge_, directions_);

  std::vector<Point3> previous = edge_;
  std::vector<Point3> left;
  std::vector<Point3> right;
  const size_t sides[2] = {0, c - 1};
  for (int i = 0; i < n; ++i) {
    const float y = top - static_cast<float>(i + 1) * rise_;
    // Measured from the deck edge and not from the previous line, so rounding does not build up
    // from step to step.
    const std::vector<Point3> q = Offset(static_cast<float>(i + 1) * s.Run, y);
    Polyline line;
    line.points = q;
    line.closed = closed_;
    s.StepLines.push_back(std::move(line));
    if (i == n - 1) {
      leftBottom_ = StraightAt(q.front(), y - rise_);
      rightBottom_ = StraightAt(q.back(), y - rise_);
    }
    std::vector<Point3> back(c);   // K: under the previous nosing
    std::vector<Point3> front(c);  // F: the riser face under this tread's nosing
    for (size_t j = 0; j < c; ++j) {
      const Point3 d = StairsGroundUnit(q[j] - previous[j]);
      // The tread starts one nosing depth behind the line above it, so the nosing overhangs it; on
      // the first step that line is the deck edge itself.
      back[j] = StraightAt(previous[j] - d * kStairsTreadNosing, y);
      front[j] = StraightAt(q[j] - d * kStairsTreadNosing, y);
    }

    // The tread: a board from K to the nosing line; with a round nosing the board stops
    // short of the line by the nosing's reach and the nosing runs along its front edge.
    std::vector<Point3> lip = q;
    if (s.RoundNosing)
      for (size_t j = 0; j < c; ++j)
        lip[j] = q[j] - StairsGroundUnit(q[j] - previous[j]) * kStraightNosingReach;
    const std::vector<Point3> under = StraightLifted(back, y - kStraightThickness);
    const std::vector<Point3> nose = StraightLifted(lip, y - kStraightThickness);
    StraightStrip(tread_, back, lip, closed_, {0.0f, 1.0f, 0.0f});
    StraightStrip(tread_, under, nose, closed_, {0.0f, -1.0f, 0.0f});
    StraightSideStrip(tread_, under, back, closed_, false);
    if (s.RoundNosing) {
      const size_t segments = closed_ ? c : c - 1;
      for (size_t j = 0; j < segments; ++j) {
        const size_t k = (j + 1) % c;
        AddRoundNosing(tread_, nose[j], nose[k], StraightOutward(nose[k] - nose[j]),
                       kStairsTextureScale);
      }
    } else {
      StraightSideStrip(tread_, nose, lip, closed_, true);
    }
    if (!closed_) {
      for (size_t j : sides) {
        const Point3 along =
            StairsGroundUnit(j == 0 ? edge_[0] - edge_[1] : edge_[c - 1] - edge_[c - 2]);
        AddFacingQuad(tread_, back[j], lip[j], nose[j], under[j], along, kStairsTextureScale);
      }
    }

    // Stringer profiles, left from point 0 and right from the last point.
    if (!closed_) {
      for (int side = 0; side < 2; ++side) {
        const size_t j = sides[side];
        std::vector<Point3>& profile = side == 0 ? left : right;
        // The outline runs from under the deck edge out to the foot and back. Two steps give 7
        // points when the stringer follows the underside of the treads, and 5 when it is solid and
        // runs straight from the deck's top to the foot.
        if (i == 0) {
          profile.push_back(StraightAt(edge_[j], y - rise_));
          profile.push_back(
              StraightAt(edge_[j], s.SolidStringers ? y + rise_ : y - kStraightThickness));
        }
        if (i >= 1 && !s.SolidStringers)
          profile.push_back(StraightAt(back[j], y - kStraightThickness));
        if (!s.SolidStringers || i == n - 1)
          profile.push_back(StraightAt(front[j], y - kStraightThickness));
        if (i == n - 1) {
          profile.push_back(StraightAt(front[j], y - rise_));
          if (s.SolidStringers) {
            const Point3 d = StairsGroundUnit(front[j] - back[j]);
            // Has to happen before the closing point is added, while the last two entries are
            // still the front ones. Both move out by 1.1 and the upper one also rises by 1.1.
            const size_t m = profile.size();
            profile[m - 1] = profile[m - 1] + d * 1.1f;
            profile[m - 2] = profile[m - 2] + d * 1.1f + Point3{0.0f, 1.1f, 0.0f};
          }
          profile.push_back(StraightAt(back[j], y - rise_));
        }
      }
    }

    // Risers: under the previous tread, and at the foot under this one.
    if (s.AddRisers) {
      // Takes the line by value, as widening it for solid stringers must not change `back` or
      // `front`. With two points the second end reads the first after its move, which leaves the
      // direction the same.
      auto riser = [&](std::vector<Point3> line, float low, float high) {
        if (!closed_ && s.SolidStringers && line.size() >= 2) {
          line.front() = line.front() + StairsGroundUnit(line[0] - line[1]) * 0.75f;
          line.back() = line.back() + StairsGroundUnit(line[c - 1] - line[c - 2]) * 0.75f;
        }
        const std::vector<Point3> lower = StraightLifted(line, low);
        const std::vector<Point3> upper = StraightLifted(line, high);
        StraightSideStrip(riser_, lower, upper, closed_, true);
        StraightSideStrip(riser_, lower, upper, closed_, false);
      };
      // Reaches from this tread's underside to that of the tread above: with treads at 24 and 18
      // the riser spans 17 to 23.
      if (i >= 1) riser(back, y - kStraightThickness, y + rise_ - kStraightThickness);
      if (i == n - 1) riser(front, y - rise_, y - kStraightThickness);
    }
    previous = q;
  }

  if (closed_) return;
  BuildStringer(left, true);
  BuildStringer(right, false);
  if (!skirting) return;
  // Fills the triangle below the stringer's sloping lower edge, drawn from both sides. A triangle
  // 40 out and 18 down has an area of 360, and its two faces add 720.
  for (const std::vector<Point3>* profile : {&left, &right}) {
    if (profile->size() < 3) continue;
    const Point3 s0 = profile->front();
    const Point3 last = profile->back();
    const Point3 corner{s0.x, last.y, s0.z};
    const Point3 out = StairsGroundUnit(last - s0);
    const Point3 side = StraightOutward(out);
    skirting_.AddTriangleUV(s0, corner, last, side, Matrix{});
    skirting_.AddTriangleUV(s0, last, corner, side * -1.0f, Matrix{});
    const Point3 d = last - s0;
    const float area = 0.5f * std::sqrt(d.x * d.x + d.z * d.z) * std::fabs(s0.y - last.y);
    s.SkirtingArea += 2.0f * area;
  }
}

// Makes a board 3.5 deep from the fascia's lower edge down to the second tread's level. Two rises
// must exceed the fascia depth, which the caller checks, or the upper line would fall below the
// lower one.
void StraightDeckStairsBuilder::BuildHeaderBoard(const std::vector<Point3>& edge,
                                                 const std::vector<Point3>& normals) {
  const DeckStairs& s = stairs_;
  const float top = deck_.TopHeight;
  const size_t c = edge.size();
  std::vector<Point3> a = edge;
  std::vector<Point3> n(c);
  for (size_t j = 0; j < c; ++j) n[j] = normals[j];
  if (deck_.AddSkirting && s.AddSkirting)
    for (size_t j = 0; j < c; ++j) a[j] = a[j] + n[j] * 0.25f;
  // Widened by the same 0.8 that BuildStringer moves solid stringers outward, so the board reaches
  // as far as they do.
  if (s.SolidStringers && !closed_) {
    a.front() = a.front() + StairsGroundUnit(edge[0] - edge[1]) * 0.8f;
    a.back() = a.back() + StairsGroundUnit(edge[c - 1] - edge[c - 2]) * 0.8f;
  }
  const float upperY = top - deck_.GetFasciaDepth();
  const float lowerY = top - 2.0f * rise_;
  const std::vector<Point3> upper = StraightLifted(a, upperY);
  const std::vector<Point3> lower = StraightLifted(a, lowerY);
  std::vector<Point3> backUpper(c);
  std::vector<Point3> backLower(c);
  for (size_t j = 0; j < c; ++j) {
    backUpper[j] = upper[j] - n[j] * 3.5f;
    backLower[j] = lower[j] - n[j] * 3.5f;
  }
  StraightSideStrip(header_, lower, upper, closed_, true);
  StraightSideStrip(header_, backLower, backUpper, closed_, false);
  StraightStrip(header_, backLower, lower, closed_, {0.0f, -1.0f, 0.0f});
  if (closed_) return;
  AddFacingQuad(header_, backLower[0], lower[0], upper[0], backUpper[0],
                StairsGroundUnit(edge[0] - edge[1]), kStairsHeaderTextureScale);
  AddFacingQuad(header_, backLower[c - 1], lower[c - 1], upper[c - 1], backUpper[c - 1],
                StairsGroundUnit(edge[c - 1] - edge[c - 2]), kStairsHeaderTextureScale);
}

// Makes a plate 1 thick from the side profile, growing toward the middle of the stairs. A solid
// one is first moved 0.8 outward, which leaves 0.2 of it inside the tread ends.
void StraightDeckStairsBuilder::BuildStringer(std::vector<Point3> profile, bool left) {
  const DeckStairs& s = stairs_;
  const size_t c = edge_.size();
  const size_t m = profile.size();
  if (m < 3 || c < 2) return;
  // Toward the middle of the stairs.
  const Point3 middle =
      left ? StairsGroundUnit(edge_[1] - edge_[0]) : StairsGroundUnit(edge_[c - 2] - edge_[c - 1]);
  if (s.SolidStringers)
    for (Point3& p : profile) p = p - middle * 0.8f;
  std::vector<Point3> inner = profile;
  for (Point3& p : inner) p = p + middle;
  // Face mapping: u along the run, v up, one repeat per 36 inches.
  const Point3 run = StairsGroundUnit(profile[m - 1] - profile[0]);
  Matrix uv;
  uv.m[0][0] = run.x * kStairsTextureScale;
  uv.m[1][0] = 0.0f;
  uv.m[2][0] = run.z * kStairsTextureScale;
  uv.m[0][1] = 0.0f;
  uv.m[1][1] = kStairsTextureScale;
  uv.m[2][1] = 0.0f;
  std::vector<Point3> reversed(profile.rbegin(), profile.rend());
  std::vector<Point3> innerReversed(inner.rbegin(), inner.rend());
  const Point3 outside = middle * -1.0f;
  // Both windings: the profile may run either way round.
  stringer_.AddTessellatedPolygon(&profile, 1, outside, uv);
  stringer_.AddTessellatedPolygon(&reversed, 1, outside, uv);
  stringer_.AddTessellatedPolygon(&inner, 1, middle, uv);
  stringer_.AddTessellatedPolygon(&innerReversed, 1, middle, uv);
  // Starts at 1 to leave out the upright edge at the deck; the last round wraps to point 0 and
  // gives the sloping underside.
  for (size_t k = 1; k < m; ++k) {
    const size_t next = (k + 1) % m;
    const Point3 e = profile[next] - profile[k];
    // This is the edge turned a quarter in the plane of run and height: 10 along the run gives 10
    // up, and a drop of 6 gives 6 along the run.
    Point3 facing = Point3{-e.y * run.x, e.x * run.x + e.z * run.z, -e.y * run.z};
    AddFacingQuad(stringer_, profile[k], profile[next], inner[next], inner[k], facing,
                  kStairsTextureScale);
    AddFacingQuad(stringer_, profile[k], profile[next], inner[next], inner[k], facing * -1.0f,
                  kStairsTextureScale);
  }
}

// Sets a railing parallel to the line of nosings and returns its length, or 0 when the side has
// none. `bottom` lies one rise below the last nosing, so it is lifted by that much first.
float StraightDeckStairsBuilder::BuildSideRailing(const Point3& bottom, const Point3& topPoint,
                                                  bool left) {
  DeckStairs& s = stairs_;
  float postSize = 3.5f;
  PostRunParams params = MakeStairsRailingParams(deck_, materials_, postSize);
  Point3 top = topPoint;
  const Point3 raised = bottom + Point3{0.0f, rise_, 0.0f};
  Point3 d = top - raised;
  const float length = std::sqrt(Dot(d, d));
  if (length < 1e-5f) return 0.0f;
  d = d * (1.0f / length);
  const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
  const float c = std::max(horizontal, 1e-5f);
  // Dividing by the horizontal share of `d` makes the shift count in plan: a 3.5 post moves 1.75 +
  // 1.5 = 3.25 toward the deck at unchanged height. The foot moves 1.75 + 1.125 = 2.875 in plan,
  // but up the slope.
  if (!deck_.DefaultRailPosts && deck_.RailPostInside) {
    const float shift = (deck_.RailPostSize / 2.0f + 1.5f) / c;
    top = top + Point3{d.x * shift, 0.0f, d.z * shift};
  }
  const Point3 foot = raised + d * ((postSize / 2.0f + 1.125f) / c);
  // The sides run opposite ways so that the same quarter turn gives a normal pointing away from
  // the flight on both. The foot thus ends the left path and starts the right one, and the post
  // flags mark that end alone.
  std::vector<Point3> path = left ? std::vector<Point3>{top, foot} : std::vector<Point3>{foot, top};
  const Point3 along = StairsGroundUnit(path[1] - path[0]);
  const Point3 normal{-along.z, 0.0f, along.x};
  const std::vector<Point3> normals{normal, normal};
  params.startPost = !left;
  params.endPost = left;
  const float ground = deck_.TopHeight - static_cast<float>(s.StepCount + 1) * rise_;
  params.startPostBottom = ground;
  params.endPostBottom = ground;
  PostBuilder builder;
  return builder.Build(path, normals, *parts_.frame, params, s.railingModel().Root());
}

}  // namespace caldrix
