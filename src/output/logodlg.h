#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "panels/textureoptionsbutton.h"
#include "ui/basedialog.h"
#include "ui/slider.h"

namespace caldrix {

class Settings;
class SymbolWindow;

// The logo settings the dialog edits, as the design's settings hold them.
struct LogoValues {
  std::string file;  // a picture or ".sym" file
  int size = 50;     // percent of the frame height
  int position = 7;
  int transparency = 30;
  uint32_t targets = 0;  // kLogoIn... bits

  static LogoValues From(const Settings& settings);
  void StoreIn(Settings& settings) const;
};

// "Nastavení loga firmy": the company logo (a picture or a plan symbol, with a preview that
// opens the chooser), its transparency, size and position, and the outputs that show it.
// A new dialog starts from the sample logo. OK stores the values; Cancel nothing. UI thread.
class LogoDlg : public BaseDialog, public TextureOptionsOwner {
 public:
  static constexpr int kCommandId = 1029;
  static constexpr int kTemplateId = 4412;
  static constexpr int kPreviewId = 3218;
  static constexpr int kTransparencySliderId = 3014;
  static constexpr int kTransparencyEditId = 3013;
  static constexpr int kSizeSliderId = 3292;
  static constexpr int kSizeEditId = 3296;
  static constexpr int kPositionId = 4407;
  static constexpr int kPerspectiveId = 3409;
  static constexpr int kWalkthroughId = 9788;
  static constexpr int kMovieId = 4411;
  static constexpr int kPictureId = 4412;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 135;

  // `bottomOnly`: the options file allows the bottom position only.
  LogoDlg(const Settings& settings, bool bottomOnly);
  ~LogoDlg() override;

  LogoValues values;  // the working values

  // ---- TextureOptionsOwner ----------------------------------------------------------------
  std::string GetTextureText(bool forCopy) override;
  void SetTextureText(const std::string& text, bool final) override;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;
  bool OnHelp() override;

 private:
  void Refresh();
  void CommitEdit(int editId, Slider& slider, int& value, int minimum, int maximum);

  bool bottomOnly_;
  Slider transparency_;
  Slider size_;
  std::unique_ptr<SymbolWindow> preview_;
  std::unique_ptr<TextureOptionsButton> options_;
};

// Runs the dialog on the design's settings; true when OK stored new values.
bool RunLogoDlg(Settings& settings, bool bottomOnly);

}  // namespace caldrix
