#include "library/uimodel.h"

#include "foundation/log.h"
#include "library/previewwindow.h"
#include "library/registerlibrary.h"
#include "objects/prop.h"
#include "panels/propdlg.h"
#include "persist/filekinds.h"
#include "platform/canvas.h"
#include "ui/static.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

constexpr int32_t kModelType = 6;
constexpr int32_t kModelPictureType = 7;

}  // namespace

UIModel::UIModel(UIControl* owner, int32_t propId, int32_t propType, const std::string& value,
                 const std::string& caption, std::string folders, std::string title,
                 int32_t contextId)
    : UIControl(propId, owner, propType),
      folders_(std::move(folders)),
      title_(std::move(title)),
      contextId_(contextId),
      kinds_(propType == kModelPictureType ? std::vector<int32_t>{kFileKindModel, kFileKindTree}
                                           : std::vector<int32_t>{kFileKindModel}) {
  if (!Create(owner ? owner->GetParentWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating model group window");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
  const int side = 15 * UIUnitX();
  thumbnail_ = std::make_unique<ModelWindow>();
  thumbnail_->Create(this, {0, 0, side, side}, kThumbnailId);
  thumbnail_->SetItem(value);
  platform::Wnd::SetText(value);
  Show(true);
}

UIModel::~UIModel() {
  thumbnail_.reset();
  caption_.reset();
  Destroy();
}

bool UIModel::OnBrowse() {
  const std::optional<std::string> chosen =
      BrowseLibrary(nullptr, kinds_, thumbnail_->item(), folders_, title_, contextId_);
  if (!chosen) return false;
  SetText(*chosen, true, true);
  return true;
}

std::string UIModel::GetText() { return thumbnail_->item(); }

void UIModel::SetText(const std::string& text, bool final, bool notify) {
  thumbnail_->SetItem(text);
  if (platform::Wnd::Text() != thumbnail_->item()) platform::Wnd::SetText(thumbnail_->item());
  if (notify) ReportValue(propId, thumbnail_->item(), final);
  Invalidate();
}

void UIModel::Enable(bool enable) {
  if (enable == IsEnabled()) return;
  platform::Wnd::Enable(enable);
  thumbnail_->Enable(enable);
}

bool UIModel::IsEnabled() { return thumbnail_->IsEnabled(); }

UILayout UIModel::CalcSize(int width) {
  return {{0, 0}, {width, thumbnail_->ClientRect().Height()}};
}

void UIModel::OnSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const int left = 15 * UIUnitX();
  caption_->Move({0, 0, left, height});
  const platform::Rect own = thumbnail_->ClientRect();
  thumbnail_->Move({left, 0, left + own.Width(), own.Height()});
}

void UIModel::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UIModel::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kThumbnailId && event.code == PreviewWindow::kClicked && IsEnabled()) OnBrowse();
}

void AttachModelChoosers() {
  const PropControlMaker maker = [](const Prop& prop, UIControl* owner) -> UIControl* {
    return new UIModel(owner, prop.id, prop.type, prop.value, prop.limits, prop.unit, prop.extra,
                       prop.int1);
  };
  SetPropControlMaker(kModelType, maker);
  SetPropControlMaker(kModelPictureType, maker);
}

void DetachModelChoosers() {
  SetPropControlMaker(kModelType, {});
  SetPropControlMaker(kModelPictureType, {});
}

}  // namespace caldrix
