/*
 * Runs a rename box from creation to a single report to its owner. Create resets the state, fills
 * the box and installs the filter; each accepted printable character then posts a resize. Keys and
 * loss of focus all lead to EndEdit, which lets only the first of them through.
 */
#include "ui/inplaceedit.h"

#include <algorithm>

#include "foundation/text/localedigits.h"
#include "persist/fileutils.h"
#include "platform/font.h"
#include "platform/text.h"
#include "ui/dpiscale.h"
#include "ui/edit.h"
#include "ui/uifont.h"

namespace caldrix {
namespace {

std::string Utf8Of(char32_t c) {
  std::string out;
  platform::AppendUtf8(out, c);
  return out;
}

}  // namespace

bool InPlaceEdit::Create(platform::Wnd* parent, InPlaceEditOwner* owner, const platform::Rect& rect,
                         int id, std::string_view text, Kind editKind) {
  kind = editKind;
  unchanged = false;
  ended = false;
  initialText = std::string(text);
  owner_ = owner;
  // Tab, Enter and Escape end the edit: the dialog or list around it never sees them.
  if (!EditBox::Create(parent, rect, kWantTabEnter, id)) return false;
  SetFont(UIFont());
  SetText(text);
  SetLimit(kind == kNumber ? 12 : 1024);
  // Lambda and posted call both capture this edit, so they rely on it still existing.
  SetCharFilter([this](char32_t c) { return Accepts(c); });
  Show(true);
  SetFocus();
  SetSelection(0, -1);
  return true;
}

bool InPlaceEdit::Accepts(char32_t c) {
  // Control characters such as Backspace (8) pass for every kind, or the text could not be edited.
  if (c < 32) return true;
  if (kind == kFileName && !IsValidFileNameChar(c)) {
    ShowBalloonTip(RefusedFileNameCharsText());
    return false;
  }
  if (kind == kNumber && GetLocaleDigits(true).find(Utf8Of(c)) == std::string::npos) return false;
  // The text grows once the character is in.
  Post([this] { FitText(); });
  return true;
}

void InPlaceEdit::FitText() {
  const int needed = platform::MeasureText(Text(), UIFont()).width + DpiScale(6);
  const platform::Rect client = ClientRect();
  if (client.Width() >= needed) return;
  platform::Wnd* parent = Parent();
  if (!parent) return;
  const platform::Rect screen = ScreenRect();
  const platform::Point topLeft = parent->ScreenToClient({screen.left, screen.top});
  // With the edit at 10 to 90, 120 pixels needed and the parent ending at 100, the right edge
  // becomes 100; the later max keeps it from ever shrinking.
  const int right = std::min(topLeft.x + needed, parent->ClientRect().right);
  Move({topLeft.x, topLeft.y, std::max(right, topLeft.x + client.Width()),
        topLeft.y + client.Height()});
}

void InPlaceEdit::OnKeyDown(const platform::KeyEvent& event) {
  if (ended) return;
  if (event.vk == platform::Vk::kReturn || event.vk == platform::Vk::kTab)
    EndEdit(false);
  else if (event.vk == platform::Vk::kEscape)
    EndEdit(true);
}

void InPlaceEdit::OnKillFocus() { EndEdit(false); }

void InPlaceEdit::EndEdit(bool cancel) {
  if (ended) return;
  // Set before the owner is called: closing the box there can take the focus away and lead back
  // here.
  ended = true;
  unchanged = cancel || Text() == initialText;
  // Stays last, since the owner may have destroyed this object.
  if (owner_) owner_->OnRenameEnd(id(), Text(), !unchanged);
}

}  // namespace caldrix
