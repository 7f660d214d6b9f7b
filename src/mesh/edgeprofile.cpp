#include "mesh/edgeprofile.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"

namespace caldrix {

namespace {

void Add(EdgeProfile& profile, float x, float y, float nx, float ny) {
  profile.points.push_back({{x, y, 0.0f}, {nx, ny, 0.0f}, 0.0f, 0.0f});
}

int LastIndex(const EdgeProfile& profile) { return static_cast<int>(profile.points.size()) - 1; }

float Radians(float degrees) { return degrees * (kPiF / 180.0f); }

// The quarter-round outer corner of the flat profiles: three points from the top (t = 0) on.
void AddFlatCorner(EdgeProfile& profile, float outerX, float height, float r) {
  for (float degrees : {0.0f, 30.0f, 60.0f}) {
    const float s = std::sin(Radians(degrees));
    const float c = std::cos(Radians(degrees));
    Add(profile, outerX - r + r * s, height - r + r * c, s, c);
  }
}

// A bullnose's half-round face, or the shallow one of a rough cut: the face's radius, how far it
// stands out, how much the face is squeezed across (`s`) and its normals steepened to match (`m`).
struct BullnoseShape {
  float radius;
  float depth;
  float s;
  float m;
};

BullnoseShape StartBullnose(EdgeProfile& profile, float height, bool rough) {
  const float radius = height / 2;
  const BullnoseShape shape{radius, rough ? radius / 4 : radius, rough ? 0.25f : 1.0f,
                            rough ? 4.0f : 1.0f};
  profile.cornerSize = shape.depth;
  return shape;
}

// The eleven points of a bullnose face, from the top (t = 0) round to just short of the
// bottom.
void AddBullnoseFace(EdgeProfile& profile, float faceX, const BullnoseShape& face) {
  for (int k = 0; k <= 10; ++k) {
    const float t = Radians(k * 180.0f / 11.0f);
    Point3 normal{face.m * std::sin(t), std::cos(t), 0.0f};
    normal.Normalize();
    Add(profile, faceX + face.s * face.radius * std::sin(t),
        face.radius + face.radius * std::cos(t), normal.x, normal.y);
  }
}

// The last of the outer edge, then the underside back to the inner side; drops the profile so
// that its top stands at 0.
void CloseUnderside(EdgeProfile& profile, float width, float height) {
  profile.edgeEnd = LastIndex(profile);
  Add(profile, width, 0, 0, -1);
  Add(profile, 0, 0, 0, -1);
  FinishEdgeProfile(profile, height);
}

}  // namespace

void MakeFlatProfile(EdgeProfile& profile, float width, float height, float overhang) {
  const float r = std::min(0.1f * height, 0.35f);
  const float outerX = width + overhang;
  profile.cornerSize = 0.0f;
  profile.endInset = r;
  Add(profile, 0, height - 0.1f, -1, 0);  // a small lip on the inner side
  Add(profile, 0, height, -1, 0);
  Add(profile, 0, height, 0, 1);
  profile.topStart = 1;
  profile.edgeStart = 3;
  AddFlatCorner(profile, outerX, height, r);
  Add(profile, outerX, height - r, 1, 0);
  Add(profile, outerX, 0, 1, 0);
  Add(profile, outerX, 0, 0, -1);
  Add(profile, outerX - r, 0, 0, -1);
  profile.edgeEnd = LastIndex(profile);
  Add(profile, width, 0, 0, -1);
  if (width > 0.01f) Add(profile, 0, 0, 0, -1);
  FinishEdgeProfile(profile, height);
}

void MakeFlatProfileTwoSided(EdgeProfile& profile, float width, float height, float overhang) {
  const float r = std::min(0.1f * height, 0.35f);
  const float outerX = width + overhang;
  profile.cornerSize = 0.0f;
  profile.endInset = std::max(r - 0.1f, 0.0f);
  Add(profile, 0, 0, 0, -1);
  Add(profile, -overhang, 0, 0, -1);
  Add(profile, -overhang, 0, -1, 0);
  for (float degrees : {0.0f, 30.0f, 60.0f}) {
    const float s = std::sin(Radians(degrees));
    const float c = std::cos(Radians(degrees));
    Add(profile, r - overhang - r * c, height - r + r * s, -c, s);
  }
  Add(profile, r - overhang, height, 0, 1);
  profile.innerEdgeStart = 0;
  profile.innerEdgeEnd = LastIndex(profile);
  Add(profile, r, height, 0, 1);
  profile.topStart = LastIndex(profile);
  profile.edgeStart = LastIndex(profile) + 1;
  AddFlatCorner(profile, outerX, height, r);
  Add(profile, outerX, height - r, 1, 0);
  Add(profile, outerX, 0, 1, 0);
  Add(profile, outerX, 0, 0, -1);
  Add(profile, outerX - r, 0, 0, -1);
  CloseUnderside(profile, width, height);
}

void MakeBullnoseProfile(EdgeProfile& profile, float width, float height, float overhang,
                         bool rough) {
  const BullnoseShape face = StartBullnose(profile, height, rough);
  const float faceX = width + std::max(overhang - face.depth, 0.0f);
  Add(profile, 0, height - 0.1f, -1, 0);
  Add(profile, 0, height, -1, 0);
  Add(profile, 0, height, 0, 1);
  Add(profile, width, height, 0, 1);
  profile.edgeStart = 4;
  profile.topStart = 2;
  AddBullnoseFace(profile, faceX, face);
  Add(profile, faceX, 0, 0, -1);  // the face's end, turned down
  CloseUnderside(profile, width, height);
}

void MakeBullnoseProfileTwoSided(EdgeProfile& profile, float width, float height, float overhang,
                                 bool rough) {
  const BullnoseShape face = StartBullnose(profile, height, rough);
  const float beyond = std::max(overhang - face.depth, 0.0f);
  Add(profile, 0, 0, 0, -1);
  profile.innerEdgeStart = 1;
  // The inner face: the outer one mirrored across and run from the bottom up.
  for (int k = 0; k <= 10; ++k) {
    const float t = Radians(k * 180.0f / 11.0f);
    Point3 normal{-face.m * std::sin(t), -std::cos(t), 0.0f};
    normal.Normalize();
    Add(profile, -beyond - face.s * face.radius * std::sin(t),
        face.radius - face.radius * std::cos(t), normal.x, normal.y);
  }
  Add(profile, -beyond, height, 0, 1);
  profile.innerEdgeEnd = LastIndex(profile);
  profile.topStart = LastIndex(profile) + 1;
  Add(profile, 0, height, 0, 1);
  Add(profile, width, height, 0, 1);
  profile.edgeStart = LastIndex(profile) + 1;
  AddBullnoseFace(profile, width + beyond, face);
  Add(profile, width + beyond, 0, 0, -1);
  CloseUnderside(profile, width, height);
}

void MakeRoundOverProfile(EdgeProfile& profile, float width, float height) {
  // Measured against the width plus one, so that narrow strips still get a full rounding.
  const float r = std::min(height, width + 1.0f);
  profile.topStart = 0;
  profile.edgeStart = -1;
  profile.edgeEnd = -1;
  Add(profile, 0, height, 0, 1);
  for (float degrees : {0.0f, 18.0f, 36.0f, 54.0f, 72.0f}) {
    const float s = std::sin(Radians(degrees));
    const float c = std::cos(Radians(degrees));
    Add(profile, width - r + r * s, r * c, s, c);
  }
  Add(profile, width, 0, 1, 0);
  FinishEdgeProfile(profile, height);
}

void FinishEdgeProfile(EdgeProfile& profile, float drop) {
  for (MeshVertex& p : profile.points) p.position.y -= drop;
  double total = 0.0;
  for (size_t i = 1; i < profile.points.size(); ++i) {
    const Point3 d = profile.points[i].position - profile.points[i - 1].position;
    total += std::sqrt(double(Dot(d, d)));
  }
  profile.totalLength = static_cast<float>(total);
  // A profile without length (all points in one place) keeps v at 0 rather than dividing by 0.
  const float scale = total > 0.0 ? static_cast<float>(1.0 / total) : 0.0f;
  double running = 0.0;
  for (size_t i = 0; i < profile.points.size(); ++i) {
    if (i > 0) {
      const Point3 d = profile.points[i].position - profile.points[i - 1].position;
      running += std::sqrt(double(Dot(d, d)));
    }
    profile.points[i].v = static_cast<float>(running) * scale;
  }
}

void BuildEdgeProfile(EdgeProfileIndex index, EdgeProfile& profile, float width, float height,
                      float overhang) {
  switch (index) {
    case EdgeProfileIndex::kFlat:
      MakeFlatProfile(profile, width, height, overhang);
      break;
    case EdgeProfileIndex::kFlatTwoSided:
      MakeFlatProfileTwoSided(profile, width, height, overhang);
      break;
    case EdgeProfileIndex::kBullnose:
      MakeBullnoseProfile(profile, width, height, overhang, false);
      break;
    case EdgeProfileIndex::kBullnoseTwoSided:
      MakeBullnoseProfileTwoSided(profile, width, height, overhang, false);
      break;
    case EdgeProfileIndex::kRoundOver:
      MakeRoundOverProfile(profile, width, height);
      break;
    case EdgeProfileIndex::kLevel:
      Add(profile, 0, 0, 0, 1);
      Add(profile, width, 0, 0, 1);
      profile.edgeStart = -1;
      profile.edgeEnd = -1;
      FinishEdgeProfile(profile, 0.0f);
      break;
    case EdgeProfileIndex::kRoughCut:
      MakeBullnoseProfile(profile, width, height, overhang, true);
      break;
    case EdgeProfileIndex::kRoughCutTwoSided:
      MakeBullnoseProfileTwoSided(profile, width, height, overhang, true);
      break;
    case EdgeProfileIndex::kNone:
    default:
      break;
  }
}

}  // namespace caldrix
