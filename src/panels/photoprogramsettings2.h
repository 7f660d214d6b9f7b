#pragma once

#include <string>

#include "panels/settingspage.h"

namespace caldrix {

// Program settings page "Zálohování": whether, how often, how many and where automatic
// backups are written. Nothing takes effect before OK.
class PhotoProgramSettings2 : public SettingsPage {
 public:
  static constexpr int kTemplateId = 10518;
  static constexpr int kEnabledId = 3071;
  static constexpr int kMinutesId = 3072;
  static constexpr int kFilesId = 3080;
  static constexpr int kFolderId = 3077;
  static constexpr int kBrowseId = 3138;
  static constexpr int kHelpTopic = 125;
  static constexpr int kBrowseTitle = 9663;
  static constexpr int kFolderRefused = 9673;

  PhotoProgramSettings2();

  void OnOK() override;
  void UpdateControls() override;
  // The folder choice, again and again until the chosen folder takes a file or the user
  // cancels.
  void ChooseFolder();

  bool enabled = true;
  int minutes = 10;
  int files = 5;
  // As shown: the stored folder, or the default backup folder.
  std::string folder;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void CorrectNumber(int id, int& value, int lo, int hi);
};

// Whether a file can be made in `folder` (a portable folder path ending in "\"): a file
// "test.tmp" is written there and removed.
bool FolderTakesFiles(std::string_view folder);

}  // namespace caldrix
