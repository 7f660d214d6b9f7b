/*
 * Lets the user pick a 3D model in a property row made of a caption, a thumbnail and a drop-down
 * button. A left click or the menu's change entry leads to UIModel::OnBrowse, which asks the
 * installed TextureDialogs for an item and normally passes it to SetText; that updates the
 * thumbnail and the window text and reports the value. The button calls back into its row through
 * owner_, so it must not outlive the row. AttachModelChoosers registers the makers through which
 * the property panel gets these rows.
 */
#include "library/uimodel.h"

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "library/previewwindow.h"
#include "library/uimodelpicture.h"
#include "objects/prop.h"
#include "panels/propdlg.h"
#include "panels/texturedialogs.h"
#include "panels/textureoptionsbutton.h"
#include "persist/filekinds.h"
#include "platform/canvas.h"
#include "platform/menu.h"
#include "ui/static.h"
#include "ui/toggle.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

constexpr int32_t kModelType = 6;
constexpr uint32_t kEditMaterialsText = 6284;
constexpr uint32_t kChangeText = 7207;
// The small-strip icon of the drop-down arrow.
constexpr int kDownArrowIcon = 5;

}  // namespace

ModelOptionsButton::ModelOptionsButton(UIModel& owner, int32_t editMaterialsId)
    : owner_(owner), editMaterialsId_(editMaterialsId) {}

// The toggle is a child of this window, so it goes before Destroy takes the window down.
ModelOptionsButton::~ModelOptionsButton() {
  toggle_.reset();
  Destroy();
}

bool ModelOptionsButton::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!platform::Wnd::Create(parent, rect, 0, 0))
    ReportFatalError("Error creating ModelOptionsButton window");
  toggle_ = std::make_unique<Toggle>(false, true);
  toggle_->Create(this, {0, 0, rect.Width(), rect.Height()}, kToggleId, "");
  toggle_->iconIndex = kDownArrowIcon;
  Show(true);
  return true;
}

void ModelOptionsButton::EnableButton(bool enable) {
  Enable(enable);
  toggle_->Enable(enable);
}

// False until Create has made the toggle, which keeps ShowMenu from touching a null pointer.
bool ModelOptionsButton::IsButtonEnabled() const { return toggle_ && toggle_->IsEnabled(); }

platform::Menu ModelOptionsButton::BuildMenu() const {
  // Built anew for each opening, so a change through EnableEditMaterials shows the next time. The
  // change entry comes first; the separator is added only together with the edit entry, giving one
  // item or three.
  std::vector<platform::MenuItemTemplate> items(1);
  items[0].id = kChange;
  items[0].text = GetResString(kChangeText);
  if (HasEditMaterials()) {
    platform::MenuItemTemplate separator;
    separator.kind = platform::MenuItemTemplate::Kind::kSeparator;
    items.push_back(separator);
    platform::MenuItemTemplate edit;
    edit.id = kEditMaterials;
    edit.text = GetResString(kEditMaterialsText);
    items.push_back(edit);
  }
  return platform::Menu(items);
}

void ModelOptionsButton::ShowMenu(platform::Point screenPoint) {
  if (!IsButtonEnabled()) return;
  // kAtToggle is a marker, not a place: it is swapped for the toggle's real corner in screen
  // coordinates before the menu opens.
  if (screenPoint == kAtToggle) {
    const platform::Rect client = toggle_->ClientRect();
    screenPoint = toggle_->ClientToScreen({client.right, client.bottom});
  }
  BuildMenu().TrackPopup(*this, screenPoint);
  // The menu took the pointer: the toggle neither stays pressed nor keeps its hover look.
  if (toggle_->down || toggle_->hot) {
    toggle_->down = false;
    toggle_->hot = false;
    toggle_->Invalidate();
  }
}

// HasEditMaterials is tested again here, because a command can arrive without the menu having
// offered it.
void ModelOptionsButton::RunCommand(int id) {
  if (id == kChange) {
    owner_.OnBrowse();
  } else if (id == kEditMaterials && HasEditMaterials()) {
    // The page, not this row, does the editing; without a panel the command does nothing.
    if (PropDlg* panel = owner_.GetPropDlg()) panel->OnButton(editMaterialsId_);
  }
}

void ModelOptionsButton::OnSize(int width, int height) {
  if (width > 0 && height > 0 && toggle_) toggle_->Move({0, 0, width, height});
}

void ModelOptionsButton::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kToggleId) {
    // The toggle looks pressed while the menu is open; ShowMenu releases it afterwards.
    toggle_->down = true;
    toggle_->Invalidate();
    return ShowMenu(kAtToggle);
  }
  if (event.id == kChange || event.id == kEditMaterials) return RunCommand(event.id);
  platform::Wnd::OnCommand(event);
}

UIModel::UIModel(UIControl* owner, int32_t propId, int32_t propType, const std::string& value,
                 const std::string& caption, std::string folders, std::string title,
                 int32_t contextId, int32_t editMaterialsId)
    : WndControl(propId, owner, propType),
      folders_(std::move(folders)),
      title_(std::move(title)),
      contextId_(contextId),
      // The plant row offers 3D plants, tree seeds and plant pictures in one chooser.
      kinds_(propType == UIModelPicture::kType ? TextureOptionsButton::ModelOrPictureKinds()
                                               : std::vector<int32_t>{kFileKindModel}) {
  // The empty rectangle matters: OnSize returns on a zero size, before it would reach the children
  // made below.
  if (!Create(owner ? owner->GetParentWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating model group window");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
  const int side = 15 * UIUnitX();
  thumbnail_ = std::make_unique<ModelWindow>();
  thumbnail_->Create(this, {0, 0, side, side}, kThumbnailId);
  options_ = std::make_unique<ModelOptionsButton>(*this, editMaterialsId);
  options_->Create(this, platform::Rect::FromSize(0, 0, UnitsX(18, 4), UIButtonHeight()));
  // The starting value is set without a report, unlike SetText with notify.
  thumbnail_->SetItem(value);
  platform::Wnd::SetText(value);
  Show(true);
}

UIModel::~UIModel() {
  options_.reset();
  thumbnail_.reset();
  caption_.reset();
  Destroy();
}

bool UIModel::OnBrowse() {
  // The library chooser is the one the texture rows use; the program installs the browser.
  TextureDialogs* dialogs = GetTextureDialogs();
  if (!dialogs) return false;
  const std::optional<std::string> chosen =
      dialogs->ChooseLibraryItem(nullptr, kinds_, thumbnail_->item(), folders_, title_, contextId_);
  if (!chosen) return false;
  // A picture chosen in a model-or-picture row is the row's to show in its picture chooser,
  // never in this model thumbnail (whose preview would be asked of a picture).
  if (propType == UIModelPicture::kType && GetFileKind(*chosen) == kFileKindPicture) {
    // The thumbnail keeps its old item here; the report reaches UIModelPicture, which switches to
    // its picture chooser.
    ReportValue(propId, *chosen, true);
    return true;
  }
  SetText(*chosen, true, true);
  return true;
}

std::string UIModel::GetText() { return thumbnail_->item(); }

void UIModel::SetText(const std::string& text, bool final, bool notify) {
  thumbnail_->SetItem(text);
  // The thumbnail's item, not the raw text, is the row's value, so the window text and the report
  // are both read back from it.
  if (platform::Wnd::Text() != thumbnail_->item()) platform::Wnd::SetText(thumbnail_->item());
  if (notify) ReportValue(propId, thumbnail_->item(), final);
  Invalidate();
}

void UIModel::Enable(bool enable) {
  if (enable == IsEnabled()) return;
  platform::Wnd::Enable(enable);
  thumbnail_->Enable(enable);
  options_->EnableButton(enable);
}

// The thumbnail's state stands for the whole row; Enable keeps the window, thumbnail and button in
// step with it.
bool UIModel::IsEnabled() { return thumbnail_->IsEnabled(); }

UILayout UIModel::CalcSize(int width) {
  // The thumbnail alone sets the height; OnSize then stretches the caption to match.
  return {{0, 0}, {width, thumbnail_->ClientRect().Height()}};
}

void UIModel::OnSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const int left = 15 * UIUnitX();
  caption_->Move({0, 0, left, height});
  const platform::Rect own = thumbnail_->ClientRect();
  thumbnail_->Move({left, 0, left + own.Width(), own.Height()});
  const int buttonHeight = UIButtonHeight();
  // Centres the button on the thumbnail's height: with heights 60 and 20 its top is 30 - 10 = 20.
  options_->Move(platform::Rect::FromSize(left + own.Width() + UnitsX(6, 4),
                                          own.Height() / 2 - buttonHeight / 2, UnitsX(18, 4),
                                          buttonHeight));
}

void UIModel::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UIModel::OnCommand(const platform::CommandEvent& event) {
  // kThumbnailId equals the button's kChange (both 101), but menu commands go to the button's
  // window and thumbnail clicks to this one.
  if (event.id != kThumbnailId || !IsEnabled()) return;
  if (event.code == PreviewWindow::kRightClicked) {
    options_->ShowMenu(thumbnail_->rightClickPoint);
  } else {
    OnBrowse();
  }
}

void AttachModelChoosers() {
  const PropControlMaker maker = [](const Prop& prop, UIControl* owner) -> UIControl* {
    // Prop's generic fields are reused: limits is the caption, unit the folders, extra the title,
    // int1 the context id and int2 the edit-materials id, 0 for none.
    return new UIModel(owner, prop.id, prop.type, prop.value, prop.limits, prop.unit, prop.extra,
                       prop.int1, prop.int2);
  };
  SetPropControlMaker(kModelType, maker);
  SetPropControlMaker(UIModelPicture::kType, [](const Prop& prop, UIControl* owner) -> UIControl* {
    return new UIModelPicture(owner, prop.id, prop.value, prop.limits, prop.unit, prop.extra,
                              prop.int1, prop.int2);
  });
}

void DetachModelChoosers() {
  SetPropControlMaker(kModelType, {});
  SetPropControlMaker(UIModelPicture::kType, {});
}

}  // namespace caldrix
