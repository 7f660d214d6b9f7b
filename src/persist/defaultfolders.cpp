#include "persist/defaultfolders.h"

#include <array>
#include <mutex>

#include "persist/nativepath.h"
#include "platform/folders.h"

namespace caldrix {

namespace {

constexpr std::array<std::string_view, kFolderKindCount> kProfileKeys = {
    "LastDir_Material",      "LastDir_Picture",
    "LastDir_Screenshot",    "LastDir_OrthoView",
    "LastDir_Movie",         "LastDir_Scene",
    "LastDir_SampleScene",   "LastDir_ModelDest",
    "LastDir_ModelSrc",      "LastDir_MatList",
    "LastDir_PriceList",     "LastDir_CustomData",
    "LastDir_Personal",      "LastDir_Shape",
    "LastDir_Symbol",        "LastDir_CommonData",
    "LastDir_AutoBackup",    "LastDir_PlantLegend",
    "LastDir_ProductLegend", "LastDir_GenericText",
    "LastDir_HDTree",        "LastDir_Dwg",
    "LastDir_Pdf",           "LastDir_Elev",
    "LastDir_Sound",         "LastDir_Ies",
    "LastDir_Style",         "LastDir_GraphicsSettings",
    "LastDir_TestUI",        "LastDir_ImportedMovies",
    "LastDir_ExportDwg",
};

// Until the application names its company and product from "default.ini".
constexpr std::string_view kFallbackCompany = "Caldrix";
constexpr std::string_view kFallbackApp = "Caldrix";

struct Table {
  std::mutex mutex;
  std::array<std::string, kFolderKindCount> folders;
};
Table& TheTable() {
  static Table table;
  return table;
}

std::string WithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
  return folder;
}

std::string Fallback(const Table& table, int kind) {
  if (kind == kFolderUserData || kind == kFolderCustomData) {
    std::string userData = table.folders[kFolderUserData];
    if (userData.empty())
      userData = WithBackslash(
          PortableFromNative(platform::UserDataFolder(kFallbackCompany, kFallbackApp)));
    return kind == kFolderUserData ? userData : userData + "Custom Data\\";
  }
  return WithBackslash(PortableFromNative(platform::DocumentsFolder()));
}

}  // namespace

std::string GetDefaultFolder(int kind) {
  if (kind < 0 || kind >= kFolderKindCount) return {};
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  if (!table.folders[kind].empty()) return table.folders[kind];
  return Fallback(table, kind);
}

void SetDefaultFolder(int kind, std::string_view folder) {
  if (kind < 0 || kind >= kFolderKindCount) return;
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  table.folders[kind] = WithBackslash(std::string(folder));
}

void ResetDefaultFolders() {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  for (std::string& folder : table.folders) folder.clear();
}

std::string_view GetFolderProfileKey(int kind) {
  if (kind < 0 || kind >= kFolderKindCount) return {};
  return kProfileKeys[kind];
}

std::string GetProgramFolder() {
  std::optional<std::filesystem::path> folder = platform::ProgramFolder();
  if (!folder) return {};
  return WithBackslash(PortableFromNative(*folder));
}

}  // namespace caldrix
