#pragma once

#include <string>
#include <string_view>

// The application's table of default folders, one per folder kind, each with the profile key
// (section "Settings") under which the file dialogs remember the last folder used for that
// kind. Folders are full paths in the program's portable form ("\" separators) ending with
// "\". The application fills the table at start-up; until then an entry falls back to the
// user-data folder (kinds 11 and 12) or the documents folder.

namespace caldrix {

inline constexpr int kFolderKindCount = 31;
inline constexpr int kFolderSampleScene = 6;
inline constexpr int kFolderCustomData = 11;  // "Custom Data" inside the user-data folder
inline constexpr int kFolderUserData = 12;    // the user-data folder itself

// The folder of `kind`; empty for a kind outside 0..30. Thread-safe.
std::string GetDefaultFolder(int kind);
// Sets the folder of `kind` (a trailing "\" is added when missing). Setting kind 12 also
// moves kind 11 to its "Custom Data" folder unless kind 11 was set on its own.
void SetDefaultFolder(int kind, std::string_view folder);
// Returns every entry to its fallback (tests).
void ResetDefaultFolders();

// Start-up: sets every kind but 11 and 12 (which follow the user-data folder) from the
// installation's documents root and product folder: the documents-based kinds are
// `documentsRoot` (the user's documents folder when empty), `productFolder` and the kind's
// sub-folder ("Návrhy", "Snímky obrazovky" ...); the others are the user's pictures, music
// or desktop folder, or the user-data folder for the shared application data. The kinds the
// program writes to are created with their parents.
void InitDefaultFolders(std::string_view documentsRoot, std::string_view productFolder);

// "LastDir_Material" ... "LastDir_ExportDwg"; empty for a kind outside 0..30.
std::string_view GetFolderProfileKey(int kind);

// The program folder (holding "default.ini" and "data\") in portable form ending with "\";
// empty when it cannot be found.
std::string GetProgramFolder();
inline std::string GetUserDataFolder() { return GetDefaultFolder(kFolderUserData); }
inline std::string GetCustomDataFolder() { return GetDefaultFolder(kFolderCustomData); }

}  // namespace caldrix
