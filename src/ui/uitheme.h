#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace caldrix {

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

// The suffix of a theme's file names: "" for theme 0, "_med" for 1, "_dark" for 2.
std::string_view ThemeSuffix(int theme);

// The current colour theme (0 light, 1 medium, 2 dark): its colours and the folder of its
// files. The index is the profile value "Settings"/"UITheme".
class UITheme {
 public:
  // No theme loaded yet. Caches the interface metrics and scales the small icon table for
  // the screen's DPI.
  UITheme();

  // Makes the theme current: -1 takes the stored setting, where anything outside 0..1 means
  // dark. Loading the current theme again does nothing. The index is written back to the
  // profile. A theme file that cannot be read ends the program (message 6138). A colour key
  // missing from the file, or with fewer than three numbers, turns the first group of
  // colours pure red (so it shows) and leaves the help-bar, warning and key colours and the
  // icon brightness as they were.
  void Load(int theme, bool refresh);

  // Forgets the current theme, so the next Load reads its file again.
  void ReleaseSkins();

  std::string_view GetSuffix() const { return ThemeSuffix(theme_); }
  int theme() const { return theme_; }
  // Data-relative folder of the current theme file, ending with "\".
  const std::string& folder() const { return folder_; }

 private:
  int theme_ = -1;
  std::string folder_;
};

// The program's theme; null outside a running session.
UITheme* GetUITheme();
void SetUITheme(UITheme* theme);

}  // namespace caldrix
