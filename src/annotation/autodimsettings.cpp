#include "annotation/autodimsettings.h"

#include <optional>
#include <vector>

#include "foundation/text/fontlist.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "panels/settingspage.h"
#include "persist/settings.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "ui/colorwindow.h"
#include "ui/fontcombobox.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kRgb = 0x00FFFFFF;

std::string SizeText(int size) { return std::to_string(size); }

std::string CorrectSize(const std::string& typed) { return SizeText(ClampAutoDimFontSize(typed)); }

}  // namespace

int ClampAutoDimFontSize(const std::string& typed) {
  return ClampInt(LeadingInt(typed), AutoDimSettings::kMinFontSize, AutoDimSettings::kMaxFontSize);
}

AutoDimSettings::AutoDimSettings(Settings& settings)
    : BaseDialog(kTemplateId), settings_(settings) {
  autoDimEnabled = settings.AutoDim;
  mode = settings.AutoDimMode;
  fontName = settings.AutoDimFontName;
  fontSize = settings.AutoDimFontSize;
  if (fontSize < kMinFontSize || fontSize > kMaxFontSize) fontSize = kShownFontSize;
  perspColor = settings.AutoDimColor;
  planColor = settings.PlanAutoDimColor;
}

AutoDimSettings::~AutoDimSettings() = default;

bool AutoDimSettings::OnInitDialog() {
  fontList_ = std::make_unique<FontComboBox>();
  fontList_->CreateFromPlaceholder(*this);
  perspSwatch_ = std::make_unique<ColorWindow>();
  perspSwatch_->CreateFromPlaceholder(*this, kPerspColorId, perspColor & kRgb);
  planSwatch_ = std::make_unique<ColorWindow>();
  planSwatch_->CreateFromPlaceholder(*this, kPlanColorId, planColor & kRgb);
  FillModeList();
  fontList_->SelectFont(fontName);
  std::string size = SizeText(fontSize);
  ExchangeTextItem(*this, false, kSizeEditId, size);
  return BaseDialog::OnInitDialog();
}

void AutoDimSettings::FillModeList() {
  auto* list = Item<platform::DropList>(kModeListId);
  if (!list) return;
  std::vector<std::string> items;
  SplitString(GetResString(kModeListText), items, ',');
  list->Clear();
  for (size_t i = 0; i < items.size(); ++i)
    list->InsertItem(static_cast<int>(i), TrimWhiteSpace(items[i]));
  list->SetCurSel(mode);
}

void AutoDimSettings::DoDataExchange(bool save) {
  ExchangeCheckItem(*this, save, kEnableId, autoDimEnabled);
  if (auto* list = Item<platform::DropList>(kModeListId)) {
    if (save)
      mode = list->CurSel();
    else if (list->CurSel() != mode)
      list->SetCurSel(mode);
  }
  const bool on = autoDimEnabled;
  for (int id : {kModeListId, kSizeEditId})
    if (platform::Wnd* item = ItemWnd(id)) item->Enable(on);
  for (int id = kFirstLabelId; id <= kLastLabelId; ++id)
    if (platform::Wnd* item = ItemWnd(id)) item->Enable(on);
  if (fontList_) fontList_->Enable(on);
  for (ColorWindow* swatch : {perspSwatch_.get(), planSwatch_.get()})
    if (swatch) swatch->Enable(on);
}

void AutoDimSettings::ChooseColour(int id, uint32_t& colour) {
  const std::optional<uint32_t> chosen = AskSwatchColour(this, colour & kRgb);
  if (!chosen) return;
  colour = (*chosen & kRgb) | kOpaque;
  ColorWindow* shown = swatch(id);
  shown->colour = colour & kRgb;
  shown->Invalidate();
}

void AutoDimSettings::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus && event.id == kSizeEditId) {
    CorrectItemOnKillFocus(*this, event, kSizeEditId, CorrectSize);
    std::string typed;
    ExchangeTextItem(*this, true, kSizeEditId, typed);
    fontSize = ClampAutoDimFontSize(typed);
    return;
  }
  if (event.code == 0) {
    switch (event.id) {
      case kEnableId:
        UpdateData(true);
        return;
      case kPlanColorId:
        return ChooseColour(kPlanColorId, planColor);
      case kPerspColorId:
        return ChooseColour(kPerspColorId, perspColor);
      case kHelpId:
        OnHelp();
        return;
      default:
        break;
    }
  }
  BaseDialog::OnCommand(event);
}

void AutoDimSettings::OnOK() {
  // The standard OK, the settings written before the dialog ends: the focus leaves a pending
  // size edit first, so it commits.
  SetFocus();
  if (!UpdateData(true)) return;
  if (fontList_) {
    const std::string chosen = fontList_->GetSelectedText();
    if (!chosen.empty()) {
      fontName = chosen;
      settings_.AutoDimFontName = chosen;
      settings_.AutoDimFontIndex = GetFontList().FindFontWithFallback(chosen);
      settings_.SaveProgramValue("AutoDimFontName");
    }
  }
  std::string typed;
  ExchangeTextItem(*this, true, kSizeEditId, typed);
  fontSize = ClampAutoDimFontSize(typed);
  StoreProgramValue(settings_, &Settings::AutoDimFontSize, fontSize, "AutoDimFontSize");
  settings_.AutoDim = autoDimEnabled;
  StoreProgramValue(settings_, &Settings::AutoDimMode, mode, "AutoDimMode");
  StoreProgramValue(settings_, &Settings::PlanAutoDimColor, planColor, "PlanAutoDimColor");
  StoreProgramValue(settings_, &Settings::AutoDimColor, perspColor, "AutoDimColor");
  EndDialog(platform::kIdOk);
}

bool AutoDimSettings::OnHelp() {
  OpenHelpLink(kHelpTopic);
  return true;
}

bool RunAutoDimSettings(Settings& settings) {
  AutoDimSettings dialog(settings);
  return dialog.DoModal() == platform::kIdOk;
}

}  // namespace caldrix
