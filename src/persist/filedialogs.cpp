/*
 * Turns a file choice into a platform dialog request and the answer back into a portable path. The
 * fixed-purpose functions pick an extension, type name, folder kind and filter, and RunDialog does
 * the work common to opening and saving. The application profile carries folders and the picture
 * extension from one dialog to the next; without a profile the lookups fall back to defaults and
 * nothing is stored. Filter positions are passed as 1-based numbers, so the order of entries in
 * the filter texts matters to the callers.
 */
#include "persist/filedialogs.h"

#include <optional>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "platform/filedialog.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kBitmapExtensionKey = "bitmap_fileext";

constexpr uint32_t kStrAllFiles = 5201;
constexpr uint32_t kStrAllSupported = 10241;
constexpr uint32_t kStrFileWriteError = 6208;

// Save dialogs leave the folders of these kinds alone: they belong to fixed places (sample
// designs, the user's data, shapes, symbols, common data, plants, styles).
bool RemembersOnSave(int kind) {
  // Kinds outside 2 to 30 are not remembered on save either. RunDialog asks this only for save
  // dialogs; an open dialog stores its folder for the same kinds.
  if (kind < 2 || kind > 30) return false;
  switch (kind) {
    case 6:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 20:
    case 26:
      return false;
    default:
      return true;
  }
}

std::string AllFilesEntry() { return GetResString(kStrAllFiles) + " (*.*)|*.*"; }

// "A (p1;p2;...)|p1;p2;..." for the entries' patterns.
std::string AllSupportedEntry(std::initializer_list<std::string_view> extensions,
                              bool listInLabel) {
  // {".mp3", ".wav"} becomes "*.mp3;*.wav", which serves as the pattern and, with `listInLabel`,
  // also stands in parentheses after the label.
  std::string patterns;
  for (std::string_view extension : extensions) {
    if (!patterns.empty()) patterns += ';';
    patterns += '*';
    patterns += extension;
  }
  std::string label = GetResString(kStrAllSupported);
  if (listInLabel) label += " (" + patterns + ")";
  return label + "|" + patterns;
}

// Entry("MP3", ".mp3") gives "MP3 (*.mp3)|*.mp3". The extension must bring its own dot.
std::string Entry(std::string_view label, std::string_view extension) {
  std::string text(label);
  text += " (*";
  text += extension;
  text += ")|*";
  text += extension;
  return text;
}

// `path` is both input and output: its file name is proposed in the dialog, and it comes back as
// the chosen file, or empty whenever the result is false.
bool RunDialog(bool save, std::string_view extension, std::string_view typeName, int folderKind,
               std::string& path, std::string_view initialFolder, std::string_view filter,
               int filterIndex, bool checkWritable) {
  std::string filterText =
      filter.empty() ? MakeDefaultFilter(typeName, extension) : std::string(filter);
  // A folder given by the caller wins over the remembered one, which is looked up only when
  // `initialFolder` is empty.
  std::string folder = GetFullDataPath(initialFolder.empty() ? GetLastFolder(folderKind)
                                                             : std::string(initialFolder));
  platform::FileDialogRequest request;
  request.save = save;
  if (std::optional<std::filesystem::path> native = NativeFromPortable(folder))
    request.initialFolder = *native;
  request.fileName = GetFileNameOfPath(path);
  for (FilterEntry& entry : ParseFilter(filterText))
    request.filters.push_back({std::move(entry.label), std::move(entry.patterns)});
  // Callers count filter entries from 1, the request from 0: 4 becomes 3, and 0, meaning no
  // preference, selects the first entry.
  request.filterIndex = filterIndex > 0 ? filterIndex - 1 : 0;
  // The request takes the extension without its dot, ".oyp" as "oyp". An empty extension or a lone
  // dot leaves the default unset.
  if (extension.size() > 1 && extension[0] == '.') request.defaultExtension = extension.substr(1);
  request.confirmOverwrite = save;
  request.fileMustExist = !save;

  platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
  if (!answer.accepted) {
    path.clear();
    return false;
  }
  path = PortableFromNative(answer.file);
  // Tested before the folder is stored, so a place that cannot be written is not remembered. After
  // the error box the caller sees the same result as on cancel.
  if (save && checkWritable && !platform::CanWriteFile(answer.file)) {
    ShowErrorById(kStrFileWriteError, answer.file.string());
    path.clear();
    return false;
  }
  std::string chosenFolder = GetFullFolderOfPath(path);
  if (!chosenFolder.empty() && (!save || RemembersOnSave(folderKind)))
    SaveLastFolder(folderKind, chosenFolder);
  return true;
}

}  // namespace

std::string GetBitmapExtension(std::string_view defaultExtension) {
  platform::Profile* profile = GetAppProfile();
  // The profile holds the extension without its dot, so a stored "png" returns as ".png".
  // SaveBitmapExtension strips the dot to match.
  std::string value = profile ? profile->GetString(kSettings, kBitmapExtensionKey, "") : "";
  if (value.empty()) return std::string(defaultExtension);
  return "." + value;
}

void SaveBitmapExtension(std::string_view extension) {
  platform::Profile* profile = GetAppProfile();
  if (profile && !extension.empty() && extension[0] == '.')
    profile->WriteString(kSettings, kBitmapExtensionKey, extension.substr(1));
}

// Reads label and pattern in turn. For "A|*.a|B|*.b||" the first pass takes 0 to 5 and the second
// 6 to 11; at 12 the next bar stands at once, an empty label, and the list ends. A label with no
// bar after it is dropped.
std::vector<FilterEntry> ParseFilter(std::string_view filter) {
  std::vector<FilterEntry> entries;
  size_t at = 0;
  while (at < filter.size()) {
    size_t bar = filter.find('|', at);
    if (bar == std::string_view::npos || bar == at) break;  // "||" ends the list
    size_t end = filter.find('|', bar + 1);
    // The last pattern may lack its closing bar. It then runs to the end of the text, and `at`
    // moves past the end, which stops the loop.
    if (end == std::string_view::npos) end = filter.size();
    entries.push_back({std::string(filter.substr(at, bar - at)),
                       std::string(filter.substr(bar + 1, end - bar - 1))});
    at = end + 1;
  }
  return entries;
}

std::string GetLastFolder(int folderKind) {
  std::string_view key = GetFolderProfileKey(folderKind);
  platform::Profile* profile = GetAppProfile();
  // An empty profile value counts as nothing remembered, as do a missing profile and a kind
  // without a key; all three lead to the default folder.
  std::string folder = profile && !key.empty() ? profile->GetString(kSettings, key, "") : "";
  if (folder.empty()) return GetDefaultFolder(folderKind);
  return folder;
}

void SaveLastFolder(int folderKind, std::string_view folder) {
  std::string_view key = GetFolderProfileKey(folderKind);
  platform::Profile* profile = GetAppProfile();
  if (!profile || key.empty()) return;
  // A failed write is only logged, so the dialog that chose the folder still succeeds.
  if (!profile->WriteString(kSettings, key, folder))
    LogWarning("Could not remember the folder %.*s", static_cast<int>(folder.size()),
               folder.data());
}

std::string MakeDefaultFilter(std::string_view typeName, std::string_view extension) {
  return Entry(typeName, extension) + "|" + AllFilesEntry() + "||";
}

// The all-supported entry stands fourth, and ShowOpenSoundDialog preselects it by that number.
// Adding a format before it means changing the number there too.
std::string MakeSoundFilter() {
  return "MP3 (*.mp3)|*.mp3|WAV (*.wav)|*.wav|WMA (*.wma)|*.wma|" +
         AllSupportedEntry({".mp3", ".wav", ".wma"}, true) + "|" + AllFilesEntry() + "||";
}

// Seven formats come before the all-supported entry, which ShowOpenImageDialog selects as number
// 8.
std::string MakePictureFilter() {
  return "JPG (*.jpg)|*.jpg|JPEG (*.jpeg)|*.jpeg|BMP (*.bmp)|*.bmp|DDS (*.dds)|*.dds|"
         "TGA (*.tga)|*.tga|PNG (*.png)|*.png|TIF (*.tif)|*.tif|" +
         AllSupportedEntry({".jpg", ".jpeg", ".bmp", ".dds", ".tga", ".png", ".tif"}, true) + "|" +
         AllFilesEntry() + "||";
}

// The single formats must keep the order of kExtensions in PictureSaveFilterIndex, which turns an
// extension into a position in this text.
std::string MakePictureSaveFilter() {
  return "JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|DDS (*.dds)|*.dds|TGA (*.tga)|*.tga|"
         "PNG (*.png)|*.png|TIF (*.tif)|*.tif|PDF (*.pdf)|*.pdf|" +
         AllSupportedEntry({".jpg", ".bmp", ".dds", ".tga", ".png", ".tif", ".pdf"}, true) + "|" +
         AllFilesEntry() + "||";
}

// Five formats come first, then the all-supported entry, number 6 in ShowOpenModelDialog. Only
// that last entry offers ".cxm", its label does not list the patterns, and there is no entry for
// all files.
std::string MakeModelFilter() {
  static constexpr struct {
    uint32_t name;
    std::string_view extension;
  } kFormats[] = {
      {10233, ".fbx"}, {10232, ".skp"}, {10234, ".obj"}, {10235, ".dae"}, {10236, ".3ds"}};
  std::string text;
  for (const auto& format : kFormats)
    text += Entry(FormatMessageById(10238, GetResString(format.name)), format.extension) + "|";
  return text + AllSupportedEntry({".fbx", ".skp", ".obj", ".dae", ".3ds", ".cxm"}, false) + "||";
}

// ".PNG" gives 5, since case is ignored. ".jpeg" is not in the list and gives 0, which RunDialog
// turns into the first entry.
int PictureSaveFilterIndex(std::string_view extension) {
  static constexpr std::string_view kExtensions[] = {".jpg", ".bmp", ".dds", ".tga",
                                                     ".png", ".tif", ".pdf"};
  for (int i = 0; i < 7; ++i)
    if (platform::EqualsNoCase(extension, kExtensions[i])) return i + 1;
  return 0;
}

bool ShowSaveFileDialog(std::string_view extension, std::string_view typeName, int folderKind,
                        std::string& path, std::string_view initialFolder, std::string_view filter,
                        int filterIndex, bool checkWritable) {
  return RunDialog(true, extension, typeName, folderKind, path, initialFolder, filter, filterIndex,
                   checkWritable);
}

bool ShowOpenFileDialog(std::string_view extension, std::string_view typeName, int folderKind,
                        std::string& path, std::string_view initialFolder, std::string_view filter,
                        int filterIndex) {
  return RunDialog(false, extension, typeName, folderKind, path, initialFolder, filter, filterIndex,
                   false);
}

namespace {
std::string DesignTypeName() { return GetAppShortName() + " " + GetResString(7061); }
}  // namespace

// Saving and opening designs share folder kind 5, so each starts where the other last ended.
bool ShowSaveDesignDialog(std::string& path) {
  return ShowSaveFileDialog(".oyp", DesignTypeName(), 5, path, {}, {}, 0, true);
}

bool ShowOpenDesignDialog(std::string& path) {
  std::string typeName = DesignTypeName();
  return ShowOpenFileDialog(".oyp", typeName, 5, path, {}, MakeDefaultFilter(typeName, ".oyp"), 0);
}

// Passing the default folder as the initial one makes the dialog start there even when another
// folder has been remembered for this kind.
bool ShowOpenSampleDesignDialog(std::string& path) {
  return ShowOpenFileDialog(".oyp", GetResString(7001), kFolderSampleScene, path,
                            GetDefaultFolder(kFolderSampleScene));
}

// Kind 26 is one that RemembersOnSave refuses, so saving a style leaves the remembered folder as
// it was.
bool ShowSaveStyleDialog(std::string& path, std::string_view initialFolder) {
  return ShowSaveFileDialog(".sty", GetResString(7015), 26, path, initialFolder, {}, 0, true);
}

bool ShowSaveModelDialog(std::string& path, std::string_view initialFolder) {
  return ShowSaveFileDialog(".cxm", GetResString(6132), 7, path, initialFolder, {}, 0, true);
}

bool ShowSaveDwgDialog(std::string& path) {
  return ShowSaveFileDialog(".dwg", GetResString(10768), 30, path, {}, {}, 0, true);
}

bool ShowSaveTextDialog(std::string& path) {
  return ShowSaveFileDialog(".txt", GetResString(9206), 19, path, {}, {}, 0, true);
}

// Reads the profile directly instead of calling GetLastFolder, which would answer with the kind's
// default folder and never let `libraryFolder` be used.
bool ShowOpenDensivoDialog(std::string& path, std::string_view libraryFolder) {
  constexpr int kSeedFolderKind = 20;
  platform::Profile* profile = GetAppProfile();
  const std::string_view key = GetFolderProfileKey(kSeedFolderKind);
  const std::string remembered =
      profile && !key.empty() ? profile->GetString(kSettings, key, "") : std::string();
  return ShowOpenFileDialog(".hdt", GetResString(9427), kSeedFolderKind, path,
                            remembered.empty() ? libraryFolder : std::string_view(remembered));
}

// With a filter given, the empty type name and extension are not needed for one; the empty
// extension also means that no default extension is set.
bool ShowOpenSoundDialog(std::string& path) {
  return ShowOpenFileDialog({}, {}, 24, path, {}, MakeSoundFilter(), 4);
}

bool ShowOpenImageDialog(std::string& path) {
  return ShowOpenFileDialog({}, {}, 1, path, {}, MakePictureFilter(), 8);
}

bool ShowOpenModelDialog(std::string& path) {
  return ShowOpenFileDialog(".fbx", {}, 8, path, {}, MakeModelFilter(), 6);
}

bool ShowSaveImageDialog(std::string& path, int folderKind, std::string_view defaultExtension) {
  // The remembered extension comes first, then the caller's, then ".jpg". It sets both the default
  // extension and the preselected filter entry.
  std::string extension = GetBitmapExtension(defaultExtension.empty() ? ".jpg" : defaultExtension);
  if (!ShowSaveFileDialog(extension, {}, folderKind, path, {}, MakePictureSaveFilter(),
                          PictureSaveFilterIndex(extension), true))
    return false;
  // Taken from the path that was accepted, not from the proposed extension, so a changed type is
  // proposed next time. A name without an extension leaves the stored value alone.
  SaveBitmapExtension(SplitPath(path).extension);
  return true;
}

}  // namespace caldrix
