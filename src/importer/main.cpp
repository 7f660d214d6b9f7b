// caldrix-import: the program's model converter. It reads a model file of another program
// (FBX, Wavefront OBJ, Collada DAE, 3D Studio 3DS, glTF, PLY, STL) and writes it as a model
// file of ours.
//
//   caldrix-import <source> <destination.cxm> <destination folder> <log file>
//
// The texture files that the source names in its own folder (or below it) are copied into the
// destination's folder, each under the destination's file title, "_" and its own file name, and
// the model refers to the copies; a texture named outside that folder is left out and logged. One
// file unit becomes one inch; the middle of the model's base lies at the origin. The log file
// receives one English line per event. Exit codes (see models/importexitcodes.h): 0 success, 2
// wrong usage, 3 source unreadable, 4 not a model file this converter reads, 5 a model without
// triangles, 11 destination folder not writable, 12 destination file not writable.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/log.h"
#include "importer/converter.h"
#include "materials/registertypes.h"
#include "models/importexitcodes.h"
#include "objects/resourceregistries.h"
#include "persist/superfilemgr.h"

int main(int argc, char** argv) {
  using namespace caldrix;
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: caldrix-import <source> <destination.cxm> <destination folder> "
                 "<log file>\n");
    return kImportExitUsage;
  }
  std::ofstream logFile(argv[4], std::ios::trunc);
  const ConverterLog log = [&logFile](const std::string& line) {
    if (logFile) logFile << line << '\n';
  };
  SetLogSink([&log](LogLevel, std::string_view text) { log(std::string(text)); });
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  ResourceRegistries registries;
  SetResourceRegistries(&registries);
  RegisterMaterials();
  const int result =
      ConvertModelFile(std::filesystem::absolute(argv[1]), std::filesystem::absolute(argv[2]), log);
  UnregisterMaterials();
  SetResourceRegistries(nullptr);
  SetSuperFileMgr(nullptr);
  SetLogSink(nullptr);
  return result;
}
