/*
 * Supplies the installation constants, the option values and the plant cache folder. Both INI
 * files are read through ReadProgramIni, and a key that yields nothing usable falls back to a
 * default. ReadDefaultIni only builds a set of constants; GetInstallation shows them once
 * SetInstallation has stored them in the shared state. Option values are read from disk at each
 * request, but the cache folder is decided once and remembered in that same state.
 */
#include "persist/installation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <optional>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/textutils.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/inifile.h"
#include "persist/nativepath.h"
#include "platform/files.h"
#include "platform/numbers.h"

namespace caldrix {

namespace {

constexpr size_t kIniTextCapacity = 2048;
constexpr size_t kOptionTextCapacity = 1024;
constexpr int32_t kProductCodes = 101;

// An INI file of the program folder; empty when it cannot be read.
IniFile ReadProgramIni(std::string_view name) {
  // Whichever step fails, the object returned has no entries, so look-ups in it find nothing and
  // the callers take their defaults.
  IniFile file;
  const std::string folder = GetProgramFolder();
  if (folder.empty()) return file;
  if (std::optional<std::filesystem::path> native = NativeFromPortable(folder + std::string(name)))
    file.Read(*native);
  return file;
}

// A number as the profile functions read one: an optional sign and leading digits; text
// after them is ignored. Nothing when no digits start the value.
std::optional<int32_t> ReadInteger(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  // `consumed` tells a real 0 from text without a number: "0" gives 0, "abc" gives nothing and
  // "12px" gives 12. Values beyond 32 bits are pinned to the range's ends, so 3000000000 becomes
  // 2147483647.
  size_t consumed = 0;
  const int64_t number = ParseCInteger(*value, &consumed);
  if (consumed == 0) return std::nullopt;
  return static_cast<int32_t>(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
}

struct State {
  std::mutex mutex;
  InstallationConstants constants;
  // Empty means not decided yet; guarded by `mutex`.
  std::string densivoCache;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

std::string InstallationConstants::ProfileName() const {
  return DesignerAppFull.empty() ? PhotoAppFull : DesignerAppFull + "\\Photo";
}

int32_t FindProductIndex(std::string_view code) {
  // Only the first four characters count: "C045X" gives 45, "C100" gives 100, and "C101" is past
  // the table and gives -1. The size test comes first because it makes the indexing below valid.
  if (code.size() < 4 || (code[0] != 'C' && code[0] != 'c')) return -1;
  int32_t number = 0;
  for (size_t i = 1; i < 4; ++i) {
    if (code[i] < '0' || code[i] > '9') return -1;
    number = number * 10 + (code[i] - '0');
  }
  return number < kProductCodes ? number : -1;
}

InstallationConstants ReadDefaultIni() {
  const IniFile file = ReadProgramIni("default.ini");
  auto text = [&](std::string_view key) {
    return CopyStringLimited(file.Get("Default", key).value_or(std::string()), kIniTextCapacity);
  };
  InstallationConstants c;
  c.DocumentsDirectory = text("DocumentsDirectory");
  c.Company = text("Company");
  c.CompanyWebsite = text("CompanyWebsite");
  c.DesignerAppFull = text("DesignerAppFull");
  c.DesignerAppPartial = text("DesignerAppPartial");
  c.PhotoAppFull = text("PhotoAppFull");
  c.PhotoAppPartial = text("PhotoAppPartial");
  c.PicEdAppPartial = text("PicEdAppPartial");
  c.SupportExe = text("SupportExe");
  c.UpdateServer = text("UpdateServer");
  c.LocationServer = text("LocationServer");
  c.UpdateWebsite = text("UpdateWebsite");
  c.TutorialsWebsite = text("TutorialsWebsite");
  c.ACProduct = text("ACProduct");
  c.DesignerIcon = text("DesignerIcon");
  c.PhotoHelpFile = text("PhotoHelpFile");
  c.PhotoHelpWebsite = text("PhotoHelpWebsite");
  c.EnablePlantCatalog =
      ReadInteger(file.Get("Default", "EnablePlantCatalog")).value_or(c.EnablePlantCatalog);
  c.PropDlgMinWidth =
      ReadInteger(file.Get("Default", "PropDlgMinWidth")).value_or(c.PropDlgMinWidth);
  // Derived from ACProduct, so it must follow that key's assignment.
  c.productIndex = FindProductIndex(c.ACProduct);
  return c;
}

bool RunsInSourceTree() {
  const std::string folder = GetProgramFolder();
  return !folder.empty() &&
         PortablePathKind(folder + "src\\app\\main.cpp") == platform::PathKind::kFile;
}

const InstallationConstants& GetInstallation() {
  // The constants are set once at start-up, before any other thread reads them.
  return TheState().constants;
}

void SetInstallation(const InstallationConstants& constants) {
  // The constants are assigned in place, so references obtained from GetInstallation stay valid
  // and show the new values.
  std::lock_guard lock(TheState().mutex);
  TheState().constants = constants;
}

int32_t GetOptionInt(std::string_view key, int32_t defaultValue) {
  return ReadInteger(ReadProgramIni("options.ini").Get("Options", key)).value_or(defaultValue);
}

std::string GetOptionString(std::string_view key, std::string_view defaultValue) {
  const std::optional<std::string> value = ReadProgramIni("options.ini").Get("Options", key);
  // Only a missing key takes the default; a key with nothing after its "=" gives an empty text.
  return CopyStringLimited(value ? *value : defaultValue, kOptionTextCapacity);
}

float GetOptionFloat(std::string_view key, float defaultValue) {
  const std::optional<std::string> value = ReadProgramIni("options.ini").Get("Options", key);
  if (!value) return defaultValue;
  const std::optional<double> number = platform::ParseDouble(*value);
  if (!number || !std::isfinite(*number)) return defaultValue;
  return static_cast<float>(*number);
}

int MaxCustomModelTriangles() {
  constexpr int kDefaultMaxCustomModelTris = 1000000;
  return GetOptionInt("MaxCustomModelTris", kDefaultMaxCustomModelTris);
}

std::string GetDensivoCacheFolder() {
  State& state = TheState();
  {
    // Held only to look at the stored answer, and released before the disk work and logging below.
    std::lock_guard lock(state.mutex);
    if (!state.densivoCache.empty()) return state.densivoCache;
  }
  std::string folder(GetOptionString("DensivoCacheDir", ""));
  constexpr std::string_view kWhite = " \t\r\n\v\f";
  // For all-white text the search gives npos, which min turns into the full size, so everything
  // goes. In the next line npos + 1 then wraps to 0, which is valid for the empty text.
  folder.erase(0, std::min(folder.size(), folder.find_first_not_of(kWhite)));
  folder.erase(folder.find_last_not_of(kWhite) + 1);
  if (!folder.empty()) {
    // The option names a folder of this system ("/var/cache/plants").
    if (folder.front() == '/') folder = PortableFromNative(std::filesystem::path(folder));
    folder = GetFullDataPath(folder);
    if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
    const std::string testFile = folder + "temp.dat";
    // Folders made quietly: the one line below says what went wrong.
    std::optional<std::filesystem::path> native = NativeFromPortable(testFile);
    std::error_code error;
    if (native) std::filesystem::create_directories(native->parent_path(), error);
    // Creating the folder proves little, as it may already exist and still refuse writes; hence
    // the trial file. It is removed again, and a failure to remove it is ignored.
    if (native && platform::WriteFileAtomic(*native, {}).ok()) {
      LogMessage("Densivo plant cache: %s", folder.c_str());
      std::filesystem::remove(*native, error);
    } else {
      LogMessage("Error accessing %s. Using default.", testFile.c_str());
      folder.clear();
    }
  }
  // Reached without the option and also after a failed trial, which cleared `folder`. This default
  // is neither created nor tested here.
  if (folder.empty()) folder = GetCustomDataFolder() + "hdplant\\cache\\";
  std::lock_guard lock(state.mutex);
  state.densivoCache = folder;
  return folder;
}

void ResetDensivoCacheFolder() {
  std::lock_guard lock(TheState().mutex);
  // Makes the next GetDensivoCacheFolder read the option and try the folder again.
  TheState().densivoCache.clear();
}

}  // namespace caldrix
