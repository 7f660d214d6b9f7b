#pragma once

#include <vector>

#include "foundation/geometry/meshvertex.h"

namespace caldrix {

// The cross-section a strip sweeps along an outline: copings, borders, tread nosings, wall
// caps. Profile x runs across the strip (0 on its inner side, the width on the outline, beyond
// the width over the outline as overhang), y up with the top at 0 once finished, z always 0.
// A profile is filled once: the generators append points and set the fields they own.
struct EdgeProfile {
  // In sweep order: a unit normal in the x/y plane, u 0, v the distance along the profile as a
  // fraction of `totalLength` (0 at the first point, 1 at the last).
  std::vector<MeshVertex> points;
  float totalLength = 0.0f;
  // The point on the inner end of the top; with `edgeStart` it gives the across direction of
  // an end cap.
  int topStart = 0;
  // First and last point of the shaped outer edge; -1 when the profile has none (then a strip
  // gets no end caps).
  int edgeStart = 0;
  int edgeEnd = 0;
  // The same for the inner edge of two-sided profiles; -1 otherwise.
  int innerEdgeStart = -1;
  int innerEdgeEnd = -1;
  // How far a free end of a strip is pulled in along it.
  float endInset = 0.0f;
  // The radius or depth of the shaped edge: free ends are pulled back by it and butt joints
  // placed with it.
  float cornerSize = 0.0f;
};

// The profile indices the strip builder chooses from.
enum class EdgeProfileIndex : int {
  kNone = 0,
  kFlat = 1,
  kFlatTwoSided = 2,
  kBullnose = 3,
  kBullnoseTwoSided = 4,
  kRoundOver = 5,
  kLevel = 6,
  kRoughCut = 7,
  kRoughCutTwoSided = 8,
};

// Appends the points of the chosen profile for a strip of `width`, `height` and `overhang`
// and sets its fields. kNone and any index outside the table add nothing.
void BuildEdgeProfile(EdgeProfileIndex index, EdgeProfile& profile, float width, float height,
                      float overhang);

// The generators. Each builds its shape standing on y = 0 and lowers it by the height.
void MakeFlatProfile(EdgeProfile& profile, float width, float height, float overhang);
void MakeFlatProfileTwoSided(EdgeProfile& profile, float width, float height, float overhang);
// A half-round face; `rough` flattens it to a quarter of its depth (the rough-cut face).
void MakeBullnoseProfile(EdgeProfile& profile, float width, float height, float overhang,
                         bool rough);
void MakeBullnoseProfileTwoSided(EdgeProfile& profile, float width, float height, float overhang,
                                 bool rough);
void MakeRoundOverProfile(EdgeProfile& profile, float width, float height);

// Lowers every point by `drop`, then sets `totalLength` and each point's v.
void FinishEdgeProfile(EdgeProfile& profile, float drop);

}  // namespace caldrix
