// A ".dat" data package as the data-file manager opens it: the directory is read, then every
// entry it kept is opened, read whole and with a limit, mapped and copied, and the listings
// walk the directory. The plain layer and the design package's layer (which also accepts the
// alternative masking) both read each input. The same bytes are also read as a ".tex" wrapper
// (one entry header before a masked file), which shares the entry header. Packages are files,
// so each input is written to a private program folder first.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "persist/datafilemgr.h"
#include "persist/dynmemstream.h"
#include "persist/scenefilemgr.h"
#include "persist/stdfilemgr.h"
#include "platform/folders.h"

using namespace caldrix;

namespace {

// Made once and never destroyed, so that the exit handler that removes it can still name it.
const std::filesystem::path& ProgramFolder() {
  static const std::filesystem::path* folder = [] {
    std::random_device random;
    auto* path = new std::filesystem::path(
        std::filesystem::temp_directory_path() /
        ("caldrix-fuzz-dat-" + std::to_string(random()) + std::to_string(random())));
    std::filesystem::create_directories(*path / "data");
    platform::SetProgramFolder(*path);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ProgramFolder(), ignored);
    });
    return path;
  }();
  return *folder;
}

void ReadAll(DataFileMgr& package) {
  if (!package.OpenPackage("data\\fuzz.dat")) {
    // A refused header keeps nothing; a damaged entry keeps those before it.
  }
  std::vector<std::string> names;
  for (const PackageEntry& entry : package.entries()) names.push_back(entry.name);
  for (const std::string& name : names) {
    fuzz::Require(package.FindEntry(name) != nullptr, "a listed entry is found by its name");
    for (uint64_t limit : {kWholeFile, uint64_t{5}}) {
      std::unique_ptr<DataStream> stream = package.Open(name, TextMode::kDetect, limit);
      if (!stream) continue;
      std::string bytes(static_cast<size_t>(std::min<uint64_t>(stream->Remaining(), 1 << 20)),
                        '\0');
      stream->Read(bytes.data(), bytes.size());
      std::string line;
      stream->Seek(0);
      stream->ReadLine(line, 1024);
    }
    if (auto mapped = package.OpenMapped(name)) {
      const std::string_view bytes = mapped->bytes();
      volatile uint8_t sum = 0;
      for (char c : bytes) sum = sum + static_cast<uint8_t>(c);
    }
    DynMemStream copy;
    bool masked = false;
    package.CopyData(copy, name, masked);
    package.IsTexFile(name);
  }
  std::vector<std::string> list;
  package.ListFilesOfKind(0, "", list);
  package.ListFilesOfKind(2, "data\\", list);
  package.ListFilesContaining("a", "", list);
}

void ReadTexWrapper() {
  StdFileMgr files;
  for (uint64_t limit : {kWholeFile, uint64_t{5}}) {
    if (std::unique_ptr<DataStream> stream =
            files.Open("data\\fuzz.tex", TextMode::kDetect, limit)) {
      std::string bytes(static_cast<size_t>(std::min<uint64_t>(stream->Remaining(), 1 << 20)),
                        '\0');
      stream->Read(bytes.data(), bytes.size());
    }
  }
  DynMemStream copy;
  bool masked = false;
  files.CopyData(copy, "data\\fuzz.tex", masked);
}

void WriteFile(const char* name, const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen((ProgramFolder() / "data" / name).c_str(), "wb");
  if (!out) std::abort();
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  (void)ready;
  WriteFile("fuzz.dat", data, size);
  WriteFile("fuzz.tex", data, size);
  {
    DataFileMgr plain;
    ReadAll(plain);
  }
  {
    SceneFileMgr design;
    ReadAll(design);
  }
  ReadTexWrapper();
  return 0;
}
