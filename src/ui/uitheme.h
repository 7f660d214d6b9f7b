#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace caldrix {

class Bitmap;
struct SkinImage;

// The program-wide theme colours, as 0x00BBGGRR values, and the brightness of dimmed icons.
// Each holds its start value until the first theme loads.
struct ThemeColors {
  uint32_t BackColor = 0xF2EEEE;
  uint32_t ToolbarDivColor0 = 0xCBC0B8;
  uint32_t ToolbarDivColor1 = 0xF6F5F3;
  uint32_t ToolbarTextColor = 0x4A3817;
  uint32_t DlgTextColor = 0x202020;
  uint32_t DlgDisabledTextColor = 0x8C8C8C;
  uint32_t DownTabTextColor = 0x202020;
  uint32_t UpTabTextColor = 0x202020;
  uint32_t MainTabDownTextColor = 0x202020;
  uint32_t MainTabUpTextColor = 0x202020;
  uint32_t RangeCurveColor = 0x646464;
  uint32_t RulerBackColor = 0xEFEBEB;
  uint32_t RulerLitColor = 0xD4EBF3;
  uint32_t DivLineColor = 0xC8C8C8;
  uint32_t MainTabBackColor = 0xDEDADA;
  uint32_t EditBackColor = 0xFFFFFF;
  uint32_t EditBorderColor = 0x887D70;
  uint32_t SelTextBackColor = 0xD77800;
  uint32_t SelTextColor = 0xFFFF00;
  uint32_t HelpbarBackColor = 0xDEDADA;
  uint32_t HelpbarTextColor = 0x202020;
  uint32_t AnimPausedTextColor = 0x1E1E64;
  uint32_t WarningTextColor = 0x000080;
  uint32_t KeyTextColor = 0xFFFFFF;
  int DisabledIconBrightness = 50;
};

ThemeColors& GetThemeColors();

// A theme colour value (0x00BBGGRR) as a colour.
inline platform::Color ThemeColor(uint32_t value) { return platform::Color::FromColorRef(value); }

// The suffix of a theme's file names: "" for theme 0, "_med" for 1, "_dark" for 2.
std::string_view ThemeSuffix(int theme);

// The kinds of window that ask the theme for their colours.
enum class CtlType { kMsgBox, kEdit, kListBox, kButton, kDialog, kScrollBar, kStatic };

// The theme's answer to a control about to paint: the text colour and background to use
// (none: leave them as they are), whether text goes on a transparent background, and the
// colour that fills the control.
struct CtlColors {
  std::optional<platform::Color> text;
  std::optional<platform::Color> textBackground;
  bool transparent = false;
  platform::Color brush{255, 255, 255, 255};
};

// The solid colours the theme fills with, made when a theme loads.
struct ThemeBrushes {
  platform::Color back;
  platform::Color editBack;
  platform::Color editBorder;
  platform::Color selTextBack;
  platform::Color divLine;
};

// The current colour theme (0 light, 1 medium, 2 dark): its colours and the folder of its
// files. The index is the profile value "Settings"/"UITheme".
class UITheme {
 public:
  // The skins of a theme folder, each five state rows stacked downwards.
  enum SkinKind { kSkinButtons, kSkinKey, kSkinTabsLower, kSkinTabsUpper, kSkinTabsMain };
  static constexpr int kSkinCount = 5;
  // The first of the library browser's three thumbnail frames (bitmap resources 2068..2070).
  static constexpr int kFirstThumbFrame = 2068;

  // No theme loaded yet. Loads the thumbnail frames, caches the interface metrics and scales
  // the small icon table for the screen's DPI.
  UITheme();
  ~UITheme();

  // Makes the theme current: -1 takes the stored setting, where anything outside 0..1 means
  // dark. Loading the current theme again does nothing. The index is written back to the
  // profile. A theme file that cannot be read ends the program (message 6138). A colour key
  // missing from the file, or with fewer than three numbers, turns the first group of
  // colours pure red (so it shows) and leaves the help-bar, warning and key colours and the
  // icon brightness as they were.
  // With `refresh`, a theme that changed is then passed on to the refresh handler (the
  // frame rebuilds its bars and icon strips there).
  void Load(int theme, bool refresh);
  void SetRefreshHandler(std::function<void()> handler) { refreshHandler_ = std::move(handler); }

  // Drops the skins and forgets the current theme, so the next Load reads its file again.
  void ReleaseSkins();

  // The colours of themed dialogs and their controls: dialog texts on the theme's
  // background, edit boxes on EditBackColor, list boxes, scroll bars and others on white
  // with their text untouched.
  CtlColors OnCtlColor(CtlType type) const;
  // The program's own edit box: BackColor when disabled, EditBackColor otherwise.
  CtlColors CtlColorEdit(bool disabled) const;

  // Null before a theme is loaded or when the file gave no picture.
  const Bitmap* skin(SkinKind kind) const { return skins_[kind].get(); }
  // Frame 0, 1 or 2 (small, medium, large preview); null outside.
  const SkinImage* thumbFrame(int index) const;
  const ThemeBrushes& brushes() const { return brushes_; }
  // One state row of the button skin, scaled for the DPI.
  int buttonHeight() const { return buttonHeight_; }
  // The label strip under a thumbnail: the first frame's height less its width.
  int thumbLabelHeight() const { return thumbLabelHeight_; }

  std::string_view GetSuffix() const { return ThemeSuffix(theme_); }
  int theme() const { return theme_; }
  // Data-relative folder of the current theme file, ending with "\".
  const std::string& folder() const { return folder_; }

 private:
  void MakeBrushes();

  std::vector<std::unique_ptr<SkinImage>> thumbFrames_;
  ThemeBrushes brushes_;
  std::array<std::unique_ptr<Bitmap>, kSkinCount> skins_;
  int buttonHeight_ = 0;
  int thumbLabelHeight_ = 0;
  int theme_ = -1;
  std::string folder_;
  std::function<void()> refreshHandler_;
};

// The program's theme; null outside a running session.
UITheme* GetUITheme();
void SetUITheme(UITheme* theme);

}  // namespace caldrix
