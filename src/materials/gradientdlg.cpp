/*
 * Edits the two colours of a gradient texture: the constructor parses them out of a texture text
 * and GetResultText formats them back into one. The shared state is startColour and endColour. A
 * command from a swatch or an eyedropper changes one of them, then the swatches are refreshed and
 * the data exchange redraws the preview image, which OnPaint scales into its rectangle.
 */
#include "materials/gradientdlg.h"

#include "platform/canvas.h"
#include "render/textures/texturespec.h"
#include "render/textures/texutils.h"
#include "ui/colorwindow.h"
#include "ui/pickcolor.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"

namespace caldrix {

GradientDlg::GradientDlg(std::string_view textureText) : BaseDialog(kTemplateId) {
  const TextureSpec look = ParseTextureSpec(textureText);
  // For an empty text or another kind of texture both fields keep their member defaults.
  if (!textureText.empty() && look.kind == kTextureGradient) {
    startColour = look.gradientColour1;
    endColour = look.gradientColour2;
  }
}

GradientDlg::~GradientDlg() = default;

std::string GradientDlg::GetResultText() const {
  TextureSpec look;
  look.kind = kTextureGradient;
  look.gradientColour1 = startColour;
  look.gradientColour2 = endColour;
  return FormatTextureSpec(look);
}

bool GradientDlg::OnInitDialog() {
  startSwatch_ = std::make_unique<ColorWindow>();
  startSwatch_->CreateFromPlaceholder(*this, kStartSwatchId, startColour & 0xFFFFFF);
  endSwatch_ = std::make_unique<ColorWindow>();
  endSwatch_->CreateFromPlaceholder(*this, kEndSwatchId, endColour & 0xFFFFFF);
  startPick_ = std::make_unique<PickColor>();
  startPick_->Create(this, ItemRect(kStartPickId), kStartPickId, "");
  endPick_ = std::make_unique<PickColor>();
  endPick_->Create(this, ItemRect(kEndPickId), kEndPickId, "");
  previewRect_ = ItemRect(kPreviewId);
  return BaseDialog::OnInitDialog();
}

// Works the same for both directions of the exchange and redraws only when a colour differs from
// the one last drawn. The drawn_ flag forces the first fill, when drawnStart_ and drawnEnd_ do not
// describe a picture yet.
void GradientDlg::DoDataExchange(bool /*save*/) {
  if (drawn_ && drawnStart_ == startColour && drawnEnd_ == endColour) return;
  // The stride is in bytes, and dividing by 4 gives the row length in 32-bit pixels.
  FillGradient(preview_.bits(), kPreviewSize, kPreviewSize,
               static_cast<uint32_t>(preview_.stride() / 4), startColour, endColour, true);
  drawnStart_ = startColour;
  drawnEnd_ = endColour;
  drawn_ = true;
  if (IsWindow()) Invalidate(previewRect_);
}

void GradientDlg::PickSwatch(uint32_t& colour) {
  // The colour dialog works without alpha, so the top byte is masked off going in and set to 255
  // coming back. With no choice made the colour stays untouched.
  if (const std::optional<uint32_t> chosen = AskSwatchColour(this, colour & 0xFFFFFF))
    colour = *chosen | 0xFF000000u;
}

void GradientDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == 0) {
    switch (event.id) {
      case kStartSwatchId:
        PickSwatch(startColour);
        break;
      case kEndSwatchId:
        PickSwatch(endColour);
        break;
      case kStartPickId:
        startColour = startPick_->pickedColour | 0xFF000000u;
        break;
      case kEndPickId:
        endColour = endPick_->pickedColour | 0xFF000000u;
        break;
      case kHelpId:
        OnHelp();
        // Help changes no colour, so it skips the refresh below.
        return;
      default:
        return BaseDialog::OnCommand(event);
    }
    startSwatch_->colour = startColour & 0xFFFFFF;
    endSwatch_->colour = endColour & 0xFFFFFF;
    startSwatch_->Invalidate();
    endSwatch_->Invalidate();
    UpdateData(true);
    return;
  }
  BaseDialog::OnCommand(event);
}

void GradientDlg::OnPaint(platform::Canvas& canvas) {
  BaseDialog::OnPaint(canvas);
  if (previewRect_.IsEmpty()) return;
  canvas.DrawImage(preview_, previewRect_, {0, 0, kPreviewSize, kPreviewSize},
                   platform::ImageFilter::kSmooth);
  canvas.FrameRect(previewRect_, platform::Color{64, 64, 64, 255});
}

bool GradientDlg::OnHelp() {
  OpenHelpLink(kHelpTopic);
  return true;
}

}  // namespace caldrix
