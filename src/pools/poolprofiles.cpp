#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "pools/poolshellbuilder.h"

namespace caldrix {

namespace {

constexpr float kRepeat = 1.0f / 36.0f;
constexpr Point3 kOut{-1.0f, 0.0f, 0.0f};
constexpr Point3 kIn{1.0f, 0.0f, 0.0f};
constexpr Point3 kUp{0.0f, 1.0f, 0.0f};

void Add(WallProfile& profile, float x, float y, const Point3& normal, float v) {
  MeshVertex vertex;
  vertex.position = {x, y, 0.0f};
  vertex.normal = normal;
  vertex.u = 0.0f;
  vertex.v = v;
  profile.vertices.push_back(vertex);
}

void AddCapPoint(WallProfile& profile, float x, float y) {
  MeshVertex vertex;
  vertex.position = {x, y, 0.0f};
  vertex.u = x * kRepeat;
  vertex.v = y * kRepeat;
  profile.endCap.push_back(vertex);
}

float OuterDepth(const PoolShellBuilder& shell) {
  return shell.settings().topY - shell.settings().outerBottomY;
}

float InnerDepth(const PoolShellBuilder& shell) {
  return shell.settings().topY - shell.settings().floorBottomY;
}

// The water side below the wall top at -ch: the tile band and the finish down to -din, and
// their spans; `first` is the index of the first inner vertex.
void AddInnerFace(const PoolShellBuilder& shell, WallProfile& profile, float ch, float din) {
  const PoolShellSettings& s = shell.settings();
  const int32_t first = static_cast<int32_t>(profile.vertices.size());
  if (s.addTile) {
    Add(profile, 0.0f, -ch, kIn, 0.0f);
    Add(profile, 0.0f, -ch - s.tileSize, kIn, -s.tileSize * shell.tileV());
    Add(profile, 0.0f, -ch - s.tileSize, kIn, (-ch - s.tileSize) * kRepeat);
    Add(profile, 0.0f, -din, kIn, -din * kRepeat);
    shell.AddSpan(profile, shell.Span(PoolShellBuilder::kTileSlot, first, first + 1, shell.tileV(),
                                      ProfileSpan::kAlongA));
    shell.AddSpan(profile, shell.Span(PoolShellBuilder::kFinishSlot, first + 2, first + 3, kRepeat,
                                      ProfileSpan::kAlongA));
  } else {
    Add(profile, 0.0f, -ch, kIn, -ch * kRepeat);
    Add(profile, 0.0f, -din, kIn, -din * kRepeat);
    shell.AddSpan(profile, shell.Span(PoolShellBuilder::kFinishSlot, first, first + 1, kRepeat,
                                      ProfileSpan::kAlongA));
  }
}

// The wall's outer face from the bottom of the outer face up to the coping's underside.
void AddOuterFace(const PoolShellBuilder& shell, WallProfile& profile) {
  const float w = shell.settings().wallWidth;
  const float ch = shell.settings().copingHeight;
  const float dout = OuterDepth(shell);
  const int32_t first = static_cast<int32_t>(profile.vertices.size());
  Add(profile, -w, -dout, kOut, -dout * kRepeat);
  Add(profile, -w, -ch, kOut, -ch * kRepeat);
  shell.AddSpan(profile, shell.Span(PoolShellBuilder::kWallSlot, first, first + 1, kRepeat,
                                    ProfileSpan::kAlongB));
}

// The crest of a negative edge: 2 below the coping's underside, where the water stands.
float CrestY(const PoolShellBuilder& shell) { return -shell.settings().copingHeight - 2.0f; }

// The water side of a stepped, sloped or rounded weir, from the crest down: the tile band
// (ending at the same height as the other edges' band) and the finish.
void AddWeirInnerFace(const PoolShellBuilder& shell, WallProfile& profile) {
  const PoolShellSettings& s = shell.settings();
  const float ch = s.copingHeight;
  const float din = InnerDepth(shell);
  const float yc = CrestY(shell);
  const int32_t first = static_cast<int32_t>(profile.vertices.size());
  if (s.addTile) {
    const float t = s.tileSize;
    // A tile size of 0 (older designs) would divide by zero: the band then starts at v -1.
    const float topV = t > 0.0f ? (t - 2.0f) / t - 1.0f : -1.0f;
    Add(profile, 0.0f, yc, kIn, topV);
    Add(profile, 0.0f, -ch - t, kIn, -1.0f);
    Add(profile, 0.0f, -ch - t, kIn, (-ch - t) * kRepeat);
    Add(profile, 0.0f, -din, kIn, -din * kRepeat);
    shell.AddSpan(profile, shell.Span(PoolShellBuilder::kTileSlot, first, first + 1, shell.tileV(),
                                      ProfileSpan::kAlongA));
    shell.AddSpan(profile, shell.Span(PoolShellBuilder::kFinishSlot, first + 2, first + 3, kRepeat,
                                      ProfileSpan::kAlongMean));
  } else {
    Add(profile, 0.0f, yc, kIn, yc * kRepeat);
    Add(profile, 0.0f, -din, kIn, -din * kRepeat);
    shell.AddSpan(profile, shell.Span(PoolShellBuilder::kFinishSlot, first, first + 1, kRepeat,
                                      ProfileSpan::kAlongMean));
  }
}

// The outer face and the weir top: with the negative-edge surface on, one span of it covers
// both; otherwise the outer face (`first`..`faceLast`) is wall and only the top
// (`topFirst`..`last`) negative-edge surface.
void AddWeirSpans(const PoolShellBuilder& shell, WallProfile& profile, int32_t faceLast,
                  int32_t topFirst, int32_t last) {
  if (shell.settings().negEdgeSurface) {
    shell.AddSpan(profile, shell.Span(PoolShellBuilder::kNegEdgeSlot, 0, last, kRepeat,
                                      ProfileSpan::kAlongB));
    return;
  }
  shell.AddSpan(
      profile, shell.Span(PoolShellBuilder::kWallSlot, 0, faceLast, kRepeat, ProfileSpan::kAlongB));
  shell.AddSpan(profile, shell.Span(PoolShellBuilder::kNegEdgeSlot, topFirst, last, kRepeat,
                                    ProfileSpan::kAlongB));
}

// The wall under a weir, closed where the negative edge ends: from the section's bottoms on the
// water side and the outer side up to the wall top of the neighbouring edges.
void AddWeirCap(const PoolShellBuilder& shell, WallProfile& profile, float innerBottom,
                float outerBottom) {
  const float w = shell.settings().wallWidth;
  const float ch = shell.settings().copingHeight;
  AddCapPoint(profile, 0.0f, innerBottom);
  AddCapPoint(profile, 0.0f, -ch);
  AddCapPoint(profile, -w, -ch);
  AddCapPoint(profile, -w, outerBottom);
  profile.endCapSlot = PoolShellBuilder::kWallSlot;
}

// A pane `gt` thick on the water side from `top` down to the pane's foot, the wall standing
// under it, and the end cap up to the wall top of the neighbouring edges.
void AddGlassSection(const PoolShellBuilder& shell, WallProfile& profile, float top, float gt) {
  const PoolShellSettings& s = shell.settings();
  const float w = s.wallWidth;
  const float dout = OuterDepth(shell);
  const float din1 = InnerDepth(shell) - 1.0f;
  const float yg = std::max(top - s.glassHeight, -dout);
  Add(profile, -gt, yg, kOut, yg * kRepeat);
  Add(profile, -gt, top, kOut, top * kRepeat);
  Add(profile, -gt, top, kUp, top * kRepeat);
  Add(profile, 0.0f, top, kUp, 2.0f * top * kRepeat);
  Add(profile, 0.0f, top, kIn, top * kRepeat);
  Add(profile, 0.0f, yg, kIn, yg * kRepeat);
  Add(profile, -w, -dout, kOut, -dout * kRepeat);
  Add(profile, -w, yg, kOut, yg * kRepeat);
  Add(profile, -w, yg, kUp, yg * kRepeat);
  Add(profile, 0.0f, yg, kUp, (yg + w) * kRepeat);
  Add(profile, 0.0f, yg, kIn, yg * kRepeat);
  Add(profile, 0.0f, -din1, kIn, -din1 * kRepeat);
  shell.AddSpan(profile,
                shell.Span(PoolShellBuilder::kGlassSlot, 0, 5, kRepeat, ProfileSpan::kAlongB));
  shell.AddSpan(profile,
                shell.Span(PoolShellBuilder::kWallSlot, 6, 9, kRepeat, ProfileSpan::kAlongB));
  shell.AddSpan(profile,
                shell.Span(PoolShellBuilder::kFinishSlot, 9, 11, kRepeat, ProfileSpan::kAlongB));
  AddWeirCap(shell, profile, yg, yg);
}

}  // namespace

int32_t WeirStepCount(int32_t numTiers) { return numTiers > 1 ? numTiers : 1; }

void AppendWaterFall(const PoolShellSettings& settings, std::vector<Point3>& path,
                     const Point3& start, const Point3& direction) {
  if (settings.negEdgeWater == 0) return;
  float throwFactor = 1.0f;
  if (settings.negEdgeWater == 1) throwFactor = 0.3f;
  if (settings.negEdgeWater == 2) throwFactor = 0.6f;
  Point3 velocity{-direction.y, direction.x, 0.0f};
  velocity.Normalize();
  velocity = velocity * throwFactor;
  Point3 p = start;
  for (int32_t i = 0; i < kWaterFallPoints; ++i) {
    path.push_back(p);
    const Point3 next = p + velocity;
    velocity.x = std::min(velocity.x, -kFallMinOutward);
    velocity.y = std::min(velocity.y - kFallGravity, -0.001f);
    // A fall thrown harder than the rows allow stops early, keeping what it has.
    if (next.y < 1.0f - kWaterFallDepth) return;
    p = next;
  }
  path.back().y = -kWaterFallDepth;
}

void BuildSteppedWeirProfile(const PoolShellBuilder& shell, WallProfile& profile) {
  const PoolShellSettings& s = shell.settings();
  const float w = s.wallWidth;
  const float dout = OuterDepth(shell);
  const float yc = CrestY(shell);
  const float yf = yc - w;
  const int32_t n = WeirStepCount(s.numTiers);
  const float t = w / static_cast<float>(n);
  Add(profile, -w, -dout, kOut, -dout * kRepeat);
  Add(profile, -w, yf, kOut, yf * kRepeat);
  shell.AddSpan(profile, shell.Span(s.negEdgeSurface ? PoolShellBuilder::kNegEdgeSlot
                                                     : PoolShellBuilder::kWallSlot,
                                    0, 1, kRepeat, ProfileSpan::kAlongB));
  for (int32_t i = 0; i < n; ++i) {
    const float x = -w + static_cast<float>(i) * t;
    const float a = yf + static_cast<float>(i) * t;
    const float b = yf + static_cast<float>(i + 1) * t;
    Add(profile, x, a, kOut, a * kRepeat);
    Add(profile, x, b, kOut, b * kRepeat);
    Add(profile, x, b, kUp, b * kRepeat);
    Add(profile, x + t, b, kUp, b * kRepeat + t * kRepeat);
    shell.AddSpan(profile, shell.Span(PoolShellBuilder::kNegEdgeSlot, 2 + 4 * i, 5 + 4 * i, kRepeat,
                                      ProfileSpan::kAlongB));
  }
  AddWeirInnerFace(shell, profile);
  if (s.negEdgeWater != 0) {
    profile.spillPath.push_back({0.0f, yc, 0.0f});
    for (int32_t i = n - 1; i >= 0; --i)
      profile.spillPath.push_back(
          {-w + static_cast<float>(i) * t, yf + static_cast<float>(i + 1) * t, 0.0f});
    AppendWaterFall(s, profile.spillPath, {-w, yf + t, 0.0f}, kUp);
  }
  AddWeirCap(shell, profile, yf, yf);
}

void BuildSlopedWeirProfile(const PoolShellBuilder& shell, WallProfile& profile) {
  const PoolShellSettings& s = shell.settings();
  const float w = s.wallWidth;
  const float dout = OuterDepth(shell);
  const float yc = CrestY(shell);
  const float yo = yc - w * 0.5f;
  Point3 slope{-0.707f * 0.5f, 0.707f, 0.0f};
  slope.Normalize();
  Add(profile, -w, -dout, kOut, -dout * kRepeat);
  Add(profile, -w, yo, kOut, yo * kRepeat);
  Add(profile, -w, yo, slope, yo * kRepeat);
  Add(profile, 0.0f, yc, slope, yo * kRepeat + w * kRepeat);
  AddWeirSpans(shell, profile, 1, 2, 3);
  AddWeirInnerFace(shell, profile);
  if (s.negEdgeWater != 0) {
    profile.spillPath.push_back({0.0f, yc, 0.0f});
    profile.spillPath.push_back({-w, yo, 0.0f});
    AppendWaterFall(s, profile.spillPath, {-w, yo, 0.0f}, slope);
  }
  AddWeirCap(shell, profile, yc, yo);
}

void BuildRoundedWeirProfile(const PoolShellBuilder& shell, WallProfile& profile) {
  const PoolShellSettings& s = shell.settings();
  const float w = s.wallWidth;
  const float dout = OuterDepth(shell);
  const float yc = CrestY(shell);
  const float yf = yc - w;
  Add(profile, -w, -dout, kOut, -dout * kRepeat);
  // A quarter circle of radius w about (0, yf), from the outer face up towards the crest.
  for (int k = 0; k < 6; ++k) {
    const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 12.0f;
    Add(profile, -w * std::cos(a), yf + w * std::sin(a), {-std::cos(a), std::sin(a), 0.0f}, 0.0f);
  }
  Add(profile, 0.0f, yc, kUp, 0.0f);
  // v runs along the arc's length.
  float run = 0.0f;
  for (size_t j = 1; j < profile.vertices.size(); ++j) {
    const Point3 step = profile.vertices[j].position - profile.vertices[j - 1].position;
    run += std::sqrt(Dot(step, step));
    profile.vertices[j].v = (run - dout) * kRepeat;
  }
  AddWeirSpans(shell, profile, 1, 1, 7);
  AddWeirInnerFace(shell, profile);
  if (s.negEdgeWater != 0) {
    const Point3 normal = profile.vertices[2].normal;
    Point3 d{normal.x, 0.0f, normal.z};
    d.Normalize();
    d = d * 0.25f;
    profile.spillPath.push_back({0.0f, yc, 0.0f});
    for (size_t j : {6u, 5u, 4u, 3u}) profile.spillPath.push_back(profile.vertices[j].position + d);
    AppendWaterFall(s, profile.spillPath, profile.vertices[2].position + d, normal);
  }
  AddWeirCap(shell, profile, yc, yf);
}

void BuildGlassWeirProfile(const PoolShellBuilder& shell, WallProfile& profile) {
  const PoolShellSettings& s = shell.settings();
  const float yc = CrestY(shell);
  const float gt = std::min(s.glassThickness, s.wallWidth);
  AddGlassSection(shell, profile, yc, gt);
  if (s.negEdgeWater != 0) {
    profile.spillPath.push_back({0.0f, yc, 0.0f});
    profile.spillPath.push_back({-gt, yc, 0.0f});
    AppendWaterFall(s, profile.spillPath, {-gt, yc, 0.0f}, kUp);
  }
}

// Without coping on this edge the wall top lies bare at the level of the coping's underside,
// so it meets the coping of the neighbouring edges flush.
void BuildPlainProfile(const PoolShellBuilder& shell, WallProfile& profile) {
  const PoolShellSettings& s = shell.settings();
  const float w = s.wallWidth;
  const float ch = s.copingHeight;
  AddOuterFace(shell, profile);
  Add(profile, -w, -ch, kUp, -ch * kRepeat);
  Add(profile, 0.0f, -ch, kUp, (w - ch) * kRepeat);
  ProfileSpan top = shell.Span(PoolShellBuilder::kWallSlot, 2, 3, kRepeat, ProfileSpan::kPlanar);
  top.uvMatrix = shell.planarUV();
  shell.AddSpan(profile, top);
  AddInnerFace(shell, profile, ch, InnerDepth(shell));
}

// The coping strip covers the wall top, so the section stops at its underside; the end cap
// closes the gap under the strip where the coping ends.
void BuildCopingProfile(const PoolShellBuilder& shell, WallProfile& profile) {
  const PoolShellSettings& s = shell.settings();
  const float w = s.wallWidth;
  const float ch = s.copingHeight;
  AddOuterFace(shell, profile);
  AddInnerFace(shell, profile, ch, InnerDepth(shell));
  AddCapPoint(profile, -w, -ch);
  AddCapPoint(profile, -w, 0.0f);
  AddCapPoint(profile, 0.0f, 0.0f);
  AddCapPoint(profile, 0.0f, -ch);
  profile.endCapSlot = PoolShellBuilder::kWallSlot;
}

// A pane of glass on the water side from the wall's top down to yg; the wall stops under it.
// The pane may be thicker than the wall and then stands out beyond its outer face.
void BuildGlassProfile(const PoolShellBuilder& shell, WallProfile& profile) {
  AddGlassSection(shell, profile, -shell.settings().copingHeight, shell.settings().glassThickness);
}

}  // namespace caldrix
