#pragma once

#include <memory>
#include <string>
#include <vector>

#include "panels/grsettings1.h"
#include "panels/grsettings2.h"
#include "panels/grsettings3.h"
#include "panels/settingsframe.h"

namespace caldrix {

class Toggle;

// The graphics settings dialog (command 10371 "Nastavení grafiky", also the graphics buttons
// of the movie dialog, the perspective toolbar and the walkthrough menu): the tabs "Efekty",
// "Barva a jas" and "Možnosti zobrazení", and an options button whose menu saves, loads and
// resets the settings of the page shown or of all pages as preset files. OK marks the
// design modified (the values are saved with it).
class GrSettings : public SettingsFrame {
 public:
  static constexpr int kTemplateId = 10404;
  static constexpr int kFallbackTopic = 183;
  static constexpr int kOptionsId = 10457;
  static constexpr int kOptionsMenu = 10454;
  static constexpr int kResetPageCmd = 10448;
  static constexpr int kResetAllCmd = 10449;
  static constexpr int kSavePageCmd = 10450;
  static constexpr int kLoadPageCmd = 10451;
  static constexpr int kSaveAllCmd = 10452;
  static constexpr int kLoadAllCmd = 10453;
  static constexpr int kResetPageQuestion = 10455;
  static constexpr int kResetAllQuestion = 10456;
  static constexpr int kAllTitle = 10458;
  static constexpr const char* kAllPresetExtension = ".dat";
  static constexpr int kFolderKind = 27;  // "Graphics Settings"
  static constexpr int kReadError = 7000;
  static constexpr int kAllFilesText = 5201;

  GrSettings();
  ~GrSettings() override;

  GrSettings1& effectsPage() { return effects_; }
  GrSettings3& colourPage() { return colour_; }
  GrSettings2& displayPage() { return display_; }
  // The pages in tab order.
  std::vector<GrSettingsChild*> grPages();

  // The options menu's commands; `all` works on every page, else on the page shown.
  void ResetSettings(bool all);
  void SavePreset(bool all);
  void LoadPreset(bool all);
  // The preset file work itself, without the file dialogs: false when the file could not
  // be written (reported) or read (message 7000, nothing changed).
  bool SavePresetFile(const std::string& path, bool all);
  bool LoadPresetFile(const std::string& path, bool all);
  // The filter of the save and load dialogs for a file type.
  static std::string PresetFilter(const std::string& title, const std::string& extension);

  Toggle* optionsButton() const { return options_; }

 protected:
  void AfterOK() override;
  void OnCommand(const platform::CommandEvent& event) override;
  std::unique_ptr<platform::Wnd> CreateItem(const platform::DialogItem& item,
                                            const platform::Rect& rect) override;

 private:
  void ShowOptionsMenu();
  Toggle* options_ = nullptr;
  GrSettings1 effects_;
  GrSettings3 colour_;
  GrSettings2 display_;
};

// The main window's command (and the other graphics-settings buttons): runs the dialog
// modally over `parent` (the main window when null); true after OK.
bool RunGrSettings(platform::Wnd* parent = nullptr);

}  // namespace caldrix
