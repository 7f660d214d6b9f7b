/*
 * Tests the builder that collects triangles in one of two vertex lists and turns them into meshes.
 * The constructor flag picks the list: weldList, whose equal vertices are merged when the builder
 * is finished, or rawList, which keeps vertices as they were added. Both are used together with
 * one index list. The tests add shapes, look at the active list, then finish or emit; emitting
 * hands over the mesh and empties the builder. Counts taken before and after finishing differ for
 * a welding builder, so the order of these steps matters.
 */
#include "mesh/meshbuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "mesh/testmaterial.h"

namespace caldrix {
namespace {

using test::MakeMaterial;

// The normal is always up, so two vertices made with the same position and texture coordinates are
// equal in full and can be welded.
MeshVertex V(float x, float y, float z, float u = 0, float v = 0) {
  return {{x, y, z}, {0, 1, 0}, u, v};
}

// Total area of the builder's triangles.
double Area(const MeshBuilder& builder) {
  // Going through GetTriangles resolves the indices first, so the same sum works for welding and
  // non-welding builders, finished or not.
  std::vector<std::vector<MeshVertex>> triangles;
  builder.GetTriangles(triangles);
  double area = 0;
  for (const auto& t : triangles) {
    const Point3 n = Cross(t[1].position - t[0].position, t[2].position - t[0].position);
    area += 0.5 * std::sqrt(double(Dot(n, n)));
  }
  return area;
}

TEST(MeshBuilderTest, WeldingSharesCornersOnlyWhenFinished) {
  const MeshVertex a = V(0, 0, 0), b = V(1, 0, 0), c = V(0, 0, 1), d = V(1, 0, 1);
  struct Case {
    const char* name;
    bool weld;
    int triangles;  // 1: abc; 2: abc twice; 4: quad abdc
    size_t vertices;
    size_t indices;
  };
  const Case cases[] = {
      {"one triangle, welding", true, 1, 3, 3},
      {"same triangle twice, welding", true, 2, 3, 6},
      {"quad, welding", true, 4, 4, 6},
      {"quad, not welding", false, 4, 4, 6},
      {"same triangle twice, not welding", false, 2, 6, 6},
  };
  for (const Case& k : cases) {
    MeshBuilder builder(k.weld);
    if (k.triangles == 4) {
      // The corners are passed as a, b, d, c to go round the square; in the order a, b, c, d the
      // outline would cross itself.
      builder.AddQuad(a, b, d, c);
    } else {
      for (int i = 0; i < k.triangles; ++i) builder.AddTriangle(a, b, c);
    }
    // Before emitting, vertices are shared only within one AddQuad call: a quad has four vertices
    // for its six indices, while the same triangle added twice has six. Welding later brings those
    // six down to three and leaves the six indices.
    EXPECT_EQ(builder.ActiveList().size(), k.triangles == 4 ? 4u : 3u * k.triangles) << k.name;
    MeshList meshes;
    builder.EmitMesh(meshes, MakeMaterial("m", 8), false);
    ASSERT_EQ(meshes.size(), 1u) << k.name;
    EXPECT_EQ(meshes[0]->VertexCount(), static_cast<int>(k.vertices)) << k.name;
    EXPECT_EQ(meshes[0]->IndexCount(), static_cast<int>(k.indices)) << k.name;
    // The list that does not belong to the chosen mode must never have been filled.
    EXPECT_EQ(k.weld ? builder.rawList.size() : builder.weldList.size(), 0u) << k.name;
  }
}

TEST(MeshBuilderTest, EmittedMeshIsComplete) {
  MeshBuilder builder(true);
  builder.AddBox({0, 0, 0, 36, 36, 36}, Matrix{}, 1.0f / 36, true, 0, false);
  MeshList meshes;
  builder.EmitMesh(meshes, MakeMaterial("box", 8), true);
  ASSERT_EQ(meshes.size(), 1u);
  const Mesh& mesh = *meshes[0];
  // Six faces of four vertices give 24, and two triangles per face give 36 indices. Welding
  // compares whole vertices, so the three that meet at a box corner stay apart, whereas the hull
  // counts positions and comes to 8.
  EXPECT_EQ(mesh.VertexCount(), 24) << "faces do not share corners: their normals differ";
  EXPECT_EQ(mesh.IndexCount(), 36);
  EXPECT_EQ(mesh.Bounds(), (Box3{0, 0, 0, 36, 36, 36}));
  EXPECT_EQ(mesh.Geometry().hullIndices.size(), 8u) << "each corner once";
  EXPECT_EQ(mesh.Geometry().tangents.size(), 24u);
  EXPECT_EQ(mesh.GetMaterial()->name, "box");
  EXPECT_TRUE(builder.weldList.empty() && builder.indices.empty()) << "cleared";
}

TEST(MeshBuilderTest, FanStartsWhereNoTriangleIsFlat) {
  // A convex pentagon whose first vertex lies on the line between its neighbours.
  const std::vector<MeshVertex> pentagon = {V(1, 0, 0), V(2, 0, 0), V(2, 0, 2), V(0, 0, 2),
                                            V(0, 0, 0)};
  MeshBuilder builder(false);
  builder.AddConvexPolygon(pentagon);
  ASSERT_EQ(builder.indices.size(), 9u);
  // Start 0 would touch the flat corner (4, 0, 1); starts 1 and 4 have it among their three
  // surrounding triangles too, so the fan starts at vertex 2.
  EXPECT_EQ(builder.rawList[0].position, pentagon[2].position);
  // This can be called directly because the builder does not weld; a welding one has to be welded
  // first, as the death test at the end shows.
  builder.RemoveDegenerateTriangles();
  EXPECT_EQ(builder.indices.size(), 9u) << "no flat triangle was made";
  EXPECT_NEAR(Area(builder), 4.0, 1e-6);

  // Every start flat: a fan from vertex 0 whose triangles go at emit.
  const std::vector<MeshVertex> line = {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(3, 0, 0)};
  MeshBuilder flat(true);
  flat.AddConvexPolygon(line);
  // Four vertices still give two triangles, or six indices, though all have zero area. Emitting
  // filters them out and adds no mesh at all instead of an empty one, yet still clears the
  // builder.
  EXPECT_EQ(flat.indices.size(), 6u);
  MeshList meshes;
  flat.EmitMesh(meshes, MakeMaterial("m", 8), true);
  EXPECT_TRUE(meshes.empty());
  EXPECT_TRUE(flat.weldList.empty() && flat.indices.empty());

  // Fewer than three vertices add nothing; the double form converts.
  MeshBuilder few(false);
  few.AddConvexPolygon(pentagon.data(), 2);
  EXPECT_TRUE(few.indices.empty());
  few.AddConvexPolygon(std::vector<DMeshVertex>{
      {{0, 0, 0}, {0, 1, 0}, 0.5, 0}, {{1, 0, 0}, {0, 1, 0}, 0, 0}, {{0, 0, 1}, {0, 1, 0}, 0, 0}});
  ASSERT_EQ(few.rawList.size(), 3u);
  EXPECT_EQ(few.rawList[0].u, 0.5f);
}

TEST(MeshBuilderTest, QuadUVFollowsItsFirstEdge) {
  MeshBuilder builder(false);
  // u is the distance along the first edge times the scale: 36 × 1/36 = 1 at the second corner.
  // The normal comes from the corner order, and (36, 0, 0) × (36, 0, 36) points along −y.
  builder.AddQuadUV({0, 0, 0}, {36, 0, 0}, {36, 0, 36}, {0, 0, 36}, 1.0f / 36, 0, nullptr);
  ASSERT_EQ(builder.rawList.size(), 4u);
  EXPECT_NEAR(builder.rawList[0].u, 0, 1e-6);
  EXPECT_NEAR(builder.rawList[1].u, 1, 1e-6);
  EXPECT_NEAR(builder.rawList[0].v, 0, 1e-6);
  EXPECT_EQ(builder.rawList[0].normal, (Point3{0, -1, 0}));
  // Only the size of v is fixed here, so either direction across the first edge passes.
  EXPECT_NEAR(std::fabs(builder.rawList[2].v), 1, 1e-6);

  // An offset moves both coordinates; a direction replaces the first edge.
  MeshBuilder shifted(false);
  const Point3 along{0, 0, 1};
  shifted.AddQuadUV({0, 0, 0}, {36, 0, 0}, {36, 0, 36}, {0, 0, 36}, 1.0f / 36, 0.25f, &along);
  EXPECT_NEAR(shifted.rawList[0].u, 0.25, 1e-6);
  // With u measured along z, the fourth corner at z = 36 gets 1 + 0.25, while the second corner
  // has z = 0 and keeps just the offset.
  EXPECT_NEAR(shifted.rawList[3].u, 1.25, 1e-6);
  EXPECT_NEAR(shifted.rawList[1].u, 0.25, 1e-6);

  MeshBuilder collapsed(false);
  // The third corner repeats the second, so the first three span no plane. The whole quad is
  // dropped, even though the other corners would still form a triangle.
  collapsed.AddQuadUV({0, 0, 0}, {36, 0, 0}, {36, 0, 0}, {0, 0, 36}, 1.0f / 36, 0, nullptr);
  EXPECT_TRUE(collapsed.rawList.empty());
}

TEST(MeshBuilderTest, BoxAddsFiveOrSixFacesFacingOut) {
  for (bool bottom : {false, true}) {
    MeshBuilder builder(false);
    Matrix m;
    m.TranslateXYZ(100, 0, 0);
    builder.AddBox({-1, 0, -1, 1, 2, 1}, m, 1.0f, bottom, 0, true);
    // A face is two triangles, so five faces give 30 indices and six give 36.
    EXPECT_EQ(builder.indices.size(), (bottom ? 12u : 10u) * 3) << bottom;
    // The box spans −1 to 1 in x and z and 0 to 2 in y; after the move by 100 its centre is (100,
    // 1, 0). From any vertex the vector to the centre runs inwards, so an outward normal gives a
    // negative dot product.
    const Point3 centre{100, 1, 0};
    for (const MeshVertex& v : builder.rawList) {
      EXPECT_LT(Dot(v.normal, centre - v.position), 0) << "a face normal points inwards";
    }
  }
}

TEST(MeshBuilderTest, UvMapsSetTextureCoordinates) {
  Matrix planar;  // u = x / 10, v = z / 10
  planar.m[0][0] = 0.1f;
  // A default matrix is the identity, so this entry has to be cleared or y would be added to v.
  // Points are multiplied as rows, which is why the factor taking z to v stands at [2][1].
  planar.m[1][1] = 0;
  planar.m[2][1] = 0.1f;
  MeshBuilder builder(false);
  builder.AddTriangleUV({10, 5, 0}, {0, 0, 0}, {0, 0, 20}, {0, 1, 0}, planar);
  EXPECT_EQ(builder.rawList[0].u, 1.0f);
  EXPECT_EQ(builder.rawList[2].v, 2.0f);
  builder.AddPolygonUV({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, {0, 1, 0}, planar);
  EXPECT_EQ(builder.indices.size(), 9u);
  // The triangle took the first three places in the list, so the polygon's vertices start at index
  // 3.
  EXPECT_EQ(builder.rawList[5].u, 1.0f);
  // The map overrides the coordinates already in the vertices: the last corner has z = 30 and gets
  // v = 3 in place of 0.
  builder.AddQuad(V(0, 0, 0), V(30, 0, 0), V(30, 0, 30), V(0, 0, 30), planar);
  EXPECT_EQ(builder.rawList.back().v, 3.0f);
}

TEST(MeshBuilderTest, TessellatedOutlineWithHole) {
  const std::vector<Point3> outline = {{0, 0, 0}, {30, 0, 0}, {30, 0, 30}, {0, 0, 30}};
  const std::vector<Point3> hole = {{10, 0, 10}, {10, 0, 20}, {20, 0, 20}, {20, 0, 10}};
  const std::vector<Point3> contours[] = {outline, {}, hole};
  Matrix planar;
  MeshBuilder builder(true);
  // The empty contour between outline and hole must be skipped without harm. Eight corners with
  // one hole make eight triangles, hence 24 indices, and the area is 30 × 30 − 10 × 10 = 800.
  builder.AddTessellatedPolygon(contours, 3, {0, 1, 0}, planar);
  EXPECT_EQ(builder.indices.size(), 24u);
  EXPECT_EQ(builder.weldList.size(), 24u) << "one vertex per corner until welded";
  EXPECT_NEAR(Area(builder), 800.0, 1e-3);
  builder.Finish();
  EXPECT_EQ(builder.weldList.size(), 8u);

  MeshBuilder none(true);
  none.AddTessellatedPolygon(contours, 0, {0, 1, 0}, planar);
  EXPECT_TRUE(none.indices.empty());
}

TEST(MeshBuilderTest, ConcavePolygonsAreTriangulated) {
  // An L shape: area 3.
  const std::vector<MeshVertex> l = {V(0, 0, 0), V(2, 0, 0), V(2, 0, 1),
                                     V(1, 0, 1), V(1, 0, 2), V(0, 0, 2)};
  MeshBuilder builder(false);
  builder.AddTessellatedVertices(l.data(), static_cast<int>(l.size()), nullptr);
  // Six corners without a hole make four triangles. A fan over this outline could cover ground
  // outside the L, which the area of 3 would reveal.
  EXPECT_EQ(builder.indices.size(), 12u);
  EXPECT_NEAR(Area(builder), 3.0, 1e-5);

  // A convex one takes the fan; a uv map applies either way.
  Matrix uv;
  uv.m[3][0] = 7;
  MeshBuilder convex(false);
  // The map is the identity plus a shift of 7 in u, so the first vertex at x = 0 gets u = 7.
  convex.AddTessellatedVertices(l.data(), 3, &uv);
  ASSERT_EQ(convex.rawList.size(), 3u);
  EXPECT_EQ(convex.rawList[0].u, 7.0f);
  MeshBuilder tooFew(false);
  tooFew.AddTessellatedVertices(l.data(), 2, nullptr);
  EXPECT_TRUE(tooFew.indices.empty());
}

TEST(MeshBuilderTest, AddMeshTransformsAndOffsets) {
  const std::vector<MeshVertex> vertices = {V(0, 0, 0, 0, 0), V(1, 0, 0, 1, 0), V(1, 0, 1, 1, 1),
                                            V(0, 0, 1, 0, 1)};
  const std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3};
  Matrix scale;
  scale.ScaleXYZ(2, 2, 2);
  const float offset[2] = {0.5f, 0};

  MeshBuilder raw(false);
  raw.AddTriangle(V(9, 9, 9), V(9, 9, 8), V(8, 9, 9));
  raw.AddMesh(vertices.data(), 4, indices.data(), 6, &scale, offset);
  ASSERT_EQ(raw.rawList.size(), 7u) << "appended whole";
  EXPECT_EQ(raw.indices[3], 3) << "indices shifted by the list's size";
  // Three vertices of the earlier triangle come first, so entry 5 is the mesh's vertex 2: (1, 0,
  // 1) doubled, with u = 1 + 0.5.
  EXPECT_EQ(raw.rawList[5].position, (Point3{2, 0, 2}));
  EXPECT_EQ(raw.rawList[5].u, 1.5f);
  EXPECT_EQ(raw.rawList[5].v, 1.0f);
  // Scaling by 2 also doubles the normal's length here, unlike Transform, which brings normals
  // back to unit length.
  EXPECT_FLOAT_EQ(std::sqrt(Dot(raw.rawList[5].normal, raw.rawList[5].normal)), 2.0f)
      << "normals are not renormalized";

  MeshBuilder welding(true);
  // Null for the matrix and the offset leaves positions and texture coordinates as they are. The
  // list grows by one vertex per index, and finishing merges the six into the four distinct
  // corners.
  welding.AddMesh(vertices.data(), 4, indices.data(), 6, nullptr, nullptr);
  EXPECT_EQ(welding.weldList.size(), 6u) << "expanded per triangle";
  welding.Finish();
  EXPECT_EQ(welding.weldList.size(), 4u);

  // Whole meshes.
  MeshList meshes;
  meshes.push_back(Mesh::Create(MakeMaterial("m", 8), {0, 1, 2, 0, 2, 3}, vertices));
  MeshBuilder fromMeshes(false);
  fromMeshes.AddMeshes(meshes, &scale);
  EXPECT_EQ(fromMeshes.rawList.size(), 4u);
  EXPECT_EQ(fromMeshes.rawList[2].position, (Point3{2, 0, 2}));
}

TEST(MeshBuilderTest, TransformAndOffsetActOnTheirOwnList) {
  Matrix move;
  move.TranslateXYZ(5, 0, 0);
  MeshBuilder welding(true);
  welding.AddTriangle(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1));
  welding.Transform(move);
  // Transform works on rawList and OffsetWelded on weldList. Called on a builder of the other
  // mode, either one leaves the vertices unchanged and reports nothing, so the caller has to match
  // the call to the mode.
  EXPECT_EQ(welding.weldList[0].position, (Point3{0, 0, 0})) << "the weld list is not touched";

  MeshBuilder raw(false);
  raw.AddTriangle(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1));
  raw.OffsetWelded({1, 1, 1}, nullptr);
  EXPECT_EQ(raw.rawList[0].position, (Point3{0, 0, 0}));
  Matrix turn;
  turn.ScaleXYZ(1, 3, 1);
  raw.Transform(turn);
  EXPECT_EQ(raw.rawList[0].normal, (Point3{0, 1, 0})) << "renormalized";

  // Offsetting welds, then gives every corner its own moved copy.
  MeshBuilder offset(true);
  offset.AddQuad(V(0, 0, 0), V(1, 0, 0), V(1, 0, 1), V(0, 0, 1));
  offset.AddQuad(V(1, 0, 0), V(2, 0, 0), V(2, 0, 1), V(1, 0, 1));
  const float uvDelta[2] = {0, 0.5f};
  offset.OffsetWelded({0, 10, 0}, uvDelta);
  // The two quads share an edge, so eight vertices weld to six, and the four triangles then take
  // twelve separate copies. Copies are duplicates again, which is why the welded flag goes back to
  // false and a later Finish merges them to six.
  EXPECT_EQ(offset.weldList.size(), 12u);
  EXPECT_FALSE(offset.welded);
  // A height of 10 shows that a copy is moved once, even where several triangles share the corner.
  EXPECT_EQ(offset.weldList[7].position.y, 10.0f);
  EXPECT_EQ(offset.weldList[0].v, 0.5f);
  offset.Finish();
  EXPECT_EQ(offset.weldList.size(), 6u);
}

TEST(MeshBuilderTest, AppendCopiesOrAddsTriangles) {
  MeshBuilder source(true);
  source.AddQuad(V(0, 0, 0), V(1, 0, 0), V(1, 0, 1), V(0, 0, 1));
  source.Finish();

  MeshBuilder empty(true);
  // Both builders weld and the target is empty, so the lists are taken over as they stand, with no
  // need to weld again.
  empty.Append(source);
  EXPECT_EQ(empty.weldList, source.weldList);
  EXPECT_TRUE(empty.welded) << "the welded state comes along";

  MeshBuilder other(false);
  other.AddTriangle(V(5, 0, 0), V(6, 0, 0), V(5, 0, 1));
  other.Append(source);
  // A builder that already has content receives the quad as two loose triangles: 3 + 6 = 9
  // vertices, without the source's sharing.
  EXPECT_EQ(other.rawList.size(), 9u);
  EXPECT_EQ(other.indices.size(), 9u);

  // Source and target are the same object here. The index count must double exactly from 9 to 18,
  // so only triangles present before the call may be copied while the lists grow.
  other.Append(other);
  EXPECT_EQ(other.indices.size(), 18u);
}

TEST(MeshBuilderDeathTest, FilteringAnUnweldedListIsFatal) {
  MeshBuilder builder(true);
  builder.AddTriangle(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1));
  // EXPECT_EXIT runs the statement in a child process, so the exit does not end the test, and the
  // builder here is untouched and can still be finished afterwards.
  EXPECT_EXIT(builder.RemoveDegenerateTriangles(), testing::ExitedWithCode(EXIT_FAILURE), "");
  // Finishing welds first, so it never gets there.
  builder.Finish();
  EXPECT_EQ(builder.indices.size(), 3u);
}

}  // namespace
}  // namespace caldrix
