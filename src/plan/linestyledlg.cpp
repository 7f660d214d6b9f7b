/*
 * Runs the line style editor on its own copy of a style. Initialising creates the picture lists
 * over template placeholders, fills them, and then selects the rows that match the style. User
 * choices are written straight into the style, and SelectAll or SelectWidth carries the style back
 * to the controls after a paste or a width choice. List rows and style numbers differ by one when
 * "No Line" is not offered, so both directions must convert alike. Copy and Paste pass the style's
 * text form through the clipboard.
 */
#include "plan/linestyledlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "persist/textcodec.h"
#include "plan/linewidthdlg.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "scene/scene.h"
#include "ui/bitmapcombobox.h"
#include "ui/colorwindow.h"
#include "ui/combobox.h"
#include "ui/uifont.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr std::string_view kClipboardKind = "LineStyle";
constexpr platform::Color kMagenta{255, 0, 255, 255};
constexpr platform::Color kLineBlack{0, 0, 0, 255};
// Widths show with two decimals: the finest metric preset is a quarter of a centimetre.
constexpr unsigned kWidthDecimals = 2;
// Pen widths (pixels) of the width previews.
constexpr std::array<int, LineStyleDlg::kPresetCount> kPresetPens = {1, 2, 3, 6, 8, 10, 14};
// How far the open lists reach below their fields, in dialog units of a 96 dpi screen.
constexpr int kOpenListHeight = 120;

// Scales a 96 dpi length to the screen, rounding up: 3 pixels at 120 dpi give (360 + 95) / 96 = 4.
int Scaled(int pixels) { return (platform::ScreenDpi() * pixels + 95) / 96; }

// On and off runs (in pen widths) of the patterns 1 to 5: solid, dot, dash, dash-dot and
// dash-dot-dot; an empty list draws a solid line.
const std::vector<int>& DashPattern(int style) {
  static const std::vector<int> kPatterns[] = {{},     {},           {1, 1},
                                               {6, 2}, {6, 2, 1, 2}, {6, 2, 1, 2, 1, 2}};
  return kPatterns[std::clamp(style, 0, 5)];
}

// A preview picture: a magenta (see-through) background with a black line at half height from
// x = 3 to `width` - `rightMargin`, `pen` pixels thick with flat ends, in `style`'s pattern.
platform::Image LinePicture(int width, int height, int pen, int style, int rightMargin) {
  platform::Image image(std::max(width, 1), std::max(height, 1));
  image.Fill(kMagenta);
  platform::Canvas canvas(image);
  const int top = height / 2 - pen / 2;
  const int end = width - rightMargin;
  const std::vector<int>& pattern = DashPattern(style);
  if (pattern.empty()) {
    canvas.FillRect({3, top, end, top + pen}, kLineBlack);
    return image;
  }
  // Even entries draw and odd ones skip. For style 3 with a 3-pixel pen, {6, 2} draws x 3 to 21,
  // leaves a gap to 27 and repeats, cutting a dash that would pass `end`. The runs must be
  // positive or the loop would not finish.
  int x = 3;
  for (size_t i = 0; x < end; i = (i + 1) % pattern.size()) {
    const int run = pattern[i] * pen;
    if (i % 2 == 0) canvas.FillRect({x, top, std::min(x + run, end), top + pen}, kLineBlack);
    x += run;
  }
  return image;
}

std::vector<std::string> SplitTexts(uint32_t id) {
  std::vector<std::string> parts;
  SplitString(GetResString(id), parts, ',');
  for (std::string& part : parts) part = std::string(TrimWhiteSpace(part));
  return parts;
}

// The combo box of a placeholder, over the placeholder's place.
void CreateOverPlaceholder(LineStyleDlg& dialog, BitmapComboBox& box, int id) {
  platform::Rect rect = dialog.ItemRect(id);
  rect.bottom = rect.top + Scaled(kOpenListHeight);
  if (platform::Wnd* placeholder = dialog.ItemWnd(id)) placeholder->Show(false);
  // The box takes over the placeholder's id, so OnCommand can tell the two lists apart by the
  // template's ids.
  box.Create(&dialog, rect, id);
}

}  // namespace

const std::array<float, LineStyleDlg::kPresetCount> LineStyleDlg::kImperialWidths = {
    0.1f, 1.0f, 2.0f, 4.0f, 6.0f, 12.0f, 24.0f};
// Round metric sizes held in inches: 0.25, 2, 5, 10, 15, 30 and 60 cm; 2 / 2.54 gives 0.787402.
const std::array<float, LineStyleDlg::kPresetCount> LineStyleDlg::kMetricWidths = {
    0.0984252f, 0.787402f, 1.968504f, 3.937008f, 5.905512f, 11.811024f, 23.622047f};

LineStyleDlg::LineStyleDlg(const LineStyle& start, bool allowNoLine)
    : BaseDialog(kTemplateId), style(start), noLine(allowNoLine) {}

LineStyleDlg::~LineStyleDlg() = default;

float LineStyleDlg::PresetWidth(int index) {
  const size_t i = static_cast<size_t>(std::clamp(index, 0, kPresetCount - 1));
  return GetUnitSettings().metric ? kMetricWidths[i] : kImperialWidths[i];
}

std::string LineStyleDlg::ClipboardFormat() { return Scene::ClipboardFormat(kClipboardKind); }

bool LineStyleDlg::OnInitDialog() {
  styleList_ = std::make_unique<BitmapComboBox>();
  widthList_ = std::make_unique<BitmapComboBox>();
  swatch_ = std::make_unique<ColorWindow>();
  // The lists must exist before they are filled, because the pictures are sized from their client
  // areas, and must be filled before SelectAll picks rows.
  CreateOverPlaceholder(*this, *styleList_, kStyleId);
  CreateOverPlaceholder(*this, *widthList_, kWidthId);
  swatch_->CreateFromPlaceholder(*this, kColorId, style.color & 0xFFFFFFu);
  FillWidthList();
  FillStyleList();
  if (auto* corners = Item<ComboBox>(kCornerId)) corners->SetItems(SplitTexts(kCornerTexts), -1);
  if (auto* offsets = Item<ComboBox>(kOffsetId)) offsets->SetItems(SplitTexts(kOffsetTexts), -1);
  SelectAll();
  return BaseDialog::OnInitDialog();
}

// Measures the preset labels first, so that the line pictures share one width: what the widest
// label and the scaled margins leave over. The custom entry goes last, at row kPresetCount, which
// SelectWidth and OnWidthChosen rely on.
void LineStyleDlg::FillWidthList() {
  std::vector<std::string> labels;
  int widest = 0;
  for (int i = 0; i < kPresetCount; ++i) {
    labels.push_back(" " + FormatUnitValue(kUnitLength, PresetWidth(i), kWidthDecimals));
    widest = std::max(widest, platform::MeasureText(labels.back(), UIFont()).width);
  }
  const int width = widthList_->ClientRect().Width() - Scaled(6) - Scaled(20) - widest;
  for (int i = 0; i < kPresetCount; ++i) {
    const platform::Image picture =
        LinePicture(width, Scaled(16), kPresetPens[static_cast<size_t>(i)], 1, 3);
    widthList_->AddItem(labels[static_cast<size_t>(i)], i, picture);
  }
  widthList_->AddItem(GetResString(kCustomWidthText), kPresetCount, platform::Image());
}

void LineStyleDlg::FillStyleList() {
  // With "No Line" present, a row's index equals its style number; without it, row 0 is style 1.
  if (noLine) styleList_->AddItem(GetResString(kNoLineText), 0, platform::Image());
  const int width = styleList_->ClientRect().Width();
  for (int s = 1; s <= 5; ++s) styleList_->AddItem("", s, LinePicture(width, Scaled(16), 3, s, 6));
}

void LineStyleDlg::SelectWidth() {
  // Clears the label of an earlier custom width, which would otherwise stay when a preset or no
  // row is selected.
  widthList_->displayText.clear();
  if (style.width == -1.0f) {
    widthList_->SetCurSel(-1);
    widthList_->Invalidate();
    return;
  }
  for (int i = 0; i < kPresetCount; ++i) {
    // The match uses only the column of the current units: 2 inches selects row 2 in imperial, but
    // in metric it differs from 1.968504 and falls through to the custom row.
    if (std::fabs(PresetWidth(i) - style.width) < 0.00001f) {
      widthList_->SetCurSel(i);
      widthList_->Invalidate();
      return;
    }
  }
  widthList_->displayText = FormatUnitValue(kUnitLength, style.width, kWidthDecimals);
  widthList_->SetCurSel(widthList_->displayText.empty() ? -1 : kPresetCount);
  widthList_->Invalidate();
}

void LineStyleDlg::SelectAll() {
  // A mixed style (-1) shows no choice; so does "No Line" where it is not offered.
  const int styleIndex = style.style < 0 ? -1 : noLine ? style.style : style.style - 1;
  styleList_->SetCurSel(styleIndex);
  SelectWidth();
  if (auto* corners = Item<ComboBox>(kCornerId)) corners->SetCurSel(style.corner);
  if (auto* offsets = Item<ComboBox>(kOffsetId)) offsets->SetCurSel(style.offset);
  swatch_->colour = style.color & 0xFFFFFFu;
  swatch_->Invalidate();
  RefreshEnabled();
}

void LineStyleDlg::RefreshEnabled() {
  // A mixed style of -1 counts as a line, so the other fields stay editable for the whole
  // selection.
  const bool line = style.style != 0;
  swatch_->Enable(line);
  widthList_->Enable(line);
  if (auto* corners = ItemWnd(kCornerId)) corners->Enable(line);
  if (auto* offsets = ItemWnd(kOffsetId)) offsets->Enable(line);
  if (auto* paste = ItemWnd(kPasteId)) paste->Enable(platform::Clipboard::Has(ClipboardFormat()));
}

void LineStyleDlg::OnWidthChosen() {
  const int index = widthList_->CurSel();
  if (index < 0) return;
  if (index < kPresetCount) {
    style.width = PresetWidth(index);
  } else {
    // A mixed width of -1 opens the custom dialog with an empty field. If it is cancelled the
    // width stays, and SelectWidth below moves the list back from the custom row to the old
    // choice.
    LineWidthDlg custom(style.width);
    if (custom.DoModal(this) == platform::kIdOk) style.width = LineWidthDlg::ReadWidth(custom.text);
  }
  SelectWidth();
}

void LineStyleDlg::OnSwatch() {
  const std::optional<uint32_t> chosen = AskSwatchColour(this, style.color);
  if (!chosen) return;
  // Full alpha keeps a chosen black (0xFF000000) distinct from 0, the mark for mixed colours.
  style.color = *chosen | 0xFF000000u;
  swatch_->colour = *chosen & 0xFFFFFFu;
  swatch_->Invalidate();
}

void LineStyleDlg::Copy() {
  // UTF-16 characters with a terminating zero: the form the style keeps on the clipboard, which
  // Paste below reads back.
  std::string bytes;
  detail::AppendUtf8AsUtf16Le(bytes, LineStyleToText(style));
  bytes.append(2, '\0');
  platform::Clipboard::Set(ClipboardFormat(),
                           {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  RefreshEnabled();
}

bool LineStyleDlg::PasteText(const std::string& text) {
  if (!LineStyleFromText(style, text)) return false;
  // Where "No Line" is not offered, a pasted style 0 becomes 1, the solid line.
  if (!noLine && style.style == 0) style.style = 1;
  // The controls exist only once the dialog has a window, so before that only the style changes.
  if (IsWindow()) SelectAll();
  return true;
}

void LineStyleDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::DropList::kSelChange) {
    if (event.id == kStyleId) {
      const int index = styleList_->CurSel();
      // Reverses the row mapping of SelectAll: row 2 is style 2 with "No Line" and style 3
      // without.
      if (index >= 0) style.style = std::max(0, noLine ? index : index + 1);
      RefreshEnabled();
      return;
    }
    if (event.id == kWidthId) return OnWidthChosen();
    if (event.id == kCornerId || event.id == kOffsetId) {
      auto* list = Item<ComboBox>(event.id);
      if (list && list->CurSel() >= 0)
        (event.id == kCornerId ? style.corner : style.offset) = list->CurSel();
      return;
    }
  }
  if (event.code != 0) return BaseDialog::OnCommand(event);
  switch (event.id) {
    case kColorId:
      return OnSwatch();
    case kCopyId:
      return Copy();
    case kPasteId: {
      std::vector<uint8_t> bytes;
      if (!platform::Clipboard::Get(ClipboardFormat(), &bytes)) return;
      std::string text;
      detail::AppendUtf16AsUtf8(text, reinterpret_cast<const char16_t*>(bytes.data()),
                                bytes.size() / 2);
      // Cuts the text at the first zero, dropping the terminator Copy added: "AB" arrives as 6
      // bytes, 3 characters, and ends as 2.
      text.resize(std::strlen(text.c_str()));
      PasteText(text);
      return;
    }
    case kHelpId:
      OnHelp();
      return;
    default:
      break;
  }
  BaseDialog::OnCommand(event);
}

bool LineStyleDlg::OnHelp() {
  OpenHelpLink(kHelpTopic);
  return true;
}

bool EditLineStyleModal(LineStyle& style, bool noLine) {
  LineStyleDlg dialog(style, noLine);
  if (dialog.DoModal() != platform::kIdOk) return false;
  style = dialog.style;
  return true;
}

}  // namespace caldrix
