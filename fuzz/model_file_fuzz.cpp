// One model file. A file that reads must write and read again to the same tree counts: what
// the reader accepts, the writer and reader agree on. A file that is refused leaves the model
// with an empty root, never a partial tree.

#include <cstddef>
#include <cstdint>

#include "fuzzsupport.h"
#include "materials/registertypes.h"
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
    Model model("fuzz.cxm");
    if (!model.ReadStream(stream, nullptr)) {
      fuzz::Require(
          model.Root() && model.Root()->CountParts() == 1 && model.Root()->CountMeshes() == 0,
          "a refused file leaves an empty root");
    } else {
      model.GetBounds();
      DynMemStream saved;
      fuzz::Require(model.WriteStream(saved, nullptr), "a read model writes");
      saved.Seek(0);
      Model again("again.cxm");
      fuzz::Require(again.ReadStream(saved, nullptr), "a written model reads");
      fuzz::Require(again.Root()->CountParts() == model.Root()->CountParts() &&
                        again.Root()->CountMeshes() == model.Root()->CountMeshes() &&
                        again.Root()->CountTriangles() == model.Root()->CountTriangles(),
                    "a written model reads with its counts");
    }
  }
  // Texture names of the inputs must not pile up over a long run.
  GetResourceRegistries()->PurgeAll();
  return 0;
}
