/*
 * Turns a model file into a Model: the extension picks a row of a fixed table, and that row's
 * route loads the file directly, reads it in process, refuses it or runs a separate converter
 * program. The converter gets native paths and a time limit, and answers with files: its log and a
 * model file, which are read back once it has ended with success. The converter's path is shared
 * under a mutex and the import number is atomic.
 */
#include "models/modelimport.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "models/import3ds.h"
#include "models/importexitcodes.h"
#include "models/model.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "platform/cursor.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/text.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kStrFormatSkp = 10232;
constexpr uint32_t kStrFormatFbx = 10233;
constexpr uint32_t kStrFormatObj = 10234;
constexpr uint32_t kStrFormatDae = 10235;
constexpr uint32_t kStrFormat3ds = 10236;
constexpr uint32_t kStrFormatCxm = 10237;

enum class Route { kModelFile, k3ds, kConverter, kNotSupported, kNone };

// Each row sets either nameId or name, since name is read only when nameId is 0.
struct FormatEntry {
  const char* extension;
  Route route;
  uint32_t nameId;  // 0: the name below
  const char* name;
};

// The formats the converter reads beyond those the string table names keep their common
// names, which no language translates.
constexpr FormatEntry kFormats[] = {
    {".cxm", Route::kModelFile, kStrFormatCxm, nullptr},
    {".3ds", Route::k3ds, kStrFormat3ds, nullptr},
    {".skp", Route::kNotSupported, kStrFormatSkp, nullptr},
    {".fbx", Route::kConverter, kStrFormatFbx, nullptr},
    {".obj", Route::kConverter, kStrFormatObj, nullptr},
    {".dae", Route::kConverter, kStrFormatDae, nullptr},
    {".gltf", Route::kConverter, 0, "glTF"},
    {".glb", Route::kConverter, 0, "glTF"},
    {".ply", Route::kConverter, 0, "PLY"},
    {".stl", Route::kConverter, 0, "STL"},
};

std::mutex g_converterLock;
fs::path g_converter;
std::atomic<uint32_t> g_importNumber{0};

// Reads the file under its source path, then deep-copies the part tree into a second model named
// for the destination, because the loaded one dies with this function.
std::unique_ptr<Model> LoadModelFile(const std::string& source, const std::string& dest) {
  Model loaded(source);
  loaded.Load();
  if (!IsModelFileLoaded(loaded)) return nullptr;
  // The model is known by its destination from now on: that is where the wizard saves it.
  auto model = std::make_unique<Model>(dest);
  // The new root is given the new model as its owner before the parts are copied into it.
  auto root = std::make_unique<ModelPart>("", model.get());
  root->DeepCopyFrom(*loaded.Root());
  model->SetRootPart(std::move(root));
  // Load never runs on this second model, so the flag is set by hand.
  model->flags |= kModelFileRead;
  return model;
}

// The converter's exit code, or kImportCancelled / kImportTimedOut when it was ended.
int RunConverter(const std::vector<std::string>& arguments, const ConverterWait& wait) {
  const fs::path program = ModelConverterProgram();
  platform::Process process;
  process.SetLimits(wait.memoryBytes, wait.cpuSeconds);
  // Each way out must pop this cursor once: the failed start does it itself, the others share the
  // pop after the wait.
  platform::PushWaitCursor();
  const bool started = process.Start(program, arguments, platform::ProgramFolder().value_or(""));
  if (!started) {
    platform::PopOverrideCursor();
    LogError("Model converter %s could not be started: %s", program.string().c_str(),
             process.errorText().c_str());
    return kImportExitFailed;
  }
  // The cast turns seconds held as a double into the clock's own ticks. A steady clock keeps the
  // deadline in place when the system time is changed.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(wait.timeoutSeconds));
  // Stays 0 unless the wait ends the converter. Once set, it is returned in place of the process's
  // own exit code, which would not tell a cancel from a time-out.
  int ending = 0;
  // A converter that hangs on a damaged file must not hold the program: it is ended at the
  // time-out or when the user cancels, and the wait then sees its end.
  const bool ended = process.Wait([&] {
    // Slices that still come after the kill return here, so the first reason stands and Kill is
    // called once.
    if (ending) return;
    // Cancelling is asked first and wins when the deadline passes in the same slice. With the
    // default 120 s and 50 ms slices, the kill comes at the first slice that ends at or after 120
    // s.
    if (wait.betweenSlices && wait.betweenSlices())
      ending = kImportCancelled;
    else if (std::chrono::steady_clock::now() >= deadline)
      ending = kImportTimedOut;
    if (ending) process.Kill();
  });
  platform::PopOverrideCursor();
  if (ending) {
    if (ending == kImportTimedOut)
      LogError("Model converter ran past %.1f s and was ended", wait.timeoutSeconds);
    else
      LogError("Model converter was cancelled and ended");
    return ending;
  }
  // A failed wait and a negative code both become the plain failure code.
  if (!ended || process.exitCode() < 0) return kImportExitFailed;
  // The processor-time limit shares its code with the wall-clock time-out; only the log tells them
  // apart.
  if (process.ranOutOfTime()) {
    LogError("Model converter used more than %d s of processor time and was ended",
             wait.cpuSeconds);
    return kImportTimedOut;
  }
  return process.exitCode();
}

// The textures the converter's log (at `log`) says it left out.
std::vector<std::string> LeftOutTextures(const fs::path& log) {
  std::vector<std::string> names;
  // A log that cannot be opened gives an empty list, as the first getline then fails.
  std::ifstream in(log);
  const std::string_view mark(kLeftOutMark);
  for (std::string line; std::getline(in, line);) {
    // Only lines that begin with the mark count, and the rest of the line is the texture's name.
    if (line.starts_with(mark)) names.push_back(line.substr(mark.size()));
  }
  return names;
}

}  // namespace

fs::path ModelConverterProgram() {
  {
    std::lock_guard lock(g_converterLock);
    if (!g_converter.empty()) return g_converter;
  }
  return platform::ExecutablePath().parent_path() / "caldrix-import";
}

// Setting an empty path brings back the default beside the running program.
void SetModelConverterProgram(const fs::path& program) {
  std::lock_guard lock(g_converterLock);
  g_converter = program;
}

// The number is raised before it is returned, so the first is 1, and threads calling at once get
// different numbers.
uint32_t NextImportNumber() { return ++g_importNumber; }

std::unique_ptr<Model> ImportModelWithConverter(std::string_view sourcePath,
                                                std::string_view destPath,
                                                ModelImportResult& result,
                                                const ConverterWait& wait) {
  result = {};
  const std::string source = GetFullDataPath(sourcePath);
  const std::string dest = GetFullDataPath(destPath);
  std::string folder = GetRelativeFolderOfPath(dest);
  RemoveTrailingBackslash(folder);
  if (folder.empty()) return nullptr;
  const std::string fullFolder = GetFullFolderOfPath(dest);
  CreateFolderPath(fullFolder);
  result.extension = GetResourcePathExtension(source);
  const FormatEntry* format = nullptr;
  // Case is ignored, so ".FBX" finds the ".fbx" row. The loop runs on after a match, which is
  // harmless while the extensions in the table differ.
  for (const FormatEntry& entry : kFormats)
    if (platform::EqualsNoCase(entry.extension, result.extension)) format = &entry;
  if (!format) {
    result.exitCode = kImportExitFailed;
    return nullptr;
  }
  // Filled in before the route is taken, so a refused or failed import can still name its format.
  result.formatName = format->nameId ? GetResString(format->nameId) : format->name;
  switch (format->route) {
    case Route::kModelFile: {
      auto model = LoadModelFile(source, dest);
      // The reset at the top left this true, so it turns false only once the model has loaded.
      if (model) result.converted = false;
      return model;
    }
    case Route::k3ds: {
      Import3dsReader reader;
      auto model = Import3ds(reader, source, dest);
      result.leftOutTextures = reader.leftOutTextures;
      return model;
    }
    case Route::kNotSupported:
      LogError("%s: SketchUp files cannot be read on this system", source.c_str());
      result.exitCode = kImportNotSupported;
      return nullptr;
    case Route::kConverter:
    case Route::kNone:
      break;
  }
  const auto nativeSource = NativeFromPortable(source);
  const auto nativeDest = NativeFromPortable(dest);
  const auto nativeFolder = NativeFromPortable(fullFolder);
  // The extension matched a row, so it has a dot for substr(1) to drop: ".FBX" gives
  // "import_fbx_log.txt".
  const std::string logPath = GetCustomDataFolder() + "temp\\import_" +
                              platform::ToLowerCase(result.extension.substr(1)) + "_log.txt";
  CreateFolderPath(logPath);
  const auto nativeLog = NativeFromPortable(logPath);
  if (!nativeSource || !nativeDest || !nativeFolder || !nativeLog) {
    result.exitCode = kImportExitFailed;
    return nullptr;
  }
  // The arguments go to the converter as they are: no shell reads them.
  const std::vector<std::string> arguments = {nativeSource->string(), nativeDest->string(),
                                              nativeFolder->string(), nativeLog->string()};
  result.exitCode = RunConverter(arguments, wait);
  if (result.exitCode != kImportExitSuccess) return nullptr;
  result.leftOutTextures = LeftOutTextures(*nativeLog);
  auto model = std::make_unique<Model>(MakeRelativeDataPath(dest));
  model->Load();
  // Exit code 0 alone is not enough: the written file must also load, or the result is changed to
  // a failure.
  if (!IsModelFileLoaded(*model)) {
    result.exitCode = kImportExitFailed;
    return nullptr;
  }
  return model;
}

}  // namespace caldrix
