/*
 * Offers a toggle for inserting points and a button for deleting them. The panel host holds the
 * insert mode and the toggle mirrors it: OnInsertPoints passes a click to the host, and
 * RefreshStates then copies the host's mode back. Deletion and the change of tool go to the frame
 * as posted commands. UpdateButtons ties the delete button to the selection.
 */
#include "panels/uicurvecmds.h"

#include "objects/prop.h"

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "objects/object.h"
#include "panels/panelhost.h"
#include "platform/canvas.h"
#include "ui/button.h"
#include "ui/toggle.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {
constexpr uint32_t kInsertTextId = 7255;
constexpr uint32_t kDeleteTextId = 7256;
constexpr int kInsertTipId = 1084;
constexpr int kDeleteTipId = 1086;
// Tools that edit corners and cannot insert points.
constexpr int32_t kRoundCornerTool = 11;
constexpr int32_t kBevelCornerTool = 12;

// Without a UI host the command is dropped.
void PostToFrame(int id) {
  if (UiHost* host = GetUiHost()) host->PostFrameCommand(id);
}

}  // namespace

UICurveCmds::UICurveCmds(UIControl* owner, int32_t propId)
    : WndControl(propId, owner, Prop::kCurveCmds) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating CurveCmds window");
  insert_ = std::make_unique<Toggle>(false, true);
  insert_->Create(this, {}, kInsertId, GetResString(kInsertTextId), 0);
  insert_->SetToolTipById(kInsertTipId);
  delete_ = std::make_unique<Button>();
  delete_->Create(this, {}, kDeleteId, GetResString(kDeleteTextId), 0);
  delete_->SetToolTipById(kDeleteTipId);
  Show(true);
}

UICurveCmds::~UICurveCmds() {
  // Both buttons were created inside this window, so they go before it is destroyed.
  delete_.reset();
  insert_.reset();
  Destroy();
}

void UICurveCmds::UpdateButtons(const std::vector<SubObjectEntry>& selected) {
  insert_->Enable(true);
  delete_->Enable(!selected.empty());
  RefreshStates();
}

void UICurveCmds::RefreshStates() {
  const PanelHost* host = GetPanelHost();
  // A missing host counts as not inserting, so the toggle comes up.
  const bool on = host && host->IsInsertingPoints();
  if (insert_->down == on) return;
  insert_->down = on;
  insert_->Invalidate();
}

void UICurveCmds::OnInsertPoints() {
  PanelHost* host = GetPanelHost();
  const bool editing = host && host->IsPointEditing();
  // The toggle's down state is read as the mode the user wants. Outside point editing that wish is
  // dropped, and RefreshStates sets the toggle back to the host's mode.
  const bool on = editing && insert_->down;
  if (editing) {
    const int32_t tool = host->CurrentToolIndex();
    // This runs when inserting is switched off as well as on, so either click leaves a corner
    // tool.
    if (tool == kRoundCornerTool || tool == kBevelCornerTool) PostToFrame(kSelectMoveCommand);
    if (on != host->IsInsertingPoints()) host->SetInsertingPoints(on);
  }
  RefreshStates();
}

void UICurveCmds::OnDeletePoints() { PostToFrame(kDeleteCommand); }

void UICurveCmds::Enable(bool enable) {
  // Only the insert toggle is compared, so enabling a row that is already enabled leaves the
  // delete button as UpdateButtons set it, disabled while nothing is selected.
  if (insert_->IsEnabled() == enable) return;
  insert_->Enable(enable);
  delete_->Enable(enable);
  RefreshStates();
}

bool UICurveCmds::IsEnabled() { return insert_->IsEnabled(); }

void UICurveCmds::OnSize(int width, int /*height*/) {
  if (width == 0) return;
  const int gap = UnitsX(3, 4);
  // With width 100 and a gap of 6, half is 53: the buttons cover 0 to 47 and 53 to 100, so they
  // are equally wide and the gap lies only between them.
  const int half = (width + gap) / 2;
  const int height = UIButtonHeight();
  insert_->Move(platform::Rect::FromSize(0, 0, half - gap, height));
  delete_->Move(platform::Rect::FromSize(half, 0, half - gap, height));
}

void UICurveCmds::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UICurveCmds::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kInsertId) return OnInsertPoints();
  if (event.id == kDeleteId) return OnDeletePoints();
  platform::Wnd::OnCommand(event);
}

}  // namespace caldrix
