/*
 * Runs a wizard as a list of page pointers of which at most one is marked active. OnInitDialog
 * prepares the heading font and the buttons and shows the first page; after that OnCommand sends
 * Back and Next to Navigate, which picks a target, sets the buttons and calls ShowPage. Pages are
 * created on their first showing, so Finish and Cancel consult only those the user has reached.
 */
#include "ui/wizarddialog.h"

#include "persist/appservices.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "ui/button.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"
#include "ui/wizardpage.h"

namespace caldrix {

WizardDialog::WizardDialog(int helpTopic) : BaseDialog(kTemplateId), helpTopic_(helpTopic) {}

WizardDialog::WizardDialog(platform::DialogTemplate frameTemplate, int helpTopic)
    : BaseDialog(std::move(frameTemplate)), helpTopic_(helpTopic) {}

// The pages are the starter's; their windows end with the frame's.
WizardDialog::~WizardDialog() { Destroy(); }

// Keeps only the address, so the page must stay alive while the frame uses it. The order of the
// calls is the default order of the pages.
void WizardDialog::AddPage(WizardPage& page) { pages_.push_back(&page); }

WizardPage* WizardDialog::ActivePage() const {
  for (WizardPage* page : pages_)
    if (page->active) return page;
  return nullptr;
}

const platform::Font& WizardDialog::headingFont() const {
  static const platform::Font fallback;
  // Before OnInitDialog has made the heading font, callers get a default one; it is static so that
  // the returned reference stays valid.
  return headingFont_ ? *headingFont_ : fallback;
}

WizardPage* WizardDialog::PageById(int id) const {
  for (WizardPage* page : pages_)
    if (page->pageId == id) return page;
  return nullptr;
}

int WizardDialog::IndexOf(const WizardPage* page) const {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i] == page) return static_cast<int>(i);
  return -1;
}

void WizardDialog::ShowButton(int id, bool show) {
  // A frame template may leave out a button; its id is then ignored.
  if (platform::Wnd* button = ItemWnd(id)) button->Show(show);
}

void WizardDialog::EnableButton(int id, bool enable) {
  if (platform::Wnd* button = ItemWnd(id)) {
    button->Enable(enable);
    button->Invalidate();
  }
}

bool WizardDialog::OnInitDialog() {
  BaseDialog::OnInitDialog();
  platform::FontDesc heading;
  heading.face = "Segoe UI";
  // 22 pixels at 96 DPI, scaled and rounded up: at 120 DPI (2640 + 95) / 96 gives 28, where the
  // exact value is 27.5.
  heading.pixelHeight = (platform::ScreenDpi() * 22 + 95) / 96;
  headingFont_ = std::make_unique<platform::Font>(heading);
  headingColour = GetThemeColors().DlgTextColor;
  EnableButton(kBackId, false);
  // With a single page there is nowhere to go next, so Finish takes the place of Next from the
  // start.
  const bool single = pages_.size() < 2;
  EnableButton(kFinishId, single);
  ShowButton(kFinishId, single);
  EnableButton(kNextId, !single);
  ShowButton(kNextId, !single);
  if (!pages_.empty()) ShowPage(*pages_.front());
  return false;
}

bool WizardDialog::ShowPage(WizardPage& page) {
  if (!page.created) {
    // Creation comes before the shown page is left, so when it fails that page stays up and
    // active.
    if (!page.CreatePage(*this)) return false;
    page.created = true;
    if (!page.FitHeading()) return false;
  }
  if (WizardPage* shown = ActivePage()) {
    shown->OnLeavePage();
    shown->Show(false);
    shown->active = false;
  }
  // A margin of 14 dialog units of the interface font.
  const platform::Size unit = DialogUnit();
  const platform::Rect size = page.ClientRect();
  // A horizontal dialog unit is a quarter of the unit width and a vertical one an eighth of its
  // height: a 7 by 15 font gives x = 98 / 4 = 24 and y = 210 / 8 = 26.
  const int x = unit.width * 14 / 4;
  const int y = unit.height * 14 / 8;
  page.Move({x, y, x + size.Width(), y + size.Height()});
  page.Enable(true);
  page.Show(true);
  page.Invalidate();
  page.Update();
  page.OnShowPage();
  SetFocus();
  // Set last: while OnShowPage runs no page is active, and ActivePage returns null.
  page.active = true;
  return true;
}

void WizardDialog::Navigate(bool forward) {
  WizardPage* current = ActivePage();
  if (!current) return;
  // The page's answer comes first: -1 stays, and another nonzero value must be the id of an added
  // page, or nothing happens. On 0 the page's own id field is tried, which matters when an
  // override returned 0, and then the neighbour in the list.
  const int asked = forward ? current->GetNextPage() : current->GetBackPage();
  if (asked == -1) return;
  WizardPage* target = nullptr;
  const int ownId = forward ? current->nextPageId : current->backPageId;
  if (asked != 0) {
    target = PageById(asked);
  } else if (ownId > 0) {
    target = PageById(ownId);
  } else {
    const int index = IndexOf(current) + (forward ? 1 : -1);
    if (index >= 0 && index < static_cast<int>(pages_.size())) target = pages_[index];
  }
  if (!target) return;
  const int index = IndexOf(target);
  const bool last = index == static_cast<int>(pages_.size()) - 1;
  // The buttons follow the target's place in the list, not the way it was reached.
  if (index == 0) EnableButton(kBackId, false);
  // Finish replaces Next only on arriving forward at the last page. With three pages, Next on the
  // second reaches index 2 and swaps them; Back from there swaps them again.
  if (!forward || !last) {
    EnableButton(kNextId, true);
    ShowButton(kNextId, true);
    EnableButton(kFinishId, false);
    ShowButton(kFinishId, false);
  } else {
    EnableButton(kNextId, false);
    ShowButton(kNextId, false);
    EnableButton(kFinishId, true);
    ShowButton(kFinishId, true);
  }
  if (forward) EnableButton(kBackId, true);
  ShowPage(*target);
}

void WizardDialog::Back() { Navigate(false); }
void WizardDialog::Next() { Navigate(true); }

void WizardDialog::Finish() {
  // The active page stores its controls before any page is asked, so OnFinish sees current data.
  // The first refusal keeps the wizard open, though earlier pages have already run their OnFinish.
  if (WizardPage* current = ActivePage()) current->OnLeavePage();
  for (WizardPage* page : pages_) {
    if (page->created && !page->OnFinish()) return;
  }
  EndDialog(platform::kIdOk);
}

void WizardDialog::OnCancel() {
  for (WizardPage* page : pages_) {
    if (page->created && !page->CanCancel()) return;
  }
  // IndexOf gives -1 when no page is active, so Cancel then ends the wizard without asking, as on
  // the first page.
  const int index = IndexOf(ActivePage());
  if (index > 0 && ShowMessageById(kConfirmCancelText, MessageKind::kQuestionYesNo) != kAnswerYes) {
    return;
  }
  EndDialog(platform::kIdCancel);
}

void WizardDialog::OnHelpButton() {
  WizardPage* current = ActivePage();
  int topic = current ? current->GetHelpTopic() : 0;
  if (topic == 0) topic = GetHelpTopic();
  OpenHelpLink(topic);
}

bool WizardDialog::OnHelp() {
  OnHelpButton();
  return true;
}

void WizardDialog::OnCommand(const platform::CommandEvent& event) {
  // Only code 0, a button click, is handled; other notifications stop here and do not reach the
  // base class.
  if (event.code != 0) return;
  switch (event.id) {
    case kFinishId:
      Finish();
      return;
    case kBackId:
      Back();
      return;
    case kNextId:
      Next();
      return;
    case kHelpId:
      OnHelpButton();
      return;
    default:
      BaseDialog::OnCommand(event);
  }
}

}  // namespace caldrix
