/*
 * Edits the colour adjustments of one texture and shows their effect on a small preview.
 * `adjustments` and `tint` are the state everything else follows: sliders, edits, the tint swatch,
 * reset and paste change them, RefreshControls brings the controls into line, and ApplyAdjustments
 * recomputes the preview and passes the new texture text to the live callback. `applied_`
 * remembers what the preview last showed, so a refresh that changes nothing does no picture work.
 * The loaded picture stays unadjusted in `source_`, and each new result is computed from it.
 */
#include "materials/brightnessdlg.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/text/numbertext.h"
#include "panels/texturewindow.h"
#include "persist/tintedtexturename.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/editbox.h"
#include "render/textures/texturespec.h"
#include "render/textures/texutils.h"
#include "scene/scene.h"
#include "ui/colorwindow.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

// Copy, paste and the paste button's enabling look up the clipboard format by this one name, so
// they have to share it.
constexpr std::string_view kBrightnessClipboardKind = "Brightness";

// COLORREF (0x00BBGGRR) of a packed colour, and back with alpha 255.
uint32_t SwatchOf(uint32_t packed) { return packed & 0xFFFFFF; }

}  // namespace

BrightnessDlg::BrightnessDlg(std::string_view textureText,
                             std::function<void(const std::string&)> live)
    : BaseDialog(kTemplateId), live_(std::move(live)) {
  const TextureSpec look = ParseTextureSpec(textureText);
  name = look.name;
  adjustments = {look.brightness, look.contrast, look.saturation, look.hue};
  tint = look.tint;
  // Kept apart from `tint` because Reset returns to the tint in the file name, not to zero.
  nameTint = ParseTintedTextureName(look.name);
}

BrightnessDlg::~BrightnessDlg() = default;

// The name goes in as it was received, including a tint it may carry; the preview alone works from
// the plain base name.
std::string BrightnessDlg::GetResultText() const {
  TextureSpec look;
  look.kind = kTexturePicture;
  look.name = name;
  look.brightness = adjustments[0];
  look.contrast = adjustments[1];
  look.saturation = adjustments[2];
  look.hue = adjustments[3];
  look.tint = tint;
  return FormatTextureSpec(look);
}

bool BrightnessDlg::OnInitDialog() {
  swatch_ = std::make_unique<ColorWindow>();
  swatch_->CreateFromPlaceholder(*this, kTintId, SwatchOf(tint));
  for (size_t i = 0; i < sliders_.size(); ++i)
    sliders_[i].CreateFromPlaceholder(*this, kSliderIds[i], -100.0f, 100.0f);
  previewRect_ = ItemRect(kPreviewId);
  // The picture alone, without the tint its name carries, at the preview's size.
  std::string base;
  ParseTintedTextureName(name, &base);
  // The 2 leaves one pixel on each side for the frame OnPaint draws: a preview of 130 by 100 gives
  // a side of 98.
  const int side = std::min(previewRect_.Width(), previewRect_.Height()) - 2;
  source_ = LoadTexturePicture(base, side);
  adjusted_ = source_;
  return BaseDialog::OnInitDialog();
}

void BrightnessDlg::DoDataExchange(bool save) {
  for (size_t i = 0; i < sliders_.size(); ++i) {
    // A slider without a window has no position to read, so its adjustment stays as it was.
    if (!sliders_[i].IsWindow()) continue;
    if (save) {
      adjustments[i] = static_cast<int32_t>(std::lround(sliders_[i].value));
    } else {
      sliders_[i].SetPos(static_cast<float>(adjustments[i]));
    }
  }
  // Runs in both directions, so after a slider moves its edit and the preview follow at once.
  RefreshControls();
}

void BrightnessDlg::RefreshControls() {
  if (platform::Wnd* paste = ItemWnd(kPasteId))
    paste->Enable(platform::Clipboard::Has(Scene::ClipboardFormat(kBrightnessClipboardKind)));
  for (size_t i = 0; i < kEditIds.size(); ++i) {
    if (auto* edit = Item<platform::EditBox>(kEditIds[i]))
      edit->SetText(std::to_string(adjustments[i]));
  }
  if (swatch_ && swatch_->colour != SwatchOf(tint)) {
    swatch_->colour = SwatchOf(tint);
    swatch_->Invalidate();
  }
  // Widened to 64 bits so that a tint of 0xFFFFFFFF becomes 4294967295 and cannot equal the -1
  // that marks a preview not yet made.
  const std::array<int64_t, 5> now = {adjustments[0], adjustments[1], adjustments[2],
                                      adjustments[3], int64_t{tint}};
  if (now != applied_) ApplyAdjustments();
}

void BrightnessDlg::ApplyAdjustments() {
  if (!source_.IsEmpty()) {
    adjusted_ = source_;
    // The stride is in bytes and the pitch in four-byte pixels: 392 bytes a row make a pitch of
    // 98.
    const uint32_t pitch = static_cast<uint32_t>(source_.stride() / 4);
    AdjustImageColors(source_.bits(), adjusted_.bits(), static_cast<uint32_t>(source_.width()),
                      static_cast<uint32_t>(source_.height()), pitch, pitch, adjustments[0],
                      adjustments[1], adjustments[2], adjustments[3], tint, true);
    if (IsWindow()) Invalidate(previewRect_);
  }
  // Set before the callback runs, so a callback that leads back into RefreshControls finds nothing
  // new and does not start another round. The callback is told even when no picture could be
  // loaded.
  applied_ = {adjustments[0], adjustments[1], adjustments[2], adjustments[3], int64_t{tint}};
  if (live_) live_(GetResultText());
}

std::array<uint8_t, BrightnessDlg::kRecordSize> BrightnessDlg::Record() const {
  std::array<uint8_t, kRecordSize> bytes{};
  // The cast keeps the tint's bits, and TakeRecord casts them back. The order of the five values
  // is the record's layout and has to match there.
  const int32_t values[5] = {adjustments[0], adjustments[1], adjustments[2], adjustments[3],
                             static_cast<int32_t>(tint)};
  std::memcpy(bytes.data(), values, kRecordSize);
  return bytes;
}

bool BrightnessDlg::TakeRecord(const std::vector<uint8_t>& bytes) {
  if (bytes.size() != kRecordSize) return false;
  int32_t values[5];
  std::memcpy(values, bytes.data(), kRecordSize);
  // The record comes from the clipboard, so its adjustments are brought into the sliders' range:
  // 140 becomes 100. The tint is taken whole.
  for (size_t i = 0; i < 4; ++i) adjustments[i] = std::clamp(values[i], -100, 100);
  tint = static_cast<uint32_t>(values[4]);
  return true;
}

void BrightnessDlg::OnEditKillFocus(int index) {
  auto* edit = Item<platform::EditBox>(kEditIds[static_cast<size_t>(index)]);
  if (!edit) return;
  const int32_t value =
      static_cast<int32_t>(std::clamp<int64_t>(ParseCInteger(edit->Text()), -100, 100));
  edit->SetText(std::to_string(value));
  // The slider has to move before UpdateData(true), because saving reads the adjustments from the
  // sliders and would otherwise bring back the old value.
  sliders_[static_cast<size_t>(index)].SetPos(static_cast<float>(value));
  adjustments[static_cast<size_t>(index)] = value;
  UpdateData(true);
}

void BrightnessDlg::PickTint() {
  const std::optional<uint32_t> chosen = AskSwatchColour(this, SwatchOf(tint));
  if (!chosen) return;
  // The full alpha keeps a chosen black apart from no tint: black is stored as 0xFF000000, while 0
  // means none.
  tint = *chosen | 0xFF000000u;
  swatch_->colour = SwatchOf(tint);
  swatch_->Invalidate();
  ApplyAdjustments();
}

void BrightnessDlg::OnCommand(const platform::CommandEvent& event) {
  // Edits report the loss of focus with their own code, so they are matched before the test below
  // hands nonzero codes to the base class.
  for (size_t i = 0; i < kEditIds.size(); ++i) {
    if (event.id == kEditIds[i] && event.code == platform::EditBox::kKillFocus)
      return OnEditKillFocus(static_cast<int>(i));
  }
  if (event.code != 0) return BaseDialog::OnCommand(event);
  switch (event.id) {
    case kTintId:
      return PickTint();
    case kResetId:
      adjustments = {0, 0, 0, 0};
      tint = nameTint;
      // The values were changed directly, so they are pushed out to the sliders here; reading the
      // sliders instead would undo the reset.
      UpdateData(false);
      return;
    case kCopyId: {
      const std::array<uint8_t, kRecordSize> record = Record();
      platform::Clipboard::Set(Scene::ClipboardFormat(kBrightnessClipboardKind), record);
      // The clipboard now holds a record, so the paste button can be enabled.
      RefreshControls();
      return;
    }
    case kPasteId: {
      std::vector<uint8_t> bytes;
      if (platform::Clipboard::Get(Scene::ClipboardFormat(kBrightnessClipboardKind), &bytes) &&
          TakeRecord(bytes)) {
        // Reached only when a record of the right size was taken; otherwise the values and
        // controls stay as they are.
        UpdateData(false);
      }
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

void BrightnessDlg::OnScroll(const platform::ScrollEvent& /*event*/) { UpdateData(true); }

void BrightnessDlg::OnPaint(platform::Canvas& canvas) {
  BaseDialog::OnPaint(canvas);
  if (previewRect_.IsEmpty()) return;
  canvas.FillRect(previewRect_, ThemeColor(GetThemeColors().BackColor));
  if (!adjusted_.IsEmpty()) {
    canvas.DrawImage(adjusted_,
                     platform::Rect::FromSize(previewRect_.left + 1, previewRect_.top + 1,
                                              adjusted_.width(), adjusted_.height()),
                     {0, 0, adjusted_.width(), adjusted_.height()});
  }
  // Drawn last, so the frame lies over the background and the picture's edge.
  canvas.FrameRect(previewRect_, ThemeColor(GetThemeColors().DivLineColor));
}

bool BrightnessDlg::OnHelp() {
  OpenHelpLink(kHelpTopic);
  return true;
}

}  // namespace caldrix
