/*
 * Generates the meshes of the sidewalk pieces in code, by sweeping cross-sections along x. For
 * every piece kind it makes one slab part and one part per curb type from 1 up, and hangs them
 * under an unnamed root that the model takes over last. Straight pieces use one profile
 * throughout, while the ramp switches to a lowered copy between its flares.
 */
#include "roads/sidewalkpiecemodel.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "roads/sidewalkpieces.h"

namespace caldrix {

namespace {

// A cross-section: (z across, y up) from the drawn line's bottom edge to the far bottom edge.
using PieceProfile = std::vector<std::pair<float, float>>;

constexpr float kPieceStraightLength = 60.0f;
constexpr float kPieceRampLength = 36.0f;
constexpr float kPieceRampFlare = 6.0f;
constexpr float kPieceSlabWidth = 48.0f;

PieceProfile SlabProfile() {
  return {{0.0f, 0.0f}, {0.0f, 6.0f}, {kPieceSlabWidth, 6.0f}, {kPieceSlabWidth, 0.0f}};
}

// Type 1 is a square curb and type 2 a gutter that dips from 2 to 1 before rising to 6. Any other
// value gets the rounded curb.
PieceProfile CurbProfile(int type) {
  if (type == 1) return {{0.0f, 0.0f}, {0.0f, 6.0f}, {6.0f, 6.0f}, {6.0f, 0.0f}};
  if (type == 2)
    return {{0.0f, 0.0f}, {0.0f, 2.0f}, {12.0f, 1.0f}, {12.0f, 6.0f}, {18.0f, 6.0f}, {18.0f, 0.0f}};
  PieceProfile round = {{0.0f, 0.0f}, {0.0f, 4.0f}};
  // Four steps of an eighth of pi turn a quarter circle of radius 2 about (2, 4). The start (0, 4)
  // is already in the list, and step 4 lands on (2, 6), where the flat top begins.
  for (int i = 1; i <= 4; ++i) {
    const float angle = 0.39269908f * static_cast<float>(i);
    round.push_back({2.0f - 2.0f * std::cos(angle), 4.0f + 2.0f * std::sin(angle)});
  }
  round.push_back({12.0f, 6.0f});
  round.push_back({12.0f, 0.0f});
  return round;
}

// The profile lowered to the road across the ramp: the curb to a lip, the slab sloping up from
// the curb to its far edge.
PieceProfile Lowered(const PieceProfile& profile, bool slab) {
  const float far = profile.back().first;
  PieceProfile low = profile;
  for (auto& [z, y] : low) {
    // Bottom points stay on the ground, and no point is added or dropped, so the lowered profile
    // still pairs with the original in PieceMesh.
    if (y <= 0.0f) continue;
    // The small share of y keeps different heights apart: 6 becomes 0.72 and 2 becomes 0.64. A
    // slab point at height 6 gets 0.72 at z = 0 and returns to 6 at the far edge, z = 48.
    const float lip = 0.6f + 0.02f * y;
    y = slab ? lip + (y - lip) * (far > 0.0f ? z / far : 0.0f) : lip;
  }
  return low;
}

// One mesh through the columns: column c is `profiles[c]` at x = `xs[c]`.
std::unique_ptr<Mesh> PieceMesh(const std::vector<float>& xs,
                                const std::vector<PieceProfile>& profiles) {
  std::vector<MeshVertex> vertices;
  std::vector<int32_t> indices;
  // Every profile must have as many points as the first, and there must be one for each x, since
  // the indices below rely on that grid.
  const size_t count = profiles.front().size();
  for (size_t c = 0; c < xs.size(); ++c) {
    const PieceProfile& profile = profiles[c];
    for (size_t k = 0; k < count; ++k) {
      const auto [z, y] = profile[k];
      const auto [z0, y0] = profile[k == 0 ? 0 : k - 1];
      const auto [z1, y1] = profile[k + 1 < count ? k + 1 : k];
      // Perpendicular to the line between the neighbouring points, so corners shade smoothly; the
      // first and last points use their single neighbour.
      Point3 normal{0.0f, z1 - z0, -(y1 - y0)};
      normal.Normalize();
      vertices.push_back({{xs[c], y, z}, normal, xs[c] / 36.0f, z / 36.0f});
    }
  }
  for (size_t c = 0; c + 1 < xs.size(); ++c) {
    for (size_t k = 0; k + 1 < count; ++k) {
      const int32_t a = static_cast<int32_t>(c * count + k);
      const int32_t b = a + static_cast<int32_t>(count);
      // Two triangles per quad, wound to face the same way as the normals. With 4 points per
      // column, a = 1 and b = 5 give 1, 2, 6 and 1, 6, 5.
      for (int32_t i : {a, a + 1, b + 1, a, b + 1, b}) indices.push_back(i);
    }
  }
  return Mesh::Create(std::make_shared<const Material>(), indices, vertices);
}

std::unique_ptr<ModelPart> PiecePart(Model& model, const std::string& name,
                                     const PieceProfile& profile, bool ramp, bool slab) {
  auto part = std::make_unique<ModelPart>(name, &model);
  if (ramp) {
    const PieceProfile low = Lowered(profile, slab);
    // Full height at x = 0 and 36, lowered from 6 to 30, so the ends meet a straight piece's
    // profile.
    part->AddMesh(PieceMesh({0.0f, kPieceRampFlare, kPieceRampLength - kPieceRampFlare,
                             kPieceRampLength},
                            {profile, low, low, profile}));
  } else {
    part->AddMesh(PieceMesh({0.0f, kPieceStraightLength}, {profile, profile}));
  }
  return part;
}

}  // namespace

void BuildSidewalkPieceModel(Model& model) {
  auto root = std::make_unique<ModelPart>("", &model);
  for (int k = 0; k < SidewalkPieceTable::kPieceKinds; ++k) {
    const std::string piece = SidewalkPieceTable::PieceName(k);
    const bool ramp = k == kPieceWalkRamp;
    root->AddChild(PiecePart(model, "nocol_" + piece, SlabProfile(), ramp, true));
    // Type 0 means no curb, so it gets no part.
    for (int type = 1; type < SidewalkPieceTable::kCurbTypes; ++type)
      root->AddChild(PiecePart(model, "nocol_curb" + std::to_string(type) + "_" + piece,
                               CurbProfile(type), ramp, false));
  }
  model.SetRootPart(std::move(root));
}

}  // namespace caldrix
