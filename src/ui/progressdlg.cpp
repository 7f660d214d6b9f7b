/*
 * Drives a progress window laid out by a dialog resource. Open ties it to the caller's cancel flag
 * and shows it; SetPos and SetText then look their controls up by id and do nothing when one is
 * missing. Cancelling only raises the flag: the window stays open until its owner destroys it, so
 * the operation has to poll.
 */
#include "ui/progressdlg.h"

#include <algorithm>

#include "persist/appservices.h"
#include "platform/canvas.h"
#include "platform/progressbar.h"
#include "ui/button.h"
#include "ui/controlfactory.h"
#include "ui/resourcefile.h"
#include "ui/static.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"

namespace caldrix {

ProgressDlg::ProgressDlg(int id) : Dialog(LoadDialogResource(id)), templateId(id) {}

// Destroyed here, while this class's overrides still apply; in the base destructor they no longer
// would.
ProgressDlg::~ProgressDlg() { Destroy(); }

bool ProgressDlg::Open(std::string_view title, bool* cancelFlag, platform::Wnd* parent) {
  cancelFlag_ = cancelFlag;
  // A flag left true by an earlier run would cancel the new operation at its first poll.
  if (cancelFlag_) *cancelFlag_ = false;
  if (!parent) {
    if (UiHost* host = GetUiHost()) parent = host->MainWindow();
  }
  if (!Create(parent, true)) return false;
  // The qualified call sets the window title; this class's own SetText writes to the label.
  Wnd::SetText(title);
  if (Static* label = text()) label->wrap = true;
  if (Button* cancel = cancelButton()) cancel->Show(cancelFlag_ != nullptr);
  Show(true);
  Update();
  return true;
}

platform::ProgressBar* ProgressDlg::progress() const {
  return Item<platform::ProgressBar>(kProgressId);
}
Button* ProgressDlg::cancelButton() const { return Item<Button>(platform::kIdCancel); }
Static* ProgressDlg::text() const { return Item<Static>(kTextId); }

void ProgressDlg::SetText(std::string_view value) {
  if (Static* label = text()) {
    label->SetText(value);
    label->Invalidate();
  }
}

void ProgressDlg::SetPos(int position) {
  platform::ProgressBar* bar = progress();
  if (!showProgress || !IsWindow() || !bar) return;
  // The toolkit's bar shows a new position at once; past the end it shows a full bar with
  // the range left as the owner set it.
  bar->SetPos(std::min(position, rangeEnd));
}

std::unique_ptr<platform::Wnd> ProgressDlg::CreateItem(const platform::DialogItem& item,
                                                       const platform::Rect& rect) {
  // Program controls come first; an item that yields none is left to the toolkit.
  if (std::unique_ptr<platform::Wnd> control = CreateProgramControl(this, item, rect))
    return control;
  return Dialog::CreateItem(item, rect);
}

void ProgressDlg::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void ProgressDlg::OnOK() { OnCancel(); }

void ProgressDlg::OnCancel() {
  if (!cancelFlag_) return;
  // With id 0 the question is skipped and the flag set at once; otherwise only a yes sets it.
  if (confirmTextId == 0 || ShowMessageById(static_cast<uint32_t>(confirmTextId),
                                            MessageKind::kQuestionYesNo) == kAnswerYes) {
    *cancelFlag_ = true;
  }
}

}  // namespace caldrix
