/*
 * Edits a picture's width and height as text and keeps the two consistent. Data exchange in either
 * direction runs ApplySizeRules and writes the result back, so a height that follows from the
 * width shows at once. The order is field to text, rules, then text to field. A positive aspect
 * takes precedence over the picture kind.
 */
#include "environment/customresdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "panels/settingspage.h"
#include "platform/droplist.h"
#include "platform/editbox.h"

namespace caldrix {

namespace {

constexpr uint32_t kPictureKindsString = 10312;

int64_t Limited(int64_t side) {
  return std::clamp<int64_t>(side, CustomResDlg::kMinSide, CustomResDlg::kMaxSide);
}

// Compares text and not numbers, so "0800" is also rewritten as "800".
void SetIfDifferent(std::string& text, int64_t value) {
  const std::string wanted = std::to_string(value);
  if (text != wanted) text = wanted;
}

}  // namespace

// The kind passed in is not used; the dialog starts at kind 0, which matches the list entry
// selected in OnInitDialog.
CustomResDlg::CustomResDlg(int /*pictureKind*/, int width, int height, float aspect)
    : BaseDialog(kTemplateId),
      widthText(std::to_string(width)),
      heightText(std::to_string(height)),
      pictureKind(0),
      aspect_(aspect) {}

void CustomResDlg::ApplySizeRules(int pictureKind, float aspect, std::string& widthText,
                                  std::string& heightText) {
  int64_t width = Limited(ParseCInteger(widthText));
  // The height is left as typed at this point, since both derived cases below replace it;
  // OnCommand limits a typed one.
  int64_t height = ParseCInteger(heightText);
  if (aspect > 0.0f && std::isfinite(aspect)) {
    // Aspect is width over height: 800 at an aspect of 2 gives 400.
    height = std::llround(static_cast<double>(width) / aspect);
    if (height > kMaxSide) {
      // When a narrow aspect pushes the height over the maximum, the width is worked out back from
      // that maximum, so the proportions hold. At an aspect of 0.5 the width becomes half of
      // kMaxSide.
      width = std::llround(kMaxSide * static_cast<double>(aspect));
      height = kMaxSide;
    }
    width = Limited(width);
    height = Limited(height);
  } else if (pictureKind == 1) {
    // Kind 1 is twice as wide as it is high, so 1000 gives 500; an odd width rounds down.
    height = width / 2;
  }
  SetIfDifferent(widthText, width);
  SetIfDifferent(heightText, height);
}

bool CustomResDlg::OnInitDialog() {
  if (auto* kinds = Item<platform::DropList>(kKindId)) {
    const std::string names = GetResString(kPictureKindsString);
    size_t start = 0;
    while (start <= names.size()) {
      // Without a further comma the end of the string closes the last name, and start then moves
      // past the end and stops the loop.
      const size_t comma = std::min(names.find(',', start), names.size());
      kinds->AddItem(names.substr(start, comma - start));
      // With a fixed aspect only a normal picture fits.
      if (aspect_ > 0.0f) break;
      start = comma + 1;
    }
    kinds->SetCurSel(0);
  }
  return BaseDialog::OnInitDialog();
}

void CustomResDlg::DoDataExchange(bool save) {
  if (save) {
    ExchangeTextItem(*this, true, kWidthId, widthText);
    ExchangeTextItem(*this, true, kHeightId, heightText);
    // A negative index means that nothing is selected, and the kind then stays as it was.
    if (auto* kinds = Item<platform::DropList>(kKindId); kinds && kinds->CurSel() >= 0)
      pictureKind = kinds->CurSel();
  }
  ApplySizeRules(pictureKind, aspect_, widthText, heightText);
  ExchangeTextItem(*this, false, kWidthId, widthText);
  ExchangeTextItem(*this, false, kHeightId, heightText);
  if (platform::Wnd* kinds = ItemWnd(kKindId)) kinds->Enable(false);
  // The height can be typed only when nothing derives it: kind 0 and no fixed aspect.
  if (platform::Wnd* height = ItemWnd(kHeightId))
    height->Enable(pictureKind == 0 && !(aspect_ > 0.0f));
}

void CustomResDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus &&
      (event.id == kWidthId || event.id == kHeightId)) {
    std::string text;
    ExchangeTextItem(*this, true, event.id, text);
    const int64_t value = ParseCInteger(text);
    // Only the height is limited here, because the rules run by the data exchange limit the width.
    text = std::to_string(event.id == kHeightId ? Limited(value) : value);
    ExchangeTextItem(*this, false, event.id, text);
    // Runs after the cleaned number is back in the field, since the exchange reads both sizes from
    // the fields again.
    UpdateData(true);
    return;
  }
  if (event.id == kKindId && event.code == platform::DropList::kSelChange) {
    UpdateData(true);
    return;
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
