// One 3D Studio file. Whatever the chunks say, the read ends (no loop, no deep recursion, no
// read past the input); a model it gives has meshes, and writes and reads again with the same
// counts.

#include <cstddef>
#include <cstdint>

#include "fuzzsupport.h"
#include "materials/registertypes.h"
#include "models/import3ds.h"
#include "models/model.h"
#include "objects/resourceregistries.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"

using namespace caldrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::SetUpOnce();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    static SuperFileMgr files;
    SetSuperFileMgr(&files);
    static ResourceRegistries registries;
    SetResourceRegistries(&registries);
    RegisterMaterials();
    return true;
  }();
  (void)ready;

  MemStream stream;
  stream.Attach(static_cast<const void*>(data), size, TextMode::kAnsi);
  {
    // No destination folder: map files are named, never looked for or copied.
    Import3dsReader reader;
    std::unique_ptr<Model> model = Import3dsFromStream(reader, stream);
    if (model) {
      fuzz::Require(model->Root()->CountMeshes() > 0, "an imported model has meshes");
      model->GetBounds();
      DynMemStream saved;
      fuzz::Require(model->WriteStream(saved, nullptr), "an imported model writes");
      saved.Seek(0);
      Model again("again.cxm");
      fuzz::Require(again.ReadStream(saved, nullptr), "a written model reads");
      fuzz::Require(again.Root()->CountTriangles() == model->Root()->CountTriangles(),
                    "a written model reads with its triangles");
    }
  }
  // Texture names of the inputs must not pile up over a long run.
  GetResourceRegistries()->PurgeAll();
  return 0;
}
