/*
 * Loads a colour theme from its folder and answers what colours, skins and sizes the interface
 * should use. Load picks the theme, reads its key file into the shared ThemeColors, loads the five
 * skin bitmaps, and then derives the brushes and heights before it tells the refresh handler. The
 * thumbnail frames belong to no theme: the constructor loads them once and they stay through theme
 * changes. ThemeColors lives apart from UITheme, so colours can be read even when no theme object
 * is set.
 */
#include "ui/uitheme.h"

#include <charconv>
#include <cstddef>

#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/fatalerror.h"
#include "persist/keyvaluefile.h"
#include "persist/nativepath.h"
#include "platform/profile.h"
#include "ui/bitmap.h"
#include "ui/dpiscale.h"
#include "ui/icontables.h"
#include "ui/uimetrics.h"
#include "ui/uiskins.h"

namespace caldrix {
namespace {

constexpr std::string_view kThemeFiles[] = {
    "data\\ui\\theme\\light\\uitheme_light.txt",
    "data\\ui\\theme\\medium\\uitheme_medium.txt",
    "data\\ui\\theme\\dark\\uitheme_dark.txt",
};
constexpr uint32_t kMissingColor = 0x0000FF;  // pure red shows a key the file lacks
// Runs parallel to kRedWhenMissingKeys: entry i of one names entry i of the other. Add, remove or
// move entries in both, or colours are read from the wrong keys.
constexpr uint32_t ThemeColors::*kRedWhenMissing[] = {
    &ThemeColors::BackColor,
    &ThemeColors::ToolbarDivColor0,
    &ThemeColors::ToolbarDivColor1,
    &ThemeColors::ToolbarTextColor,
    &ThemeColors::DlgTextColor,
    &ThemeColors::DlgDisabledTextColor,
    &ThemeColors::DownTabTextColor,
    &ThemeColors::UpTabTextColor,
    &ThemeColors::MainTabDownTextColor,
    &ThemeColors::MainTabUpTextColor,
    &ThemeColors::RangeCurveColor,
    &ThemeColors::RulerBackColor,
    &ThemeColors::RulerLitColor,
    &ThemeColors::DivLineColor,
    &ThemeColors::MainTabBackColor,
    &ThemeColors::EditBackColor,
    &ThemeColors::EditBorderColor,
    &ThemeColors::SelTextBackColor,
    &ThemeColors::SelTextColor,
};
constexpr std::string_view kRedWhenMissingKeys[] = {
    "BackColor",          "ToolbarDivColor0", "ToolbarDivColor1",
    "ToolbarTextColor",   "DlgTextColor",     "DlgDisabledTextColor",
    "DownTabTextColor",   "UpTabTextColor",   "MainTabDownTextColor",
    "MainTabUpTextColor", "RangeCurveColor",  "RulerBackColor",
    "RulerLitColor",      "DivLineColor",     "MainTabBackColor",
    "EditBackColor",      "EditBorderColor",  "SelTextBackColor",
    "SelTextColor",
};
// Paired by position with kKeptWhenMissingKeys. These keep their previous value, which may come
// from the theme loaded before.
constexpr uint32_t ThemeColors::*kKeptWhenMissing[] = {
    &ThemeColors::HelpbarBackColor,    &ThemeColors::HelpbarTextColor,
    &ThemeColors::AnimPausedTextColor, &ThemeColors::WarningTextColor,
    &ThemeColors::KeyTextColor,
};
constexpr std::string_view kKeptWhenMissingKeys[] = {
    "HelpbarBackColor", "HelpbarTextColor", "AnimPausedTextColor",
    "WarningTextColor", "KeyTextColor",
};

// In the order of UITheme::SkinKind, since Load stores file i as skin i.
constexpr std::string_view kSkinFiles[UITheme::kSkinCount] = {
    "ui_buttons.bmp", "ui_key.bmp", "ui_tabs_lower.bmp", "ui_tabs_upper.bmp", "ui_tabs_main.bmp",
};
constexpr int kThumbFrameCount = 3;

// Set and read through SetUITheme and GetUITheme, which only pass the pointer on; whoever created
// the theme must clear this before destroying it.
UITheme* theTheme = nullptr;

// One decimal number, blanks around it skipped; the text after it is left in `text`.
bool TakeInt(std::string_view& text, int& value) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return false;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return true;
}

// "r,g,b" as 0x00BBGGRR, the low 8 bits of each number. Fewer than three numbers: nothing.
bool ParseColor(const KeyValueFile& file, std::string_view key, uint32_t& color) {
  const KeyValueFile::Entry* entry = file.Find(key);
  if (!entry) return false;
  std::string_view text = entry->Value;
  // "238,238,242" becomes 0xF2EEEE, with red in the lowest byte. A number above 255 wraps: 300
  // counts as 44. Text after the third number is ignored.
  int rgb[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (text.empty() || text.front() != ',') return false;
      text.remove_prefix(1);
    }
    if (!TakeInt(text, rgb[i])) return false;
  }
  // `color` is written only once all three numbers are read. ReadColors depends on this when it
  // passes a live theme colour that must survive a bad entry.
  color = static_cast<uint32_t>(rgb[0] & 0xFF) | (static_cast<uint32_t>(rgb[1] & 0xFF) << 8) |
          (static_cast<uint32_t>(rgb[2] & 0xFF) << 16);
  return true;
}

void ReadColors(const KeyValueFile& file, ThemeColors& colors) {
  for (size_t i = 0; i < std::size(kRedWhenMissing); ++i) {
    uint32_t color = 0;
    colors.*kRedWhenMissing[i] =
        ParseColor(file, kRedWhenMissingKeys[i], color) ? color : kMissingColor;
  }
  for (size_t i = 0; i < std::size(kKeptWhenMissing); ++i)
    ParseColor(file, kKeptWhenMissingKeys[i], colors.*kKeptWhenMissing[i]);
  if (const KeyValueFile::Entry* entry = file.Find("DisabledIconBrightness")) {
    std::string_view text = entry->Value;
    int value = 0;
    if (TakeInt(text, value)) colors.DisabledIconBrightness = value;
  }
}

}  // namespace

// Returns the one shared object, which ReadColors overwrites in place, so a reference kept by a
// caller shows the new colours after a load.
ThemeColors& GetThemeColors() {
  static ThemeColors colors;
  return colors;
}

std::string_view ThemeSuffix(int theme) {
  switch (theme) {
    case 1:
      return "_med";
    case 2:
      return "_dark";
    default:
      return "";
  }
}

UITheme::UITheme() {
  for (int i = 0; i < kThumbFrameCount; ++i)
    thumbFrames_.push_back(std::make_unique<SkinImage>(SkinImage::Load(kFirstThumbFrame + i)));
  CacheUiMetrics();
  ScaleUiMetricsForDpi();
  // Gives brushes() and OnCtlColor usable values from the start colours before any theme is
  // loaded.
  MakeBrushes();
}

void UITheme::MakeBrushes() {
  const ThemeColors& colors = GetThemeColors();
  // Filled by position in the field order of ThemeBrushes. These are copies, so this must run
  // again whenever the theme colours change.
  brushes_ = {platform::Color::FromColorRef(colors.BackColor),
              platform::Color::FromColorRef(colors.EditBackColor),
              platform::Color::FromColorRef(colors.EditBorderColor),
              platform::Color::FromColorRef(colors.SelTextBackColor),
              platform::Color::FromColorRef(colors.DivLineColor)};
}

UITheme::~UITheme() { ReleaseSkins(); }

void UITheme::Load(int theme, bool refresh) {
  // Compares the raw argument, so -1 does not stop here and loads the stored theme afresh even if
  // it is the current one. An early return also skips the refresh handler.
  if (theme_ >= 0 && theme == theme_) return;
  // Must come before theme_ is set below, because it resets theme_ to -1. Pointers obtained from
  // skin() are invalid from here on.
  ReleaseSkins();
  platform::Profile* profile = GetAppProfile();
  if (theme == -1) theme = profile ? profile->GetInt("Settings", "UITheme", 0) : 0;
  if (theme < 0 || theme > 2) theme = 2;
  theme_ = theme;
  if (profile) profile->WriteInt("Settings", "UITheme", theme);

  const std::string full = GetFullDataPath(kThemeFiles[theme]);
  folder_ = GetRelativeFolderOfPath(full);
  KeyValueFile file;
  if (!file.Load(full)) {
    ReportFatalErrorById(6138, NativeDisplayPath(full));
    return;
  }
  ReadColors(file, GetThemeColors());
  for (int i = 0; i < kSkinCount; ++i) {
    skins_[i] = std::make_unique<Bitmap>();
    skins_[i]->ConstructFromFile(folder_ + std::string(kSkinFiles[i]));
  }
  CacheUiMetrics();
  const SkinImage* frame = thumbFrame(0);
  // A frame 150 wide and 180 high leaves a label strip of 30. An empty frame gives 0.
  thumbLabelHeight_ = frame ? frame->Height - frame->Width : 0;
  MakeBrushes();
  // The skin holds five state rows, so a bitmap 100 high gives 20, which is then scaled for the
  // DPI.
  buttonHeight_ = DpiScale(skins_[kSkinButtons]->height() / 5);
  // Comes last so that the handler finds colours, skins, brushes and heights already updated.
  if (refresh && refreshHandler_) refreshHandler_();
}

void UITheme::ReleaseSkins() {
  for (auto& skin : skins_) skin.reset();
  theme_ = -1;
}

const SkinImage* UITheme::thumbFrame(int index) const {
  if (index < 0 || index >= static_cast<int>(thumbFrames_.size())) return nullptr;
  return thumbFrames_[index].get();
}

CtlColors UITheme::OnCtlColor(CtlType type) const {
  const ThemeColors& colors = GetThemeColors();
  CtlColors answer;
  switch (type) {
    case CtlType::kMsgBox:
    case CtlType::kButton:
    case CtlType::kDialog:
    case CtlType::kStatic:
      answer.text = platform::Color::FromColorRef(colors.DlgTextColor);
      // Lets the control's `back` fill show behind its text, so no separate text background is
      // given.
      answer.transparent = true;
      answer.brush = brushes_.back;
      break;
    case CtlType::kEdit:
      answer.text = platform::Color::FromColorRef(colors.DlgTextColor);
      answer.textBackground = platform::Color::FromColorRef(colors.EditBackColor);
      answer.brush = brushes_.editBack;
      break;
    default:
      break;  // white, and the control's own text colour
  }
  return answer;
}

// Reads the theme colours directly instead of the brushes, and uses one colour for both the text
// background and the fill so that no seam shows around the text.
CtlColors UITheme::CtlColorEdit(bool disabled) const {
  const ThemeColors& colors = GetThemeColors();
  const platform::Color back =
      platform::Color::FromColorRef(disabled ? colors.BackColor : colors.EditBackColor);
  CtlColors answer;
  answer.text = platform::Color::FromColorRef(colors.DlgTextColor);
  answer.textBackground = back;
  answer.transparent = true;
  answer.brush = back;
  return answer;
}

UITheme* GetUITheme() { return theTheme; }
void SetUITheme(UITheme* theme) { theTheme = theme; }

}  // namespace caldrix
