/*
 * Builds small box-shaped rail parts in memory, turns them into profiles with RailProfileList and
 * sweeps those along test paths. A list is filled with AddProfile and closed with Finish before it
 * is read or asked for a mesh. The tests then compare the stored names, numbers and sizes with the
 * part that went in, and the swept mesh with its path and material.
 */
#include "decks/railprofiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "decks/decksfixture.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshgeometry.h"
#include "render/textures/texture.h"

namespace caldrix::test {
namespace {

// A rail part as the library model holds it: the rectangle `width` x `height` (y from
// `bottom`) swept 12 inches along z, side quads first.
std::unique_ptr<Mesh> RailPart(float width, float bottom, float height) {
  const float h = width / 2;
  // Counter-clockwise seen from +z and centred on x = 0; the outward normals below depend on this
  // order.
  const Point3 corners[4] = {
      {-h, bottom, 0}, {h, bottom, 0}, {h, bottom + height, 0}, {-h, bottom + height, 0}};
  MeshBuilder builder(true);
  for (int j = 0; j < 4; ++j) {
    const Point3 a = corners[j];
    const Point3 b = corners[(j + 1) % 4];
    // The edge direction turned by a right angle: the bottom edge runs along +x, so its normal
    // points to -y, out of the part.
    Point3 n{b.y - a.y, -(b.x - a.x), 0};
    n.Normalize();
    auto v = [&n](Point3 p, float z) {
      MeshVertex vertex;
      vertex.position = {p.x, p.y, z};
      vertex.normal = n;
      return vertex;
    };
    builder.AddQuad(v(a, 0), v(b, 0), v(b, 12), v(a, 12));
  }
  MeshList meshes;
  builder.EmitMesh(meshes, std::make_shared<Material>(), true);
  return std::move(meshes.front());
}

class RailProfilesTest : public DecksTest {};

// The number comes from the digits in the part name and is shown one higher, so top3 reads "Horní
// 4"; a name without digits gets number 0. Round is added second yet read at index 0, so indexes
// follow the numbers and not the order of adding.
TEST_F(RailProfilesTest, NamesNumbersAndSizesComeFromTheParts) {
  RailProfileList top(true);
  ASSERT_TRUE(top.AddProfile("nocol_top3", *RailPart(2.0f, 0.0f, 3.95f)));
  ASSERT_TRUE(top.AddProfile("nocol_topRound", *RailPart(2.5f, 0.0f, 2.5f)));
  top.Finish();
  ASSERT_EQ(top.count(), 2);
  EXPECT_EQ(top.Get(0)->number, 0);
  EXPECT_EQ(top.Get(0)->displayName, "Round");
  EXPECT_EQ(top.Get(1)->number, 3);
  EXPECT_EQ(top.Get(1)->displayName.rfind("Horní 4 (", 0), 0u) << top.Get(1)->displayName;
  EXPECT_FLOAT_EQ(top.Get(1)->height, 3.95f);
  EXPECT_FLOAT_EQ(top.Get(1)->width, 2.0f);
  EXPECT_EQ(top.Get(1)->outline.size(), 8u);  // one pair of points per corner
  EXPECT_EQ(top.Get(2), nullptr);
  EXPECT_EQ(top.Get(-1), nullptr);

  RailProfileList bottom(false);
  // This part hangs from y = -1.5 up to 0, so the height of 1.5 is its extent and not its top
  // edge.
  ASSERT_TRUE(bottom.AddProfile("nocol_bot2_chrome", *RailPart(1.5f, -1.5f, 1.5f)));
  bottom.Finish();
  EXPECT_TRUE(bottom.Get(0)->chrome);
  EXPECT_EQ(bottom.Get(0)->displayName.rfind("Dolní 3 Chrom (", 0), 0u);
  float height = 0;
  EXPECT_TRUE(bottom.GetHeight(0, height));
  EXPECT_FLOAT_EQ(height, 1.5f);
  EXPECT_FALSE(bottom.GetHeight(1, height));
}

TEST_F(RailProfilesTest, SweepsAlongARunAndRefusesSteepOrMismatchedOnes) {
  RailProfileList list(true);
  ASSERT_TRUE(list.AddProfile("nocol_top0", *RailPart(3.5f, 0.0f, 1.5f)));
  list.Finish();
  const MaterialRef wood = std::make_shared<Material>();
  // Each path point needs one joint, a sideways direction across the run; at the corner it is the
  // diagonal between the two runs' sides. A refused path leaves the output list empty.
  struct Case {
    const char* name;
    std::vector<Point3> path;
    std::vector<Point3> joints;
    bool built;
  } cases[] = {
      {"level run", {{0, 36, 0}, {100, 36, 0}}, {{0, 0, -1}, {0, 0, -1}}, true},
      {"corner",
       {{0, 36, 0}, {100, 36, 0}, {100, 36, 100}},
       {{0, 0, -1}, {0.7071f, 0, -0.7071f}, {1, 0, 0}},
       true},
      {"89 degrees", {{0, 0, 0}, {0.01745f, 1, 0}}, {{0, 0, -1}, {0, 0, -1}}, false},
      {"joints missing", {{0, 36, 0}, {100, 36, 0}}, {{0, 0, -1}}, false},
      {"joint along the run", {{0, 36, 0}, {100, 36, 0}}, {{1, 0, 0}, {1, 0, 0}}, false},
      {"one point", {{0, 36, 0}}, {{0, 0, -1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshList out;
    list.BuildRailMesh(out, 0, c.path, c.joints, wood);
    ASSERT_EQ(out.size(), c.built ? 1u : 0u);
    if (!c.built) continue;
    EXPECT_EQ(out.front()->GetMaterial(), wood);
    float maxV = 0;
    for (const MeshVertex& v : out.front()->Geometry().vertices) maxV = std::max(maxV, v.v);
    float length = 0;
    for (size_t i = 1; i < c.path.size(); ++i) {
      const Point3 d = c.path[i] - c.path[i - 1];
      length += std::sqrt(Dot(d, d));
    }
    // Texture v grows by one per 12.5 inches of path: 100 inches end near 8, the corner's 200 near
    // 16.
    EXPECT_NEAR(maxV, length / 12.5f, 0.5f);
  }
  // Index 1 lies past the single profile and must add no mesh.
  MeshList none;
  list.BuildRailMesh(none, 1, {{0, 36, 0}, {100, 36, 0}}, {{0, 0, -1}, {0, 0, -1}}, wood);
  EXPECT_TRUE(none.empty());
}

TEST_F(RailProfilesTest, ChromeProfilesIgnoreTheCallersMaterial) {
  RailProfileList list(false);
  ASSERT_TRUE(list.AddProfile("nocol_bot0_chrome", *RailPart(1.5f, -1.5f, 1.5f)));
  list.Finish();
  const MaterialRef wood = std::make_shared<Material>();
  MeshList out;
  list.BuildRail(0, {{0, 4, 0}, {60, 4, 0}}, {{0, 0, -1}, {0, 0, -1}}, wood, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out.front()->GetMaterial(), wood);
  EXPECT_FLOAT_EQ(out.front()->GetMaterial()->pbr[0], 1.0f);
}

}  // namespace
}  // namespace caldrix::test
