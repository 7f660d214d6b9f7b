#include "persist/defaultfolders.h"

#include <array>
#include <cstdint>
#include <mutex>

#include "persist/datapaths.h"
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

enum class Base { kDocuments, kPictures, kMusic, kDesktop, kSharedData };

struct KindRule {
  std::string_view subFolder;
  Base base;
  bool created;
};

// The sub-folders are named in the program's language, as the user reads them in the file
// dialogs; "Custom Data" is a data path the designs name and stays as it is.
constexpr std::array<KindRule, kFolderKindCount> kRules = {{
    {"", Base::kPictures, false},
    {"Ukázkové obrázky", Base::kDocuments, false},
    {"Snímky obrazovky", Base::kDocuments, true},
    {"Snímky obrazovky", Base::kDocuments, true},
    {"Videa", Base::kDocuments, true},
    {"Návrhy", Base::kDocuments, true},
    {"Ukázkové návrhy", Base::kDocuments, true},
    {"", Base::kDocuments, false},
    {"", Base::kDocuments, false},
    {"Seznamy materiálů", Base::kDocuments, true},
    {"Ceníky", Base::kDocuments, true},
    {"Custom Data", Base::kDocuments, true},  // follows the user-data folder instead
    {"", Base::kDocuments, true},             // the user-data folder itself
    {"", Base::kDocuments, false},
    {"", Base::kDocuments, false},
    {"", Base::kSharedData, true},
    {"Návrhy\\Automatické zálohy", Base::kDocuments, true},
    {"Legendy rostlin", Base::kDocuments, true},
    {"Legendy výrobků", Base::kDocuments, true},
    {"", Base::kDesktop, false},
    {"", Base::kDocuments, true},
    {"", Base::kDocuments, true},
    {"", Base::kDocuments, true},
    {"", Base::kDocuments, true},
    {"", Base::kMusic, false},
    {"", Base::kDocuments, true},
    {"", Base::kDocuments, false},
    {"Nastavení grafiky", Base::kDocuments, true},
    {"", Base::kDesktop, false},
    {"Importovaná videa", Base::kDocuments, false},
    {"", Base::kDocuments, true},
}};

// Until the application names its company and product from "default.ini".
constexpr std::string_view kFallbackCompany = "Caldrix";
constexpr std::string_view kFallbackApp = "Caldrix";

struct Table {
  std::mutex mutex;
  std::array<std::string, kFolderKindCount> folders;
  // The fallbacks, found from the environment and the user's folder settings once (both stay
  // as they are for the run; ResetDefaultFolders looks again).
  std::string userDataFallback;
  std::string documentsFallback;
  // The program folder in portable form, as of the given count of SetProgramFolder calls.
  std::string programFolder;
  uint64_t programFolderChanges = UINT64_MAX;
};
Table& TheTable() {
  static Table table;
  return table;
}

std::string WithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
  return folder;
}

// Called with the table's mutex held.
std::string Fallback(Table& table, int kind) {
  if (kind == kFolderUserData || kind == kFolderCustomData) {
    std::string userData = table.folders[kFolderUserData];
    if (userData.empty()) {
      if (table.userDataFallback.empty())
        table.userDataFallback = WithBackslash(
            PortableFromNative(platform::UserDataFolder(kFallbackCompany, kFallbackApp)));
      userData = table.userDataFallback;
    }
    return kind == kFolderUserData ? userData : userData + "Custom Data\\";
  }
  if (table.documentsFallback.empty())
    table.documentsFallback = WithBackslash(PortableFromNative(platform::DocumentsFolder()));
  return table.documentsFallback;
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
  table.userDataFallback.clear();
  table.documentsFallback.clear();
}

void InitDefaultFolders(std::string_view documentsRoot, std::string_view productFolder) {
  // The root as the installation names it (a native path on this system; at most 519
  // characters, as it always was).
  std::string root(documentsRoot.substr(0, 519));
  if (!root.empty() && root.find('/') != std::string::npos)
    root = PortableFromNative(std::filesystem::path(root));
  const std::string userData = GetUserDataFolder();
  for (int kind = 0; kind < kFolderKindCount; ++kind) {
    if (kind == kFolderCustomData || kind == kFolderUserData) continue;
    const KindRule& rule = kRules[static_cast<size_t>(kind)];
    std::string folder;
    switch (rule.base) {
      case Base::kDocuments:
        folder = root.empty() ? PortableFromNative(platform::DocumentsFolder()) : root;
        for (std::string_view part : {productFolder, rule.subFolder}) {
          if (part.empty()) continue;
          folder = WithBackslash(folder);
          folder += part;
        }
        break;
      case Base::kPictures:
        folder = PortableFromNative(platform::PicturesFolder());
        break;
      case Base::kMusic:
        folder = PortableFromNative(platform::MusicFolder());
        break;
      case Base::kDesktop:
        folder = PortableFromNative(platform::DesktopFolder());
        break;
      case Base::kSharedData:
        folder = userData;
        break;
    }
    folder = WithBackslash(folder);
    if (rule.created) CreateFolderPath(folder);
    SetDefaultFolder(kind, folder);
  }
}

std::string_view GetFolderProfileKey(int kind) {
  if (kind < 0 || kind >= kFolderKindCount) return {};
  return kProfileKeys[kind];
}

std::string GetProgramFolder() {
  Table& table = TheTable();
  // Counted before the folder is asked for: a change meanwhile makes the next call look again.
  const uint64_t changes = platform::ProgramFolderChanges();
  std::lock_guard lock(table.mutex);
  if (table.programFolderChanges != changes) {
    std::optional<std::filesystem::path> folder = platform::ProgramFolder();
    table.programFolder = folder ? WithBackslash(PortableFromNative(*folder)) : std::string();
    table.programFolderChanges = changes;
  }
  return table.programFolder;
}

}  // namespace caldrix
