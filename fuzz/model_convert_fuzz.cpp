// One model file of another program as the model converter reads it in its own process:
// the input's first byte chooses the format (Wavefront OBJ, STL, glTF, binary glTF, Collada
// DAE, FBX), the rest is the file, read through Assimp and written as a model file
// of ours with the textures it names. Whatever the bytes are, the converter ends with one of
// its exit codes, and a model it wrote reads back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzsupport.h"
#include "importer/converter.h"
#include "materials/registertypes.h"
#include "models/importexitcodes.h"
#include "models/model.h"
#include "objects/resourceregistries.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"

using namespace caldrix;

namespace {

// PLY is left out: Assimp's PLY reader hangs on some damaged headers (the converter's processor
// limit ends it there), which would stop every run of this target.
constexpr const char* kExtensions[] = {".obj", ".stl", ".gltf", ".glb", ".dae", ".fbx"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::SetUpOnce();
    fuzz::PrivateFolder();
    static SuperFileMgr files;
    SetSuperFileMgr(&files);
    static ResourceRegistries registries;
    SetResourceRegistries(&registries);
    RegisterMaterials();
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const std::string extension = kExtensions[data[0] % std::size(kExtensions)];
  const auto source = fuzz::PutFile("source" + extension, data + 1, size - 1);
  const auto destination = fuzz::PrivateFolder() / "files" / "converted" / "model.cxm";
  const int code = ConvertModelFile(source, destination, {});
  fuzz::Require(code == kImportExitSuccess || code == kImportExitSourceUnreadable ||
                    code == kImportExitSourceInvalid || code == kImportExitEmptyModel ||
                    code == kImportExitFolderNotWritable || code == kImportExitFileNotWritable,
                "the converter ends with one of its codes");
  if (code != kImportExitSuccess) return 0;
  Model written(PortableFromNative(destination));
  written.Load();
  fuzz::Require(IsModelFileLoaded(written), "a model the converter wrote reads back");
  return 0;
}

// Assimp keeps a few allocations of its own readers past their end; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libassimp.so\n"; }
