/*
 * Runs the modal editor for a formatted text and the question that opens it for an object's row.
 * OnInitDialog builds the controls and loads the hex form into the rich edit box, which holds the
 * working state from then on. OnCommand routes control and menu commands to that box, and
 * UpdateControls reads the box back into the toggles, swatch and font list, so these keep no state
 * of their own. OnOK turns the box's content into `text`; EditPlacedText then stores it in the
 * object.
 */
#include "plan/rtextdlg.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "foundation/text/stringtable.h"
#include "objects/object.h"
#include "persist/installation.h"
#include "plan/richtext.h"
#include "platform/dialogids.h"
#include "platform/menu.h"
#include "platform/richedit.h"
#include "ui/colorwindow.h"
#include "ui/fontcombobox.h"
#include "ui/toggle.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

// The toggles in template order: their ids, the small-strip icons that show them, and what
// each stands for (an effect of the selection, or the alignment of the text).
struct ToggleSpec {
  int id;
  int icon;
  unsigned effect;  // a RichEdit format part; 0 for an alignment toggle
  int alignment;
};
// The position in this table is also the index into `toggles_`. The first four rows must stay in
// the order of the `effects` array in UpdateControls, and the alignment rows must stay together at
// the end.
constexpr std::array<ToggleSpec, 7> kToggles = {{
    {RTextDlg::kBoldId, 68, platform::RichEdit::kBold, -1},
    {RTextDlg::kItalicId, 69, platform::RichEdit::kItalic, -1},
    {RTextDlg::kUnderlineId, 70, platform::RichEdit::kUnderline, -1},
    {RTextDlg::kStrikeOutId, 71, platform::RichEdit::kStrikeOut, -1},
    {RTextDlg::kLeftId, 72, 0, 0},
    {RTextDlg::kCentreId, 73, 0, 1},
    {RTextDlg::kRightId, 74, 0, 2},
}};
constexpr size_t kFirstAlignmentToggle = 4;
// "Vybrat vše": the select-all entry takes its text from the scene's command.
constexpr uint32_t kSelectAllText = 1006;
// The editing box's background (red 238, green 238, blue 242).
constexpr platform::Color kEditBackground{238, 238, 242, 255};

}  // namespace

RTextDlg::RTextDlg(std::string initial, bool allowAlignment_, bool allowEmpty_)
    : BaseDialog(kTemplateId),
      text(std::move(initial)),
      allowAlignment(allowAlignment_),
      allowEmpty(allowEmpty_) {}

RTextDlg::~RTextDlg() = default;

// Null also before OnInitDialog has created the toggles.
Toggle* RTextDlg::toggle(int id) {
  for (size_t i = 0; i < kToggles.size(); ++i)
    if (kToggles[i].id == id) return toggles_[i].get();
  return nullptr;
}

bool RTextDlg::OnInitDialog() {
  swatch_ = std::make_unique<ColorWindow>();
  swatch_->CreateFromPlaceholder(*this, kColorId, 0);
  fonts_ = std::make_unique<FontComboBox>();
  fonts_->CreateFromPlaceholder(*this);
  for (size_t i = 0; i < kToggles.size(); ++i) {
    toggles_[i] = std::make_unique<Toggle>();
    toggles_[i]->iconIndex = kToggles[i].icon;
    toggles_[i]->Create(this, ItemRect(kToggles[i].id), kToggles[i].id, "");
    // The alignment toggles are hidden rather than left out, because UpdateControls and Layout go
    // through all seven without a null check.
    if (i >= kFirstAlignmentToggle && !allowAlignment) toggles_[i]->Show(false);
  }
  // Created after the swatch, the font list and the toggles: UpdateControls tests only `edit_`
  // before it uses them all, so a notification during setup must not find this box without the
  // others.
  edit_ = std::make_unique<platform::RichEdit>();
  edit_->Create(this, ItemRect(kEditId), platform::Wnd::kTabStop, kEditId);
  edit_->SetFont(UIFont());
  edit_->SetBackground(kEditBackground);
  edit_->SetDisplayPointSize(kDisplayPoints);
  edit_->Show(true);

  RichText initial;
  initial.LoadFromHex(text);
  if (!allowAlignment) initial.alignment = 0;
  initial.WriteToRichEdit(*edit_);
  // Filling the box is no step the user could undo.
  edit_->ClearUndo();
  // Kept aside because OnOK builds a fresh RichText from the box and puts the flag back by hand.
  fitInkTop_ = initial.fitInkTop;

  const platform::Size unit = DialogUnit();
  // 280 by 170 dialog units, four to the unit width and eight to its height: with a unit of 8 x 16
  // pixels that is 560 x 340.
  SetMinSize({280 * unit.width / 4, 170 * unit.height / 8});
  BaseDialog::OnInitDialog();
  edit_->SetFocus();
  // Everything starts selected, so a format chosen first applies to the whole text and typing
  // replaces it.
  edit_->SetSelection(0, -1);
  Layout();
  UpdateControls();
  // The text box keeps the focus: answering true would hand it to the first tab stop of the
  // template, and the user's first keys (and Enter) would go to the buttons.
  return false;
}

void RTextDlg::UpdateControls() {
  if (!edit_) return;
  const platform::RichSelectionFormat selection = edit_->SelectionFormat();
  const platform::RichCharFormat& f = selection.format;
  // An effect counts only when the whole selection shares it: with one bold and one plain word
  // selected, sameBold is false and the bold toggle stays up.
  const bool effects[4] = {selection.sameBold && f.bold, selection.sameItalic && f.italic,
                           selection.sameUnderline && f.underline,
                           selection.sameStrikeOut && f.strikeOut};
  const int alignment = edit_->Alignment();
  for (size_t i = 0; i < kToggles.size(); ++i) {
    const bool down = i < kFirstAlignmentToggle ? effects[i] : kToggles[i].alignment == alignment;
    // Repaints only the toggles that changed, as this runs on nearly every notification of the
    // box.
    if (toggles_[i]->down != down) {
      toggles_[i]->down = down;
      toggles_[i]->Invalidate();
    }
  }
  // A mixed colour shows no colour; the swatch cannot show pure black apart from that.
  swatch_->colour = selection.sameColor ? (f.rgb & 0xFFFFFF) : 0;
  swatch_->Invalidate();
  // A selection of mixed faces passes an empty name, so no single face is claimed for it.
  fonts_->SelectFont(selection.sameFace ? f.face : std::string());
  if (platform::Wnd* ok = ItemWnd(platform::kIdOk)) ok->Enable(allowEmpty || edit_->Length() > 0);
}

void RTextDlg::OnColor() {
  const std::optional<uint32_t> chosen = AskSwatchColour(this, 0);
  if (!chosen) return;
  platform::RichCharFormat format;
  // Only the low 24 bits are kept. The kColor mask names the one part to apply; the other members
  // of `format` are mere defaults.
  format.rgb = *chosen & 0xFFFFFF;
  edit_->ApplyFormat(format, platform::RichEdit::kColor);
  UpdateControls();
}

void RTextDlg::ShowEditMenu(platform::Point screenPoint) {
  using Item = platform::MenuItemTemplate;
  // Each entry's text is the first line of the command's string.
  const auto entry = [](int command, uint32_t textId, bool enabled) {
    std::string text = GetResString(textId);
    // Without a line break find gives npos and substr keeps the whole string; "Undo\nTakes back a
    // step" becomes "Undo".
    text = text.substr(0, text.find('\n'));
    return Item{Item::Kind::kItem, command, text, enabled ? 0u : unsigned{Item::kGrayed}, {}};
  };
  const bool selection = edit_->HasSelection();
  const platform::Menu menu({entry(kUndoCommand, kUndoCommand, edit_->CanUndo()),
                             Item{Item::Kind::kSeparator, 0, {}, 0, {}},
                             entry(kCopyCommand, kCopyCommand, selection),
                             entry(kCutCommand, kCutCommand, selection),
                             entry(kPasteCommand, kPasteCommand, edit_->CanPaste()),
                             entry(kSelectAllCommand, kSelectAllText, true)});
  menu.TrackPopup(*this, screenPoint);
}

void RTextDlg::OnOK() {
  // Repeats the test UpdateControls uses to enable the button, so OnOK itself also refuses an
  // empty text, however it is reached.
  if (!allowEmpty && edit_->Length() == 0) return;
  RichText edited;
  edited.ReadFromRichEdit(*edit_);
  if (!allowAlignment) edited.alignment = 0;
  edited.fitInkTop = fitInkTop_;
  text = edited.SaveToHex();
  EndDialog(platform::kIdOk);
}

void RTextDlg::OnCommand(const platform::CommandEvent& event) {
  if (edit_ && event.id == kEditId) {
    if (event.code == platform::RichEdit::kContextMenu) {
      ShowEditMenu(edit_->ContextMenuPoint());
    } else {
      UpdateControls();
    }
    return;
  }
  if (edit_) {
    switch (event.id) {
      case kUndoCommand:
        edit_->Undo();
        return;
      case kCopyCommand:
        edit_->Copy();
        return;
      case kCutCommand:
        edit_->Cut();
        return;
      case kPasteCommand:
        edit_->Paste();
        return;
      case kSelectAllCommand:
        edit_->SetSelection(0, -1);
        return;
      default:
        break;
    }
  }
  if (fonts_ && event.id == kFontId) {
    if (event.code == platform::DropList::kSelChange) {
      platform::RichCharFormat format;
      format.face = fonts_->GetSelectedText();
      // An empty name means no face is selected, and applying it would give the text a nameless
      // face.
      if (!format.face.empty()) edit_->ApplyFormat(format, platform::RichEdit::kFace);
      edit_->SetFocus();
      UpdateControls();
    }
    return;
  }
  if (swatch_ && event.id == kColorId) {
    OnColor();
    return;
  }
  for (size_t i = 0; edit_ && i < kToggles.size(); ++i) {
    if (event.id != kToggles[i].id) continue;
    // A zero effect marks an alignment row. The toggle is not flipped here; UpdateControls reads
    // the result back from the box.
    if (kToggles[i].effect) {
      edit_->ToggleEffect(kToggles[i].effect);
    } else {
      edit_->SetAlignment(kToggles[i].alignment);
    }
    edit_->SetFocus();
    UpdateControls();
    return;
  }
  BaseDialog::OnCommand(event);
}

void RTextDlg::OnSize(int width, int height) {
  BaseDialog::OnSize(width, height);
  Layout();
}

// Places the text box at the top left, OK above Cancel at its right, and one row of format
// controls along the bottom. OnSize can arrive before the controls exist, so it returns until they
// do; `toggles_` needs no test, being filled before `edit_`.
void RTextDlg::Layout() {
  platform::Wnd* ok = ItemWnd(platform::kIdOk);
  platform::Wnd* cancel = ItemWnd(platform::kIdCancel);
  if (!ok || !cancel || !edit_ || !fonts_ || !swatch_) return;
  const platform::Size unit = DialogUnit();
  const int bx = unit.width;
  const int by = unit.height;
  const platform::Rect client = ClientRect();
  // The lower limits keep the text box's size positive in a tiny window: with a unit of 8 x 16, w
  // is at least 200, x0 is 68 and the box is still 44 wide.
  const int w = std::max(client.Width(), 100 * bx / 4);
  const int h = std::max(client.Height(), 100 * by / 8);
  const int m = 6 * bx / 4;
  const int g = 2 * bx / 4;
  const int t = 6 * by / 8;
  const int bh =
      GetUITheme() && GetUITheme()->buttonHeight() > 0 ? GetUITheme()->buttonHeight() : 14 * by / 8;
  // The row is as high as the taller of button and font list, so (ch - bh) / 2 below is never
  // negative and centres the toggles in it.
  const int ch = std::max(bh, fonts_->ClientRect().Height());
  const int bw = 15 * bx;
  const int tw = 4 * bx;
  const int sw = 24 * bx / 4;
  const int x0 = w - bw - m;
  const int y2 = h - t - ch;
  const int ty = y2 + (ch - bh) / 2;
  // The row runs left to right from here. With bx 8, m is 12, g 4 and tw 32: the font list ends at
  // 192, the effect toggles start at 204, 240, 276 and 312, the swatch at 356, and the alignment
  // toggles at 416, 452 and 488.
  const int x1 = 90 * bx / 4 + 2 * m;
  ok->Move(platform::Rect::FromSize(x0, t, bw, bh));
  cancel->Move(platform::Rect::FromSize(x0, t + by + bh, bw, bh));
  // The height leaves three gaps of t: above the box, between box and row, and below the row.
  edit_->Move(platform::Rect::FromSize(m, t, x0 - 2 * m, h - 3 * t - ch));
  fonts_->Move(platform::Rect::FromSize(m, y2, 90 * bx / 4, 25 * by));
  for (size_t k = 0; k < kFirstAlignmentToggle; ++k)
    toggles_[k]->Move(platform::Rect::FromSize(x1 + static_cast<int>(k) * (tw + g), ty, tw, bh));
  const int xs = x1 + 3 * (tw + g) + tw + m;
  swatch_->Move(platform::Rect::FromSize(xs, ty, sw, bh));
  for (size_t k = kFirstAlignmentToggle; k < kToggles.size(); ++k) {
    const int index = static_cast<int>(k - kFirstAlignmentToggle);
    toggles_[k]->Move(platform::Rect::FromSize(xs + sw + m + index * (tw + g), ty, tw, bh));
  }
  Invalidate();
}

bool EditPlacedText(Object& object, int32_t textRow) {
  if (GetOptionInt("PromptText", 1) == 0) return true;
  std::string text;
  object.GetProp(textRow, text, nullptr);
  RTextDlg dialog(text, true, false);
  if (dialog.DoModal() != platform::kIdOk) return false;
  // Reached only after OK, so closing the editor otherwise leaves the object untouched.
  object.SetProp(textRow, dialog.text, nullptr);
  return true;
}

}  // namespace caldrix
