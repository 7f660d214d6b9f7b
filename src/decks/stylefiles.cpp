/*
 * Lists the ".sty" files of a folder, converts between their paths and the titles shown in a
 * property row, and opens style files around a caller's callback. StyleFileRow shows a listed
 * style by its title and StyleFilePath turns such a title back into a path, so both need the same
 * folder. The callbacks work on a PersistStream, while opening, error messages and the final
 * commit are handled here.
 */
#include "decks/stylefiles.h"

#include <algorithm>

#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filedialogs.h"
#include "persist/filekinds.h"
#include "persist/filestream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// The message that names a style file that cannot be opened or written.
constexpr uint32_t kStyleFileErrorText = 6138;
// The message that a style must be saved in the custom folder it names.
constexpr uint32_t kWrongFolderText = 6570;

}  // namespace

std::vector<std::string> ListStyleFiles(std::string_view folder) {
  std::vector<std::string> paths;
  if (SuperFileMgr* files = GetSuperFileMgr())
    files->ListFilesOfKind(kFileKindStyle, GetFullDataPath(folder), paths);
  std::vector<std::string> styles;
  for (const std::string& path : paths) styles.push_back(MakeRelativeDataPath(path));
  // Sorting on the caseless key puts "beta" before "Gamma"; a plain byte comparison would put the
  // capital first.
  std::sort(styles.begin(), styles.end(), [](const std::string& a, const std::string& b) {
    return platform::NoCaseKey(a) < platform::NoCaseKey(b);
  });
  return styles;
}

Prop StyleFileRow(int32_t rowId, uint32_t captionText, std::string_view folder,
                  const std::string& style) {
  std::string limits = GetResString(captionText);
  // Until a listed path matches, the value is the style's own path, which also goes to the Prop as
  // its last argument; a match leaves that argument empty.
  std::string value = style;
  bool listed = false;
  for (const std::string& path : ListStyleFiles(folder)) {
    limits += "," + GetFileTitle(path);
    if (platform::EqualsNoCase(path, style)) {
      value = GetFileTitle(path);
      listed = true;
    }
  }
  return Prop(rowId, value, Prop::kListString, limits, listed ? std::string() : style);
}

std::string StyleFilePath(std::string_view folder, const std::string& text) {
  // Text with a slash or backslash is already a path. Empty text stays empty instead of becoming a
  // nameless ".sty" path. No separator is added below, so `folder` must end with one.
  if (text.empty() || text.find_first_of("\\/") != std::string::npos) return text;
  return std::string(folder) + text + ".sty";
}

bool ReadStyleFile(std::string_view path, const std::function<void(PersistStream&)>& read) {
  FileStream file;
  if (path.empty() || !file.Open(path, FileStream::kRead, TextMode::kDetect)) {
    ShowErrorById(kStyleFileErrorText, path);
    return false;
  }
  PersistStream stream(&file, PersistStream::kRead);
  read(stream);
  return true;
}

bool WriteStyleFile(std::string_view path, const std::function<void(PersistStream&)>& write) {
  FileStream file;
  if (!file.OpenReplacement(path, TextMode::kDetect).ok()) {
    ShowErrorById(kStyleFileErrorText, path);
    return false;
  }
  {
    // The inner block destroys the stream before Commit, so its destructor runs while the file is
    // still open for writing.
    PersistStream stream(&file, PersistStream::kWrite);
    write(stream);
  }
  if (!file.Commit().ok()) {
    ShowErrorById(kStyleFileErrorText, path);
    return false;
  }
  return true;
}

bool AskCustomStylePath(std::string_view customFolder, std::string& path) {
  const std::string folder = GetCustomDataFolder() + std::string(customFolder);
  CreateFolderPath(folder);
  while (ShowSaveStyleDialog(path, folder)) {
    // Case is ignored in comparing the folder prefix. After a refusal the same `path` goes back to
    // the dialog.
    if (path.size() >= folder.size() &&
        platform::EqualsNoCase(std::string_view(path).substr(0, folder.size()), folder))
      return true;
    ShowMessageById(kWrongFolderText, MessageKind::kWarning, folder);
  }
  return false;
}

}  // namespace caldrix
