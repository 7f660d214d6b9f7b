/*
 * Runs a dialog whose body is one of several child pages, picked by a row of tabs. Pages are
 * registered with AddPage before the dialog opens; OnInitDialog then creates their windows, builds
 * the tab bar and restores the remembered tab. Data exchange, OK and Cancel are passed on to the
 * pages in tab order. The shared state is currentTab, which SelectTab keeps in step with the bar
 * and the visible page. A click on a tab arrives in OnCommand as a command id and is mapped back
 * to an index there.
 */
#include "panels/settingsframe.h"

#include <algorithm>

#include "foundation/text/stringtable.h"
#include "panels/settingspage.h"
#include "persist/appservices.h"
#include "persist/settingsvalues.h"
#include "platform/canvas.h"
#include "platform/profile.h"
#include "ui/tabbar.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"

namespace caldrix {

SettingsFrame::SettingsFrame(int templateId, std::string tabKey, int fallbackTopic)
    : BaseDialog(templateId), tabKey_(std::move(tabKey)), fallbackTopic_(fallbackTopic) {}

SettingsFrame::SettingsFrame(platform::DialogTemplate frameTemplate, std::string tabKey,
                             int fallbackTopic)
    : BaseDialog(std::move(frameTemplate)),
      tabKey_(std::move(tabKey)),
      fallbackTopic_(fallbackTopic) {}

SettingsFrame::~SettingsFrame() = default;

void SettingsFrame::AddPage(SettingsPage& page, uint32_t tabTextId, int command) {
  AddPage(page, GetResString(tabTextId), command);
}

void SettingsFrame::AddPage(SettingsPage& page, std::string tabText, int command) {
  // Must run before pages_ grows, while its size is still the new page's index: the third page
  // gets 100 + 2 = 102. An explicit command, 0 included, is kept as given.
  tabCommands_.push_back(command >= 0 ? command
                                      : kFirstTabCommand + static_cast<int>(pages_.size()));
  // Only the address is kept, so the page must outlive the frame's use of it. The three vectors
  // grow together because one index reads them all.
  pages_.push_back(&page);
  tabTexts_.push_back(std::move(tabText));
}

SettingsPage* SettingsFrame::CurrentPage() const {
  // Also covers a frame without pages, where currentTab is 0 but there is nothing to index.
  if (currentTab < 0 || currentTab >= static_cast<int>(pages_.size())) return nullptr;
  return pages_[static_cast<size_t>(currentTab)];
}

bool SettingsFrame::OnInitDialog() {
  for (SettingsPage* page : pages_) page->CreatePage(*this);

  pageRect_ = ItemRect(kPageAreaId);
  if (platform::Wnd* area = ItemWnd(kPageAreaId)) area->Show(false);

  // The bar runs from the placeholder's top left corner to the right edge, 16 vertical
  // dialog units high.
  const platform::Rect place = ItemRect(kTabPlaceholderId);
  // With a UIUnitY() of 13 the bar is 13 * 16 / 8 = 26 high. OnPaint repeats this expression to
  // place the divider, so the two must change together.
  const platform::Rect barRect{place.left, place.top, ClientRect().right,
                               place.top + UIUnitY() * 16 / 8};
  std::vector<Tabbar::Tab> tabs;
  for (size_t i = 0; i < pages_.size(); ++i) {
    Tabbar::Tab tab;
    tab.id = tabCommands_[i];
    tab.text = tabTexts_[i];
    tabs.push_back(std::move(tab));
  }
  tabbar_ = std::make_unique<Tabbar>(this, std::move(tabs), barRect);
  if (platform::Wnd* placeholder = ItemWnd(kTabPlaceholderId)) placeholder->Show(false);
  tabbar_->Show(true);

  // A hand-edited profile may hold any number: the nearest tab is taken.
  const int stored = detail::ReadProfileInt(GetAppProfile(), tabKey_, 0);
  // Without pages, size - 1 would be -1, and std::clamp needs an upper bound that is not below the
  // lower one. With 4 pages a stored 9 becomes 3 and a stored -2 becomes 0.
  const int last = std::max(0, static_cast<int>(pages_.size()) - 1);
  currentTab = std::clamp(stored, 0, last);
  if (tabbar_->current != currentTab) {
    tabbar_->current = currentTab;
    tabbar_->Invalidate();
  }
  ShowCurrentPage();
  BaseDialog::OnInitDialog();
  return true;
}

void SettingsFrame::ShowCurrentPage() {
  for (size_t i = 0; i < pages_.size(); ++i) {
    SettingsPage* page = pages_[i];
    if (static_cast<int>(i) == currentTab) {
      // The page keeps its own size and only its corner is taken from the page area: a page 300
      // wide in an area starting at 10 spans 10 to 310.
      page->Move({pageRect_.left, pageRect_.top, pageRect_.left + page->ClientRect().Width(),
                  pageRect_.top + page->ClientRect().Height()});
      page->Show(true);
      page->Invalidate();
    } else {
      page->Show(false);
    }
  }
}

void SettingsFrame::SelectTab(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return;
  currentTab = index;
  // The bar is null until OnInitDialog has made it. Where it already shows this tab, only the
  // pages have to follow.
  if (tabbar_ && tabbar_->current != index) {
    tabbar_->current = index;
    tabbar_->Invalidate();
  }
  ShowCurrentPage();
  // The frame itself must repaint because the gap in its divider moves with the current tab.
  Invalidate();
  if (updateControlsAfterExchange) pages_[static_cast<size_t>(index)]->UpdateControls();
}

void SettingsFrame::DoDataExchange(bool save) {
  // Hidden pages take part too, so values on tabs that are not shown are exchanged as well.
  // UpdateControls runs for the shown page alone; another page gets its turn when SelectTab brings
  // it up.
  for (SettingsPage* page : pages_) page->UpdateData(save);
  if (updateControlsAfterExchange) {
    if (SettingsPage* page = CurrentPage()) page->UpdateControls();
  }
}

void SettingsFrame::OnOK() {
  // The base moves the focus first, so an edit that had it commits its corrected value.
  BaseDialog::OnOK();
  if (platform::Profile* profile = GetAppProfile())
    profile->WriteInt(detail::kSettingsSection, tabKey_, currentTab);
  // AfterOK comes last, so an override runs once every page's OnOK has been called.
  for (SettingsPage* page : pages_) page->OnOK();
  AfterOK();
}

void SettingsFrame::OnCancel() {
  BaseDialog::OnCancel();
  for (SettingsPage* page : pages_) page->OnCancel();
}

void SettingsFrame::OpenHelp() {
  SettingsPage* page = CurrentPage();
  OpenHelpLink(page ? page->GetHelpTopic() : fallbackTopic_);
}

bool SettingsFrame::OnHelp() {
  OpenHelp();
  return true;
}

void SettingsFrame::OnCommand(const platform::CommandEvent& event) {
  // The source is compared as well as the id, so another control whose id equals a tab's command
  // is not taken for a tab. An id that no tab has falls through to the checks below.
  if (event.code == 0 && tabbar_ && event.source == tabbar_.get()) {
    for (size_t i = 0; i < tabCommands_.size(); ++i) {
      // AddPage accepts free command ids, so the index is searched for, not computed: with
      // commands 100, 250 and 102, the id 250 selects tab 1.
      if (tabCommands_[i] != event.id) continue;
      SelectTab(static_cast<int>(i));
      return;
    }
  }
  if (event.id == kHelpId && event.code == 0) {
    OpenHelp();
    return;
  }
  BaseDialog::OnCommand(event);
}

void SettingsFrame::OnPaint(platform::Canvas& canvas) {
  BaseDialog::OnPaint(canvas);
  if (!tabbar_) return;
  // The divider under the tabs leaves a gap under the current tab, so it stays open
  // towards its page.
  const platform::Point origin = ScreenToClient(tabbar_->ClientToScreen({0, 0}));
  const int y = origin.y + UIUnitY() * 16 / 8;
  int left = 0;
  int right = 0;
  // The span is in the bar's own coordinates and is moved by the bar's origin: a tab at 40 to 90
  // in a bar starting at 12 lies at 52 to 102 here. The divider then covers 0 to 53 and goes on
  // from 101, overlapping the tab by one pixel on each side.
  tabbar_->GetTabSpan(left, right);
  left += origin.x;
  right += origin.x;
  const platform::Color colour = ThemeColor(GetThemeColors().DivLineColor);
  const int clientRight = ClientRect().right;
  if (left + 1 > 0) canvas.FillRect({0, y, left + 1, y + 1}, colour);
  if (right - 1 < clientRight) canvas.FillRect({right - 1, y, clientRight, y + 1}, colour);
}

}  // namespace caldrix
