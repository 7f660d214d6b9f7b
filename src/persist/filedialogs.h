#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program's open and save dialogs. Each works with a folder kind (defaultfolders.h):
// it starts in the folder last used for that kind (remembered in the profile section
// "Settings" under the kind's key, else the kind's default folder) and remembers the chosen
// folder. Filters are given in the program's "label|pattern|...||" form. Paths are
// portable (datapaths.h). Every dialog empties `path` and answers false on cancel.
// The dialogs themselves are the platform's (platform/filedialog.h), which tests answer
// through its script.

namespace caldrix {

bool ShowSaveFileDialog(std::string_view extension, std::string_view typeName, int folderKind,
                        std::string& path, std::string_view initialFolder = {},
                        std::string_view filter = {}, int filterIndex = 0,
                        bool checkWritable = false);
bool ShowOpenFileDialog(std::string_view extension, std::string_view typeName, int folderKind,
                        std::string& path, std::string_view initialFolder = {},
                        std::string_view filter = {}, int filterIndex = 0);

// The fixed-purpose dialogs.
bool ShowSaveDesignDialog(std::string& path);
bool ShowOpenDesignDialog(std::string& path);
bool ShowOpenSampleDesignDialog(std::string& path);
bool ShowSaveStyleDialog(std::string& path, std::string_view initialFolder);
bool ShowSaveModelDialog(std::string& path, std::string_view initialFolder);
bool ShowSaveDwgDialog(std::string& path);
bool ShowSaveTextDialog(std::string& path);
// The open dialog of tree seeds (".hdt"): it starts in the folder the last seed came from, or,
// before any seed was chosen, in `libraryFolder` (a data path ending in a backslash: where the
// designer's own seeds are).
bool ShowOpenDensivoDialog(std::string& path, std::string_view libraryFolder);
bool ShowOpenSoundDialog(std::string& path);
bool ShowOpenImageDialog(std::string& path);
bool ShowOpenModelDialog(std::string& path);
// Starts with the remembered picture extension (profile "bitmap_fileext", else
// `defaultExtension`, else ".jpg") and remembers the chosen one.
bool ShowSaveImageDialog(std::string& path, int folderKind, std::string_view defaultExtension = {});

// The remembered picture extension (with its dot; `defaultExtension` when none is stored)
// and its saving; an extension without a leading dot is not stored.
std::string GetBitmapExtension(std::string_view defaultExtension);
void SaveBitmapExtension(std::string_view extension);

// The filter texts the dialogs pass (exposed for the dialogs' callers and tests).
std::string MakeDefaultFilter(std::string_view typeName, std::string_view extension);
std::string MakeSoundFilter();
std::string MakePictureFilter();
std::string MakePictureSaveFilter();
std::string MakeModelFilter();
// The 1-based picture-save filter entry of an extension (".jpg" 1 ... ".pdf" 7), else 0.
int PictureSaveFilterIndex(std::string_view extension);

// The "label|pattern" pairs of a filter text.
struct FilterEntry {
  std::string label;
  std::string patterns;
};
std::vector<FilterEntry> ParseFilter(std::string_view filter);

// The folder remembered for `folderKind`, or its default folder when none is (portable,
// ending with "\").
std::string GetLastFolder(int folderKind);
void SaveLastFolder(int folderKind, std::string_view folder);

}  // namespace caldrix
