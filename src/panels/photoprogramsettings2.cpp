/*
 * Edits the backup settings in member copies, which the constructor loads and only OnOK writes
 * back. The two numbers travel as text through DoDataExchange and are brought into range when
 * their edit loses the focus. The folder is never read from its edit: ChooseFolder sets it, after
 * FolderTakesFiles has proved by a trial file that it can be written to.
 */
#include "panels/photoprogramsettings2.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/editbox.h"
#include "platform/files.h"

namespace caldrix {

bool FolderTakesFiles(std::string_view folder) {
  std::string path(folder);
  // The name is appended as it is, so the folder must end in a separator: "C:\Backup" would test
  // "C:\Backuptest.tmp", a file beside the folder.
  path += "test.tmp";
  const std::optional<std::filesystem::path> native = NativeFromPortable(path);
  if (!native) return false;
  std::FILE* stream = nullptr;
  uint64_t size = 0;
  if (!platform::OpenFileStream(*native, "wb", stream, size).ok() || !stream) return false;
  // Closed before removal, because Windows normally refuses to delete an open file. A failed
  // removal does not change the answer, which is about writing alone.
  std::fclose(stream);
  std::error_code ignored;
  std::filesystem::remove(*native, ignored);
  return true;
}

PhotoProgramSettings2::PhotoProgramSettings2() : SettingsPage(kTemplateId, kHelpTopic) {
  if (const Settings* settings = Settings::Global()) {
    enabled = settings->AutoBackupEnabled;
    minutes = settings->AutoBackupFreq;
    files = settings->AutoBackupNumFiles;
    folder = settings->GetAutoBackupFolder();
  }
}

void PhotoProgramSettings2::DoDataExchange(bool save) {
  ExchangeCheck(save, kEnabledId, enabled);
  std::string text = std::to_string(minutes);
  ExchangeText(save, kMinutesId, text);
  // The same string serves both numbers, so the minutes must be taken out before it is filled
  // again.
  if (save) minutes = LeadingInt(text);
  text = std::to_string(files);
  ExchangeText(save, kFilesId, text);
  if (save) files = LeadingInt(text);
  // Shown as the system writes paths; the edit only shows it (Browse chooses).
  if (!save) SetItemText(kFolderId, NativeDisplayPath(folder));
  UpdateControls();
}

void PhotoProgramSettings2::UpdateControls() {
  // The check box kEnabledId is left out, or the user could not switch backups on again.
  for (int id : {kFolderId, kMinutesId, kFilesId, 9659, 9660, 9661, 9662, kBrowseId})
    EnableItem(id, enabled);
}

// `value` refers to a member that UpdateData refreshes from the page, so the reading must come
// before the clamp. With the limits 1 to 60, a typed 90 becomes 60 and 0 becomes 1, and the edit
// shows the corrected number.
void PhotoProgramSettings2::CorrectNumber(int id, int& value, int lo, int hi) {
  UpdateData(true);
  value = ClampInt(value, lo, hi);
  SetItemText(id, std::to_string(value));
}

void PhotoProgramSettings2::ChooseFolder() {
  // Browsing works on a copy, so cancelling leaves the folder unchanged even after a refused
  // choice.
  std::string chosen = folder;
  while (BrowseForFolder(chosen, GetResString(kBrowseTitle))) {
    // FolderTakesFiles needs the separator at the end; an empty choice gets none.
    if (!chosen.empty() && chosen.back() != '\\') chosen.push_back('\\');
    if (FolderTakesFiles(chosen)) {
      folder = chosen;
      SetItemText(kFolderId, NativeDisplayPath(folder));
      UpdateControls();
      return;
    }
    ShowErrorById(kFolderRefused, NativeDisplayPath(chosen));
  }
}

void PhotoProgramSettings2::OnOK() {
  Settings* settings = Settings::Global();
  if (!settings) return;
  StoreProgramValue(*settings, &Settings::AutoBackupEnabled, enabled, "AutoBackupEnabled");
  StoreProgramValue(*settings, &Settings::AutoBackupFreq, minutes, "AutoBackupFreq");
  settings->SetAutoBackupFolder(folder);
  StoreProgramValue(*settings, &Settings::AutoBackupNumFiles, files, "AutoBackupNumFiles");
}

void PhotoProgramSettings2::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus) {
    if (event.id == kMinutesId) return CorrectNumber(kMinutesId, minutes, 1, 60);
    if (event.id == kFilesId) return CorrectNumber(kFilesId, files, 1, 99);
  }
  if (event.code == 0 && event.id == kEnabledId) {
    UpdateData(true);
    return;
  }
  if (event.code == 0 && event.id == kBrowseId) {
    ChooseFolder();
    return;
  }
  SettingsPage::OnCommand(event);
}

}  // namespace caldrix
