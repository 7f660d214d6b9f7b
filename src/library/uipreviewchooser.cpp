/*
 * Forms the shared body of property rows that pair a caption and a preview thumbnail with a
 * texture options button; a Setup fixes what differs between such rows. The value lives in the
 * thumbnail: SetText stores it there, reports it to the owner and lets UpdateOptions decide
 * whether the button shows. A left click on the thumbnail runs the button's choose command, and a
 * chosen text comes in through SetTextureText, which ends in SetText.
 */
#include "library/uipreviewchooser.h"

#include "foundation/log.h"
#include "library/previewwindow.h"
#include "panels/propdlg.h"
#include "panels/uitexture.h"
#include "persist/filekinds.h"
#include "platform/canvas.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

UIPreviewChooser::UIPreviewChooser(const Setup& setup, std::unique_ptr<PreviewWindow> thumbnail,
                                   UIControl* owner, int32_t propId, const std::string& value,
                                   const std::string& caption, const std::string& folders,
                                   const std::string& title, int32_t contextId)
    : WndControl(propId, owner, setup.kind), setup_(setup), thumbnail_(std::move(thumbnail)) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, 0))
    ReportFatalError("Error creating %s group window", setup_.windowName);
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
  thumbnail_->Create(
      this, platform::Rect::FromSize(0, 0, UITexture::ThumbnailSide(), UITexture::ThumbnailSide()),
      kThumbnailId);
  options_ =
      std::make_unique<TextureOptionsButton>(*this, folders, title, contextId, setup_.optionsMode);
  options_->Create(this,
                   platform::Rect::FromSize(0, 0, UITexture::OptionsWidth(), UIButtonHeight()));
  Show(true);
  // This comes last, since SetText needs both the thumbnail and the button; the starting value is
  // reported to the owner as final.
  SetText(value, true, true);
}

UIPreviewChooser::~UIPreviewChooser() {
  options_.reset();
  thumbnail_.reset();
  caption_.reset();
  Destroy();
}

void UIPreviewChooser::SetText(const std::string& text, bool final, bool notify) {
  // Copied before SetItem changes it, to tell later whether a repaint is needed.
  const std::string before = thumbnail_->item();
  thumbnail_->SetItem(text);
  const std::string item = thumbnail_->item();
  if (platform::Wnd::Text() != item) platform::Wnd::SetText(item);
  if (notify && owner) owner->ReportValue(propId, item, final);
  if (item != before) Invalidate();
  UpdateOptions();
}

void UIPreviewChooser::UpdateOptions() {
  // A disabled row leaves the button alone; Enable calls here again when the row comes back.
  if (!platform::Wnd::IsEnabled()) return;
  const std::string& item = thumbnail_->item();
  // No value, or a file of the row's own kind, hides the button: a light-profile row shows it for
  // a picture but not for a profile.
  const bool wanted = !item.empty() && GetFileKind(item) != setup_.ownFileKind;
  // Both the remembered state and the button's real one must match, since Enable can switch the
  // button off while optionsShown_ stays true.
  if (wanted == optionsShown_ && wanted == options_->IsButtonEnabled()) return;
  optionsShown_ = wanted;
  options_->EnableButton(wanted);
  options_->Show(wanted);
  if (platform::Wnd* parent = Parent()) parent->Invalidate();
}

std::string UIPreviewChooser::GetText() { return thumbnail_->item(); }

void UIPreviewChooser::Enable(bool enable) {
  if (enable == IsEnabled()) return;
  // The window changes first, because UpdateOptions below tests its state.
  platform::Wnd::Enable(enable);
  thumbnail_->Enable(enable);
  caption_->Enable(enable);
  // Enabling must not bring back the button the row's own kind of file hides.
  options_->EnableButton(enable && optionsShown_);
  UpdateOptions();
}

bool UIPreviewChooser::IsEnabled() { return thumbnail_->IsEnabled(); }

UILayout UIPreviewChooser::CalcSize(int width) { return UITexture::RowSize(*thumbnail_, width); }

std::string UIPreviewChooser::GetTextureText(bool /*forCopy*/) { return thumbnail_->item(); }

void UIPreviewChooser::SetTextureText(const std::string& text, bool final) {
  PropDlg* panel = GetPropDlg();
  // A template panel keeps only the part before the first '?': "oak.jpg?x=2" becomes "oak.jpg",
  // and a text without one stays whole.
  SetText(panel && panel->isTemplate ? text.substr(0, text.find('?')) : text,
          final || setup_.chosenIsFinal, true);
}

void UIPreviewChooser::OnSize(int width, int height) {
  // A size before the row has made its windows (while it is created) lays out nothing.
  if (width == 0 || height == 0) return;
  UITexture::LayoutRow(*caption_, *thumbnail_, *options_, width, height);
}

void UIPreviewChooser::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UIPreviewChooser::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kThumbnailId) {
    if (!IsEnabled()) return;
    if (event.code == PreviewWindow::kRightClicked) {
      if (options_->IsButtonEnabled()) options_->ShowMenu(thumbnail_->rightClickPoint);
    } else {
      // Choosing works whether or not the picture settings are on offer.
      options_->RunCommand(setup_.chooseCommand);
    }
    return;
  }
  platform::Wnd::OnCommand(event);
}

}  // namespace caldrix
