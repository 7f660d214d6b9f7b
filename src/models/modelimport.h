#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class Model;

// What ImportModelWithConverter tells besides its model.
struct ModelImportResult {
  // 0, or the converter's exit code (models/importexitcodes.h), or one of the codes below.
  int exitCode = 0;
  // False only when a model file of the program was loaded as it stands: its textures are
  // then copied, not moved, into the user's library.
  bool converted = true;
  // The source's extension with its dot, and the name of its format (empty when unknown).
  std::string extension;
  std::string formatName;
  // Textures the model named that were left out: they lie outside the model's own folder.
  std::vector<std::string> leftOutTextures;
};

// Exit codes of the import itself, beyond the converter's.
inline constexpr int kImportNotSupported = 20;  // a SketchUp file: no reader on this system
inline constexpr int kImportTimedOut = 21;      // the converter ran past its time and was ended
inline constexpr int kImportCancelled = 22;     // the user cancelled; the converter was ended

// How the wait for the converter behaves. `betweenSlices` runs after every 50 ms slice in
// which the converter has not ended (it may pump the interface without input) and returns
// true when the user asked to cancel. The converter is ended after `timeoutSeconds`, and by
// the system at once when it uses more than `cpuSeconds` of processor time or `memoryBytes`
// of memory: a reader that hangs or grows without end on a damaged file costs at most that.
struct ConverterWait {
  std::function<bool()> betweenSlices;
  double timeoutSeconds = 120.0;
  int cpuSeconds = 90;
  uint64_t memoryBytes = uint64_t{6} << 30;
};

// Imports the model file `sourcePath` for the model wizard: a model file of the program is
// loaded as it stands, a 3D Studio file through Import3ds, the other formats (FBX, OBJ, DAE,
// glTF, PLY, STL) through the converter program, which writes `destPath` (a ".cxm" path) and
// copies the textures beside it. The converter is started from an argument list, never a
// shell, and waited for as `wait` says. Null with `result.exitCode` saying why, except for a
// model file of the program or a 3D Studio file that cannot be read (code 0, as a reader
// failure is logged only). The model belongs to the caller and is not registered.
std::unique_ptr<Model> ImportModelWithConverter(std::string_view sourcePath,
                                                std::string_view destPath,
                                                ModelImportResult& result,
                                                const ConverterWait& wait = {});

// The converter program: beside the running program, unless set (tests).
std::filesystem::path ModelConverterProgram();
void SetModelConverterProgram(const std::filesystem::path& program);

// A running number of this run for the names of imported and temporary models.
uint32_t NextImportNumber();

}  // namespace caldrix
