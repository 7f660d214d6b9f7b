// One mesh record of a model file. The first byte chooses how the record is read, the rest is
// the record: bit 0 the legacy layout (16-bit indices, no tangents) instead of the current one,
// bit 1 flipped winding, bit 2 a dynamic mesh. A record that loads must save and load again
// to the same counts: what the reader accepts, the writer and reader agree on.

#include <cstddef>
#include <cstdint>

#include "fuzzsupport.h"
#include "mesh/mesh.h"
#include "mesh/testmaterial.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"

using namespace caldrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  static test::TestMaterialServices materials;
  (void)ready;
  SetMeshMaterialServices(&materials);
  if (size < 1) return 0;

  const uint8_t mode = data[0];
  const int version = (mode & 1) ? kMeshRecordLegacyVersion : kMeshRecordVersion;
  const bool flip = (mode & 2) != 0;
  const bool dynamic = (mode & 4) != 0;
  MemStream stream;
  stream.Attach(static_cast<const void*>(data + 1), size - 1, TextMode::kAnsi);

  Mesh mesh;
  const int emptyVertices = mesh.VertexCount();
  if (!LoadMeshGeometry(mesh, stream, version, flip, nullptr, dynamic)) {
    fuzz::Require(mesh.VertexCount() == emptyVertices,
                  "a refused record leaves the mesh as it was");
    return 0;
  }

  DynMemStream saved;
  fuzz::Require(mesh.Save(saved, nullptr), "a loaded mesh saves");
  saved.Seek(0);
  Mesh again;
  fuzz::Require(LoadMeshGeometry(again, saved, kMeshRecordVersion, false, nullptr, dynamic),
                "a saved mesh loads");
  fuzz::Require(
      again.VertexCount() == mesh.VertexCount() && again.IndexCount() == mesh.IndexCount(),
      "a saved mesh loads with its counts");
  return 0;
}
