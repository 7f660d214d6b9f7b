/*
 * Checks what PostBuilder makes of a path and a PostRunParams: balusters, support blocks, panels,
 * posts, caps, trims, rails and a selection mesh. The base fixture describes a common railing, and
 * the derived fixtures add baluster, panel or cap models to it. A test adjusts params, calls the
 * fixture's Build, which starts from empty parts, and then inspects root or selection. Pieces
 * built in place are found in root.meshes by material name, so the distinct names keep them apart,
 * while placed model copies are read from root.children with their local matrices. ExtendPathEnd
 * is tested directly, without a fixture.
 */
#include "mesh/postbuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/math/plane.h"
#include "foundation/polylines/polylineframes.h"
#include "mesh/testmaterial.h"
#include "mesh/testmodel.h"

namespace caldrix {
namespace {

using test::TestModel;
using test::TestPart;

// Rail profiles of given heights that remember the paths they were asked to sweep.
class TestRails : public RailProfiles {
 public:
  explicit TestRails(std::vector<float> heights) : heights_(std::move(heights)) {}

  // An index outside the list returns false and leaves height untouched, which is how a missing
  // profile is played.
  bool GetHeight(int index, float& height) const override {
    if (index < 0 || index >= static_cast<int>(heights_.size())) return false;
    height = heights_[static_cast<size_t>(index)];
    return true;
  }
  void BuildRail(int index, const std::vector<Point3>& path, const std::vector<Point3>&,
                 MaterialRef, MeshList&) const override {
    // The path is recorded only for an index that has a height, so an empty swept list means no
    // existing profile was swept.
    float height = 0;
    if (GetHeight(index, height)) swept.push_back(path);
  }

  // Mutable because BuildRail is const. The list grows from one Build to the next, so a test that
  // builds twice has to clear it in between.
  mutable std::vector<std::vector<Point3>> swept;

 private:
  std::vector<float> heights_;
};

struct Railing : testing::Test {
  Railing() {
    params.postMaterial = test::MakeMaterial("post", 8);
    params.topRailMaterial = test::MakeMaterial("top", 8);
    params.bottomRailMaterial = test::MakeMaterial("bottom", 8);
    params.boxBalusterMaterial = test::MakeMaterial("box", 8);
    // With the rail top at 36 and the bottom rail 4 up, and no rail profiles set, balusters are
    // expected to run from 4.01 to 35.99, a gap of 0.01 at either end.
    params.topRailHeight = 36;
    params.bottomRailOffset = 4;
    params.postSize = 3.8f;  // built 4 wide
    params.balusterSpacing = 4;
    params.balusterSize[0] = 1.5f;
    params.balusterSize[1] = 1.5f;
  }

  // Runs the builder once and returns the run's length. Both parts are replaced first, so loops
  // over cases don't see meshes of an earlier case; without a selection the null pointer is passed
  // and the selection part stays empty.
  float Build(const std::vector<Point3>& path, bool withSelection = true) {
    root = TestPart();
    selection = TestPart();
    std::vector<Point3> normals;
    ComputePolylineNormalsXZ(path, nullptr, normals, nullptr, false);
    PostBuilder builder;
    return builder.Build(path, normals, root, params, withSelection ? &selection : nullptr);
  }

  // The root's meshes of the material with this name.
  std::vector<const Mesh*> MeshesOf(const std::string& name) const {
    // The pointers belong to root's meshes and dangle after the next Build, which replaces root.
    std::vector<const Mesh*> out;
    for (const auto& mesh : root.meshes) {
      if (GetMaterialName(mesh->GetMaterial().get()) == name) out.push_back(mesh.get());
    }
    return out;
  }

  static std::vector<MeshVertex> VerticesOf(const std::vector<const Mesh*>& meshes) {
    std::vector<MeshVertex> out;
    for (const Mesh* mesh : meshes) {
      const auto& v = mesh->Geometry().vertices;
      out.insert(out.end(), v.begin(), v.end());
    }
    return out;
  }

  // A closed box has six faces of two triangles, so the tests count 12 triangles for a box.
  static int TriangleCount(const std::vector<const Mesh*>& meshes) {
    int count = 0;
    for (const Mesh* mesh : meshes) count += mesh->IndexCount() / 3;
    return count;
  }

  // Every vertex lies within `reach` (ground plane) of one of the stations, and every station
  // has vertices.
  static void ExpectAtStations(const std::vector<MeshVertex>& vertices,
                               const std::vector<Point3>& stations, float reach) {
    // Counting hits per station catches a missing piece, which the distance check alone would let
    // pass. Height is ignored, so stations of a sloped run can be given with y = 0.
    std::vector<int> hits(stations.size(), 0);
    for (const MeshVertex& v : vertices) {
      bool near = false;
      for (size_t s = 0; s < stations.size(); ++s) {
        if (std::hypot(v.position.x - stations[s].x, v.position.z - stations[s].z) <= reach) {
          near = true;
          ++hits[s];
        }
      }
      EXPECT_TRUE(near) << v.position.x << " " << v.position.z;
    }
    for (size_t s = 0; s < stations.size(); ++s) EXPECT_GT(hits[s], 0) << "station " << s;
  }

  // Declared first, so it is constructed before the other members and destroyed after them and
  // after the members of derived fixtures.
  test::ScopedTestMaterials materials;
  PostRunParams params;
  TestPart root;
  TestPart selection;
};

TEST_F(Railing, BoxBalustersStandEvenlyAlongTheGroundLength) {
  struct Case {
    const char* name;
    std::vector<Point3> path;
    std::vector<Point3> stations;
  };
  // Five balusters divide a ground length of 30 into six gaps of 5. The rising run is longer along
  // its slope but keeps the same stations, and the count runs on through a corner: in the third
  // case the station at 20 falls on the corner itself and the next lies 5 along the second leg.
  const Case cases[] = {
      {"level",
       {{0, 0, 0}, {30, 0, 0}},
       {{5, 0, 0}, {10, 0, 0}, {15, 0, 0}, {20, 0, 0}, {25, 0, 0}}},
      {"rising: spaced by ground length",
       {{0, 0, 0}, {30, 15, 0}},
       {{5, 0, 0}, {10, 0, 0}, {15, 0, 0}, {20, 0, 0}, {25, 0, 0}}},
      {"round a corner",
       {{0, 0, 0}, {20, 0, 0}, {20, 0, 10}},
       {{5, 0, 0}, {10, 0, 0}, {15, 0, 0}, {20, 0, 0}, {20, 0, 5}}},
      {"too short for one", {{0, 0, 0}, {5, 0, 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.path);
    const std::vector<const Mesh*> boxes = MeshesOf("box");
    EXPECT_EQ(TriangleCount(boxes), 12 * static_cast<int>(c.stations.size()));
    // The reach of 1.1 just covers half the diagonal of a 1.5 square, about 1.06. For the case
    // without stations the triangle count of 0 is the whole check.
    if (!c.stations.empty()) ExpectAtStations(VerticesOf(boxes), c.stations, 1.1f);
    EXPECT_TRUE(root.children.empty());
  }
}

TEST_F(Railing, SupportBlocksUnderTheBottomRail) {
  // Size and spacing of 0 switch the balusters off.
  params.balusterSize[0] = 0;
  params.balusterSpacing = 0;
  params.addSupportBlocks = true;
  struct Case {
    float length;
    float offset;
    std::vector<float> xs;
  };
  // Lengths 36 and 40 lie on either side of the point where the first block appears. A single
  // block stands in the middle, two stand at the thirds of 200, and with a rail offset of 0 there
  // is no room for blocks.
  const Case cases[] = {
      {36, 4, {}}, {40, 4, {20}}, {200, 4, {200.0f / 3, 400.0f / 3}}, {200, 0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    params.bottomRailOffset = c.offset;
    Build({{0, 0, 0}, {c.length, 0, 0}});
    const std::vector<const Mesh*> blocks = MeshesOf("bottom");
    EXPECT_EQ(TriangleCount(blocks), 12 * static_cast<int>(c.xs.size()));
    std::vector<Point3> stations;
    for (float x : c.xs) stations.push_back({x, 0, 0});
    if (!stations.empty()) ExpectAtStations(VerticesOf(blocks), stations, 0.75f);
    // Blocks fill the height from the ground to the rail offset exactly, so no vertex lies in
    // between.
    for (const MeshVertex& v : VerticesOf(blocks)) {
      EXPECT_TRUE(v.position.y == 0.0f || v.position.y == c.offset);
    }
  }
}

// A baluster model of one box, 2 wide, 30 tall and 2 deep, standing on the origin.
struct ModelBalusters : Railing {
  ModelBalusters() {
    model.AddPart("spindle").meshes.push_back(
        test::BoxMesh({-1, 0, -1, 1, 30, 1}, test::MakeMaterial("spindle", 8)));
    // params keeps a plain pointer, so the model has to be a member that lives as long as the
    // fixture.
    params.balusterModel = &model;
  }
  TestModel model;
};

TEST_F(ModelBalusters, LevelBalustersShareTheModelsGeometry) {
  Build({{0, 0, 0}, {30, 0, 0}});
  EXPECT_TRUE(MeshesOf("spindle").empty());
  ASSERT_EQ(root.children.size(), 5u);
  const Mesh& source = *model.parts[0].meshes[0];
  for (size_t i = 0; i < 5; ++i) {
    const TestPart& part = *root.children[i];
    ASSERT_EQ(part.meshes.size(), 1u);
    // Addresses are compared, not contents: a level baluster reuses the model's geometry, and its
    // size and place come from the child's local matrix alone.
    EXPECT_EQ(&part.meshes[0]->Geometry(), &source.Geometry());
    EXPECT_EQ(part.meshes[0]->GetMaterial(), source.GetMaterial());
    // The model's foot goes onto the bottom rail, its head under the top rail, 1.5 wide.
    Point3 foot{0, 0, 0};
    // The top corner of the model, 1 from its axis. The width shrinks from 2 to 1.5, so the corner
    // ends 0.75 from the foot, while the height of 30 is stretched to 31.98.
    Point3 head{1, 30, 1};
    part.local.TransformPoints(&foot, 1);
    part.local.TransformPoints(&head, 1);
    EXPECT_NEAR(foot.x, 5.0f * (i + 1), 1e-4f);
    EXPECT_NEAR(foot.y, 4.01f, 1e-4f);
    EXPECT_NEAR(foot.z, 0.0f, 1e-4f);
    EXPECT_NEAR(head.y, 35.99f, 1e-4f);
    EXPECT_NEAR(head.x - foot.x, 0.75f, 1e-4f);
  }
}

TEST_F(ModelBalusters, SlopedBalustersAreBentOntoTheSlope) {
  Build({{0, 0, 0}, {30, 15, 0}});
  // Bending changes the vertices themselves, so the copies can't share the model's geometry and
  // arrive as meshes of root instead of children.
  EXPECT_TRUE(root.children.empty());
  const std::vector<const Mesh*> copies = MeshesOf("spindle");
  ASSERT_EQ(copies.size(), 5u);
  Point3 d{-30, -15, 0};
  d.Normalize();
  // The up vector with its part along the slope removed, which leaves the upward normal of the
  // sloped run. For this path it is (-0.4, 0.8, 0) before normalizing.
  Point3 n{-d.x * d.y, d.x * d.x + d.z * d.z, -d.y * d.z};
  n.Normalize();
  for (size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(i);
    // The run rises 15 over 30, so a step of 5 along the ground lifts the station by 2.5.
    const Point3 station{5.0f * (i + 1), 2.5f * (i + 1), 0};
    // The two planes face each other, 4.01 and 35.99 above the station, so a vertex between them
    // has a distance of at least 0 from both.
    const Plane bottom{n.x, n.y, n.z, -Dot(n, station + Point3{0, 4.01f, 0})};
    const Plane top{-n.x, -n.y, -n.z, Dot(n, station + Point3{0, 35.99f, 0})};
    float lowest = 1e9f;
    float highest = 1e9f;
    for (const MeshVertex& v : copies[i]->Geometry().vertices) {
      EXPECT_GE(bottom.Distance(v.position), -1e-3f);
      EXPECT_GE(top.Distance(v.position), -1e-3f);
      lowest = std::min(lowest, bottom.Distance(v.position));
      highest = std::min(highest, top.Distance(v.position));
    }
    // The feet reach the sloped plane under them and the heads the one above.
    EXPECT_NEAR(lowest, 0.0f, 1e-3f);
    EXPECT_NEAR(highest, 0.0f, 1e-3f);
  }
}

// A panel model, 10 wide, `height` tall and half an inch deep, laid along an L-shaped run.
struct PanelRailing : Railing {
  void MakePanel(float height) {
    model.AddPart("panel").meshes.push_back(
        test::BoxMesh({0, 0, -0.25f, 10, height, 0.25f}, test::MakeMaterial("panel", 8)));
    params.balusterModel = &model;
  }
  TestModel model;
};

TEST_F(PanelRailing, APanelRunsBetweenThePostsAndMitresAtCorners) {
  MakePanel(5);
  Build({{0, 0, 0}, {40, 0, 0}, {40, 0, 40}});
  const std::vector<MeshVertex> vertices = VerticesOf(MeshesOf("panel"));
  ASSERT_FALSE(vertices.empty());
  float firstLegStart = 1e9f;
  float secondLegEnd = -1e9f;
  int onMitre = 0;
  // The legs meet at (40, 0), and the corner's bisector is the line x + z = 40. The first leg may
  // only lie on the side up to 40 and the second on the side from 40, with a half depth of 0.25
  // around their centre lines.
  for (const MeshVertex& v : vertices) {
    const Point3& p = v.position;
    EXPECT_GE(p.y, 4.01f - 1e-3f);
    EXPECT_LE(p.y, 35.99f + 1e-3f);
    const bool firstLeg = std::abs(p.z) <= 0.25f + 1e-3f && p.x + p.z <= 40 + 1e-3f;
    const bool secondLeg = std::abs(p.x - 40) <= 0.25f + 1e-3f && p.x + p.z >= 40 - 1e-3f;
    EXPECT_TRUE(firstLeg || secondLeg) << p.x << " " << p.y << " " << p.z;
    if (firstLeg) firstLegStart = std::min(firstLegStart, p.x);
    if (secondLeg) secondLegEnd = std::max(secondLegEnd, p.z);
    onMitre += std::abs(p.x + p.z - 40) < 1e-3f;
  }
  // Pulled in by half the post's side at both ends, and cut along the corner's bisector.
  EXPECT_NEAR(firstLegStart, 2.0f, 1e-3f);
  // The second leg ends at z = 40, less half of the 4 wide post.
  EXPECT_NEAR(secondLegEnd, 38.0f, 1e-3f);
  // The cut through a panel's rectangular section has four corners.
  EXPECT_GE(onMitre, 4);
  EXPECT_TRUE(root.children.empty());
  EXPECT_TRUE(MeshesOf("box").empty());
}

// A panel model without height does not divide by it.
TEST_F(PanelRailing, AFlatPanelStaysFinite) {
  MakePanel(0);
  Build({{0, 0, 0}, {40, 0, 0}});
  const std::vector<MeshVertex> vertices = VerticesOf(MeshesOf("panel"));
  ASSERT_FALSE(vertices.empty());
  for (const MeshVertex& v : vertices) {
    EXPECT_TRUE(std::isfinite(v.position.y) && std::isfinite(v.v) && std::isfinite(v.normal.y));
  }
}

// A cap model 6 wide on posts 4 wide: it overhangs by 1.
struct Posts : Railing {
  Posts() {
    // No balusters, and only the start post unless a test asks for more, so the "post" meshes
    // belong to a single post.
    params.balusterSpacing = 0;
    params.balusterSize[0] = 0;
    params.startPost = true;
    cap.AddPart("cap").meshes.push_back(
        test::BoxMesh({-3, 0, -3, 3, 2, 3}, test::MakeMaterial("capstone", 8)));
    trim.AddPart("trim").meshes.push_back(
        test::BoxMesh({-2.5f, 0, -2.5f, 2.5f, 1, 2.5f}, test::MakeMaterial("stone", 8)));
  }

  // The y of the post's top corners (the vertices above its foot).
  std::vector<float> TopHeights(float foot) const {
    // The margin of 1 separates top vertices from foot vertices, also when a tilted top varies in
    // height.
    std::vector<float> out;
    for (const MeshVertex& v : VerticesOf(MeshesOf("post"))) {
      if (v.position.y > foot + 1) out.push_back(v.position.y);
    }
    return out;
  }

  TestModel cap;
  TestModel trim;
};

TEST_F(Posts, TopsFollowTheSlopeUnlessCappedOrLevel) {
  struct Case {
    const char* name;
    std::vector<Point3> path;
    bool withCap;
    bool levelPosts;
    float top;  // the level top's height, or the tilted top's middle
    bool level;
  };
  // A plain top stands at 38 above the foot, 2 over the rail height. The falling run starts at y =
  // 10, which gives 48; its cap needs nothing extra because the run drops away from the post.
  const Case cases[] = {
      // The run rises at 45 degrees: the cap's overhang needs tan(45°) · 1 more.
      {"capped on a rising run", {{0, 0, 0}, {10, 10, 0}}, true, false, 39, true},
      {"capped on a falling run", {{0, 10, 0}, {10, 0, 0}}, true, false, 48, true},
      {"uncapped on a rising run", {{0, 0, 0}, {10, 10, 0}}, false, false, 38, false},
      {"level posts", {{0, 0, 0}, {10, 10, 0}}, false, true, 38, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    params.capModel = c.withCap ? &cap : nullptr;
    params.levelPosts = c.levelPosts;
    // The post's foot has to follow the path's start, which is at 10 in the falling case.
    params.startPostBottom = c.path[0].y;
    Build(c.path);
    const std::vector<float> tops = TopHeights(c.path[0].y);
    ASSERT_FALSE(tops.empty());
    const auto [low, high] = std::minmax_element(tops.begin(), tops.end());
    if (c.level) {
      EXPECT_NEAR(*low, c.top, 1e-3f);
      EXPECT_NEAR(*high, c.top, 1e-3f);
    } else {
      // Over a 4 wide post a 45 degree top differs clearly between its sides, while the middle
      // keeps the plain height.
      EXPECT_GT(*high - *low, 1.0f);
      EXPECT_NEAR((*low + *high) / 2, c.top, 1e-3f);
    }
    EXPECT_EQ(root.children.size(), c.withCap ? 1u : 0u);
    if (c.withCap) {
      // Row 3 of the matrix holds the translation, so this is the height at which the cap sits.
      EXPECT_NEAR(root.children[0]->local.m[3][1], c.top, 1e-3f);
    }
  }
}

TEST_F(Posts, NoPostAtAnEndSteeperThanEightyDegrees) {
  params.endPost = true;
  // The first segment rises 10 over 1, about 84 degrees, so the start post requested by the
  // fixture is left out. The last segment is level and keeps its post.
  Build({{0, 0, 0}, {1, 10, 0}, {11, 10, 0}});
  // Only the end post: six faces.
  EXPECT_EQ(TriangleCount(MeshesOf("post")), 12);
}

TEST_F(Posts, CapMeshesNamedWoodTakeThePostMaterial) {
  params.trimModel = &trim;
  params.capModel = &cap;
  struct Case {
    const char* capMaterial;
    const char* result;
  };
  // The whole name has to match, in any case; a name that merely begins with "wood" keeps its own
  // material.
  const Case cases[] = {{"wood", "post"}, {"WoOd", "post"}, {"woodgrain", "woodgrain"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capMaterial);
    cap.parts[0].meshes[0] =
        test::BoxMesh({-3, 0, -3, 3, 2, 3}, test::MakeMaterial(c.capMaterial, 8));
    Build({{0, 0, 0}, {30, 0, 0}});
    ASSERT_EQ(root.children.size(), 2u);
    // The cap is added before the trim, and the checks rely on that order.
    const TestPart& capPart = *root.children[0];
    const TestPart& trimPart = *root.children[1];
    EXPECT_EQ(GetMaterialName(capPart.meshes[0]->GetMaterial().get()), c.result);
    // Only the material is swapped; the geometry is still the model's own.
    EXPECT_EQ(&capPart.meshes[0]->Geometry(), &cap.parts[0].meshes[0]->Geometry());
    // Trims always take the post material; the cap sits on the post's top, the trim at its foot.
    EXPECT_EQ(GetMaterialName(trimPart.meshes[0]->GetMaterial().get()), "post");
    EXPECT_EQ(capPart.local.m[3][1], 38.0f);
    EXPECT_EQ(trimPart.local.m[3][1], 0.0f);
  }
}

TEST_F(Railing, RailsSitOnTheirProfilesAndBalustersBetween) {
  TestRails top({3.5f});
  TestRails bottom({1.5f});
  params.topRails = &top;
  params.bottomRails = &bottom;
  params.topRailIndex = 0;
  params.bottomRailIndex = 0;
  // A positive extension lengthens the rail beyond the path, a negative one pulls it in: 0 becomes
  // -2 and 30 becomes 29. The bottom rail has no extension set and keeps the path's ends.
  params.topRailExtendStart = 2;
  params.topRailExtendEnd = -1;
  Build({{0, 0, 0}, {30, 0, 0}});
  ASSERT_EQ(top.swept.size(), 1u);
  ASSERT_EQ(bottom.swept.size(), 1u);
  // The top rail's path runs at its underside, 36 - 3.5 = 32.5, and the bottom rail's at its upper
  // side, 4 + 1.5 = 5.5. The balusters fill the space between, again with 0.01 left at both ends.
  EXPECT_EQ(top.swept[0], (std::vector<Point3>{{-2, 32.5f, 0}, {29, 32.5f, 0}}));
  EXPECT_EQ(bottom.swept[0], (std::vector<Point3>{{0, 5.5f, 0}, {30, 5.5f, 0}}));
  Box3 box;
  for (const MeshVertex& v : VerticesOf(MeshesOf("box"))) box.AddPoint(v.position);
  EXPECT_NEAR(box.minY, 5.51f, 1e-4f);
  EXPECT_NEAR(box.maxY, 32.49f, 1e-4f);

  // A missing profile builds no rail and counts no height.
  top.swept.clear();
  // The list holds one height, so GetHeight fails for index 3 and the balusters reach up to 35.99
  // again.
  params.topRailIndex = 3;
  Build({{0, 0, 0}, {30, 0, 0}});
  EXPECT_TRUE(top.swept.empty());
  box = Box3();
  for (const MeshVertex& v : VerticesOf(MeshesOf("box"))) box.AddPoint(v.position);
  EXPECT_NEAR(box.maxY, 35.99f, 1e-4f);
}

TEST(ExtendPathEnd, MovesAnEndAlongItsSegment) {
  struct Case {
    const char* name;
    Point3 end;
    Point3 neighbour;
    float distance;
    Point3 result;
  };
  // Distances are measured horizontally, so on a 45 degree slope 2 moves the end by 2 in both x
  // and y. A pull-in of 9.85 out of 10 is still carried out while 9.95 leaves the end where it
  // was, as does a segment of about 84 degrees.
  const Case cases[] = {
      {"outward", {0, 0, 0}, {10, 0, 0}, 2, {-2, 0, 0}},
      {"pulled in", {0, 0, 0}, {10, 0, 0}, -5, {5, 0, 0}},
      {"pulled in almost to the neighbour", {0, 0, 0}, {10, 0, 0}, -9.85f, {9.85f, 0, 0}},
      {"a pull-in past the neighbour's margin stays", {0, 0, 0}, {10, 0, 0}, -9.95f, {0, 0, 0}},
      {"nothing for 0", {0, 0, 0}, {10, 0, 0}, 0, {0, 0, 0}},
      {"horizontal distance on a slope", {0, 0, 0}, {10, 10, 0}, 2, {-2, -2, 0}},
      {"steeper than 80 degrees", {0, 0, 0}, {1, 10, 0}, 2, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Point3> path = {c.end, c.neighbour};
    // Index 0 is the end that moves and index 1 the neighbour that gives the direction.
    ExtendPathEnd(path, 0, 1, c.distance);
    EXPECT_NEAR(path[0].x, c.result.x, 1e-4f);
    EXPECT_NEAR(path[0].y, c.result.y, 1e-4f);
    EXPECT_NEAR(path[0].z, c.result.z, 1e-4f);
  }
}

TEST_F(Railing, SelectionStripAndLength) {
  // The returned length is the sum of both legs, 30 + 40.
  EXPECT_NEAR(Build({{0, 0, 0}, {30, 0, 0}, {30, 0, 40}}), 70.0f, 1e-4f);
  ASSERT_EQ(selection.meshes.size(), 1u);
  // Two segments, each seen from both sides.
  EXPECT_EQ(selection.meshes[0]->IndexCount(), 2 * 4 * 3);
  EXPECT_EQ(selection.meshes[0]->Bounds().maxY, 36.0f);

  // The length is returned even when no selection part is passed.
  EXPECT_NEAR(Build({{0, 0, 0}, {30, 0, 0}}, false), 30.0f, 1e-4f);
  EXPECT_TRUE(selection.meshes.empty());

  // A single point has no segment, so nothing is built and the length is exactly 0.
  EXPECT_EQ(Build({{0, 0, 0}}), 0.0f);
  EXPECT_TRUE(root.meshes.empty());
  EXPECT_TRUE(selection.meshes.empty());
}

}  // namespace
}  // namespace caldrix
