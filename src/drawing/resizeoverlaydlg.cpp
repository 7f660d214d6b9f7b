/*
 * Keeps the distance as text in the design's units and turns it into inches when asked. A text is
 * read, limited and formatted again when the field loses the focus, and GetDistance reads that
 * text back, so the result is what the field shows and not the unrounded measured value.
 */
#include "drawing/resizeoverlaydlg.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "panels/settingspage.h"
#include "platform/editbox.h"

namespace caldrix {

namespace {

constexpr int kLengthKind = 1;
constexpr unsigned kDistanceDecimals = 1;

std::string DistanceText(float inches) {
  return FormatUnitValue(kLengthKind, inches, kDistanceDecimals);
}

}  // namespace

ResizeOverlayDlg::ResizeOverlayDlg(float measured)
    : BaseDialog(kTemplateId), distanceText(DistanceText(measured)) {}

std::optional<float> ResizeOverlayDlg::ReadDistance(std::string text) {
  NormalizeNumberText(text);
  // The digit test tells text that is no length from a real zero: "abc" gives none, while "0"
  // gives a value that the callers raise to the minimum.
  if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const float value = ParseLength(text);
  return std::isfinite(value) ? value : 0.0f;
}

// With "60" shown before, typing "abc" keeps 60 inches, while a typed length of 50000 inches
// becomes 36000.
std::string ResizeOverlayDlg::CorrectText(const std::string& typed, const std::string& previous) {
  // Text that is no length must not become the 1-inch minimum: the field keeps its value.
  const float value = ReadDistance(typed).value_or(ReadDistance(previous).value_or(kMinDistance));
  return DistanceText(std::clamp(value, kMinDistance, kMaxDistance));
}

float ResizeOverlayDlg::GetDistance() const {
  return std::clamp(ReadDistance(distanceText).value_or(kMinDistance), kMinDistance, kMaxDistance);
}

void ResizeOverlayDlg::DoDataExchange(bool save) {
  ExchangeTextItem(*this, save, kDistanceId, distanceText);
}

void ResizeOverlayDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kDistanceId && event.code == platform::EditBox::kKillFocus) {
    if (auto* edit = Item<platform::EditBox>(kDistanceId)) {
      // distanceText still holds the earlier value here and serves as the fallback, so UpdateData
      // must come after the correction.
      edit->SetText(CorrectText(edit->Text(), distanceText));
      UpdateData(true);
    }
    return;
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
