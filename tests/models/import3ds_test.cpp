/*
 * Builds small 3DS files in memory from nested chunks and reads them through Import3dsFromStream.
 * The helpers work from the inside out: vertex and face lists form a mesh, which goes into a named
 * object and then into the file's outer chunks. The tests cover the change of axes and centring,
 * the split by material, input that must give no model, and texture coordinates that don't fit the
 * vertices.
 */
#include "models/import3ds.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "models/model.h"
#include "models/modeltest.h"
#include "persist/memstream.h"

namespace caldrix {
namespace {

// A chunk: id, length with its 6-byte header, payload.
std::string Chunk3ds(uint16_t id, const std::string& payload) {
  test::Bytes b;
  // The stored length counts the header too, so a 3-byte colour payload is written as 9.
  b.Put(id).Put(static_cast<uint32_t>(payload.size() + 6));
  return b.data + payload;
}

std::string Vertices3ds(const std::vector<std::array<float, 3>>& points) {
  test::Bytes b;
  b.Put(static_cast<uint16_t>(points.size()));
  for (const auto& p : points) b.Put(p[0]).Put(p[1]).Put(p[2]);
  return Chunk3ds(0x4110, b.data);
}

// Children follow the face list inside the same chunk, which is where material groups belong.
std::string Faces3ds(const std::vector<std::array<uint16_t, 3>>& faces,
                     const std::string& children = {}) {
  test::Bytes b;
  b.Put(static_cast<uint16_t>(faces.size()));
  // Each face takes four 16-bit values: three corners and a flag word, left at zero here.
  for (const auto& f : faces) b.Put(f[0]).Put(f[1]).Put(f[2]).Put(uint16_t{0});
  return Chunk3ds(0x4120, b.data + children);
}

std::string Group3ds(const std::string& material, const std::vector<uint16_t>& faces) {
  test::Bytes b;
  // The name needs its terminating zero, since the face count follows directly after it.
  b.data = material + '\0';
  b.Put(static_cast<uint16_t>(faces.size()));
  for (uint16_t f : faces) b.Put(f);
  return Chunk3ds(0x4130, b.data);
}

std::string Material3ds(const std::string& name, uint8_t r, uint8_t g, uint8_t bl) {
  // The braces make a string of exactly three bytes, so a zero channel is kept and doesn't end it.
  const std::string colour = Chunk3ds(0x0011, std::string{char(r), char(g), char(bl)});
  return Chunk3ds(0xAFFF, Chunk3ds(0xA000, name + '\0') + Chunk3ds(0xA020, colour));
}

std::string Object3ds(const std::string& name, const std::string& mesh) {
  return Chunk3ds(0x4000, name + '\0' + Chunk3ds(0x4100, mesh));
}

std::string File3ds(const std::string& meshData) {
  return Chunk3ds(0x4D4D, Chunk3ds(0x3D3D, meshData));
}

// A quad on the file's ground (Z up), 10 by 20 units, lifted by 5.
const std::vector<std::array<float, 3>> kQuad3ds = {{0, 0, 5}, {10, 0, 5}, {10, 20, 5}, {0, 20, 5}};

class Import3dsTest : public test::ModelLibrary {
 protected:
  std::unique_ptr<Model> Read(const std::string& bytes) {
    MemStream stream;
    stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kAnsi);
    // A fresh reader for each call keeps one file's state from reaching the next when a test reads
    // several.
    reader_ = Import3dsReader();
    return Import3dsFromStream(reader_, stream);
  }
  Import3dsReader reader_;
};

TEST_F(Import3dsTest, QuadBecomesTwoTrianglesCentredOnItsBase) {
  auto model =
      Read(File3ds(Object3ds("quad", Vertices3ds(kQuad3ds) + Faces3ds({{0, 1, 2}, {0, 2, 3}}))));
  ASSERT_TRUE(model);
  EXPECT_EQ(model->Root()->CountTriangles(), 2);
  const Box3 box = model->GetBounds();
  // Z up in the file is Y up here; the base lies at height 0, centred in X and Z.
  EXPECT_FLOAT_EQ(box.minY, 0.0f);
  // The quad is flat, so top and bottom both land at 0 once the lift of 5 is taken away. Its width
  // of 10 runs from -5 to 5 and its depth of 20 ends at 10.
  EXPECT_FLOAT_EQ(box.maxY, 0.0f);
  EXPECT_FLOAT_EQ(box.minX, -5.0f);
  EXPECT_FLOAT_EQ(box.maxZ, 10.0f);
  // The faces point up after the change of frame.
  std::vector<Mesh*> meshes;
  model->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  ASSERT_EQ(meshes.size(), 1u);
  std::vector<MeshVertex> vertices;
  meshes[0]->GetTransformedVertices(Matrix::Identity, vertices);
  ASSERT_FALSE(vertices.empty());
  for (const MeshVertex& v : vertices) EXPECT_GT(v.normal.y, 0.99f);
}

TEST_F(Import3dsTest, FacesGoToTheirMaterialsAndBadFacesAreDropped) {
  // Faces 0 and 1 are good, face 2 names corner 9 of four vertices and face 3 repeats corner 1.
  // The blue group also lists face 400, which doesn't exist.
  const std::string mesh =
      Vertices3ds(kQuad3ds) + Faces3ds({{0, 1, 2}, {0, 2, 3}, {0, 1, 9}, {1, 1, 1}},
                                       Group3ds("red", {0}) + Group3ds("blue", {1, 2, 3, 400}));
  auto model = Read(File3ds(Material3ds("blue", 0, 0, 255) + Material3ds("red", 255, 0, 0) +
                            Object3ds("quad", mesh)));
  ASSERT_TRUE(model);
  // The face past the vertex list and the face of one repeated corner are gone.
  EXPECT_EQ(model->Root()->CountTriangles(), 2);
  std::vector<Mesh*> meshes;
  model->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  // One mesh for each material: red keeps face 0 and blue keeps face 1.
  ASSERT_EQ(meshes.size(), 2u);
}

TEST_F(Import3dsTest, DamagedChunksEndTheReadWithoutAModel) {
  const std::string good = Object3ds("quad", Vertices3ds(kQuad3ds) + Faces3ds({{0, 1, 2}}));
  test::Bytes shortChunk;
  // A length of 3 can't even cover the 6-byte header.
  shortChunk.Put(uint16_t{0x3D3D}).Put(uint32_t{3});
  test::Bytes pastParent;
  // The chunk claims 500 bytes, though its parent holds only 95.
  pastParent.Put(uint16_t{0x3D3D}).Put(uint32_t{500}).data += good;
  std::string deep = good;
  for (int i = 0; i < 40; ++i) deep = Chunk3ds(0x4D4D, deep);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The cut at 40 bytes falls inside the first coordinate of a 101-byte file. The overlong vertex
  // list claims 65535 points but carries bytes for one. The far coordinates are finite floats
  // whose squares overflow a float.
  const Case cases[] = {
      {"chunk shorter than its header", Chunk3ds(0x4D4D, shortChunk.data + good)},
      {"chunk running past its parent", Chunk3ds(0x4D4D, pastParent.data)},
      {"file cut short", File3ds(good).substr(0, 40)},
      {"nesting deeper than any real file", deep},
      {"vertex list before any object", File3ds(Vertices3ds(kQuad3ds))},
      {"object without faces", File3ds(Object3ds("v", Vertices3ds(kQuad3ds)))},
      {"vertex list claiming more than its chunk holds",
       File3ds(Object3ds("q", Chunk3ds(0x4110, std::string("\xff\xff", 2) + std::string(12, '\0')) +
                                  Faces3ds({{0, 0, 0}})))},
      {"coordinates beyond any model",
       File3ds(Object3ds("far", Vertices3ds({{0, 0, 0}, {4e21f, 0, 0}, {0, 1.7e22f, 0}}) +
                                    Faces3ds({{0, 1, 2}})))},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Read(c.bytes));
  }
  // The same object in a sound file reads.
  EXPECT_TRUE(Read(File3ds(good)));
}

// Three pairs stand against four vertices. The only face uses corners 0 to 2, which all have a
// pair, so zeros show that the whole list is ignored and not applied in part.
TEST_F(Import3dsTest, UvCountOtherThanTheVertexCountLeavesUvAtZero) {
  test::Bytes uv;
  uv.Put(uint16_t{3});
  for (int i = 0; i < 3; ++i) uv.Put(0.5f).Put(0.5f);
  auto model = Read(File3ds(Object3ds(
      "quad", Vertices3ds(kQuad3ds) + Faces3ds({{0, 1, 2}}) + Chunk3ds(0x4140, uv.data))));
  ASSERT_TRUE(model);
  std::vector<Mesh*> meshes;
  model->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  ASSERT_EQ(meshes.size(), 1u);
  std::vector<MeshVertex> vertices;
  meshes[0]->GetTransformedVertices(Matrix::Identity, vertices);
  for (const MeshVertex& v : vertices) EXPECT_EQ(v.u, 0.0f);
}

}  // namespace
}  // namespace caldrix
