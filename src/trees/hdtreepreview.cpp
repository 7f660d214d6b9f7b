/*
 * Shows one of a series of yearly pictures, chosen with a slider. The dialog's position is the
 * shared state: a scroll of the slider goes through UpdateData to DoDataExchange, which stores the
 * rounded position, rewrites the year label and repaints the picture window. That window keeps no
 * picture itself and reads the years, position and caption back from the dialog at each paint.
 */
#include "trees/hdtreepreview.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "platform/canvas.h"
#include "ui/slider.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr platform::Color kBackground{170, 169, 167, 255};
constexpr platform::Color kCaptionColour{255, 255, 255, 255};
constexpr int kCaptionMargin = 4;

}  // namespace

HDTreePreviewWin::HDTreePreviewWin(HDTreePreview& dialog)
    : dialog_(dialog), font_(platform::Font::FromPointSize("Arial", 120)) {}

void HDTreePreviewWin::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  const int w = client.Width();
  const int h = std::max(client.Height(), 1);
  canvas.FillRect(client, kBackground);
  const std::vector<platform::Image>& years = dialog_.years();
  // A negative position shows the first year; one past the end leaves just the background and the
  // caption.
  const size_t index = static_cast<size_t>(std::max(dialog_.position, 0));
  if (index < years.size() && !years[index].IsEmpty()) {
    const platform::Image& picture = years[index];
    // The picture fills a square as high as the window: 300 by 200 gives side 50 and a square from
    // 50 to 250. In a window narrower than high, side is negative and the square runs over both
    // edges.
    const int side = (w - h) / 2;
    canvas.DrawImage(picture, platform::Rect{side, 0, w - side, h},
                     platform::Rect{0, 0, picture.width(), picture.height()},
                     platform::ImageFilter::kSmooth, 1.0);
  }
  canvas.DrawText(
      dialog_.caption(),
      platform::Rect{kCaptionMargin, kCaptionMargin, w, kCaptionMargin + font_.Height()}, font_,
      kCaptionColour, platform::kTextLeft | platform::kTextSingleLine);
}

HDTreePreview::HDTreePreview(std::string title, const std::vector<platform::Image>& years,
                             std::string caption, int32_t firstYear)
    : BaseDialog(kTemplateId),
      title_(std::move(title)),
      years_(years),
      caption_(std::move(caption)),
      firstYear_(firstYear) {}

HDTreePreview::~HDTreePreview() = default;

bool HDTreePreview::OnInitDialog() {
  SetText(title_);
  const platform::Rect area = ItemRect(kPictureId);
  // Both children are made before the base initialisation, so a data exchange run from there finds
  // them.
  picture_ = std::make_unique<HDTreePreviewWin>(*this);
  if (picture_->Create(this, area, 0, kPictureId)) picture_->Show(true);
  // Without pictures the slider still gets a valid range, 0 to 0.
  const int32_t last = std::max(static_cast<int32_t>(years_.size()) - 1, 0);
  slider_ = std::make_unique<Slider>();
  slider_->CreateFromPlaceholder(*this, kSliderId, 0.0f, static_cast<float>(last));
  return BaseDialog::OnInitDialog();
}

void HDTreePreview::DoDataExchange(bool save) {
  const int32_t last = std::max(static_cast<int32_t>(years_.size()) - 1, 0);
  if (slider_) {
    if (save)
      position = std::clamp(static_cast<int32_t>(std::lround(slider_->value)), 0, last);
    else
      slider_->SetPos(static_cast<float>(position));
  }
  // The label and picture are refreshed in both directions, since saving changes the position as
  // well. With a first year of 1, position 4 reads as year 5.
  if (platform::Wnd* label = ItemWnd(kYearLabelId)) {
    label->SetText(FillNumberPlaceholder(GetResString(kYearsText), firstYear_ + position));
    label->Invalidate();
    label->Update();
  }
  if (picture_) {
    picture_->Invalidate();
    picture_->Update();
  }
}

void HDTreePreview::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kHelpId && event.code == 0) {
    OnHelp();
    return;
  }
  BaseDialog::OnCommand(event);
}

void HDTreePreview::OnScroll(const platform::ScrollEvent& event) {
  if (slider_ && event.source == slider_.get()) {
    UpdateData(true);
    return;
  }
  BaseDialog::OnScroll(event);
}

bool HDTreePreview::OnHelp() {
  OpenHelpLink(kHelpTopic);
  return true;
}

}  // namespace caldrix
