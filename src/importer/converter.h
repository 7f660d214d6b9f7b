#pragma once

#include <filesystem>
#include <functional>
#include <string>

// The model converter's work, apart from its program: a model file of another program (FBX,
// Wavefront OBJ, Collada DAE, 3D Studio 3DS, glTF, PLY, STL) read through Assimp and written
// as a model file of ours.

namespace caldrix {

using ConverterLog = std::function<void(const std::string& line)>;

// Converts `source` into the model file `destination` (".cxm"): the textures the source names
// in its own folder (or below it) are copied beside the destination, each under the
// destination's file title, "_" and its own file name, and the model refers to the copies; a
// texture named outside that folder is left out (a kLeftOutMark line). One file unit becomes
// one inch; the middle of the model's base lies at the origin. `log` receives one English line
// per event. Returns the exit code of models/importexitcodes.h. Needs the data-file manager,
// the resource registries and the materials' registration (the converter's program sets them
// up).
int ConvertModelFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                     const ConverterLog& log);

}  // namespace caldrix
