/*
 * Edits the logo settings on a working copy, LogoValues, which RunLogoDlg stores back into the
 * design's settings after OK. DoDataExchange moves values between that copy and the controls and
 * ends in Refresh, which brings the number boxes and the options button in line. A typed number
 * passes through its slider first, so the slider's range decides what is kept. The logo file
 * changes separately, when SetTextureText is called with a new choice.
 */
#include "output/logodlg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "library/previewwindow.h"
#include "output/logostamp.h"
#include "persist/filekinds.h"
#include "persist/settings.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "ui/checkbox.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrPositions = 6686;  // "Top, Bottom, ..." in the table's order
constexpr uint32_t kStrSymbols = 5367;
constexpr const char* kLogoFolder = "data\\symbol\\other\\";
constexpr int kMinSize = 10;
constexpr int kMaxSize = 100;
// What a typed value may be before its slider takes it into the slider's range.
constexpr int kMaxTypedTransparency = 100;
constexpr int kMinTypedSize = 1;

constexpr struct {
  int id;
  uint32_t bit;
} kTargetBoxes[] = {{LogoDlg::kPerspectiveId, kLogoInPerspective},
                    {LogoDlg::kWalkthroughId, kLogoInWalkthrough},
                    {LogoDlg::kMovieId, kLogoInMovie},
                    {LogoDlg::kPictureId, kLogoInPicture}};

}  // namespace

LogoValues LogoValues::From(const Settings& settings) {
  LogoValues values;
  values.file = settings.LogoPicture;
  values.size = settings.LogoSize;
  values.position = settings.LogoPosition;
  values.transparency = settings.LogoTransparency;
  values.targets = static_cast<uint32_t>(settings.LogoTargets);
  return values;
}

// Clamps here because From takes the settings as they are: a size of 5 is stored as 10, a position
// of 9 as 7, a transparency of 90 as 60. The target bits pass through unchanged.
void LogoValues::StoreIn(Settings& settings) const {
  settings.LogoPicture = file;
  settings.LogoSize = std::clamp(size, kMinSize, kMaxSize);
  settings.LogoPosition = std::clamp(position, 0, kLogoPositionCount - 1);
  settings.LogoTransparency = std::clamp(transparency, 0, kLogoMaxTransparency);
  settings.LogoTargets = static_cast<int32_t>(targets);
}

// An empty file name becomes the sample logo, and `bottomOnly` forces the position before any
// control exists. These corrections touch the copy alone, so Cancel drops them.
LogoDlg::LogoDlg(const Settings& settings, bool bottomOnly)
    : BaseDialog(kTemplateId), values(LogoValues::From(settings)), bottomOnly_(bottomOnly) {
  if (values.file.empty()) values.file = kSampleLogoPath;
  values.transparency = std::clamp(values.transparency, 0, kLogoMaxTransparency);
  if (bottomOnly_) values.position = kLogoBottom;
}

// Defined here because the header only forward-declares SymbolWindow, and unique_ptr needs the
// complete type to delete it.
LogoDlg::~LogoDlg() {
  options_.reset();
  preview_.reset();
}

std::string LogoDlg::GetTextureText(bool /*forCopy*/) { return values.file; }

// An empty text is ignored, so the working file keeps its last name. Provisional and final choices
// are treated alike, and the preview is skipped until OnInitDialog has made it.
void LogoDlg::SetTextureText(const std::string& text, bool /*final*/) {
  if (text.empty()) return;
  values.file = text;
  if (preview_) preview_->SetItem(values.file);
  Refresh();
}

bool LogoDlg::OnInitDialog() {
  preview_ = std::make_unique<SymbolWindow>();
  preview_->CreateFromPlaceholder(*this, kPreviewId);
  preview_->SetItem(values.file);
  // The options button beside the preview, centred on it.
  const platform::Rect rect = PreviewWindow::SquareIn(ItemRect(kPreviewId));
  // A quarter of the preview's height, but at least 12: a height of 200 gives 50, a height of 40
  // gives 12 instead of 10.
  const int button = std::max(rect.Height() / 4, 12);
  options_ = std::make_unique<TextureOptionsButton>(*this, kLogoFolder, GetResString(kStrSymbols),
                                                    0, TextureOptionsButton::kSymbolMode);
  options_->Create(
      this, platform::Rect::FromSize(rect.right + 6, rect.top + rect.Height() / 2 - button / 2,
                                     button, button));
  transparency_.CreateFromPlaceholder(*this, kTransparencySliderId, 0.0f,
                                      static_cast<float>(kLogoMaxTransparency));
  size_.CreateFromPlaceholder(*this, kSizeSliderId, static_cast<float>(kMinSize),
                              static_cast<float>(kMaxSize));
  if (auto* list = Item<platform::DropList>(kPositionId)) {
    std::vector<std::string> names;
    SplitString(GetResString(kStrPositions), names, ',');
    // The single row has index 0 although it stands for position 1. When the string has too few
    // names an empty row is added, so there is still a row to select.
    if (bottomOnly_) {
      list->AddItem(names.size() > kLogoBottom ? std::string(TrimWhiteSpace(names[kLogoBottom]))
                                               : std::string());
    } else {
      for (const std::string& name : names) list->AddItem(TrimWhiteSpace(name));
    }
  }
  return BaseDialog::OnInitDialog();
}

void LogoDlg::DoDataExchange(bool save) {
  auto* list = Item<platform::DropList>(kPositionId);
  if (save) {
    // With bottomOnly_ row 0 would read back as the top, so the constructor's position is kept. A
    // negative index, no selection, also leaves the position alone.
    if (!bottomOnly_ && list && list->CurSel() >= 0)
      values.position = std::clamp(list->CurSel(), 0, kLogoPositionCount - 1);
    if (transparency_.IsWindow())
      values.transparency = static_cast<int>(std::lround(transparency_.value));
    if (size_.IsWindow()) values.size = static_cast<int>(std::lround(size_.value));
    for (const auto& box : kTargetBoxes) {
      // Changes this box's bit alone, so bits without a checkbox survive: 8 with the walkthrough
      // box ticked becomes 10.
      if (auto* check = Item<Checkbox>(box.id))
        values.targets = check->IsChecked() ? values.targets | box.bit : values.targets & ~box.bit;
    }
  } else {
    if (list) list->SetCurSel(bottomOnly_ ? 0 : values.position);
    if (transparency_.IsWindow()) transparency_.SetPos(static_cast<float>(values.transparency));
    if (size_.IsWindow()) size_.SetPos(static_cast<float>(values.size));
    for (const auto& box : kTargetBoxes) {
      if (auto* check = Item<Checkbox>(box.id)) check->SetChecked((values.targets & box.bit) != 0);
    }
  }
  Refresh();
}

void LogoDlg::Refresh() {
  for (auto [id, value] :
       {std::pair{kTransparencyEditId, values.transparency}, std::pair{kSizeEditId, values.size}}) {
    const std::string text = std::to_string(value);
    if (auto* edit = Item<platform::EditBox>(id); edit && edit->Text() != text) edit->SetText(text);
  }
  // A plan symbol has no picture settings: the options are for pictures only.
  if (options_) {
    const bool picture = GetFileKind(values.file) != kFileKindSymbol;
    options_->Show(picture);
    options_->EnableButton(picture);
  }
}

// Clamps the typed number as a 64-bit value before narrowing it to int, then reads the result back
// from the slider: 80 typed for transparency ends as 60, 5 typed for size as 10. Refresh then
// replaces the typed text with the value kept.
void LogoDlg::CommitEdit(int editId, Slider& slider, int& value, int minimum, int maximum) {
  auto* edit = Item<platform::EditBox>(editId);
  if (!edit) return;
  const int typed =
      static_cast<int>(std::clamp<int64_t>(ParseCInteger(edit->Text()), minimum, maximum));
  // The slider keeps the value in its own range.
  slider.SetPos(static_cast<float>(typed));
  value = static_cast<int>(std::lround(slider.value));
  Refresh();
}

void LogoDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus) {
    if (event.id == kTransparencyEditId)
      return CommitEdit(kTransparencyEditId, transparency_, values.transparency, 0,
                        kMaxTypedTransparency);
    if (event.id == kSizeEditId)
      return CommitEdit(kSizeEditId, size_, values.size, kMinTypedSize, kMaxSize);
  }
  // Refresh disables the options button for a plan symbol, so a right click then opens no menu.
  // Other preview events run the change command, and none of them reach the base class.
  if (event.id == kPreviewId && preview_ && options_) {
    if (event.code == PreviewWindow::kRightClicked) {
      if (options_->IsButtonEnabled()) options_->ShowMenu(preview_->rightClickPoint);
    } else {
      options_->RunCommand(TextureOptionsButton::kChange);
    }
    return;
  }
  if (event.id == kPositionId && event.code == platform::DropList::kSelChange) {
    UpdateData(true);
    return;
  }
  if (event.id == kHelpId && event.code == 0) {
    OnHelp();
    return;
  }
  BaseDialog::OnCommand(event);
}

void LogoDlg::OnScroll(const platform::ScrollEvent& /*event*/) { UpdateData(true); }

bool LogoDlg::OnHelp() {
  if (UiHost* host = GetUiHost()) host->OpenHelpLink(kHelpTopic);
  return true;
}

// Returns true on OK even if the user changed nothing.
bool RunLogoDlg(Settings& settings, bool bottomOnly) {
  LogoDlg dialog(settings, bottomOnly);
  if (dialog.DoModal() != platform::kIdOk) return false;
  dialog.values.StoreIn(settings);
  return true;
}

}  // namespace caldrix
