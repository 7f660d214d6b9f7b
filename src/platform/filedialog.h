#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace caldrix::platform {

// One entry of a file dialog's type list: a label as the user sees it and the patterns it
// selects ("*.jpg" or several joined by ";": "*.jpg;*.png").
struct FileFilter {
  std::string label;
  std::string patterns;
};

// What the program asks of an open or save dialog. Texts are UTF-8.
struct FileDialogRequest {
  bool save = false;
  std::string title;                    // empty: the toolkit's default
  std::filesystem::path initialFolder;  // empty: the toolkit's default
  std::string fileName;                 // the name offered at first (no folder)
  std::vector<FileFilter> filters;
  int filterIndex = 0;  // 0-based entry of `filters` selected at first
  // Without the dot: what a save dialog adds to a typed name without an extension while the
  // chosen type has no extension of its own ("*.*"); a type of one extension ("*.png") adds
  // that one, so that the chosen type is the file's type (SaveExtension).
  std::string defaultExtension;
  bool confirmOverwrite = false;  // save: ask before replacing an existing file
  bool fileMustExist = false;     // open: only existing files are accepted
};

struct FileDialogAnswer {
  bool accepted = false;
  std::filesystem::path file;  // absolute when accepted
  int filterIndex = 0;         // 0-based entry in force when the dialog closed
};

// The extension (without the dot) a save dialog adds to a name typed without one while
// filter `filterIndex` (0-based) is chosen: the first pattern's extension when it names one
// ("*.png" gives "png"), else the request's default extension.
std::string SaveExtension(const FileDialogRequest& request, int filterIndex);

// Shows the toolkit's modal file dialog (Qt Widgets' QFileDialog) over the active window, or
// answers through the script when one is set. A save dialog's name without an extension gets
// the chosen type's (SaveExtension), from the toolkit and the script alike. Without a script and
// without a running widget application it answers "cancelled", so headless runs never block.
FileDialogAnswer ShowFileDialog(const FileDialogRequest& request);

// Shows a modal folder browser (with a field to type a path into). Nothing on cancel.
std::optional<std::filesystem::path> ShowFolderDialog(const std::string& title,
                                                      const std::filesystem::path& initialFolder);

// True when the program may write `file`: an existing file must be writable by us, a new
// one needs a folder we may create files in. Asks the system; creates nothing.
bool CanWriteFile(const std::filesystem::path& file);

// A non-interactive stand-in for the dialogs (tests, batch runs): while set, every dialog
// is answered by it instead of being shown. The folder browser gets a request whose `title`
// is its title, with no filters; an accepted answer's `file` is the chosen folder. Set an
// empty function to show real dialogs again. It is the `file` member of the shared
// ModalScript (modalscript.h), which answers the other modal windows too.
using FileDialogScript = std::function<FileDialogAnswer(const FileDialogRequest& request)>;
void SetFileDialogScript(FileDialogScript script);

}  // namespace caldrix::platform
