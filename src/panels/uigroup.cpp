/*
 * Stacks child controls in a window and folds them away under a header toggle. A header click
 * flips open_, stores it and has the whole panel laid out again, since the group's height changes.
 * CalcSize and LayoutChildren use the same gaps and skip the same hidden children; a change in one
 * needs the same change in the other, or the content no longer fits.
 */
#include "panels/uigroup.h"

#include <algorithm>

#include "foundation/log.h"
#include "panels/propdlg.h"
#include "persist/appservices.h"
#include "platform/canvas.h"
#include "platform/profile.h"
#include "ui/toggle.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"

namespace caldrix {

UIGroup::UIGroup(UIControl* owner, int32_t propId, const std::string& caption, bool collapsible,
                 bool openByDefault, const std::string& settingsName)
    : WndControl(propId, owner, 1), caption_(caption), collapsible_(collapsible) {
  open_ = collapsible ? openByDefault : true;
  platform::Wnd* parent = owner ? owner->GetWnd() : nullptr;
  if (!Create(parent, {}, 0, 0)) ReportFatalError("Error creating uigroup window");
  platform::Wnd::SetText(caption);
  Show(true);
  if (!collapsible_) return;
  header_ = std::make_unique<Toggle>(false, true);
  header_->Create(this, {}, propId, caption, 0);
  if (!settingsName.empty()) {
    // Caption "Shadow" with settings name "Text" gives "UIGroup_Shadow_Text", so a changed caption
    // no longer finds the stored state.
    settingsKey_ = "UIGroup_" + caption + "_" + settingsName;
    if (const platform::Profile* profile = GetAppProfile())
      open_ = profile->GetInt(kSection, settingsKey_, open_ ? 1 : 0) != 0;
    // This comes after the profile read so that it wins; the profile itself is not written here.
    if (const UiHost* host = GetUiHost(); host && host->IsTestPlayerRunning()) open_ = true;
  }
  header_->down = open_;
}

UIGroup::~UIGroup() {
  header_.reset();
  Destroy();
}

void UIGroup::SetOpen(bool open) {
  if (!collapsible_) return;
  open_ = open;
  if (header_->down != open) {
    header_->down = open;
    header_->Invalidate();
  }
  if (!settingsKey_.empty()) {
    if (platform::Profile* profile = GetAppProfile())
      profile->WriteInt(kSection, settingsKey_, open ? 1 : 0);
  }
}

void UIGroup::OnButton(int32_t id) {
  if (owner) owner->OnButton(id);
  // The owner's handler may ask for a new layout; it runs after the handler has returned.
  if (PropDlg* panel = GetPropDlg(); panel && panel->layoutRequested) panel->Layout();
}

void UIGroup::OnCommand(const platform::CommandEvent& event) {
  if (event.id != propId) {
    platform::Wnd::OnCommand(event);
    return;
  }
  if (!collapsible_) return;
  // The new state comes from open_, not from the header, which SetOpen then brings into line.
  SetOpen(!open_);
  if (PropDlg* panel = GetPropDlg()) panel->Layout();
}

UILayout UIGroup::CalcSize(int width) {
  const int childWidth = std::max(width - UnitsX(3), 64);
  int height = collapsible_ ? UIButtonHeight() : 0;
  if (open_) {
    // With a header of 20, a gap of 3 and two children of height 20, the total is 20 + 6 + 2 * 23
    // = 72. LayoutChildren puts the children at 23 and 46, which leaves 6 below the last.
    height += UnitsY(6, 8);
    for (UIControl* child : children) {
      if (child->hidden) continue;
      const UILayout layout = child->CalcSize(childWidth);
      height += UnitsY(3, 8) + layout.offset.y + layout.size.height;
    }
  }
  return {{0, 0}, {width, height}};
}

void UIGroup::LayoutChildren() {
  const platform::Rect client = ClientRect();
  if (client.IsEmpty()) return;
  // This must run before the return for a closed group, which would otherwise keep its controls
  // visible.
  for (UIControl* child : children) {
    if (platform::Wnd* wnd = child->GetWnd()) wnd->Show(open_ && !child->hidden);
  }
  int y = 0;
  if (collapsible_) {
    header_->Move(
        platform::Rect::FromSize(UnitsX(3, 4), 0, client.Width() - UnitsX(6, 4), UIButtonHeight()));
    y = UIButtonHeight();
  }
  if (!open_) return;
  const int left = UnitsX(6, 4);
  const int width = client.Width() - UnitsX(3);
  y += UnitsY(3, 8);
  for (UIControl* child : children) {
    if (child->hidden) continue;
    const UILayout layout = child->CalcSize(width);
    if (platform::Wnd* wnd = child->GetWnd()) {
      wnd->Move(platform::Rect::FromSize(left + layout.offset.x, y + layout.offset.y,
                                         layout.size.width, layout.size.height));
    }
    y += layout.offset.y + layout.size.height + UnitsY(3, 8);
  }
}

void UIGroup::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  const ThemeColors& colors = GetThemeColors();
  canvas.FillRect(client, ThemeColor(colors.BackColor));
  if (collapsible_ && open_) {
    // The frame starts at half the header's height, so the header sits across its top edge.
    const platform::Rect frame{client.left, client.top + UIButtonHeight() / 2, client.right,
                               client.bottom};
    canvas.FrameRect(frame, ThemeColor(colors.DivLineColor));
  }
}

}  // namespace caldrix
