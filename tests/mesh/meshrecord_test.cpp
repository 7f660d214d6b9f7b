// The mesh record of the model file: round trips, hand-built records of the older layout and
// of the optional sections, and damaged records.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/matrix.h"
#include "mesh/mesh.h"
#include "mesh/testmaterial.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"

namespace caldrix {
namespace {

using test::MakeMaterial;
using test::ScopedTestMaterials;

// Little-endian bytes assembled field by field, as the record layout describes them.
class Bytes {
 public:
  // The writers copy a value as it lies in memory, so the bytes are little-endian on a
  // little-endian host. They return the object itself, which lets a record be written as one chain
  // in file order.
  Bytes& U32(uint32_t v) { return Raw(&v, 4); }
  Bytes& U16(uint16_t v) { return Raw(&v, 2); }
  Bytes& U8(uint8_t v) { return Raw(&v, 1); }
  Bytes& F32(float v) { return Raw(&v, 4); }
  Bytes& Zeros(size_t n) {
    data.insert(data.end(), n, 0);
    return *this;
  }
  Bytes& Raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    data.insert(data.end(), b, b + n);
    return *this;
  }
  // A material is stored as the name length, the name without a terminator, the render group, two
  // rows of the texture transform and one cull byte. That makes 41 bytes plus the name, so 46 for
  // "stone". The default rows leave u and v as they are.
  Bytes& Material(const std::string& name, int32_t group, Float4 uv0 = {1, 0, 0, 0},
                  Float4 uv1 = {0, 1, 0, 0}) {
    U32(static_cast<uint32_t>(name.size())).Raw(name.data(), name.size());
    U32(static_cast<uint32_t>(group));
    Raw(&uv0, 16).Raw(&uv1, 16);
    return U8(1);
  }
  Bytes& Vertex(const MeshVertex& v) { return Raw(&v, sizeof(v)); }

  // Open to the tests, which patch single bytes, cut the record short or measure where a section
  // ends.
  std::vector<uint8_t> data;
};

// A square in the ground plane: four vertices, two triangles.
const std::vector<MeshVertex> kSquareVertices = {{{0, 0, 0}, {0, 1, 0}, 0, 0},
                                                 {{10, 0, 0}, {0, 1, 0}, 1, 0},
                                                 {{10, 0, 10}, {0, 1, 0}, 1, 1},
                                                 {{0, 0, 10}, {0, 1, 0}, 0, 1}};
const std::vector<uint32_t> kSquareVertexIndices = {0, 1, 2, 0, 2, 3};

// The defaults describe the plain square in the current layout, and a test overrides only the
// fields it is about. Setting a count or flag here does not write the section it announces: the
// caller must append it, in the order of the fields from skin to vertexData.
struct Header {
  uint32_t magic = 0x42424242;
  uint32_t vertexCount = 4;
  uint32_t triangleCount = 2;
  uint32_t skin = 0;
  uint32_t tree = 0;
  uint32_t hull = 0;
  uint32_t morphs = 0;
  uint32_t pointData = 0;
  uint32_t vertexData = 0;
};

// Nine words and 16 zero bytes make a header of 52 bytes, so the material starts at offset 52.
Bytes& WriteHeader(Bytes& b, const Header& h) {
  return b.U32(h.magic)
      .U32(h.vertexCount)
      .U32(h.triangleCount)
      .U32(h.skin)
      .U32(h.tree)
      .U32(h.hull)
      .U32(h.morphs)
      .U32(h.pointData)
      .U32(h.vertexData)
      .Zeros(16);
}

// Header, material, vertices, tangents (all zero) and indices of the square.
Bytes SquareRecord(const Header& h, int32_t group = 8) {
  // The body is written for four vertices and two triangles whatever the header says. Tests use
  // this to make headers that disagree with their data. Optional sections go after the indices.
  Bytes b;
  WriteHeader(b, h).Material("stone", group);
  for (const MeshVertex& v : kSquareVertices) b.Vertex(v);
  b.Zeros(4 * 4);
  for (uint32_t i : kSquareVertexIndices) b.U32(i);
  return b;
}

// Version 108 selects the current layout and 104 the older one. The end position is stored even
// when the load fails.
bool Load(Mesh& mesh, const std::vector<uint8_t>& bytes, int version, bool flip = false,
          uint64_t* endPosition = nullptr) {
  MemStream stream;
  stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kAnsi);
  const bool ok = LoadMeshGeometry(mesh, stream, version, flip, nullptr, false);
  if (endPosition) *endPosition = stream.Tell();
  return ok;
}

std::vector<uint8_t> Save(const Mesh& mesh) {
  DynMemStream stream;
  // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
  // function that returns one.
  EXPECT_TRUE(mesh.Save(stream, nullptr));
  return stream.bytes();
}

TEST(MeshRecordTest, SaveLoadSaveIsByteForByte) {
  ScopedTestMaterials materials;
  std::vector<Float4> pointData = {{1, 2, 3, 9}, {4, 5, 6, 9}, {7, 8, 9, 9}, {1, 1, 1, 9}};
  std::vector<uint32_t> vertexData = {11, 22, 33, 44};
  MeshArrays arrays;
  arrays.vertices = kSquareVertices.data();
  arrays.vertexCount = 4;
  arrays.indices = kSquareVertexIndices.data();
  arrays.indexCount = 6;
  arrays.pointData = pointData.data();
  arrays.vertexData = vertexData.data();
  std::unique_ptr<Mesh> plain =
      Mesh::Create(MakeMaterial("brick", 8), {0, 1, 2, 0, 2, 3}, kSquareVertices);
  std::unique_ptr<Mesh> extras = Mesh::CreateFromArrays(arrays, MakeMaterial("water", 24), false);
  ASSERT_TRUE(plain && extras);

  // One mesh has no point or vertex data and the other has both, so the sections are tested absent
  // and present. Saving the loaded mesh again also catches differences in parts of the record that
  // the field checks do not look at.
  for (const Mesh* original : {plain.get(), extras.get()}) {
    const std::vector<uint8_t> first = Save(*original);
    Mesh loaded;
    ASSERT_TRUE(Load(loaded, first, 108));
    const MeshGeometry& a = original->Geometry();
    const MeshGeometry& b = loaded.Geometry();
    EXPECT_EQ(b.vertices, a.vertices);
    EXPECT_EQ(b.tangents, a.tangents);
    EXPECT_EQ(b.indices, a.indices);
    EXPECT_EQ(b.hullIndices, a.hullIndices);
    EXPECT_EQ(b.pointData, a.pointData);
    EXPECT_EQ(b.vertexData, a.vertexData);
    EXPECT_EQ(loaded.GetMaterial()->name, original->GetMaterial()->name);
    EXPECT_EQ(Save(loaded), first);
  }
}

TEST(MeshRecordTest, SkinWeightsAndMorphTargetsSurviveARoundTrip) {
  ScopedTestMaterials materials;
  Bytes b = SquareRecord({.skin = 1, .morphs = 2}, 18);
  // Four bone numbers and only three weights are stored per vertex, 16 bytes in all. The weights
  // add up to 0.875, so the fourth bone has to take the remaining 0.125.
  for (int i = 0; i < 4; ++i) b.U8(0).U8(1).U8(2).U8(3).F32(0.5f).F32(0.25f).F32(0.125f);
  // A target is a magic word, 20 bytes passed over here as zeros, and three floats per vertex.
  // Vertex i of target m is (m, i, 0), so a mixed-up target or vertex shows in the values.
  for (int m = 0; m < 2; ++m) {
    b.U32(0x15824374).Zeros(20);
    for (int i = 0; i < 4; ++i) b.F32(float(m)).F32(float(i)).F32(0);
  }
  Mesh mesh;
  ASSERT_TRUE(Load(mesh, b.data, 108));
  EXPECT_TRUE(mesh.Geometry().IsSkinned());
  ASSERT_EQ(mesh.Geometry().morphTargets.size(), 2u);
  EXPECT_EQ(mesh.Geometry().morphTargets[1][3], (Point3{1, 3, 0}));
  // Posed by its bones (all four move by +10 in x), not by the matrix.
  Matrix bones[4];
  for (Matrix& bone : bones) bone.TranslateXYZ(10, 0, 0);
  Matrix ignored;
  ignored.TranslateXYZ(0, 500, 0);
  // The box must start out empty, or the result would reach back to x = 0. It also shows that the
  // weights add up to 1: with 0.875 the far edge would land at 17.5 instead of 20.
  Box3 box;
  mesh.ExtendBounds(ignored, box, bones);
  EXPECT_EQ(box, (Box3{10, 0, 0, 20, 0, 10}));
  const std::vector<uint8_t> saved = Save(mesh);
  Mesh again;
  ASSERT_TRUE(Load(again, saved, 108));
  EXPECT_EQ(again.Geometry().skinWeights, mesh.Geometry().skinWeights);
  EXPECT_EQ(again.Geometry().morphTargets, mesh.Geometry().morphTargets);
  EXPECT_EQ(Save(again), saved);
}

TEST(MeshRecordTest, OldLayoutReadsLikeTheCurrentOne) {
  ScopedTestMaterials materials;
  // A texture transform that swaps u and v, so the computed tangents depend on it.
  const Float4 uv0{0, 1, 0, 0};
  const Float4 uv1{1, 0, 0, 0};
  Bytes old;
  // The older layout has a header of four words, no tangents and no hull, and 16-bit indices. The
  // loader has to compute what is absent, which is what the comparison below is for.
  old.U32(0x44444444).U32(4).U32(2).U32(0).Material("stone", 8, uv0, uv1);
  for (const MeshVertex& v : kSquareVertices) old.Vertex(v);
  for (uint32_t i : kSquareVertexIndices) old.U16(static_cast<uint16_t>(i));

  // The reference gets its tangents and hull from Mesh::Create. The texture transform must be set
  // on the material before that call, because the tangents depend on it.
  std::unique_ptr<Mesh> reference = [&] {
    auto material = MakeMaterial("stone", 8);
    material->uv[0] = uv0;
    material->uv[1] = uv1;
    return Mesh::Create(material, {0, 1, 2, 0, 2, 3}, kSquareVertices);
  }();
  Bytes current;
  // The hull count must match the indices appended at the end of this record, since the loader
  // takes the section's length from the header.
  WriteHeader(current, {.hull = static_cast<uint32_t>(reference->Geometry().hullIndices.size())})
      .Material("stone", 8, uv0, uv1);
  for (const MeshVertex& v : kSquareVertices) current.Vertex(v);
  for (uint32_t t : reference->Geometry().tangents) current.U32(t);
  for (uint32_t i : kSquareVertexIndices) current.U32(i);
  for (uint32_t h : reference->Geometry().hullIndices) current.U32(h);

  Mesh fromOld;
  Mesh fromCurrent;
  ASSERT_TRUE(Load(fromOld, old.data, 104));
  ASSERT_TRUE(Load(fromCurrent, current.data, 108));
  EXPECT_EQ(fromOld.Geometry().vertices, fromCurrent.Geometry().vertices);
  EXPECT_EQ(fromOld.Geometry().indices, fromCurrent.Geometry().indices);
  EXPECT_EQ(fromOld.Geometry().tangents, fromCurrent.Geometry().tangents);
  EXPECT_EQ(fromOld.Geometry().hullIndices, fromCurrent.Geometry().hullIndices);
  // The swap makes the tangent follow z (v grows along z): byte 2 high, byte 0 at the middle.
  EXPECT_EQ(fromOld.Geometry().tangents[0] & 0xFF, 128u);
  EXPECT_EQ((fromOld.Geometry().tangents[0] >> 16) & 0xFF, 255u);
}

TEST(MeshRecordTest, FlipSwapsFirstAndThirdIndex) {
  ScopedTestMaterials materials;
  Mesh mesh;
  ASSERT_TRUE(Load(mesh, SquareRecord({}).data, 108, true));
  // The triangles (0, 1, 2) and (0, 2, 3) become (2, 1, 0) and (3, 2, 0), which reverses their
  // winding.
  EXPECT_EQ(mesh.Geometry().indices, (std::vector<uint32_t>{2, 1, 0, 3, 2, 0}));
}

TEST(MeshRecordTest, OptionalSectionsAreReadOrSkippedInOrder) {
  ScopedTestMaterials materials;
  // Five morph targets (four kept, the fifth read past), a legacy tree to skip, a hull, then
  // point data and vertex data that must still land where they belong.
  Bytes b = SquareRecord({.tree = 1, .hull = 3, .morphs = 5, .pointData = 4, .vertexData = 4});
  // Tree: a root with two items, a left leaf with one item and no children, no right child.
  b.U32(2).Zeros(24).F32(5.0f).U8(0).Zeros(2 * 28);
  // After its single 28-byte item the leaf has two markers for its absent children.
  b.U32(1).Zeros(24).F32(-3.0f).U8(2).Zeros(28).U32(0xFFFFFFFF).U32(0xFFFFFFFF);
  // The right child of the root comes only after the whole left subtree, so this marker belongs to
  // the root.
  b.U32(0xFFFFFFFF);
  b.U32(0xFFFFFFFF);  // end marker
  b.U32(0).U32(1).U32(2);
  // The fifth target is not kept but its bytes must still be consumed, or the point data would
  // start at its magic word. Target m is filled with the value m, so index 3 must hold (3, 3, 3).
  for (int m = 0; m < 5; ++m) {
    b.U32(0x15824374).Zeros(20);
    for (int i = 0; i < 12; ++i) b.F32(float(m));
  }
  for (int i = 0; i < 4; ++i) b.F32(float(i)).F32(0).F32(0).F32(7);
  for (int i = 0; i < 4; ++i) b.U32(100 + i);
  b.U32(0xDEADBEEF);  // whatever follows the record

  Mesh mesh;
  uint64_t end = 0;
  ASSERT_TRUE(Load(mesh, b.data, 108, false, &end));
  const MeshGeometry& g = mesh.Geometry();
  EXPECT_EQ(g.morphTargets.size(), 4u);
  EXPECT_EQ(g.morphTargets[3][0], (Point3{3, 3, 3}));
  EXPECT_EQ(g.hullIndices, (std::vector<uint32_t>{0, 1, 2}));
  ASSERT_EQ(g.pointData.size(), 4u);
  EXPECT_EQ(g.pointData[3], (Float4{3, 0, 0, 7}));
  EXPECT_EQ(g.vertexData, (std::vector<uint32_t>{100, 101, 102, 103}));
  // The four bytes taken off are the trailing word, which the loader must leave unread.
  EXPECT_EQ(end, b.data.size() - 4) << "the record ends where the next one starts";
}

TEST(MeshRecordTest, RenderGroupsAreFixedOnLoad) {
  ScopedTestMaterials materials;
  // Group and skinning have to agree after a load. A skinned mesh in group 8 moves to 18, while
  // one in 25 stays. A rigid mesh in 25 falls back to 8 and is marked for default textures.
  struct Case {
    const char* name;
    int group;
    bool skinned;
    int expectedGroup;
    bool defaultTextures;
  };
  const Case cases[] = {
      {"skinned mesh in a rigid group", 8, true, 18, false},
      {"skinned mesh keeps 25", 25, true, 25, false},
      {"rigid mesh in a skinned group", 25, false, 8, true},
      {"rigid opaque mesh untouched", 9, false, 9, false},
  };
  for (const Case& c : cases) {
    Bytes b = SquareRecord({.skin = c.skinned ? 1u : 0u}, c.group);
    // The skin flag promises 16 bytes per vertex, and without them the load would fail for lack of
    // data.
    if (c.skinned) b.Zeros(4 * 16);
    Mesh mesh;
    ASSERT_TRUE(Load(mesh, b.data, 108)) << c.name;
    EXPECT_EQ(mesh.GetMaterial()->renderGroup, c.expectedGroup) << c.name;
    EXPECT_EQ(mesh.GetMaterial()->defaultTextures, c.defaultTextures) << c.name;
  }
}

// Every damaged record is refused with one log line and leaves the mesh as it was.
TEST(MeshRecordTest, DamagedRecordsAreRefused) {
  ScopedTestMaterials materials;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int version = 108;
  };
  std::vector<Case> cases;
  const std::vector<uint8_t> good = SquareRecord({}).data;
  // The cuts fall in different parts: nothing at all, inside the 52-byte header, before the last
  // letter of the name (offset 60), two bytes into the first vertex (which starts at 98), and one
  // byte short of the full record.
  for (size_t cut : {size_t{0}, size_t{20}, size_t{60}, size_t{100}, good.size() - 1}) {
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + cut)});
  }
  cases.push_back({"wrong magic", SquareRecord({.magic = 0x43434343}).data});
  cases.push_back({"old magic in the current layout", SquareRecord({.magic = 0x44444444}).data});
  cases.push_back({"huge vertex count", SquareRecord({.vertexCount = 0x10000000}).data});
  cases.push_back({"huge triangle count", SquareRecord({.triangleCount = 0x7FFFFFFF}).data});
  // With a count of 3 the position of the fourth vertex is read as three tangents and its normal
  // as indices. The 1.0f in that normal is a huge integer, far above the largest valid index of 2.
  cases.push_back({"vertex count above the indices' range", SquareRecord({.vertexCount = 3}).data});
  {
    Bytes b = SquareRecord({});
    // The last index takes the last four bytes, lowest byte first, so this changes it from 3 to 4.
    b.data[b.data.size() - 4] = 4;  // last index = 4 with four vertices
    cases.push_back({"index out of range", b.data});
  }
  {
    Bytes b = SquareRecord({.hull = 2});
    b.U32(0).U32(4);
    cases.push_back({"hull index out of range", b.data});
  }
  cases.push_back({"huge hull count", SquareRecord({.hull = 0xFFFFFFFF}).data});
  {
    Bytes b = SquareRecord({.tree = 1});
    // The child markers and the end marker are in place, so the split value is the only reason to
    // refuse the tree.
    b.U32(0).Zeros(24).F32(1e9f).U8(0).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF);
    cases.push_back({"tree split out of range", b.data});
  }
  {
    Bytes b = SquareRecord({.tree = 1});
    // The axis must be 0, 1 or 2.
    b.U32(0).Zeros(24).F32(1).U8(3).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF);
    cases.push_back({"tree axis out of range", b.data});
  }
  {
    Bytes b = SquareRecord({.tree = 1});
    // At 28 bytes an item this count asks for about 60 GB, a size that does not fit in 32 bits.
    b.U32(0x7FFFFFFF).Zeros(24).F32(1).U8(0);
    cases.push_back({"tree item count beyond the record", b.data});
  }
  {
    Bytes b = SquareRecord({.tree = 1});
    // The first word is a complete tree without nodes. The next one should be the end marker and
    // is something else.
    b.U32(0xFFFFFFFF).U32(0x12345678);
    cases.push_back({"missing tree end marker", b.data});
  }
  {
    // A chain of left children far deeper than any real tree.
    Bytes b = SquareRecord({.tree = 1});
    for (int depth = 0; depth < 1000; ++depth) b.U32(0).Zeros(24).F32(1).U8(0);
    cases.push_back({"tree too deep", b.data});
  }
  {
    Bytes b = SquareRecord({.morphs = 1});
    // The magic word is off by one while the section has its full length, so the refusal cannot
    // come from missing data.
    b.U32(0x15824375).Zeros(20).Zeros(4 * 12);
    cases.push_back({"wrong morph magic", b.data});
  }
  cases.push_back({"point data missing", SquareRecord({.pointData = 4}).data});
  {
    Bytes b;
    b.U32(0x44444444).U32(4).U32(2).U32(0).Material("stone", 8);
    for (const MeshVertex& v : kSquareVertices) b.Vertex(v);
    for (uint16_t i : {0, 1, 2, 0, 2, 9}) b.U16(i);
    cases.push_back({"old layout index out of range", b.data, 104});
  }

  for (const Case& c : cases) {
    // The mesh starts with one triangle and its own material name. The records describe two
    // triangles and "stone", so a load that changed the mesh before failing would show in either
    // check.
    std::unique_ptr<Mesh> mesh = Mesh::Create(MakeMaterial("kept", 8), {0, 1, 2}, kSquareVertices);
    // Capturing starts after the mesh is made, so the count covers the load alone.
    LogCapture log;
    EXPECT_FALSE(Load(*mesh, c.bytes, c.version)) << c.name;
    EXPECT_EQ(log.Count(), 1u) << c.name;
    EXPECT_TRUE(log.Contains("Mesh record rejected")) << c.name;
    EXPECT_EQ(mesh->IndexCount(), 3) << c.name << ": the mesh must stay as it was";
    EXPECT_EQ(mesh->GetMaterial()->name, "kept") << c.name;
  }

  // A material that cannot be read, and no material services at all.
  materials.services.failReads = true;
  Mesh mesh;
  EXPECT_FALSE(Load(mesh, good, 108));
  // Reads work again from here, so the next refusal of the same good record comes from the absent
  // services.
  materials.services.failReads = false;
  SetMeshMaterialServices(nullptr);
  EXPECT_FALSE(Load(mesh, good, 108));
}

// Random damage to a record with every section never reads out of bounds or allocates beyond
// the record: each load either succeeds or fails with its one log line.
TEST(MeshRecordTest, RandomDamageIsContained) {
  ScopedTestMaterials materials;
  // The appended sections follow the header's order: skin weights, tree with its end marker, hull,
  // morph target, point data, vertex data.
  Bytes b =
      SquareRecord({.skin = 1, .tree = 1, .hull = 3, .morphs = 1, .pointData = 4, .vertexData = 4});
  b.Zeros(4 * 16);
  b.U32(1).Zeros(24).F32(2.0f).U8(1).Zeros(28).U32(0xFFFFFFFF).U32(0xFFFFFFFF);
  b.U32(0xFFFFFFFF);
  b.U32(0).U32(1).U32(2);
  b.U32(0x15824374).Zeros(20).Zeros(4 * 12);
  b.Zeros(4 * 16).Zeros(4 * 4);
  Mesh reference;
  // The record must load undamaged first. Otherwise the rounds below could fail for one shared
  // reason and test nothing else.
  ASSERT_TRUE(Load(reference, b.data, 108));

  // The fixed seed gives the same sequence on each run, so a round number in a failure message is
  // enough to repeat it.
  std::mt19937 random(5);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> damaged = b.data;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
    }
    // Every fifth round also shortens the record. The new length lies between 0 and one less than
    // the old, so at least one byte is lost.
    if (round % 5 == 0) damaged.resize(random() % damaged.size());
    Mesh mesh;
    LogCapture log;
    if (!Load(mesh, damaged, 108)) {
      EXPECT_EQ(log.Count(), 1u) << "round " << round;
    } else {
      const MeshGeometry& g = mesh.Geometry();
      // Damage that hits only values such as positions may load. What must hold then is that no
      // index points past the vertices.
      for (uint32_t i : g.indices) ASSERT_LT(i, g.vertices.size()) << "round " << round;
      for (uint32_t i : g.hullIndices) ASSERT_LT(i, g.vertices.size()) << "round " << round;
    }
  }
}

TEST(MeshRecordTest, ShortWritesFail) {
  ScopedTestMaterials materials;
  std::unique_ptr<Mesh> mesh =
      Mesh::Create(MakeMaterial("brick", 8), {0, 1, 2, 0, 2, 3}, kSquareVertices);
  const size_t full = Save(*mesh).size();
  // The room runs out at once, inside the header, inside the material name, and at the very last
  // byte.
  for (size_t room : {size_t{0}, size_t{10}, size_t{60}, full - 1}) {
    MemStream stream;
    // Creating a stream of size 0 may fail, and the save must fail in that case too.
    ASSERT_TRUE(stream.Create(room, TextMode::kAnsi) || room == 0);
    EXPECT_FALSE(mesh->Save(stream, nullptr)) << room << " bytes of room";
  }
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// One node header of a stored tree: item count, 24 bytes the walk passes over, split, axis.
Bytes& TreeNode(Bytes& b, uint32_t items, float split, uint8_t axis) {
  // A node takes 33 bytes plus 28 for each item. Its first child's whole subtree follows, then the
  // second child's, with 0xFFFFFFFF for a child that is absent.
  return b.U32(items).Zeros(24).F32(split).U8(axis).Zeros(size_t{items} * 28);
}

TEST(StoredMeshTree, WalkConsumesWellFormedTreesAndRefusesDamagedNodes) {
  struct TreeCase {
    const char* what;
    Bytes bytes;
    bool ok;
    uint64_t consumed;  // checked when ok
  };
  std::vector<TreeCase> cases;
  {
    Bytes b;
    // The walk ends with the root's subtree and leaves the next word alone. The end marker after a
    // tree is therefore checked by the record loader, not by the walk.
    b.U32(0xFFFFFFFF).U32(0xDEADBEEF);
    cases.push_back({"a lone empty subtree", b, true, 4});
  }
  {
    Bytes b;
    TreeNode(b, 2, 5.0f, 1).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xDEADBEEF);
    cases.push_back({"a root with two items and no children", b, true, 33 + 56 + 8});
  }
  {
    Bytes b;
    TreeNode(b, 0, 0.0f, 3).U32(0xFFFFFFFF).U32(0xFFFFFFFF);
    cases.push_back({"axis 3", b, false, 0});
  }
  {
    Bytes b;
    TreeNode(b, 0, 1e8f, 0).U32(0xFFFFFFFF).U32(0xFFFFFFFF);
    cases.push_back({"split 1e8", b, false, 0});
  }
  {
    // Forty levels of first children, the last one damaged.
    Bytes b;
    for (int level = 0; level < 40; ++level) TreeNode(b, 0, 1.0f, level == 39 ? 7 : 0);
    // More markers than the chain needs, so the walk cannot run out of data and only the bad axis
    // can stop it.
    for (int level = 0; level < 41; ++level) b.U32(0xFFFFFFFF).U32(0xFFFFFFFF);
    cases.push_back({"a deep chain damaged at its end", b, false, 0});
  }
  {
    Bytes b;
    for (int level = 0; level < 40; ++level) TreeNode(b, 1, 1.0f, 2);
    // The last node has two absent children and the 39 above it lack a second one, which makes 41
    // markers. With 40 nodes of 61 bytes the walk consumes 2440 + 164 = 2604 bytes.
    for (int level = 0; level < 41; ++level) b.U32(0xFFFFFFFF);
    const uint64_t size = b.data.size();
    b.U32(0xDEADBEEF);
    cases.push_back({"a deep chain of first children", b, true, size});
  }
  for (const TreeCase& c : cases) {
    MemStream stream;
    stream.Attach(static_cast<const void*>(c.bytes.data.data()), c.bytes.data.size(),
                  TextMode::kAnsi);
    EXPECT_EQ(SkipStoredMeshTree(stream), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(stream.Tell(), c.consumed) << c.what;
    }
  }
}

}  // namespace
}  // namespace caldrix
