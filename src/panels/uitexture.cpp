/*
 * Shows one texture as a thumbnail and carries changes between the options button and the owner.
 * The button works on the row through GetTextureText and SetTextureText, and written text ends in
 * SetText unless it names a model for the owner to take. The thumbnail holds the current item; the
 * row keeps no copy of its own, and parameters after '?' are handed to the owner without being
 * stored in the row.
 */
#include "panels/uitexture.h"

#include "foundation/log.h"
#include "objects/object.h"
#include "objects/prop.h"
#include "panels/propdlg.h"
#include "panels/textureoptionsbutton.h"
#include "panels/texturewindow.h"
#include "persist/filekinds.h"
#include "platform/canvas.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

// The request that makes a texture property answer with its copy text.
constexpr const char* kCopyRequest = "COPY";

}  // namespace

UITexture::UITexture(UIControl* owner, int32_t propId, const std::string& value,
                     const std::string& caption, const std::string& folders,
                     const std::string& title, int32_t contextId, int32_t mode)
    : WndControl(propId, owner, Prop::kTexture) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating texture group window");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
  thumbnail_ = std::make_unique<TextureWindow>();
  // The size given here is kept: RowSize and LayoutRow read it back from the window to set the
  // row's height and place the button.
  thumbnail_->Create(this, platform::Rect::FromSize(0, 0, ThumbnailSide(), ThumbnailSide()),
                     kThumbnailId);
  options_ = std::make_unique<TextureOptionsButton>(*this, folders, title, contextId, mode);
  options_->Create(this, platform::Rect::FromSize(0, 0, OptionsWidth(), UIButtonHeight()));
  Show(true);
  SetText(value, true, true);
}

UITexture::~UITexture() {
  options_.reset();
  thumbnail_.reset();
  caption_.reset();
  Destroy();
}

void UITexture::SetText(const std::string& text, bool final, bool notify) {
  // A copy, since SetItem may change the string that item() refers to.
  const std::string before = thumbnail_->item();
  thumbnail_->SetItem(text);
  const std::string& item = thumbnail_->item();
  if (item != before) platform::Wnd::SetText(item);
  if (notify && owner) {
    const size_t question = text.find('?');
    // The item is reported with the parameters of the incoming text: for "wood.jpg?s=2" the
    // thumbnail holds "wood.jpg" and the owner gets "wood.jpg?s=2".
    owner->ReportValue(propId, question == std::string::npos ? item : item + text.substr(question),
                       final);
  }
  if (item != before) Invalidate();
}

std::string UITexture::GetText() { return thumbnail_->item(); }

void UITexture::Enable(bool enable) {
  // IsEnabled reads the thumbnail, so that child's state decides for the whole row whether there
  // is anything to do.
  if (enable == IsEnabled()) return;
  platform::Wnd::Enable(enable);
  thumbnail_->Enable(enable);
  caption_->Enable(enable);
  options_->EnableButton(enable);
}

bool UITexture::IsEnabled() { return thumbnail_->IsEnabled(); }

UILayout UITexture::CalcSize(int width) { return RowSize(*thumbnail_, width); }

std::string UITexture::GetTextureText(bool forCopy) {
  if (forCopy) {
    PropDlg* panel = GetPropDlg();
    if (panel && panel->selection().size() == 1) {
      std::string value = kCopyRequest;
      PropExtra extra;
      // The string carries the request in and the object's answer out.
      panel->selection().front()->GetProp(propId, value, &extra);
      return value;
    }
  }
  return thumbnail_->item();
}

void UITexture::SetTextureText(const std::string& text, bool final) {
  // The picture chooser of a model-or-picture row may bring back a 3D plant: that is the row's
  // to show in its model chooser, never in this picture thumbnail (whose preview would be
  // asked of a model file).
  const int32_t kind = GetFileKind(text);
  if (options_->mode() == TextureOptionsButton::kModelOrPictureMode &&
      (kind == kFileKindModel || kind == kFileKindTree)) {
    // Reported as it came, parameters included, and without touching the thumbnail.
    if (owner) owner->ReportValue(propId, text, final);
    return;
  }
  PropDlg* panel = GetPropDlg();
  if (panel && panel->isTemplate) {
    SetText(text.substr(0, text.find('?')), final, true);
  } else {
    SetText(text, final, true);
  }
}

UILayout UITexture::RowSize(const platform::Wnd& thumbnail, int width) {
  return {{0, 0}, {width, thumbnail.ClientRect().Height()}};
}

void UITexture::LayoutRow(platform::Wnd& caption, platform::Wnd& thumbnail, platform::Wnd& options,
                          int width, int height) {
  if (width == 0 || height == 0) return;
  const int captionWidth = UnitsX(15);
  caption.Move({0, 0, captionWidth, height});
  const platform::Rect thumb = thumbnail.ClientRect();
  thumbnail.Move(platform::Rect::FromSize(captionWidth, 0, thumb.Width(), thumb.Height()));
  const int buttonHeight = UIButtonHeight();
  // The button is centred on the thumbnail, not on the row: a thumbnail 60 high and a button 24
  // high put its top at 30 - 12 = 18.
  options.Move(platform::Rect::FromSize(captionWidth + thumb.Width() + UnitsX(6, 4),
                                        thumb.Height() / 2 - buttonHeight / 2, OptionsWidth(),
                                        buttonHeight));
}

void UITexture::OnSize(int width, int height) {
  // A size before the row has made its windows (while it is created) lays out nothing.
  if (width == 0 || height == 0) return;
  // LayoutRow tests for zero as well, but the pointers are dereferenced before it is entered, so
  // the test above has to come first.
  LayoutRow(*caption_, *thumbnail_, *options_, width, height);
}

void UITexture::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UITexture::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kThumbnailId) {
    // Clicks on the thumbnail follow the button's state: while the button is disabled they are
    // dropped.
    if (!options_->IsButtonEnabled()) return;
    if (event.code == TextureWindow::kRightClicked) {
      options_->ShowMenu(thumbnail_->rightClickPoint);
    } else {
      options_->RunCommand(TextureOptionsButton::kChange);
    }
    return;
  }
  platform::Wnd::OnCommand(event);
}

}  // namespace caldrix
