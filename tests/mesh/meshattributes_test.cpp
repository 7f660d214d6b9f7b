/*
 * Checks the functions that derive data from mesh vertices and indices, and the splitting of a
 * mesh into tiles, against small shapes whose answers can be worked out by hand. The ground is the
 * plane of x and z with y up, and a triangle faces the way the cross product of its edges points,
 * taken in index order. Helpers build flat grids, measure area and unpack packed tangents. Some
 * tests feed one result into the next, as with grid indices, then normals, then tangents, and
 * there the order of calls matters.
 */
#include "mesh/meshattributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/math/dbox3.h"
#include "foundation/math/dmatrix.h"
#include "foundation/math/matrix.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "testmaterial.h"

namespace caldrix {
namespace {

// Counts from the low end of the word, whatever the machine's byte order: for 0x008080FF, k = 0
// gives 255, k = 1 and 2 give 128, and k = 3 gives 0. k must stay within 0 to 3, because shifting
// a 32-bit value by 32 or more is undefined.
uint8_t Byte(uint32_t word, int k) { return static_cast<uint8_t>(word >> (8 * k)); }

void ExpectNear(const Point3& actual, const Point3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// A grid of `columns` × `rows` vertices one unit apart in the ground plane from (x0, z0), with
// texture coordinates equal to x and z.
std::vector<MeshVertex> GroundGrid(int columns, int rows, float x0 = 0, float z0 = 0) {
  // Rows form the outer loop, so the vertex in row r and column c has index r * columns + c. The
  // grid indices rely on this numbering: with three columns, the vertex one row on from number 0
  // is number 3.
  std::vector<MeshVertex> vertices;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      vertices.push_back({{x0 + c, 0, z0 + r}, {0, 1, 0}, x0 + c, z0 + r});
  return vertices;
}

std::vector<uint32_t> GridIndices(int columns, int rows) {
  // Two triangles per cell need six indices; 4 × 3 vertices enclose 3 × 2 cells, hence 36. The
  // list gets its full size first because the indices are written through a bare pointer.
  std::vector<uint32_t> indices(6 * (columns - 1) * (rows - 1));
  BuildGridIndices(indices.data(), columns, rows);
  return indices;
}

// Sums half the length of the cross product of two edges per triangle. The length carries no
// direction, so winding does not affect the result, while overlapping triangles are counted
// separately.
float Area(const Mesh& mesh) {
  const MeshGeometry& g = mesh.Geometry();
  float area = 0;
  // Adding to t instead of subtracting from the size keeps the test right for an empty list, where
  // an unsigned size minus 2 would wrap to a huge number.
  for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
    const Point3& p0 = g.vertices[g.indices[t]].position;
    Point3 n = Cross(g.vertices[g.indices[t + 1]].position - p0,
                     g.vertices[g.indices[t + 2]].position - p0);
    area += 0.5f * std::sqrt(Dot(n, n));
  }
  return area;
}

// A packed component maps −1 to 0, 0 to 128 and 1 to 255. The tangent points where the mapped u
// grows, and the fourth byte is 255 when normal × tangent agrees with the bitangent. With u
// mirrored the tangent is −x, and (0, 1, 0) × (−1, 0, 0) = +z is also the direction of v, so the
// byte is 255.
TEST(MeshAttributesTest, TangentsFollowTheTextureDirection) {
  // A ground quad with u along x and v along z, normal up.
  const std::vector<MeshVertex> quad = {{{0, 0, 0}, {0, 1, 0}, 0, 0},
                                        {{1, 0, 0}, {0, 1, 0}, 1, 0},
                                        {{1, 0, 1}, {0, 1, 0}, 1, 1},
                                        {{0, 0, 1}, {0, 1, 0}, 0, 1}};
  const std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3};
  struct Case {
    const char* name;
    // Row 0 yields the mapped u and row 1 the mapped v. Swapping the rows therefore makes u grow
    // along z, which turns the tangent from x to z.
    Float4 rows[2];
    uint8_t x, z, handedness;
  };
  const Case cases[] = {
      // Bitangent along +z against normal × tangent = −z: handedness −1.
      {"identity", {{1, 0, 0, 0}, {0, 1, 0, 0}}, 255, 128, 0},
      {"u mirrored", {{-1, 0, 0, 0}, {0, 1, 0, 0}}, 0, 128, 255},
      {"u and v swapped", {{0, 1, 0, 0}, {1, 0, 0, 0}}, 128, 255, 255},
      {"flat texture: no tangent", {{0, 0, 0, 0}, {0, 0, 0, 0}}, 128, 128, 255},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> tangents(4);
    ComputeTangents(tangents.data(), quad.data(), indices.data(), 4, 6, c.rows);
    // The quad is flat and has one mapping, so its four vertices must agree. The y byte stays at
    // 128 because the tangent lies in the ground plane.
    for (uint32_t t : tangents) {
      EXPECT_EQ(Byte(t, 0), c.x) << c.name;
      EXPECT_EQ(Byte(t, 1), 128) << c.name;
      EXPECT_EQ(Byte(t, 2), c.z) << c.name;
      EXPECT_EQ(Byte(t, 3), c.handedness) << c.name;
    }
  }
  // Components outside −1 to 1 are clamped; wrapping into eight bits would turn a slight overshoot
  // into a quite different direction.
  EXPECT_EQ(PackUnitComponent(2.0f), 255);
  EXPECT_EQ(PackUnitComponent(-3.0f), 0);
}

// A corner spoils convexity if it turns the other way, as (1, 0, 1) does in the L shape, and also
// if it does not turn at all, as (1, 0, 0) does in the last case.
TEST(MeshAttributesTest, ConvexityOfVertexPolygons) {
  auto polygon = [](std::vector<Point3> points) {
    std::vector<MeshVertex> v;
    for (const Point3& p : points) v.push_back({p, {0, 1, 0}, 0, 0});
    return v;
  };
  struct Case {
    const char* name;
    std::vector<MeshVertex> vertices;
    bool convex;
  };
  const Case cases[] = {
      {"triangle", polygon({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}), true},
      {"square", polygon({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}), true},
      {"L shape", polygon({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}}),
       false},
      {"straight corner", polygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPolygonConvex(c.vertices.data(), static_cast<int>(c.vertices.size())), c.convex)
        << c.name;
  }
}

// Bone 1 fills two of the four slots, so its share is 0.25 + 0.25 = 0.5. The point (1, 0, 0) stays
// at x = 1 under bone 0, goes to 11 under bone 1 and to about 0 under bone 2, which adds up to
// 0.25 + 5.5 + 0 = 5.75.
TEST(MeshAttributesTest, SkinPointBlendsFourBones) {
  Matrix bones[3];
  bones[1].TranslateXYZ(10, 0, 0);
  bones[2].RotateY(3.14159265f / 2);
  SkinWeights skin;
  skin.bones[0] = 0;
  skin.bones[1] = 1;
  skin.bones[2] = 1;
  skin.bones[3] = 2;
  skin.weights[0] = 0.25f;
  skin.weights[1] = 0.25f;
  skin.weights[2] = 0.25f;  // the fourth weight is what is left: 0.25
  Point3 normal{0, 1, 0};
  const Point3 p = SkinPoint({1, 0, 0}, bones, skin, &normal);
  // Taking the rotated point from the bone matrix itself keeps the expected value independent of
  // which way a positive turn about y goes.
  Point3 rotated{1, 0, 0};
  bones[2].TransformPoints(&rotated, 1);
  EXPECT_NEAR(p.x, 0.25f * 1 + 0.5f * 11 + 0.25f * rotated.x, 1e-5);
  EXPECT_NEAR(p.z, 0.25f * rotated.z, 1e-5);
  // The normal is blended in place through the pointer. Moving along x and turning about y both
  // leave an upright normal as it is, so it must come back with y = 1.
  EXPECT_NEAR(normal.y, 1, 1e-6);
}

TEST(MeshAttributesTest, VertexNormalsAverageTheFacesOnceEach) {
  // Vertex 0 is shared by two floor triangles facing up (a small and a huge one) and one wall
  // triangle facing +x: the sum counts each face once, whatever its area. Vertex 5 is unused.
  const std::vector<Point3> positions = {{0, 0, 0},    {0, 0, 1}, {1, 0, 0}, {0, 0, -100},
                                         {-100, 0, 0}, {7, 7, 7}, {0, 1, 0}};
  const std::vector<uint32_t> indices = {0, 1, 2, 0, 3, 4, 0, 6, 1};
  // The filler value shows that each entry is overwritten: vertex 5 is in no triangle and must
  // still end up as zero, not as (9, 9, 9).
  std::vector<Point3> normals(positions.size(), {9, 9, 9});
  ComputeVertexNormals(positions.data(), normals.data(), sizeof(Point3),
                       static_cast<int>(positions.size()), indices.data(),
                       static_cast<int>(indices.size()));
  // Two upward faces and one facing +x sum to (1, 2, 0), whose length is √5. Weighting by area
  // would instead leave the huge floor triangle to pull the normal almost straight up.
  const float r5 = 1.0f / std::sqrt(5.0f);
  const float r2 = 1.0f / std::sqrt(2.0f);
  ExpectNear(normals[0], {r5, 2 * r5, 0}, "shared by three faces");
  ExpectNear(normals[1], {r2, r2, 0}, "floor and wall");
  ExpectNear(normals[2], {0, 1, 0}, "floor only");
  ExpectNear(normals[6], {1, 0, 0}, "wall only");
  ExpectNear(normals[5], {0, 0, 0}, "used by no triangle");

  // In an interleaved vertex array, on a flat grid: every normal is the face normal, and the
  // tangents that follow them run along u.
  std::vector<MeshVertex> grid = GroundGrid(4, 3);
  // The wrong normals put in here must be replaced. If they stayed, normal × tangent would point
  // along +z and the handedness byte checked below would be 255 instead of 0.
  for (MeshVertex& v : grid) v.normal = {0, -1, 0};
  const std::vector<uint32_t> gridIndices = GridIndices(4, 3);
  // The stride is in bytes, so stepping by sizeof(MeshVertex) goes from one vertex's position or
  // normal to the next one's. This call must come before the tangents, which are checked against
  // the new normals.
  ComputeVertexNormals(&grid[0].position, &grid[0].normal, sizeof(MeshVertex),
                       static_cast<int>(grid.size()), gridIndices.data(),
                       static_cast<int>(gridIndices.size()));
  std::vector<uint32_t> tangents(grid.size());
  ComputeTangents(tangents.data(), grid.data(), gridIndices.data(), static_cast<int>(grid.size()),
                  static_cast<int>(gridIndices.size()), kIdentityUvRows);
  for (size_t i = 0; i < grid.size(); ++i) {
    ExpectNear(grid[i].normal, {0, 1, 0}, "grid vertex " + std::to_string(i));
    EXPECT_EQ(tangents[i], 0x008080FFu) << i;
  }
}

TEST(MeshAttributesTest, GridIndicesAndBoxFaces) {
  uint32_t indices[12];
  // Three columns and two rows enclose two cells, so twelve indices are written. Each cell is cut
  // along one diagonal: the first, with corners 0, 1, 3 and 4, is cut from 1 to 3.
  EXPECT_EQ(BuildGridIndices(indices, 3, 2), 3);
  EXPECT_EQ(std::vector<uint32_t>(indices, indices + 12),
            (std::vector<uint32_t>{0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5}));

  DBox3 box;
  box.AddPoint({0, 0, 0});
  box.AddPoint({1, 2, 3});
  // The leftover one-point face shows that the list is replaced, not added to; the same list is
  // passed in again further down.
  std::vector<std::vector<DPoint3>> faces = {{{5, 5, 5}}};
  BuildBoxFacesDouble(box, faces, nullptr);
  ASSERT_EQ(faces.size(), 6u);
  const std::vector<DPoint3> expected[6] = {
      {{0, 2, 0}, {1, 2, 0}, {1, 0, 0}, {0, 0, 0}}, {{1, 2, 3}, {0, 2, 3}, {0, 0, 3}, {1, 0, 3}},
      {{0, 2, 3}, {0, 2, 0}, {0, 0, 0}, {0, 0, 3}}, {{1, 2, 0}, {1, 2, 3}, {1, 0, 3}, {1, 0, 0}},
      {{0, 2, 0}, {0, 2, 3}, {1, 2, 3}, {1, 2, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 3}, {0, 0, 3}}};
  for (int f = 0; f < 6; ++f) {
    EXPECT_EQ(faces[f], expected[f]) << "face " << f;
    // (c1 − c0) × (c2 − c0) points away from the centre.
    const DPoint3 n = Cross(faces[f][1] - faces[f][0], faces[f][2] - faces[f][0]);
    // The box runs from (0, 0, 0) to (1, 2, 3), so (0.5, 1, 1.5) is its centre. A positive dot
    // product means the winding of the face turns its front outwards.
    const DPoint3 out = faces[f][0] - DPoint3{0.5, 1, 1.5};
    EXPECT_GT(Dot(n, out), 0) << "face " << f;
  }
  DMatrix move;
  // The translation sits in row 3 of the matrix, so this entry moves x: the corner (0, 2, 0)
  // becomes (10, 2, 0).
  move.m[3][0] = 10;
  BuildBoxFacesDouble(box, faces, &move);
  EXPECT_EQ(faces[0][0], (DPoint3{10, 2, 0}));
  EXPECT_EQ(faces[5][2], (DPoint3{11, 0, 3}));
}

TEST(MeshAttributesTest, StripsBetweenRails) {
  // A wall strip: rail A on the ground along +x, rail B 10 above it.
  const std::vector<Point3> ground = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  const std::vector<Point3> top = {{0, 10, 0}, {10, 10, 0}, {20, 10, 0}};
  struct Case {
    const char* name;
    bool smooth;
    bool swap;
    // u, v of the four corners of the second quad.
    float uv[4][2];
  };
  const Case cases[] = {
      {"plan mapping", false, false, {{1, 0}, {2, 0}, {2, 0}, {1, 0}}},
      {"along the rails", true, false, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}},
      {"along the rails, swapped", true, true, {{0, 1}, {0, 2}, {1, 2}, {1, 1}}},
  };
  for (const Case& c : cases) {
    MeshBuilder builder(false);
    // The scale 0.1 turns 10 units into one texture unit. Plan mapping takes u and v from x and z,
    // so both rails of an upright wall get the same coordinates; mapping along the rails takes u
    // from the length run and v from the distance between them, here 10 × 0.1 = 1.
    BuildStripBetweenPolylines(builder, ground, top, 0.1f, false, c.smooth, false, 0.0f, c.swap,
                               0.5f);
    ASSERT_EQ(builder.rawList.size(), 8u) << c.name;
    const MeshVertex* quad = &builder.rawList[4];
    ExpectNear(quad[0].position, {10, 0, 0}, c.name);
    ExpectNear(quad[1].position, {20, 0, 0}, c.name);
    ExpectNear(quad[2].position, {20, 10, 0}, c.name);
    ExpectNear(quad[3].position, {10, 10, 0}, c.name);
    for (int k = 0; k < 4; ++k) {
      ExpectNear(quad[k].normal, {0, 0, 1}, c.name);
      EXPECT_NEAR(quad[k].u, c.uv[k][0], 1e-5f) << c.name << " corner " << k;
      EXPECT_NEAR(quad[k].v, c.uv[k][1], 1e-5f) << c.name << " corner " << k;
    }
  }

  // Rails of different lengths: nothing.
  MeshBuilder none(false);
  // Quads pair the points of both rails by index, so three points against one leave no valid
  // pairing and the builder stays empty.
  BuildStripBetweenPolylines(none, ground, {{0, 10, 0}}, 1, false, false, false, 0, false, 0);
  EXPECT_TRUE(none.rawList.empty());

  // A near duplicate at the same index of both rails goes from both; one on rail B alone stays.
  const std::vector<Point3> a = {{0, 0, 0}, {10, 0, 0}, {10.05f, 0, 0}, {20, 0, 0}, {30, 0, 0}};
  const std::vector<Point3> b = {{0, 5, 0}, {10, 5, 0}, {10.05f, 5, 0}, {20, 5, 0}, {20.05f, 5, 0}};
  MeshBuilder pairs(false);
  BuildStripBetweenPolylines(pairs, a, b, 1, false, false, false, 0, false, 0);
  // Removing a point from both rails at once keeps their indices matched: five pairs become four,
  // which give three quads of four vertices.
  EXPECT_EQ(pairs.rawList.size(), 4u * 3) << "three quads: index 2 dropped, index 4 kept";

  // Smooth normals facing away from a segment's face are turned to its side; below the
  // minimum dot the face normal is used. The far end takes its own normal when asked.
  const std::vector<Point3> bend = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  const std::vector<Point3> bendTop = {{0, 10, 0}, {10, 10, 0}, {10, 10, 10}};
  MeshBuilder farEnd(false);
  // The last argument is the minimum dot product between a smooth normal and the face normal. At
  // the bend the mitre of (0, 0, 1) and (−1, 0, 0) has a dot product of about 0.707 with the first
  // face, so it passes a limit of 0 and fails the limit of 0.9 used below.
  BuildStripBetweenPolylines(farEnd, bend, bendTop, 1, false, true, true, 0, false, 0.0f);
  const float r2 = 1.0f / std::sqrt(2.0f);
  ExpectNear(farEnd.rawList[0].normal, {0, 0, 1}, "start of the first segment");
  ExpectNear(farEnd.rawList[1].normal, {-r2, 0, r2}, "mitre at the bend");
  MeshBuilder strict(false);
  BuildStripBetweenPolylines(strict, bend, bendTop, 1, false, true, true, 0, false, 0.9f);
  ExpectNear(strict.rawList[1].normal, {0, 0, 1}, "mitre too far from the face");
}

TEST(MeshAttributesTest, SplitIntoTilesCutsAlongTheTileLines) {
  test::ScopedTestMaterials materials;
  const auto material = test::MakeMaterial("ground", 8);
  const int counts[2] = {3, 2};  // three columns, two rows of 10 × 10
  const Float4 area{0, 0, 30, 20};

  // Wholly in the first tile: one mesh in list 0, nothing elsewhere.
  std::vector<MeshVertex> small = GroundGrid(3, 3, 2, 2);
  std::vector<uint32_t> smallIndices = GridIndices(3, 3);
  std::unique_ptr<Mesh> inFirst =
      Mesh::Create(material, std::vector<int32_t>(smallIndices.begin(), smallIndices.end()), small);
  std::vector<MeshList> tiles;
  inFirst->SplitIntoTiles(tiles, counts, area, 10, 10);
  ASSERT_EQ(tiles.size(), 6u);
  ASSERT_EQ(tiles[0].size(), 1u);
  // Three vertices one unit apart span 2 × 2 units, so the area of 4 shows that nothing was lost
  // or doubled.
  EXPECT_NEAR(Area(*tiles[0][0]), 4, 1e-4f);
  EXPECT_EQ(tiles[0][0]->GetMaterial(), material);
  for (size_t t = 1; t < tiles.size(); ++t) EXPECT_TRUE(tiles[t].empty()) << t;

  // A quad from (5, 5) to (35, 25): the parts in the six tiles, the rest dropped.
  std::vector<MeshVertex> quad = {{{5, 0, 5}, {0, 1, 0}, 0, 0},
                                  {{5, 0, 25}, {0, 1, 0}, 0, 1},
                                  {{35, 0, 25}, {0, 1, 0}, 1, 1},
                                  {{35, 0, 5}, {0, 1, 0}, 1, 0}};
  std::unique_ptr<Mesh> big = Mesh::Create(material, {0, 1, 2, 0, 2, 3}, quad);
  big->SplitIntoTiles(tiles, counts, area, 10, 10);
  // Tile 0 keeps x and z from 5 to 10, which is 5 × 5 = 25. Tile 3 keeps x from 5 to 10 and z from
  // 10 to 20, which is 50, and the middle tile of the second row is covered whole.
  const float expectedArea[6] = {25, 50, 50, 50, 100, 100};
  for (int t = 0; t < 6; ++t) {
    // Splitting appends to the lists it is given: tile 0 still holds the piece from the small
    // mesh, so it has two entries, and back() picks the one just added.
    const size_t count = t == 0 ? 2 : 1;
    ASSERT_EQ(tiles[t].size(), count) << "tile " << t;
    const Mesh& piece = *tiles[t].back();
    EXPECT_NEAR(Area(piece), expectedArea[t], 1e-3f) << "tile " << t;
    // Tiles are numbered row by row: t = 4 is column 1 and row 1, starting at x = 10 and z = 10.
    const float x0 = 10.0f * (t % 3);
    const float z0 = 10.0f * (t / 3);
    EXPECT_GE(piece.Bounds().minX, x0 - 1e-4f) << t;
    EXPECT_LE(piece.Bounds().maxX, x0 + 10 + 1e-4f) << t;
    EXPECT_GE(piece.Bounds().minZ, z0 - 1e-4f) << t;
    EXPECT_LE(piece.Bounds().maxZ, z0 + 10 + 1e-4f) << t;
  }
}

TEST(MeshAttributesTest, MaskRecordsOfMeshes) {
  test::ScopedTestMaterials materials;
  const auto material = test::MakeMaterial("detail", 126);
  std::vector<MeshVertex> vertices = GroundGrid(2, 2);
  std::unique_ptr<Mesh> mesh = Mesh::Create(material, {0, 2, 1, 1, 2, 3}, vertices);

  Matrix move;
  move.TranslateXYZ(10, 5, 0);
  // The record holds transformed data: the unit square moved by (10, 5, 0) starts at x = 10 and
  // lies at y = 5, while its z still ends at 1. The indices come through unchanged because a plain
  // move keeps the winding.
  std::unique_ptr<MeshMaskRecord> record = BuildMeshMaskRecord(move, *mesh);
  ASSERT_NE(record, nullptr);
  ExpectNear(record->normal, {0, 1, 0}, "upright");
  EXPECT_EQ(record->bounds.minX, 10);
  EXPECT_EQ(record->bounds.maxZ, 1);
  EXPECT_EQ(record->bounds.minY, 5);
  EXPECT_EQ(record->weight, 1.0f);
  EXPECT_EQ(record->positions.size(), 4u);
  EXPECT_EQ(record->indices, (std::vector<uint32_t>{0, 2, 1, 1, 2, 3}));

  // Mirrored in x, the triangles are reversed first, so the normal still points up.
  Matrix mirror;
  mirror.ScaleXYZ(-1, 1, 1);
  record = BuildMeshMaskRecord(mirror, *mesh);
  ASSERT_NE(record, nullptr);
  // Each triangle is reversed within itself and the triangles keep their order: 0, 2, 1 becomes 1,
  // 2, 0. Without this the mirroring alone would make the normal point down.
  EXPECT_EQ(record->indices, (std::vector<uint32_t>{1, 2, 0, 3, 2, 1}));
  ExpectNear(record->normal, {0, 1, 0}, "mirrored");
  EXPECT_EQ(record->bounds.minX, -1);
}

}  // namespace
}  // namespace caldrix
