/*
 * Turns one stored mesh blob into a placed, coloured mesh. The stream is read strictly forward:
 * header, mesh record, vertex count, then a skip over the trailing arrays. Each stage checks its
 * input before the next relies on it, and a successful read leaves the stream just past the blob.
 */
#include "models/legacymeshreader.h"

#include <cstdint>
#include <cstring>

#include "foundation/math/colorbytes.h"
#include "foundation/math/matrix.h"
#include "mesh/mesh.h"
#include "persist/datastream.h"

namespace caldrix {

namespace {

constexpr uint32_t kBlobMagic = 0x15891223;
constexpr uint32_t kBlobVersion = 101;
constexpr int kBlobMeshVersion = 104;
constexpr int kBlobMaterialType = 5;
constexpr int kBlobRenderGroup = 102;

#pragma pack(push, 1)
// Filled straight from the stream's bytes, so field order, widths and packing must stay:
// 4+4+8+4+4+12+12 = 48.
struct BlobHeader {
  uint32_t magic;
  uint32_t version;
  uint8_t unused0[8];
  uint32_t triangleCount;
  uint32_t color;
  uint8_t unused1[12];
  float offset[3];
};
#pragma pack(pop)
static_assert(sizeof(BlobHeader) == 48);

}  // namespace

std::unique_ptr<Mesh> LegacyMeshReader(DataStream& stream) {
  BlobHeader header;
  if (stream.Read(&header, sizeof(header)) != sizeof(header)) return nullptr;
  if (header.magic != kBlobMagic || header.version != kBlobVersion) return nullptr;
  auto mesh = std::make_unique<Mesh>();
  if (!LoadMeshGeometry(*mesh, stream, kBlobMeshVersion, false, nullptr, false)) return nullptr;
  uint32_t vertexCount = 0;
  if (stream.Read(&vertexCount, sizeof(vertexCount)) != sizeof(vertexCount) ||
      vertexCount != static_cast<uint32_t>(mesh->VertexCount())) {
    return nullptr;
  }
  // The skipped arrays must lie in the stream; a count beyond it is damage.
  const uint64_t skip = uint64_t{vertexCount} * 4 + uint64_t{header.triangleCount} * 12;
  // 100 vertices and 50 triangles skip 400 + 600 = 1000 bytes; the 64-bit sum cannot wrap for any
  // 32-bit counts.
  if (skip > stream.Remaining()) return nullptr;
  stream.Seek(stream.Tell() + skip);

  Matrix placed;
  placed.TranslateXYZ(header.offset[0], header.offset[1], header.offset[2]);
  std::unique_ptr<Mesh> result = mesh->CloneTransformed(placed, false);
  if (!result) return nullptr;
  const Float4 color = ColourFloats(header.color);
  // Without a material the mesh is still returned, as the clone left it.
  if (MaterialRef material = MakeColorMaterial(color, kBlobMaterialType, kBlobRenderGroup))
    result->SetMaterial(std::move(material));
  return result;
}

}  // namespace caldrix
