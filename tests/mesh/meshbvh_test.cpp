#include "mesh/meshbvh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/math/point2.h"
#include "foundation/math/rays.h"

namespace caldrix {
namespace {

struct TestMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  int VertexCount() const { return static_cast<int>(vertices.size()); }
  int IndexCount() const { return static_cast<int>(indices.size()); }
  void AddTriangle(const Point3& a, const Point3& b, const Point3& c) {
    Point3 n = Cross(b - a, c - a);
    n.Normalize();
    for (const Point3& p : {a, b, c}) {
      indices.push_back(static_cast<uint32_t>(vertices.size()));
      vertices.push_back({p, n});
    }
  }
};

// Small triangles of random size and facing scattered through a cube of 1000.
TestMesh RandomSoup(int triangles, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> place(0, 1000);
  std::uniform_real_distribution<float> spread(-25, 25);
  TestMesh mesh;
  for (int t = 0; t < triangles; ++t) {
    const Point3 a{place(random), place(random), place(random)};
    mesh.AddTriangle(a, a + Point3{spread(random), spread(random), spread(random)},
                     a + Point3{spread(random), spread(random), spread(random)});
  }
  return mesh;
}

// A bumpy height field of shared vertices with smooth normals, the shape of terrain.
TestMesh HeightField(int cells) {
  TestMesh mesh;
  const int side = cells + 1;
  for (int z = 0; z < side; ++z) {
    for (int x = 0; x < side; ++x) {
      const float h = 20 * std::sin(x * 0.3f) * std::cos(z * 0.2f);
      Point3 n{-6 * std::cos(x * 0.3f) * std::cos(z * 0.2f), 10,
               4 * std::sin(x * 0.3f) * std::sin(z * 0.2f)};
      n.Normalize();
      mesh.vertices.push_back({{x * 10.0f, h, z * 10.0f}, n});
    }
  }
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      const uint32_t d = z * side + x, e = d + side;
      mesh.indices.insert(mesh.indices.end(), {d, e, d + 1, d + 1, e, e + 1});
    }
  }
  return mesh;
}

MeshBvh Build(const TestMesh& mesh, bool parallel) {
  MeshBvh tree;
  if (parallel) {
    tree.Build(mesh.vertices.data(), mesh.indices.data(), mesh.VertexCount(), mesh.IndexCount());
  } else {
    tree.BuildSerial(mesh.vertices.data(), mesh.indices.data(), mesh.VertexCount(),
                     mesh.IndexCount());
  }
  return tree;
}

TEST(MeshBvhTest, ParallelBuildEqualsSerialBuild) {
  TestMesh lopsided = RandomSoup(70, 3);
  // Five triangles far off: the root's split leaves them in a child too small to hand out.
  for (int t = 0; t < 5; ++t) {
    lopsided.AddTriangle({5000.0f + t, 0, 0}, {5001.0f + t, 0, 0}, {5000.0f + t, 1, 0});
  }
  struct Case {
    const char* name;
    TestMesh mesh;
  } cases[] = {
      {"one triangle", RandomSoup(1, 1)},
      {"one leaf", RandomSoup(8, 1)},
      {"64: serial only", RandomSoup(64, 1)},
      {"65: parallel", RandomSoup(65, 1)},
      {"lopsided", lopsided},
      {"20,000", RandomSoup(20000, 2)},
      {"height field", HeightField(60)},
  };
  for (const Case& c : cases) {
    const MeshBvh serial = Build(c.mesh, false);
    const MeshBvh parallel = Build(c.mesh, true);
    EXPECT_FALSE(serial.IsEmpty()) << c.name;
    EXPECT_EQ(parallel.Nodes(), serial.Nodes()) << c.name;
    EXPECT_EQ(parallel.TriangleOrder(), serial.TriangleOrder()) << c.name;
  }
}

// Walks the tree checking its shape; returns the deepest leaf's depth.
int CheckNode(const MeshBvh& tree, const TestMesh& mesh, uint32_t index, int depth,
              std::vector<int>& seen) {
  const BvhNode& node = tree.Nodes()[index];
  if (node.a < node.b) {
    EXPECT_TRUE(node.b - node.a <= 8 || depth == 32) << "leaf " << index;
    Box3 box;
    for (uint32_t k = node.a; k < node.b; ++k) {
      const uint32_t t = tree.TriangleOrder()[k];
      ++seen[t];
      for (int c = 0; c < 3; ++c) box.AddPoint(mesh.vertices[mesh.indices[3 * t + c]].position);
    }
    EXPECT_EQ(node.box, box) << "leaf " << index;
    return depth;
  }
  EXPECT_EQ(node.a, node.b + 1) << "children are numbered together, b first";
  EXPECT_GT(node.b, index);
  Box3 box = tree.Nodes()[node.a].box;
  box.AddPoint(tree.Nodes()[node.b].box.Min());
  box.AddPoint(tree.Nodes()[node.b].box.Max());
  EXPECT_EQ(node.box, box) << "inner " << index;
  return std::max(CheckNode(tree, mesh, node.a, depth + 1, seen),
                  CheckNode(tree, mesh, node.b, depth + 1, seen));
}

TEST(MeshBvhTest, TreeShape) {
  // Centres at 1, 2, 4, 8 ...: every split peels off one or two triangles, so depth runs out
  // before the leaves get small.
  TestMesh peeling;
  for (int i = 0; i < 100; ++i) {
    const float x = std::ldexp(1.0f, i);
    peeling.AddTriangle({x, 0, 0}, {x, 1, 0}, {x, 0, 1});
  }
  TestMesh same;  // every centre equal: split by count
  for (int i = 0; i < 1000; ++i) same.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  struct Case {
    const char* name;
    TestMesh mesh;
    int depth;  // of the deepest leaf, 0 for any up to 32
  } cases[] = {
      {"random", RandomSoup(5000, 7), 0},
      {"equal centres", same, 8},  // 1000 halved down to 8 or fewer
      {"peeling", peeling, 32},
  };
  for (const Case& c : cases) {
    const MeshBvh tree = Build(c.mesh, true);
    std::vector<int> seen(c.mesh.IndexCount() / 3, 0);
    const int depth = CheckNode(tree, c.mesh, 0, 1, seen);
    if (c.depth) {
      EXPECT_EQ(depth, c.depth) << c.name;
    } else {
      EXPECT_LE(depth, 32) << c.name;
    }
    for (size_t t = 0; t < seen.size(); ++t) EXPECT_EQ(seen[t], 1) << c.name << " triangle " << t;
  }
}

TEST(MeshBvhTest, EmptyInputBuildsNoTree) {
  const TestMesh mesh = RandomSoup(3, 1);
  MeshBvh tree;
  tree.Build(mesh.vertices.data(), mesh.indices.data(), 0, mesh.IndexCount());
  EXPECT_TRUE(tree.IsEmpty());
  tree.Build(mesh.vertices.data(), mesh.indices.data(), mesh.VertexCount(), 2);
  EXPECT_TRUE(tree.IsEmpty());
  BvhRay ray({0, 0, 0}, {1, 0, 0}, 100, false, false);
  EXPECT_FALSE(tree.Intersect(mesh.vertices.data(), mesh.indices.data(), ray));
}

// A leaf of fewer than four triangles fills its pack with corners at the origin. Rays through
// the origin inside the leaf's box, parallel to its one triangle, from near and from so far off
// that the float pre-test cannot rule those lanes out, hit nothing.
TEST(MeshBvhTest, UnusedLanesAreNeverHit) {
  TestMesh mesh;
  // In the plane 4z − 3y = 10, whose normal is (0, −3, 4); its box holds the origin.
  mesh.AddTriangle({-10, -10, -10}, {10, -10, -10}, {0, 10, 5});
  const MeshBvh tree = Build(mesh, false);
  struct Case {
    Point3 origin;
    Point3 direction;
    float length;
  } cases[] = {
      {{-5, 0, 0}, {1, 0, 0}, 10},
      {{0, -4, -3}, {0, 0.8f, 0.6f}, 10},
      {{-3, -3.2f, -2.4f}, {0.6f, 0.64f, 0.48f}, 10},
      {{-1e17f, 0, 0}, {1, 0, 0}, 2e17f},
  };
  for (const Case& c : cases) {
    for (bool cull : {false, true}) {
      for (bool firstHit : {false, true}) {
        BvhRay ray(c.origin, c.direction, c.length, cull, firstHit);
        EXPECT_FALSE(tree.Intersect(mesh.vertices.data(), mesh.indices.data(), ray))
            << "from " << c.origin.x << " " << c.origin.y << " " << c.origin.z << ", cull " << cull
            << ", first hit " << firstHit;
      }
    }
  }
}

struct BruteHit {
  bool found = false;
  float distanceSq = 0;
  Point3 point;
  Point3 normal;
};

BruteHit BruteForce(const TestMesh& mesh, const Point3& origin, const Point3& direction,
                    float length, bool cull) {
  BruteHit best;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[t]];
    const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
    Point3 hit;
    Point2 uv;
    if (!IntersectRayTriangle(origin, direction, length, cull, a.position, b.position, c.position,
                              &hit, &uv)) {
      continue;
    }
    const Point3 d = hit - origin;
    if (best.found && !(Dot(d, d) < best.distanceSq)) continue;
    best = {true, Dot(d, d), hit,
            a.normal + (b.normal - a.normal) * uv.x + (c.normal - a.normal) * uv.y};
    best.normal.Normalize();
  }
  return best;
}

TEST(MeshBvhTest, RandomRaysHitWhatBruteForceHits) {
  struct Case {
    const char* name;
    TestMesh mesh;
    bool cull;
    bool fromAbove;  // rays start above the mesh and point down
  } cases[] = {
      {"soup, both faces", RandomSoup(3000, 11), false, false},
      {"soup, culled", RandomSoup(3000, 11), true, false},
      {"height field, culled", HeightField(40), true, true},
  };
  for (const Case& c : cases) {
    const MeshBvh serial = Build(c.mesh, false);
    const MeshBvh parallel = Build(c.mesh, true);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(100, 900);
    std::uniform_real_distribution<float> overField(-50, 450);
    std::uniform_real_distribution<float> height(50, 300);
    std::uniform_real_distribution<float> unit(-1, 1);
    int hits = 0;
    for (int r = 0; r < 10000; ++r) {
      Point3 origin{place(random), place(random), place(random)};
      Point3 direction{unit(random), unit(random), unit(random)};
      if (c.fromAbove) {
        origin = {overField(random), height(random), overField(random)};
        direction.y = -std::fabs(direction.y) - 0.5f;
      }
      if (direction.Normalize() < 0.1f) continue;
      const BruteHit expected = BruteForce(c.mesh, origin, direction, 3000, c.cull);
      for (const MeshBvh* tree : {&serial, &parallel}) {
        BvhRay ray(origin, direction, 3000, c.cull, false);
        const bool found = tree->Intersect(c.mesh.vertices.data(), c.mesh.indices.data(), ray);
        ASSERT_EQ(found, expected.found) << c.name << " ray " << r;
        if (!found) continue;
        EXPECT_EQ(ray.hitPoint, expected.point) << c.name << " ray " << r;
        EXPECT_EQ(ray.bestDistanceSq, expected.distanceSq) << c.name << " ray " << r;
        EXPECT_EQ(ray.hitNormal, expected.normal) << c.name << " ray " << r;
      }
      hits += expected.found;
    }
    EXPECT_GT(hits, 500) << c.name << ": the rays must meet the mesh often";
  }
}

TEST(MeshBvhTest, FirstHitStopsAtAnyHit) {
  const TestMesh mesh = HeightField(40);
  const MeshBvh tree = Build(mesh, true);
  // Straight down onto the field: exactly one surface below.
  BvhRay first({123, 500, 77}, {0, -1, 0}, 1000, true, true);
  ASSERT_TRUE(tree.Intersect(mesh.vertices.data(), mesh.indices.data(), first));
  const BruteHit nearest = BruteForce(mesh, {123, 500, 77}, {0, -1, 0}, 1000, true);
  EXPECT_EQ(first.hitPoint, nearest.point);
  // Along the field, through its bumps: the first hit found need not be the nearest.
  const Point3 origin{-10, 0, 205};
  const Point3 direction{1, 0, 0};
  BvhRay any(origin, direction, 1000, false, true);
  ASSERT_TRUE(tree.Intersect(mesh.vertices.data(), mesh.indices.data(), any));
  EXPECT_GE(any.bestDistanceSq, BruteForce(mesh, origin, direction, 1000, false).distanceSq);
}

// The best hit over every triangle, met in the tree's order, by the double test alone: the
// nearest (of equally near ones the earliest in that order), or with `firstHit` the earliest.
BruteHit BruteForceInTreeOrder(const TestMesh& mesh, const MeshBvh& tree, const Point3& origin,
                               const Point3& direction, float length, bool cull, bool firstHit) {
  BruteHit best;
  for (const uint32_t t : tree.TriangleOrder()) {
    const MeshVertex& a = mesh.vertices[mesh.indices[3 * t]];
    const MeshVertex& b = mesh.vertices[mesh.indices[3 * t + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[3 * t + 2]];
    Point3 hit;
    Point2 uv;
    if (!IntersectRayTriangle(origin, direction, length, cull, a.position, b.position, c.position,
                              &hit, &uv)) {
      continue;
    }
    const Point3 d = hit - origin;
    if (best.found && !(Dot(d, d) < best.distanceSq)) continue;
    best = {true, Dot(d, d), hit,
            a.normal + (b.normal - a.normal) * uv.x + (c.normal - a.normal) * uv.y};
    best.normal.Normalize();
    if (firstHit) break;
  }
  return best;
}

// A flat grid on whole numbers at y = 0 (shared vertices, up normals) with a second, tilted
// sheet crossing it: rays aimed at its vertices and edges meet several triangles at once.
TestMesh GridWithSheet(int cells) {
  TestMesh mesh;
  const int side = cells + 1;
  for (int z = 0; z < side; ++z) {
    for (int x = 0; x < side; ++x) mesh.vertices.push_back({{float(x), 0, float(z)}, {0, 1, 0}});
  }
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      const uint32_t d = z * side + x, e = d + side;
      mesh.indices.insert(mesh.indices.end(), {d, e, d + 1, d + 1, e, e + 1});
    }
  }
  for (int i = 0; i < cells; i += 2) {
    const float x = float(i);
    mesh.AddTriangle({x, -2, 0}, {x + 2, 3, float(cells)}, {x + 2, -2, 0});
  }
  return mesh;
}

// Rays of every hard kind for a mesh: random ones, ones aimed exactly at vertices and at points
// of edges, ones along the axes and ones lying in the plane of a face or just off it.
std::vector<std::pair<Point3, Point3>> HardRays(const TestMesh& mesh, uint32_t seed, int count) {
  std::mt19937 random(seed);
  Box3 box;
  for (const MeshVertex& v : mesh.vertices) box.AddPoint(v.position);
  const Point3 size = box.Max() - box.Min();
  std::uniform_real_distribution<float> unit(0, 1);
  std::uniform_int_distribution<size_t> corner(0, mesh.indices.size() - 1);
  auto inside = [&] {
    return Point3{box.minX + size.x * unit(random), box.minY + size.y * unit(random),
                  box.minZ + size.z * unit(random)};
  };
  std::vector<std::pair<Point3, Point3>> rays;
  while (static_cast<int>(rays.size()) < count) {
    const size_t c = corner(random);
    const Point3 a = mesh.vertices[mesh.indices[c]].position;
    const Point3 b = mesh.vertices[mesh.indices[c - c % 3 + (c + 1) % 3]].position;
    Point3 origin = inside() + Point3{0, size.y + 5, 0} * unit(random);
    Point3 target;
    switch (rays.size() % 6) {
      case 0:
        target = inside();
        break;
      case 1:
        target = a;
        break;  // a vertex
      case 2:
        target = (a + b) * 0.5f;
        break;  // an edge's middle
      case 3:
        target = a + (b - a) * unit(random);
        break;  // anywhere on an edge
      case 4:
        origin = {a.x, a.y + 7, a.z};
        target = a;
        break;  // straight down
      default:  // along a face's plane
        origin = a + (a - b) * 3.0f + Point3{0, (rays.size() % 12 == 5) ? 0.0f : 1e-4f, 0};
        target = b;
    }
    Point3 direction = target - origin;
    if (direction.Normalize() <= 0) continue;
    rays.push_back({origin, direction});
  }
  return rays;
}

// Which kinds of node the walks' copy of a tree has: every lane used, some lanes unused, and
// leaves beside inner children.
struct WideNodeKinds {
  bool full = false;
  bool partUsed = false;
  bool mixed = false;

  void Add(const MeshBvh& tree) {
    for (const BvhWideNode& node : tree.WideNodes()) {
      int used = 0, leaves = 0;
      for (int lane = 0; lane < BvhWideNode::kLanes; ++lane) {
        const bool leaf = node.child[lane] & BvhWideNode::kLeaf;
        used += leaf || node.child[lane] != 0;
        leaves += leaf;
      }
      full |= used == BvhWideNode::kLanes;
      partUsed |= used < BvhWideNode::kLanes;
      mixed |= leaves > 0 && leaves < used;
    }
  }
};

TEST(MeshBvhTest, EveryHitEqualsTheDoubleTest) {
  TestMesh lopsided = RandomSoup(300, 4);
  // A far cluster of three leaves beside the bulk: nodes with unused lanes next to full ones.
  for (int t = 0; t < 20; ++t) {
    const float x = 5000.0f + 7.0f * t;
    lopsided.AddTriangle({x, 0, 0}, {x + 5, 0, 3}, {x, 5, 1});
  }
  struct Case {
    const char* name;
    TestMesh mesh;
    int minHits;  // of the 12,000 picks, so that the rays meet the mesh often
  } cases[] = {
      {"soup", RandomSoup(1500, 21), 4000},
      {"three leaves", RandomSoup(20, 8), 3000},
      {"lopsided", lopsided, 3000},
      {"height field", HeightField(24), 4000},
      {"grid with sheet", GridWithSheet(20), 4000},
      {"far from the origin",
       [] {
         TestMesh mesh = HeightField(16);
         for (MeshVertex& v : mesh.vertices) v.position = v.position + Point3{1e5f, 3e4f, -2e5f};
         return mesh;
       }(),
       4000},
  };
  WideNodeKinds kinds;
  for (const Case& c : cases) {
    const MeshBvh tree = Build(c.mesh, true);
    kinds.Add(tree);
    const auto rays = HardRays(c.mesh, 17, 3000);
    int hits = 0;
    for (size_t r = 0; r < rays.size(); ++r) {
      const auto& [origin, direction] = rays[r];
      for (const bool cull : {false, true}) {
        for (const bool firstHit : {false, true}) {
          const BruteHit expected =
              BruteForceInTreeOrder(c.mesh, tree, origin, direction, 5e5f, cull, firstHit);
          BvhRay ray(origin, direction, 5e5f, cull, firstHit);
          const bool found = tree.Intersect(c.mesh.vertices.data(), c.mesh.indices.data(), ray);
          ASSERT_EQ(found, expected.found) << c.name << " ray " << r << " cull " << cull;
          hits += found;
          if (!found) continue;
          EXPECT_EQ(ray.hitPoint, expected.point) << c.name << " ray " << r << " cull " << cull;
          EXPECT_EQ(ray.bestDistanceSq, expected.distanceSq) << c.name << " ray " << r;
          EXPECT_EQ(ray.hitNormal, expected.normal) << c.name << " ray " << r << " cull " << cull;
        }
      }
    }
    EXPECT_GT(hits, c.minHits) << c.name << ": the rays must meet the mesh often";
  }
  EXPECT_TRUE(kinds.full && kinds.partUsed && kinds.mixed) << "the cases cover every kind of node";
}

}  // namespace
}  // namespace caldrix
