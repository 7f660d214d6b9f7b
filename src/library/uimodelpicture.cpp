/*
 * Puts a model chooser and a picture chooser into one property row and shows the one that fits the
 * value. SelectChild decides by file kind; it runs for a value set from outside (SetText) and for
 * one chosen inside (ReportValue), before the value is handed on. Both choosers fill the same
 * rectangle, so switching only swaps which one is visible.
 */
#include "library/uimodelpicture.h"

#include "foundation/log.h"
#include "library/uimodel.h"
#include "panels/textureoptionsbutton.h"
#include "panels/uitexture.h"
#include "persist/filekinds.h"

namespace caldrix {

UIModelPicture::UIModelPicture(UIControl* owner, int32_t propId, const std::string& value,
                               const std::string& caption, const std::string& folders,
                               const std::string& title, int32_t contextId, int32_t editMaterialsId)
    : WndControl(propId, owner, kType) {
  if (!Create(owner ? owner->GetParentWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating texture group window");
  // Only the fitting chooser gets the value; the other starts empty.
  const bool isPicture = GetFileKind(value) == kFileKindPicture;
  picture_ = std::make_unique<UITexture>(this, propId, isPicture ? value : std::string(), caption,
                                         folders, title, contextId, kPictureMode);
  model_ = std::make_unique<UIModel>(this, propId, kType, isPicture ? std::string() : value,
                                     caption, folders, title, contextId, editMaterialsId);
  // Neither is current yet, so the first selection shows one and hides the other.
  picture_->Show(false);
  model_->Show(false);
  SelectChild(value);
  current_->SetText(value, true, true);
  Show(true);
}

UIModelPicture::~UIModelPicture() {
  // Cleared first, so that a call arriving while the choosers are destroyed finds no current one.
  current_ = nullptr;
  model_.reset();
  picture_.reset();
  Destroy();
}

void UIModelPicture::SelectChild(const std::string& text) {
  if (!picture_ || !model_) return;
  UIControl* wanted = GetFileKind(text) != kFileKindPicture
                          ? static_cast<UIControl*>(model_.get())
                          : static_cast<UIControl*>(picture_.get());
  if (wanted == current_) return;
  UIControl* other = wanted == model_.get() ? static_cast<UIControl*>(picture_.get())
                                            : static_cast<UIControl*>(model_.get());
  current_ = wanted;
  // The chooser may have been disabled when it was hidden, so it takes over the row's state before
  // it shows.
  wanted->Enable(platform::Wnd::IsEnabled());
  if (!wanted->alwaysHidden) wanted->hidden = false;
  wanted->GetWnd()->Show(true);
  other->hidden = true;
  other->GetWnd()->Show(false);
  other->Enable(false);
}

void UIModelPicture::SetText(const std::string& text, bool final, bool notify) {
  SelectChild(text);
  if (current_) current_->SetText(text, final, notify);
}

std::string UIModelPicture::GetText() { return current_ ? current_->GetText() : std::string(); }

void UIModelPicture::ReportValue(int32_t id, const std::string& text, bool final) {
  // Picking a picture in the model chooser switches to the picture chooser, whose text still
  // differs and is then set with notify off, so the choice is not reported twice.
  SelectChild(text);
  // A choice made in the other chooser shows in the one that fits it now.
  if (current_ && current_->GetText() != text) current_->SetText(text, final, false);
  UIControl::ReportValue(id, text, final);
}

void UIModelPicture::Enable(bool enable) {
  if (!picture_ || !model_ || enable == IsEnabled()) return;
  platform::Wnd::Enable(enable);
  picture_->Enable(enable);
  model_->Enable(enable);
}

// The row's own window is asked, because SelectChild disables the chooser it hides.
bool UIModelPicture::IsEnabled() { return platform::Wnd::IsEnabled(); }

// The model chooser gives the size whichever one shows, so switching leaves the row's height
// alone.
UILayout UIModelPicture::CalcSize(int width) { return model_->CalcSize(width); }

void UIModelPicture::OnSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const platform::Rect all{0, 0, width, height};
  picture_->Move(all);
  model_->Move(all);
}

}  // namespace caldrix
