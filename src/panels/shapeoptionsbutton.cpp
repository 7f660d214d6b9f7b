/*
 * Wraps a toggle in a window of its own and runs a popup menu from it. A press reaches OnCommand,
 * which opens the menu; BuildMenu asks the scene and the clipboard what is possible at that
 * moment. The chosen item comes back to OnCommand under its own id and is posted to the host as a
 * frame command. EnableButton and OpenMenu use the toggle that Create makes, so Create has to come
 * first.
 */
#include "panels/shapeoptionsbutton.h"

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "panels/panelhost.h"
#include "platform/clipboard.h"
#include "platform/menu.h"
#include "scene/scene.h"
#include "ui/toggle.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {
constexpr uint32_t kShapeOptionsCaptionId = 8325;
constexpr uint32_t kLoadTextId = 6319;
constexpr uint32_t kSaveTextId = 6367;
constexpr uint32_t kCopyTextId = 8311;
constexpr uint32_t kPasteTextId = 8312;

// The frame command of a menu item; 0 for anything else.
int FrameCommandOf(int item) {
  switch (item) {
    case ShapeOptionsButton::kLoadItem:
      return ShapeOptionsButton::kLoadOutlineCommand;
    case ShapeOptionsButton::kSaveItem:
      return ShapeOptionsButton::kSaveOutlineCommand;
    case ShapeOptionsButton::kCopyItem:
      return ShapeOptionsButton::kCopyOutlineCommand;
    case ShapeOptionsButton::kPasteItem:
      return ShapeOptionsButton::kPasteOutlineCommand;
    default:
      // Works as "no command" because the four frame commands are all nonzero; item 102, for
      // example, gives 1087.
      return 0;
  }
}

}  // namespace

ShapeOptionsButton::ShapeOptionsButton() = default;

ShapeOptionsButton::~ShapeOptionsButton() {
  // The toggle goes while its parent window still exists. Left to member destruction, it would go
  // only after Destroy().
  toggle_.reset();
  Destroy();
}

bool ShapeOptionsButton::Create(platform::Wnd* parent, const platform::Rect& rect, int id) {
  if (!platform::Wnd::Create(parent, rect, 0, id))
    ReportFatalError("Error creating ShapeOptionsButton window");
  toggle_ = std::make_unique<Toggle>(false, true);
  toggle_->Create(this, {0, 0, rect.Width(), rect.Height()}, kToggleId,
                  GetResString(kShapeOptionsCaptionId));
  toggle_->SetToolTipById(static_cast<int>(kShapeOptionsCaptionId));
  Show(true);
  return true;
}

void ShapeOptionsButton::EnableButton(bool enable) {
  Enable(enable);
  toggle_->Enable(enable);
}

platform::Menu ShapeOptionsButton::BuildMenu() const {
  using Item = platform::MenuItemTemplate;
  // Asked anew for each menu, since the design can change between two openings.
  Scene* scene = GetPanelHost() ? GetPanelHost()->GetScene() : nullptr;
  const bool canSave = scene && scene->CanSaveOutline();
  const bool canLoad = scene && scene->CanLoadOutline();
  const bool canPaste =
      platform::Clipboard::Has(Scene::ClipboardFormat(Scene::kOutlineClipboardKind));
  const auto item = [](int id, uint32_t textId, bool enabled) {
    Item entry;
    entry.id = id;
    entry.text = GetResString(textId);
    entry.flags = enabled ? 0u : unsigned{Item::kGrayed};
    return entry;
  };
  Item separator;
  separator.kind = Item::Kind::kSeparator;
  // Copy shares canSave with the save item, while paste depends on the clipboard alone.
  return platform::Menu(
      {item(kLoadItem, kLoadTextId, canLoad), item(kSaveItem, kSaveTextId, canSave), separator,
       item(kCopyItem, kCopyTextId, canSave), item(kPasteItem, kPasteTextId, canPaste)});
}

void ShapeOptionsButton::OpenMenu() {
  if (!IsVisible()) return;
  const platform::Menu menu = BuildMenu();
  toggle_->down = true;
  toggle_->Invalidate();
  const platform::Rect client = ClientRect();
  menu.TrackPopup(*this, ClientToScreen({client.left, client.bottom}));
  // Tested again because the toggle may have been released by messages handled while the menu was
  // open.
  if (toggle_->down) {
    toggle_->down = false;
    toggle_->Invalidate();
  }
}

void ShapeOptionsButton::OnSize(int width, int height) {
  // An empty size is ignored and the toggle keeps its last one.
  if (width > 0 && height > 0) toggle_->Move({0, 0, width, height});
}

void ShapeOptionsButton::OnCommand(const platform::CommandEvent& event) {
  // The toggle's id, 104, lies outside the items' 100 to 103, so the id alone tells a press from a
  // menu choice.
  if (event.id == kToggleId) return OpenMenu();
  if (const int command = FrameCommandOf(event.id)) {
    // Without a host the choice is dropped, yet it still counts as handled and does not reach the
    // base.
    if (UiHost* host = GetUiHost()) host->PostFrameCommand(command);
    return;
  }
  platform::Wnd::OnCommand(event);
}

}  // namespace caldrix
