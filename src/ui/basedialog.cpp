#include "ui/basedialog.h"

#include "platform/canvas.h"
#include "ui/checkbox.h"
#include "ui/controlfactory.h"
#include "ui/resourcefile.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"

namespace caldrix {

void NoteDialogOpened() {
  UiHost* host = GetUiHost();
  if (!host) return;
  const int before = host->openDialogCount++;
  host->RaiseAnimationPause();
  if (before == 0 && host->IsWalkthroughRunning()) host->MuteAll();
  host->UpdatePauseButton();
}

void NoteDialogClosed() {
  UiHost* host = GetUiHost();
  if (!host) return;
  const bool last = host->openDialogCount <= 1;
  if (host->openDialogCount > 0) host->LowerAnimationPause();
  host->openDialogCount = last ? 0 : host->openDialogCount - 1;
  if (last && host->IsWalkthroughRunning()) host->UnmuteAll();
  host->UpdatePauseButton();
}

BaseDialog::BaseDialog(int templateId, int helpTopic)
    : Dialog(LoadDialogResource(templateId)), helpTopic_(helpTopic) {
  Opened();
}

BaseDialog::BaseDialog(platform::DialogTemplate dialogTemplate, int helpTopic)
    : Dialog(std::move(dialogTemplate)), helpTopic_(helpTopic) {
  Opened();
}

void BaseDialog::Opened() {
  NoteDialogOpened();
  cursorShown = true;
  if (UiHost* host = GetUiHost()) host->ShowCursor(true);
}

BaseDialog::~BaseDialog() {
  // The window and its controls go first, while the object is still whole.
  Destroy();
  if (UiHost* host = GetUiHost()) {
    host->ShowCursor(!cursorShown);
    NoteDialogClosed();
  }
}

int BaseDialog::DoModal() {
  UiHost* host = GetUiHost();
  return Dialog::DoModal(host ? host->MainWindow() : nullptr);
}

void BaseDialog::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void BaseDialog::OnSize(int /*width*/, int /*height*/) { Invalidate(); }

std::unique_ptr<platform::Wnd> BaseDialog::CreateItem(const platform::DialogItem& item,
                                                      const platform::Rect& rect) {
  if (std::unique_ptr<platform::Wnd> control = CreateProgramControl(this, item, rect))
    return control;
  return Dialog::CreateItem(item, rect);
}

void BaseDialog::OnCommand(const platform::CommandEvent& event) {
  if (helpTopic_ != kNoHelpTopic && event.id == kHelpButtonId && event.code == 0) {
    OnHelp();
    return;
  }
  Dialog::OnCommand(event);
}

bool BaseDialog::OnHelp() {
  if (helpTopic_ == kNoHelpTopic) return Dialog::OnHelp();
  OpenHelpLink(helpTopic_);
  return true;
}

void ExchangeCheckItem(platform::Dialog& dialog, bool save, int id, bool& value) {
  auto* box = dialog.Item<Checkbox>(id);
  if (!box) return;
  if (save) {
    value = box->IsChecked();
  } else if (box->IsChecked() != value) {
    box->SetChecked(value);
    box->Invalidate();
  }
}

void ExchangeTextItem(platform::Dialog& dialog, bool save, int id, std::string& text) {
  platform::Wnd* item = dialog.ItemWnd(id);
  if (!item) return;
  if (save) {
    text = item->Text();
  } else if (item->Text() != text) {
    item->SetText(text);
    item->Invalidate();
  }
}

}  // namespace caldrix
