/*
 * Gives the pages of a tabbed settings dialog their common ground: creation as a child of the
 * frame, two-way exchange between controls and values, and helpers that turn typed text into
 * numbers. A page's data exchange calls the Exchange helpers, and CorrectItemOnKillFocus starts
 * such an exchange once it has tidied an edit's text.
 */
#include "panels/settingspage.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "foundation/text/numbertext.h"
#include "panels/settingsframe.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "ui/checkbox.h"
#include "ui/resourcefile.h"

namespace caldrix {

SettingsPage::SettingsPage(int templateId, int helpTopic)
    : BaseDialog(templateId), helpTopic_(helpTopic) {}

SettingsPage::SettingsPage(platform::DialogTemplate pageTemplate)
    : BaseDialog(std::move(pageTemplate)) {}

bool SettingsPage::CreatePage(SettingsFrame& frame) {
  // Set before Create, so that code running during creation already finds its frame.
  owner = &frame;
  return Create(&frame);
}

bool CorrectItemOnKillFocus(platform::Dialog& dialog, const platform::CommandEvent& event, int id,
                            std::string (*correct)(const std::string& typed)) {
  if (event.id != id || event.code != platform::EditBox::kKillFocus) return false;
  if (auto* edit = dialog.Item<platform::EditBox>(id)) {
    const std::string corrected = correct(edit->Text());
    if (edit->Text() != corrected) edit->SetText(corrected);
    // Runs after the text is corrected, so the exchange reads the corrected text and not the typed
    // one. It runs even when nothing had to be corrected, since the typed value still has to be
    // saved.
    dialog.UpdateData(true);
  }
  return true;
}

void SettingsPage::ExchangeCheck(bool save, int id, bool& value) {
  ExchangeCheckItem(*this, save, id, value);
}

void SettingsPage::ExchangeText(bool save, int id, std::string& text) {
  ExchangeTextItem(*this, save, id, text);
}

void SettingsPage::ExchangeCombo(bool save, int id, int& index) {
  auto* list = Item<platform::DropList>(id);
  // Without the control, `index` keeps its value in both directions.
  if (!list) return;
  if (save)
    index = list->CurSel();
  else if (list->CurSel() != index)
    list->SetCurSel(index);
}

std::string SettingsPage::ItemText(int id) const {
  platform::Wnd* item = ItemWnd(id);
  return item ? item->Text() : std::string();
}

void SettingsPage::SetItemText(int id, std::string_view text) {
  platform::Wnd* item = ItemWnd(id);
  // Equal text is skipped, so repeated refreshes cause no repaint.
  if (item && item->Text() != text) {
    item->SetText(text);
    item->Invalidate();
  }
}

void SettingsPage::EnableItem(int id, bool enable) {
  if (platform::Wnd* item = ItemWnd(id)) {
    item->Enable(enable);
    item->Invalidate();
  }
}

int LeadingInt(std::string_view text) {
  const int64_t value = ParseCInteger(text);
  // Limited before the narrowing cast, which could otherwise change the sign: a parsed 3000000000
  // gives 2147483647 with a 32-bit int.
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// `lo` must not exceed `hi`, as std::clamp requires; 130 in 0..100 gives 100.
int ClampInt(int value, int lo, int hi) { return std::clamp(value, lo, hi); }

std::string PercentText(int value) { return std::to_string(value) + "%"; }

GrSettingsChild::GrSettingsChild(int templateId, int helpTopic, std::string presetExtension,
                                 int presetTitle)
    : SettingsPage(templateId, helpTopic),
      presetExtension_(std::move(presetExtension)),
      presetTitle_(presetTitle) {}

}  // namespace caldrix
