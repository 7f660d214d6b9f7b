/*
 * Holds a range both as an object for the preview and as the window's text. The dialog, the right
 * click and the slider beside it change the range through SetText, which parses the text, repaints
 * and reports to the row.
 */
#include "panels/uirangeedit.h"

#include <utility>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/prop.h"
#include "panels/rangedlg.h"
#include "platform/dialog.h"
#include "ui/uifont.h"

namespace caldrix {

namespace {

constexpr uint32_t kDialogTitleId = 9432;  // "Upravit: %s"

std::string DialogTitle(const std::string& caption) {
  return FillTextPlaceholder(GetResString(kDialogTitleId), caption);
}

}  // namespace

UIRangeEdit::UIRangeEdit(UIControl* owner, const std::string& value, int unitKind, int decimals,
                         std::string caption)
    : UIControl(kInnerEditId, owner, Prop::kRange), caption_(std::move(caption)) {
  // The parameters hide the inherited members of the same names, hence this->.
  this->unitKind = unitKind;
  this->decimals = decimals;
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, kInnerEditId))
    ReportFatalError("Error creating range window");
  if (!value.empty()) range.FromString(value);
  platform::Wnd::SetText(value);
  Show(true);
}

void UIRangeEdit::SetText(const std::string& text, bool final, bool notify) {
  // An empty text leaves the range and its preview as they were; only the window text becomes
  // empty, and nothing is reported.
  if (!text.empty()) {
    range.FromString(text);
    Invalidate();
  }
  if (Text() != text) platform::Wnd::SetText(text);
  if (notify && owner && !text.empty()) owner->ReportValue(propId, text, final);
}

void UIRangeEdit::OnLButtonDown() {
  // Further clicks wait for the dialog. It opens once the press is over, so that neither the
  // press nor the hover's capture keeps the mouse from it.
  platform::Wnd::Enable(false);
  Post([this] { OpenDialog(); });
}

void UIRangeEdit::OpenDialog() {
  // The hover state is ended by hand and the mouse capture given up before the modal loop starts,
  // so the dialog can receive the mouse.
  if (hover) {
    hover = false;
    ReleaseCapture();
    Invalidate();
  }
  RangeDlg dialog(this, range, DialogTitle(caption_), unitKind, decimals);
  if (dialog.DoModal() == platform::kIdOk) SetText(dialog.working.ToString(), true, true);
  // Runs after OK and Cancel alike, undoing the disable made in OnLButtonDown; without it the
  // strip would take no more clicks.
  platform::Wnd::Enable(true);
}

void UIRangeEdit::OnRButtonDown() { SetText(FormatFixed(range.value, 6), true, true); }

}  // namespace caldrix
