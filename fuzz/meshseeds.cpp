// Writes the seed corpus of the mesh-record target: fuzz_mesh_seeds <corpus folder> fills
// <folder>/mesh_record/seed-*. The records carry the stand-in material record the target reads
// with, so this writer links the mesh library alone, not the program's material record.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "mesh/testmaterial.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "seedwriter.h"

using namespace caldrix;

namespace {

using fuzz::Bytes;
using fuzz::Put;

class RecordBytes {
 public:
  RecordBytes& U32(uint32_t v) { return Raw(&v, 4); }
  RecordBytes& U16(uint16_t v) { return Raw(&v, 2); }
  RecordBytes& F32(float v) { return Raw(&v, 4); }
  RecordBytes& Raw(const void* p, size_t n) {
    bytes.append(static_cast<const char*>(p), n);
    return *this;
  }
  RecordBytes& Material(const std::string& name, int32_t group) {
    U32(static_cast<uint32_t>(name.size())).Raw(name.data(), name.size()).U32(group);
    const float uv[8] = {1, 0, 0, 0, 0, 1, 0, 0};
    Raw(uv, sizeof uv);
    const uint8_t cull = 1;
    return Raw(&cull, 1);
  }
  std::string bytes;
};

const MeshVertex kSquare[4] = {{{0, 0, 0}, {0, 1, 0}, 0, 0},
                               {{10, 0, 0}, {0, 1, 0}, 1, 0},
                               {{10, 0, 10}, {0, 1, 0}, 1, 1},
                               {{0, 0, 10}, {0, 1, 0}, 0, 1}};

// Loads a record with the program's reader and writes it again with its writer.
std::string Resaved(const std::string& record, int version) {
  MemStream in;
  in.Attach(static_cast<const void*>(record.data()), record.size(), TextMode::kAnsi);
  Mesh mesh;
  if (!LoadMeshGeometry(mesh, in, version, false, nullptr, false)) {
    std::fprintf(stderr, "seed record refused\n");
    std::exit(1);
  }
  DynMemStream out;
  mesh.Save(out, nullptr);
  return Bytes(out.bytes());
}

// A current-layout record of the square with optional sections, built field by field.
std::string SquareRecord(bool skin, bool tree, uint32_t morphs, bool pointData, bool vertexData) {
  RecordBytes b;
  b.U32(0x42424242).U32(4).U32(2).U32(skin).U32(tree).U32(4).U32(morphs);
  b.U32(pointData ? 4 : 0).U32(vertexData ? 4 : 0).U32(0).U32(0).U32(0).U32(0);
  b.Material("grass", 3);
  b.Raw(kSquare, sizeof kSquare);
  for (int i = 0; i < 4; ++i) b.U32(0);
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) b.U32(i);
  if (skin) {
    for (int i = 0; i < 4; ++i) {
      const SkinWeights w{{static_cast<uint8_t>(i), 1, 0, 0}, {0.75f, 0.25f, 0}};
      b.Raw(&w, sizeof w);
    }
  }
  if (tree) {
    // One node with one item and two absent children, then the end marker.
    b.U32(1);
    const uint8_t rest[29] = {};
    b.Raw(rest, sizeof rest);
    const uint8_t item[28] = {};
    b.Raw(item, sizeof item);
    b.U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF);
  }
  for (uint32_t i : {0u, 1u, 2u, 3u}) b.U32(i);  // hull
  for (uint32_t m = 0; m < morphs; ++m) {
    b.U32(0x15824374);
    for (int i = 0; i < 5; ++i) b.U32(0);
    for (const MeshVertex& v : kSquare)
      b.F32(v.position.x).F32(v.position.y + m + 1).F32(v.position.z);
  }
  if (pointData) {
    for (int i = 0; i < 16; ++i) b.F32(0.5f);
  }
  if (vertexData) {
    for (uint32_t i = 0; i < 4; ++i) b.U32(0xFF00FF00u + i);
  }
  return b.bytes;
}

std::string LegacyRecord(bool skin) {
  RecordBytes b;
  b.U32(0x44444444).U32(4).U32(2).U32(skin);
  b.Material("old", 8);
  b.Raw(kSquare, sizeof kSquare);
  for (uint16_t i : {0, 1, 2, 0, 2, 3}) b.U16(i);
  if (skin) {
    for (int i = 0; i < 4; ++i) {
      const SkinWeights w{{0, 0, 0, 0}, {1, 0, 0}};
      b.Raw(&w, sizeof w);
    }
  }
  return b.bytes;
}

void MeshSeeds() {
  test::TestMaterialServices materials;
  SetMeshMaterialServices(&materials);
  // Mode byte: bit 0 legacy layout, bit 1 flipped winding, bit 2 dynamic.
  const std::string current(1, '\0'), legacy(1, '\1');

  MeshBuilder builder(true);
  Box3 box;
  box.minX = box.minY = box.minZ = -1;
  box.maxX = box.maxY = box.maxZ = 1;
  builder.AddBox(box, Matrix(), 1.0f, true, 0.0f, false);
  MeshList meshes;
  builder.EmitMesh(meshes, test::MakeMaterial("box", 8), true);
  DynMemStream boxRecord;
  meshes.at(0)->Save(boxRecord, nullptr);
  Put("mesh_record", "box", current + Bytes(boxRecord.bytes()));
  Put("mesh_record", "box-flipped-dynamic", std::string(1, '\6') + Bytes(boxRecord.bytes()));

  Put("mesh_record", "square-plain",
      current + Resaved(SquareRecord(false, false, 0, false, false), 105));
  Put("mesh_record", "square-all-sections",
      current + Resaved(SquareRecord(true, false, 2, true, true), 105));
  // The legacy tree is skipped on reading, so only a hand-built record carries one.
  Put("mesh_record", "square-tree", current + SquareRecord(false, true, 0, false, false));
  Put("mesh_record", "square-five-morphs", current + SquareRecord(false, false, 5, false, false));
  Put("mesh_record", "legacy", legacy + LegacyRecord(false));
  Put("mesh_record", "legacy-skin", legacy + LegacyRecord(true));
  SetMeshMaterialServices(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_mesh_seeds <corpus folder>\n");
    return 2;
  }
  fuzz::corpus = argv[1];
  MeshSeeds();
  return 0;
}
