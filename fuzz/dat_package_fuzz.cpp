// A ".dat" data package as the data-file manager opens it: the directory is read, then every
// entry it kept is opened, read whole and with a limit, and copied, and the listings walk the
// directory. The plain layer and the design package's layer (which also accepts the
// alternative masking) both read each input, from memory: the package is never written to a
// file, so that a run reaches millions of inputs. The same bytes are also read as a ".tex"
// wrapper (one entry header before a masked file), which shares the entry header; that reader
// takes only files, so they are written to a private program folder.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "persist/datafilemgr.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/scenefilemgr.h"
#include "persist/stdfilemgr.h"
#include "platform/folders.h"

using namespace caldrix;

namespace {

void ReadAll(DataFileMgr& package, const uint8_t* data, size_t size) {
  auto stream = std::make_unique<MemStream>();
  stream->Attach(static_cast<const void*>(data), size, TextMode::kUtf16);
  if (!package.OpenPackage(std::move(stream), "data\\fuzz.dat")) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  static const std::filesystem::path program = [] {
    const std::filesystem::path folder = fuzz::PrivateFolder() / "program";
    std::filesystem::create_directories(folder / "data");
    platform::SetProgramFolder(folder);
    return folder;
  }();
  (void)ready;
  {
    DataFileMgr plain;
    ReadAll(plain, data, size);
  }
  {
    SceneFileMgr design;
    ReadAll(design, data, size);
  }
  std::FILE* out = std::fopen((program / "data" / "fuzz.tex").c_str(), "wb");
  if (!out) std::abort();
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);
  ReadTexWrapper();
  return 0;
}
