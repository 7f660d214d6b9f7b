#include <algorithm>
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

}  // namespace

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
  const PoolShellSettings& s = shell.settings();
  const float w = s.wallWidth;
  const float ch = s.copingHeight;
  const float gt = s.glassThickness;
  const float dout = OuterDepth(shell);
  const float din1 = InnerDepth(shell) - 1.0f;
  const float yg = std::max(-ch - s.glassHeight, -dout);
  Add(profile, -gt, yg, kOut, yg * kRepeat);
  Add(profile, -gt, -ch, kOut, -ch * kRepeat);
  Add(profile, -gt, -ch, kUp, -ch * kRepeat);
  Add(profile, 0.0f, -ch, kUp, -2.0f * ch * kRepeat);
  Add(profile, 0.0f, -ch, kIn, -ch * kRepeat);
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
  AddCapPoint(profile, 0.0f, yg);
  AddCapPoint(profile, 0.0f, -ch);
  AddCapPoint(profile, -w, -ch);
  AddCapPoint(profile, -w, yg);
  profile.endCapSlot = PoolShellBuilder::kWallSlot;
}

}  // namespace caldrix
