/*
 * Builds and runs a scrolling column of property controls for either the selected objects or a
 * creation tool's template. Create merges the source into a list of properties, makes one control
 * per property at the same index, fills the controls and lays them out. An edit comes back through
 * ReportValue to OnControl, which writes it to the template or drives a pending undoable command
 * on the objects, then shows the values again. Scene refreshes repeat the merge and rebuild the
 * controls only when the rows themselves differ. Control pointers in the lookup and tab-stop lists
 * are borrowed from the child list, so a rebuild empties them together.
 */
#include "panels/propdlg.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "objects/object.h"
#include "panels/setpropcmd.h"
#include "panels/uibutton.h"
#include "panels/uicheckbox.h"
#include "panels/uicolor.h"
#include "panels/uicornertype.h"
#include "panels/uicurvecmds.h"
#include "panels/uicurvetype.h"
#include "panels/uidivider.h"
#include "panels/uifloat.h"
#include "panels/uifontlistbox.h"
#include "panels/uifontstyle.h"
#include "panels/uigroup.h"
#include "panels/uilinestyle.h"
#include "panels/uilistbox.h"
#include "panels/uilistboxstring.h"
#include "panels/uipath.h"
#include "panels/uiplaceholder.h"
#include "panels/uiplantzones.h"
#include "panels/uirange.h"
#include "panels/uiseason.h"
#include "panels/uishapeoptions.h"
#include "panels/uistatic.h"
#include "panels/uistring.h"
#include "panels/uitabbar.h"
#include "panels/uitext.h"
#include "panels/uitextalign.h"
#include "panels/uitexture.h"
#include "panels/uitime.h"
#include "panels/uititle.h"
#include "panels/uitoggle.h"
#include "panels/uitricheck.h"
#include "persist/installation.h"
#include "platform/canvas.h"
#include "platform/scrollbar.h"
#include "platform/text.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {
constexpr int32_t kFactorUnitKind = 19;
constexpr int kScrollBarId = 1;
constexpr int kWheelLines = 3;
// What an empty panel says: the selected object's properties come here.
constexpr uint32_t kEmptyPanelText = 13500;

// Where each kind of panel was scrolled to when it last closed (this run only).
std::map<int32_t, int>& SavedScrollPositions() {
  static std::map<int32_t, int> positions;
  return positions;
}

// The text a control shows for a property value: a selection whose objects differ shows
// nothing.
std::string ShownValue(const Prop& prop) {
  return prop.value == Prop::kNoSelText ? std::string() : prop.value;
}

// Kinds whose extra text, read as a number above 0, hides the row for good.
bool CanBeAlwaysHidden(int32_t type) {
  return type == Prop::kFloat || type == Prop::kCheck || type == Prop::kListBox ||
         type == Prop::kListString;
}

// The caption a placeholder row shows: buttons and toggles carry it in the value, the other
// kinds first in their limits.
std::string PlaceholderCaption(const Prop& prop) {
  if (prop.type == Prop::kButton || prop.type == Prop::kToggle) return prop.ResolvedValue();
  const std::vector<std::string> parts = Prop::ParseList(prop.limits);
  return parts.empty() ? std::string() : parts.front();
}

int ScrollBarWidth() { return UiMetric(16); }

// Column and column count of a row that may share a line: "%d,%d" in the limits, else the
// first of two columns.
std::pair<int, int> ParseColumns(const std::string& limits) {
  const std::vector<std::string> parts = Prop::ParseList(limits);
  // Anything but exactly two fields falls back to the default pair, so one number or three give
  // column 0 of 2, while "1,3" gives column 1 of 3.
  if (parts.size() != 2) return {0, 2};
  return {static_cast<int>(ParseCInteger(parts[0])), static_cast<int>(ParseCInteger(parts[1]))};
}

// The fields of a list row's limits (its caption, then its items) without empty ones.
std::vector<std::string> ListParts(const std::string& limits) {
  std::vector<std::string> parts = Prop::ParseList(limits);
  // With the empty fields gone the remaining items are numbered without holes: "Kind,,Oak,Ash"
  // gives the caption Kind, with Oak as item 0 and Ash as item 1.
  std::erase(parts, std::string());
  return parts;
}

std::string ListCaption(const std::vector<std::string>& parts) {
  return parts.empty() ? std::string() : parts.front();
}
std::vector<std::string> ListItems(const std::vector<std::string>& parts) {
  // Stepping past the caption needs at least one element; on an empty list begin() + 1 would be
  // undefined behaviour.
  return parts.empty() ? parts : std::vector<std::string>(parts.begin() + 1, parts.end());
}

}  // namespace

// The panel has no owner above it, and it owns the controls. BuildControls fills the child list
// with raw pointers and DeleteControls frees them.
PropDlg::PropDlg() : WndControl(0, nullptr, -1) { ownsChildren = true; }

// The position is stored only while the window exists, so a panel that was never created does not
// overwrite a remembered position with its initial 0. The controls go before Destroy because their
// windows lie inside the panel's window.
PropDlg::~PropDlg() {
  // During shut-down nothing of the panel is remembered.
  if (!IsShuttingDown() && IsWindow()) SavedScrollPositions()[typeId_] = scrollPos_;
  pending_.reset();
  DeleteControls();
  scrollBar_.reset();
  Destroy();
}

// Clears the template so that only one source is in force; MergeProps tests the template first.
// The object pointers are copied but not owned, and nothing is read from the properties until
// Create. The type id also selects the remembered scroll position.
void PropDlg::ConstructForObjects(const std::vector<Object*>& selection) {
  selection_ = selection;
  template_ = nullptr;
  isTemplate = false;
  typeId_ = selection_.empty() ? 0 : selection_.front()->GetTypeId();
}

// The counterpart of ConstructForObjects: the selection is emptied, so OnControl makes no undo
// command and writes straight into the given list. The type id comes from the caller because there
// is no object to ask.
void PropDlg::ConstructForProps(std::vector<Prop>* props, int32_t typeId) {
  selection_.clear();
  template_ = props;
  isTemplate = props != nullptr;
  typeId_ = typeId;
}

bool PropDlg::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!platform::Wnd::Create(parent, rect, 0, 0)) {
    ReportFatalError("Error creating property dlg");
    return false;
  }
  scrollBar_ = std::make_unique<platform::ScrollBar>();
  scrollBar_->Create(this, {}, 0, kScrollBarId, true);
  // The order matters from here on: controls are made from the merged properties, filled by index,
  // and the remembered scroll position is set before Layout, which clamps it to the height the
  // content has now.
  MergeProps();
  BuildControls();
  RefreshControls();
  if (auto saved = SavedScrollPositions().find(typeId_); saved != SavedScrollPositions().end())
    scrollPos_ = saved->second;
  Layout();
  Show(true);
  return true;
}

void PropDlg::OnSceneChanged() {
  if (!IsWindow()) return;
  const std::vector<Prop> before = props_;
  MergeProps();
  // A selection whose rows changed needs new controls; otherwise new values suffice.
  bool sameRows = before.size() == props_.size();
  // Rows are compared in order, because a control serves the property at its own index; the same
  // rows in another order also count as changed. Keeping the controls when only values differ
  // avoids destroying one the user may be working in.
  for (size_t i = 0; sameRows && i < props_.size(); ++i)
    sameRows = before[i].id == props_[i].id && before[i].type == props_[i].type;
  if (!sameRows) {
    BuildControls();
    layoutRequested = true;
  }
  RefreshControls();
  if (layoutRequested) Layout();
}

// A template is copied whole. For objects, the first one decides which rows exist and in what
// order; each further object only has its values folded into rows with the same id. A row the
// other object lacks keeps the value merged so far, and a row found only in a later object is not
// shown.
void PropDlg::MergeProps() {
  if (template_) {
    props_ = *template_;
    return;
  }
  if (selection_.empty()) return;
  props_.clear();
  selection_.front()->GetProps(props_);
  std::vector<Prop> other;
  for (size_t i = 1; i < selection_.size(); ++i) {
    other.clear();
    selection_[i]->GetProps(other);
    for (Prop& prop : props_) {
      const int index = FindPropIndex(other, prop.id);
      if (index >= 0) prop.value = Prop::MergeValue(prop.type, prop.value, other[index].value);
    }
  }
}

// Frees the controls and drops each list that points at them. The tab stops and the index list
// hold borrowed pointers, which would dangle if they outlived the deletion.
void PropDlg::DeleteControls() {
  tabStops_.clear();
  controls_.clear();
  // Newest first, so each group's controls go before the group that holds their windows.
  for (auto it = children.rbegin(); it != children.rend(); ++it) delete *it;
  children.clear();
}

namespace {

std::map<int32_t, PropControlMaker>& PropControlMakers() {
  // A function-local static is constructed on first use, so a maker can be registered even during
  // another module's static initialisation.
  static std::map<int32_t, PropControlMaker> makers;
  return makers;
}

}  // namespace

void SetPropControlMaker(int32_t type, PropControlMaker maker) {
  if (maker)
    PropControlMakers()[type] = std::move(maker);
  else
    PropControlMakers().erase(type);
}

// Turns one property into its control. The meaning of limits, unit and extra depends on the kind,
// so each case decodes them its own way. Kinds without a case go to a registered maker, then to a
// placeholder. ShownValue is used where a mixed selection must appear blank instead of showing the
// marker text.
UIControl* PropDlg::CreateControl(const Prop& prop, UIControl* owner) {
  switch (prop.type) {
    case Prop::kTitle:
      return new UITitle(owner, prop.id, prop.ResolvedValue(), typeId_, true);
    case Prop::kGroup:
      // Two flags come from the limits: empty limits pass false and false, "0" passes true and
      // false, and "1" passes true and true.
      return new UIGroup(owner, prop.id, prop.ResolvedValue(), !prop.limits.empty(),
                         ParseCInteger(prop.limits) > 0, prop.unit);
    case Prop::kStatic:
      return new UIStatic(owner, prop.id, ShownValue(prop), prop.limits);
    case Prop::kString:
      return new UIString(owner, prop.id, ShownValue(prop), prop.limits);
    case Prop::kFloat: {
      const UIFloat::Limits limits = UIFloat::ParseLimits(prop.limits);
      // Fields of this one unit kind get a step of 10; the others pass 0.
      const float step = limits.unitKind == kFactorUnitKind ? 10.0f : 0.0f;
      return new UIFloat(owner, prop.id, ShownValue(prop), limits, ParseCInteger(prop.unit) > 0,
                         step);
    }
    case Prop::kTexture:
      return new UITexture(owner, prop.id, ShownValue(prop), prop.limits, prop.unit, prop.extra,
                           prop.int1, prop.int2);
    case Prop::kTabbar:
      return new UITabbar(owner, prop.id, Prop::ParseIntList(prop.limits));
    case Prop::kDivider:
      return new UIDivider(owner, prop.id);
    case Prop::kButton: {
      const auto [column, count] = ParseColumns(prop.limits);
      return new UIButton(owner, prop.id, prop.value, column, count);
    }
    case Prop::kToggle: {
      const auto [column, count] = ParseColumns(prop.limits);
      return new UIToggle(owner, prop.id, prop.value, column, count);
    }
    case Prop::kCheck:
      return new UICheckbox(owner, prop.id, ShownValue(prop), prop.limits);
    case Prop::kListBox: {
      const std::vector<std::string> parts = ListParts(prop.limits);
      return new UIListBox(owner, prop.id, ShownValue(prop), ListCaption(parts), ListItems(parts));
    }
    case Prop::kListString: {
      const std::vector<std::string> parts = ListParts(prop.limits);
      return new UIListBoxString(owner, prop.id, ShownValue(prop), ListCaption(parts),
                                 ListItems(parts), prop.unit, prop.int1 != 0);
    }
    case Prop::kFontList:
      return new UIFontListBox(owner, prop.id, ShownValue(prop));
    case Prop::kColor:
      return new UIColor(owner, prop.id, static_cast<uint32_t>(ParseCInteger(ShownValue(prop))),
                         prop.limits);
    case Prop::kLineStyle: {
      const Prop::LineStyleLimits limits = prop.ParseLineStyle();
      auto* control = new UILineStyle(owner, prop.id, limits.flag != 0, limits.caption,
                                      limits.column, limits.count);
      // The constructor takes no value, so the text is set afterwards. The qualified name calls
      // the base version directly and bypasses any override in the control.
      control->UIControl::SetText(ShownValue(prop), true, false);
      return control;
    }
    case Prop::kTriCheck: {
      const std::vector<std::string> parts = Prop::ParseList(prop.limits);
      std::array<std::string, 3> boxes;
      // Field 0 is the caption, so box k takes field k + 1. With three fields, boxes 0 and 1 are
      // filled and box 2 stays empty; fields beyond the fourth are ignored. Empty fields are not
      // stripped as in ListParts, since that would shift the later boxes.
      for (size_t k = 0; k < boxes.size() && k + 1 < parts.size(); ++k) boxes[k] = parts[k + 1];
      return new UITriCheck(owner, prop.id, ShownValue(prop), ListCaption(parts), boxes);
    }
    case Prop::kCurveType:
      return new UICurveType(owner, prop.id, ShownValue(prop), prop.limits);
    case Prop::kShapeOptions:
      return new UIShapeOptions(owner, prop.id);
    case Prop::kCurveCmds:
      return new UICurveCmds(owner, prop.id);
    case Prop::kCornerType:
      return new UICornerType(owner, prop.id, ShownValue(prop), prop.limits);
    case Prop::kSeason:
      return new UISeason(owner, prop.id, ShownValue(prop), prop.limits,
                          ParseCInteger(prop.unit) > 0);
    case Prop::kFontStyle:
      return new UIFontStyle(owner, prop.id, ShownValue(prop), prop.limits);
    case Prop::kTextAlign:
      return new UITextAlign(owner, prop.id, ShownValue(prop), prop.limits);
    case Prop::kRange:
      return new UIRange(owner, prop.id, ShownValue(prop), UIRange::ParseLimits(prop.limits));
    case Prop::kTime:
      return new UITime(owner, prop.id, ShownValue(prop),
                        ListCaption(Prop::ParseList(prop.limits)));
    case UIPath::kType:
      return new UIPath(owner, prop.id, ShownValue(prop), prop.limits);
    case UIText::kType:
      return new UIText(owner, prop.id, ShownValue(prop), prop.limits);
    case UIPlantZones::kType:
      return new UIPlantZones(owner, prop.id, ShownValue(prop));
    default:
      break;
  }
  // Makers are looked up only after the switch, so registering one for a kind handled above has no
  // effect.
  if (const auto maker = PropControlMakers().find(prop.type); maker != PropControlMakers().end())
    return maker->second(prop, owner);
  // Only a type outside the known range is logged. A known kind without a control gets its
  // placeholder silently.
  if (prop.type < 0 || prop.type > Prop::kLastType) LogError("Invalid property type %d", prop.type);
  return new UIPlaceholder(owner, prop.id, prop.type, PlaceholderCaption(prop));
}

// Replaces the controls with a new set made from props_. While `building` is set OnControl returns
// at once, so a control that reports its value during construction cannot start an edit.
void PropDlg::BuildControls() {
  building = true;
  DeleteControls();
  UIGroup* group = nullptr;
  for (const Prop& prop : props_) {
    // A title sits in the panel but does not end the current group, so rows after a title still go
    // into the group opened before it.
    const bool panelLevel = prop.type == Prop::kTitle || prop.type == Prop::kGroup;
    // Every other row belongs to the group before it; rows before the first group (a list
    // that opens with its own rows, as the plant row's creation settings do) sit in the panel
    // itself.
    UIControl* owner = panelLevel || !group ? static_cast<UIControl*>(this) : group;
    UIControl* control = CreateControl(prop, owner);
    // A null control is stored too, which keeps control i matched with property i; loops over this
    // list therefore test for null.
    controls_.push_back(control);
    if (!control) continue;
    // Controls inside groups are added here as well, because this list is the one that
    // DeleteControls frees. Layout tells them apart by their owner.
    children.push_back(control);
    if (prop.type == Prop::kGroup) {
      // CreateControl is virtual, so the result is checked. If a page makes something else for a
      // group row, the rows after it stay with the earlier group.
      if (auto* made = dynamic_cast<UIGroup*>(control)) group = made;
    } else if (owner != this) {
      owner->AddChild(control);
    }
    if (CanBeAlwaysHidden(prop.type) && ParseCInteger(prop.extra) > 0) {
      control->hidden = true;
      // Setting `hidden` alone would let a later ShowControls bring the row back; this second flag
      // makes it skip the control.
      control->alwaysHidden = true;
      if (platform::Wnd* wnd = control->GetWnd()) wnd->Show(false);
    }
  }
  // The panel never opens with every collapsible group closed.
  UIGroup* firstCollapsible = nullptr;
  bool anyOpen = false;
  for (UIControl* control : controls_) {
    auto* made = dynamic_cast<UIGroup*>(control);
    if (!made || !made->collapsible()) continue;
    if (!firstCollapsible) firstCollapsible = made;
    anyOpen = anyOpen || made->open();
  }
  if (firstCollapsible && !anyOpen) firstCollapsible->SetOpen(true);
  building = false;
}

void PropDlg::RefreshControls() {
  // OnControl merges without rebuilding, so the two lists are not bound to have equal length; the
  // shorter one limits the loop. The values go in without a report, otherwise showing them would
  // lead back into OnControl.
  const size_t count = std::min(controls_.size(), props_.size());
  for (size_t i = 0; i < count; ++i) {
    if (controls_[i]) controls_[i]->SetText(ShownValue(props_[i]), true, false);
  }
}

// Works in two passes, measuring and then placing. An empty client area returns before the request
// flag is cleared, so the layout stays due.
void PropDlg::Layout() {
  const platform::Rect client = ClientRect();
  if (client.IsEmpty()) return;
  const int gap = UnitsY(3, 8);
  auto measure = [&](int width) {
    int height = 0;
    for (UIControl* control : children) {
      // Controls inside a group are skipped, since their group places them through LayoutChildren.
      if (control->owner != this || control->hidden) continue;
      const UILayout layout = control->CalcSize(width);
      height += layout.offset.y + layout.size.height + gap;
    }
    return height;
  };
  int width = client.Width();
  contentHeight_ = measure(width);
  const bool scrolling = contentHeight_ > client.Height();
  if (scrolling) {
    width = std::max(client.Width() - ScrollBarWidth(), 0);
    // The bar takes width from the controls, and a narrower control may need another height, so
    // the content is measured again.
    contentHeight_ = measure(width);
  }
  const int maxScroll = std::max(contentHeight_ - client.Height(), 0);
  // Content can shrink after rows are hidden or the window grows. With 900 pixels of content in a
  // window of 600 the limit is 300, so an old position of 450 becomes 300 and the first control
  // starts at y = -300.
  scrollPos_ = std::clamp(scrollPos_, 0, maxScroll);
  if (scrollBar_) {
    // Without scrolling `width` is the full client width, so the bar lies just beyond the right
    // edge, and it is hidden as well.
    scrollBar_->Move(platform::Rect::FromSize(width, 0, ScrollBarWidth(), client.Height()));
    scrollBar_->SetRange(0, maxScroll);
    scrollBar_->SetPage(client.Height());
    scrollBar_->SetPos(scrollPos_);
    scrollBar_->Show(scrolling);
  }
  int y = -scrollPos_;
  for (UIControl* control : children) {
    if (control->owner != this) continue;
    platform::Wnd* wnd = control->GetWnd();
    if (control->hidden) {
      if (wnd) wnd->Show(false);
      continue;
    }
    const UILayout layout = control->CalcSize(width);
    if (wnd) {
      wnd->Move(platform::Rect::FromSize(layout.offset.x, y + layout.offset.y, layout.size.width,
                                         layout.size.height));
      wnd->Show(true);
    }
    // Done after the group's own window has moved, so its children are arranged within the new
    // size.
    if (auto* group = dynamic_cast<UIGroup*>(control)) group->LayoutChildren();
    y += layout.offset.y + layout.size.height + gap;
  }
  layoutRequested = false;
  Invalidate();
}

// Passes on to the virtual OnControl, so a derived page overrides that one method to react to
// edits.
void PropDlg::ReportValue(int32_t id, const std::string& text, bool final) {
  OnControl(id, text, final);
}

// Takes one edit from a control. Dragging a value from 10 gives reports 12 and 15, then a final
// 15: the first creates the pending command, the first two are applied live, and the last commits
// it. The result is a single undo step from 10 to 15.
void PropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  if (building) return;
  const int index = FindPropIndex(props_, id);
  if (index < 0) return;
  // A final report often repeats the last live value. It must pass while an edit is pending, or
  // that edit would stay open and never reach the undo list.
  if (text == props_[index].value && !pending_) return;
  props_[index].value = text;
  if (template_) {
    // The index is looked up again because the first one belongs to the panel's copy, not to the
    // template.
    if (const int entry = FindPropIndex(*template_, id); entry >= 0)
      (*template_)[entry].value = text;
  }
  if (!selection_.empty()) {
    if (pending_ && pendingId_ != id) {
      // The other control's edit ends here, as one undo step of its own.
      LogError("A control forget to call PropDlg::OnControl() with final set to 1");
      CommitPending();
    }
    // Created once per edit and kept through the live reports, so the later ones update this
    // command instead of adding new ones.
    if (!pending_) {
      pending_ = std::make_unique<SetPropCmd>(selection_, id, text);
      pendingId_ = id;
    }
    if (final) {
      pending_->SetNewText(text);
      CommitPending();
    } else {
      pending_->ApplyLive(text);
    }
    // Reads back what the objects hold now. Changing one property can alter others, and the
    // refresh below then shows those too.
    MergeProps();
  }
  RefreshControls();
  if (layoutRequested) Layout();
}

void PropDlg::CommitPending() {
  // The member is emptied before the command runs, so a report arriving during execution starts a
  // new edit instead of touching this one.
  std::unique_ptr<Cmd> command = std::move(pending_);
  if (!command) return;
  if (UiHost* host = GetUiHost()) {
    host->ExecuteCommand(std::move(command));
  } else {
    // Without a host there is no undo list, but the edit still takes effect.
    command->Do();
  }
}

// Only marks the controls and requests a layout; the windows are shown or hidden when Layout next
// runs, as at the end of OnControl. Controls already in the wanted state are passed over so they
// cause no layout. The result tells whether the range matched a control, not whether something
// changed.
bool PropDlg::ShowControls(bool show, int32_t firstId, int32_t lastId) {
  bool found = false;
  for (UIControl* control : controls_) {
    if (!control || control->propId < firstId || control->propId > lastId) continue;
    found = true;
    if (control->alwaysHidden || control->hidden == !show) continue;
    control->hidden = !show;
    layoutRequested = true;
  }
  return found;
}

void PropDlg::EnableControls(bool enable, int32_t firstId, int32_t lastId) {
  for (UIControl* control : controls_) {
    if (control && control->propId >= firstId && control->propId <= lastId) control->Enable(enable);
  }
}

void PropDlg::SetControlText(int32_t id, const std::string& text) {
  if (UIControl* control = FindControl(id)) control->SetText(text, true, false);
}

bool PropDlg::PressButton(std::string_view caption) {
  for (UIControl* control : controls_) {
    if (!control || (control->propType != Prop::kButton && control->propType != Prop::kToggle))
      continue;
    if (!platform::EqualsNoCase(control->GetText(), caption)) continue;
    // The search ends at the first matching caption: if that control is disabled, a later one with
    // the same caption is not tried.
    if (!control->IsEnabled() || !control->owner) return false;
    control->owner->OnButton(control->propId);
    return true;
  }
  return false;
}

UIControl* PropDlg::FindControl(int32_t id) {
  for (UIControl* control : controls_) {
    if (control && control->propId == id) return control;
  }
  return nullptr;
}

bool PropDlg::IsTicked(int32_t id) {
  UIControl* control = FindControl(id);
  // A mixed selection shows an empty text, which differs from "1" and so counts as not ticked.
  return control && control->GetText() == "1";
}

int PropDlg::ListIndex(int32_t id) {
  // dynamic_cast gives null both for a missing control and for one that is not a list, so both
  // cases return -1.
  auto* list = dynamic_cast<UIListBox*>(FindControl(id));
  return list ? list->selectedIndex() : -1;
}

// Registering the same control twice is harmless: the third distinct control gets index 2, and
// asking again returns 2 without a new entry.
int PropDlg::AddTabStopControl(UIControl* control) {
  auto found = std::find(tabStops_.begin(), tabStops_.end(), control);
  if (found != tabStops_.end()) return static_cast<int>(found - tabStops_.begin());
  tabStops_.push_back(control);
  return static_cast<int>(tabStops_.size()) - 1;
}

void PropDlg::FocusNextControl(UIControl* from) {
  const size_t count = tabStops_.size();
  if (count == 0) return;
  auto found = std::find(tabStops_.begin(), tabStops_.end(), from);
  // An unknown starting control counts as the last one, so the first step wraps to index 0.
  const size_t start = found == tabStops_.end() ? count - 1 : found - tabStops_.begin();
  // Goes once round the ring and tries the starting control last: with four stops, starting from
  // index 2, the order is 3, 0, 1, 2. If none can take the focus, it stays where it is.
  for (size_t step = 1; step <= count; ++step) {
    UIControl* candidate = tabStops_[(start + step) % count];
    // A control in a hidden group is not marked hidden itself, so its owner is checked too.
    if (candidate->hidden || (candidate->owner && candidate->owner->hidden)) continue;
    if (!candidate->AcceptsFocus() || !candidate->IsEnabled()) continue;
    candidate->TakeFocus();
    return;
  }
}

void PropDlg::FocusNext(UIControl* from, bool /*forward*/) { FocusNextControl(from); }

// Reports the height found by the last Layout and does not measure again; it is 0 before the first
// one.
UILayout PropDlg::CalcSize(int width) { return {{0, 0}, {width, contentHeight_}}; }

// Callers may pass positions out of range, since they are clamped here. A position that does not
// change returns early and saves a full Layout, which is what moves the control windows.
void PropDlg::ScrollTo(int position) {
  const int maxScroll = std::max(contentHeight_ - ClientRect().Height(), 0);
  position = std::clamp(position, 0, maxScroll);
  if (position == scrollPos_) return;
  scrollPos_ = position;
  Layout();
}

void PropDlg::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  // The background is filled before the early return, because a panel with controls needs it in
  // the gaps between them.
  canvas.FillRect(client, ThemeColor(GetThemeColors().BackColor));
  // Nothing to show: the panel says what comes here instead of standing empty.
  if (!controls_.empty() || template_ || !selection_.empty()) return;
  const int margin = 2 * UIUnitX();
  const platform::Rect text{client.left + margin, client.top + UIUnitY(), client.right - margin,
                            client.bottom - UIUnitY()};
  // In a very narrow panel the hint would break into fragments, so it is left out.
  if (text.Width() < 4 * UIUnitX()) return;
  canvas.DrawText(GetResString(kEmptyPanelText), text, UIFont(),
                  ThemeColor(GetThemeColors().DlgDisabledTextColor),
                  platform::kTextCenter | platform::kTextWordBreak | platform::kTextNoPrefix);
}

void PropDlg::OnSize(int width, int height) {
  if (width > 0 && height > 0) Layout();
}

void PropDlg::OnScroll(const platform::ScrollEvent& event) {
  // Scroll events from any other bar are ignored, as their positions do not refer to the panel's
  // content.
  if (!scrollBar_ || event.source != scrollBar_.get()) return;
  const int page = ClientRect().Height();
  const int line = std::max(UIUnitY(), 1);
  switch (event.code) {
    case platform::ScrollBar::kLineUp:
      ScrollTo(scrollPos_ - line);
      break;
    case platform::ScrollBar::kLineDown:
      ScrollTo(scrollPos_ + line);
      break;
    case platform::ScrollBar::kPageUp:
      ScrollTo(scrollPos_ - page);
      break;
    case platform::ScrollBar::kPageDown:
      ScrollTo(scrollPos_ + page);
      break;
    case platform::ScrollBar::kThumbPosition:
    case platform::ScrollBar::kThumbTrack:
      ScrollTo(event.position);
      break;
    case platform::ScrollBar::kTop:
      ScrollTo(0);
      break;
    case platform::ScrollBar::kBottom:
      // The full height is past the limit on purpose; ScrollTo clamps it, so 900 pixels of content
      // in a window of 600 end at 300.
      ScrollTo(contentHeight_);
      break;
    default:
      break;
  }
}

bool PropDlg::OnWheel(const platform::WheelEvent& event) {
  // Positive notches scroll towards the top. With a unit height of 8, one notch moves 3 * 8 = 24
  // pixels; the minimum of 1 keeps the wheel working if the unit is 0.
  ScrollTo(scrollPos_ - event.notches * kWheelLines * std::max(UIUnitY(), 1));
  return true;
}

void PropDlg::OnKeyDown(const platform::KeyEvent& event) {
  // The panel uses no keys itself; a key that reaches it goes on to the host, or is dropped when
  // there is none.
  if (UiHost* host = GetUiHost()) host->OnUnhandledKey(static_cast<uint32_t>(event.vk));
}

int PropDlgWidth(int settingWidth) {
  // With a minimum of 220, a setting of 180 gives 220 and a setting of 300 stays 300.
  return std::max(settingWidth, GetInstallation().PropDlgMinWidth);
}

}  // namespace caldrix
