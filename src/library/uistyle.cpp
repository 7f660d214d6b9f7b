/*
 * Keeps the row's value in its thumbnail: every path, whether the starting one, one set from
 * outside or one chosen in the browser, goes through SetText into the thumbnail, and GetText and
 * IsEnabled read back from there. A click on the thumbnail comes in through OnCommand, which calls
 * OnBrowse. AttachStyleChooser gives the property panel the maker for these rows, and
 * DetachStyleChooser replaces it with an empty one.
 */
#include "library/uistyle.h"

#include "foundation/log.h"
#include "library/previewwindow.h"
#include "objects/prop.h"
#include "panels/propdlg.h"
#include "panels/texturedialogs.h"
#include "persist/filekinds.h"
#include "platform/canvas.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

UIStyle::UIStyle(UIControl* owner, int32_t propId, const std::string& value,
                 const std::string& caption, std::string folders, std::string title,
                 int32_t contextId)
    : WndControl(propId, owner, kType),
      folders_(std::move(folders)),
      title_(std::move(title)),
      contextId_(contextId) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, 0))
    ReportFatalError("Error creating style group window");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
  thumbnail_ = std::make_unique<StyleWindow>();
  thumbnail_->Create(this, platform::Rect::FromSize(0, 0, UnitsX(15), UnitsX(15)), kThumbnailId);
  Show(true);
  // The owner gets the starting path as a final report while the constructor is still running,
  // before the maker has returned the row.
  SetText(value, true, true);
}

UIStyle::~UIStyle() {
  thumbnail_.reset();
  caption_.reset();
  Destroy();
}

bool UIStyle::OnBrowse() {
  // The library chooser is the one the texture rows use; the program installs the browser.
  TextureDialogs* dialogs = GetTextureDialogs();
  if (!dialogs) return false;
  const std::optional<std::string> chosen = dialogs->ChooseLibraryItem(
      nullptr, {kFileKindStyle}, thumbnail_->item(), folders_, title_, contextId_);
  if (!chosen) return false;
  SetText(*chosen, true, true);
  return true;
}

void UIStyle::SetText(const std::string& text, bool final, bool notify) {
  const std::string before = thumbnail_->item();
  thumbnail_->SetItem(text);
  const std::string& item = thumbnail_->item();
  // The calls are qualified because the three-argument SetText of this class hides the window's
  // own one.
  if (platform::Wnd::Text() != item) platform::Wnd::SetText(item);
  if (notify && owner) owner->ReportValue(propId, item, final);
  if (item != before) Invalidate();
}

std::string UIStyle::GetText() { return thumbnail_->item(); }

void UIStyle::Enable(bool enable) { thumbnail_->Enable(enable); }

bool UIStyle::IsEnabled() { return thumbnail_->IsEnabled(); }

UILayout UIStyle::CalcSize(int width) {
  return {{0, 0}, {width, thumbnail_->ClientRect().Height()}};
}

void UIStyle::OnSize(int width, int height) {
  // The constructor creates the window with an empty rectangle before the children exist, so a
  // zero size must return before touching them.
  if (width == 0 || height == 0) return;
  const int captionWidth = UnitsX(15);
  caption_->Move({0, 0, captionWidth, height});
  const platform::Rect thumb = thumbnail_->ClientRect();
  thumbnail_->Move(platform::Rect::FromSize(captionWidth, 0, thumb.Width(), thumb.Height()));
}

void UIStyle::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UIStyle::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kThumbnailId && event.code == PreviewWindow::kClicked) {
    OnBrowse();
    return;
  }
  platform::Wnd::OnCommand(event);
}

void AttachStyleChooser() {
  // The generic Prop fields have other meanings here: limits carries the caption, unit the
  // folders, extra the browser's title and int1 the context id.
  SetPropControlMaker(UIStyle::kType, [](const Prop& prop, UIControl* owner) -> UIControl* {
    return new UIStyle(owner, prop.id, prop.value, prop.limits, prop.unit, prop.extra, prop.int1);
  });
}

void DetachStyleChooser() { SetPropControlMaker(UIStyle::kType, {}); }

}  // namespace caldrix
