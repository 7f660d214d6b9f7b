/*
 * Edits a private copy of the view's saved viewpoints, with Selected as the index of the current
 * entry in both Views and the list control. Saving and deleting change the copy, then refill the
 * list and refresh the buttons and the info text; a rename changes just one item's text. Restoring
 * acts on the view's camera at once, and closing does not undo it. The copy reaches the view only
 * in Close, which first notes a change if the lists differ.
 */
#include "view/editviewsdlg.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/cmd.h"
#include "persist/settings.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "ui/listctrl.h"
#include "ui/uihost.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewnamedlg.h"

namespace caldrix {
namespace {

constexpr uint32_t kStrViewKind = 5100;
constexpr uint32_t kStrViewType = 7157;
constexpr uint32_t kStrProposedName = 7158;
constexpr int kMaxProposals = 99;
// A restored plan viewpoint looks down at most this steeply in the walkthrough (85 degrees).
constexpr float kMaxWalkPitch = 1.4835298f;
// Coordinates closer than this are the same.
constexpr float kTolerance = 1e-5f;

bool SamePoint(const Point3& a, const Point3& b) {
  return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance &&
         std::fabs(a.z - b.z) < kTolerance;
}

// The lists differ as far as the design file is concerned.
bool ListsDiffer(const std::vector<SavedView>& a, const std::vector<SavedView>& b) {
  if (a.size() != b.size()) return true;
  // Entries are compared by position, so the same viewpoints in another order count as a change. A
  // name that differs only in letter case does not.
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || !SamePoint(a[i].eye, b[i].eye) ||
        !SamePoint(a[i].target, b[i].target) || !platform::EqualsNoCase(a[i].name, b[i].name))
      return true;
  }
  return false;
}

}  // namespace

std::string ViewKindName(int kind) {
  const std::string text = GetResString(kStrViewKind + static_cast<uint32_t>(kind));
  // Without a line break find returns npos, and substr then keeps the whole text.
  return text.substr(0, text.find('\n'));
}

EditViewsDlg::EditViewsDlg(View& view)
    : BaseDialog(kTemplateId, kHelpTopic), Views(view.savedViews()), view_(view) {}

EditViewsDlg::~EditViewsDlg() = default;

int EditViewsDlg::Run(View& view, platform::Wnd* parent) {
  EditViewsDlg dialog(view);
  return parent ? dialog.DoModal(parent) : dialog.DoModal();
}

std::unique_ptr<platform::Wnd> EditViewsDlg::CreateItem(const platform::DialogItem& item,
                                                        const platform::Rect& rect) {
  if (item.id != kListId) return BaseDialog::CreateItem(item, rect);
  auto list = std::make_unique<ListCtrl>();
  // On failure list_ stays null, which is why the other methods test it. On success the returned
  // pointer owns the control and list_ merely refers to it.
  if (!list->Create(this, rect, kListId)) return nullptr;
  list_ = list.get();
  return list;
}

bool EditViewsDlg::OnInitDialog() {
  if (list_) list_->renameOnClick = true;
  FillList();
  const bool result = BaseDialog::OnInitDialog();
  UpdateControls();
  return result;
}

void EditViewsDlg::FillList() {
  if (!list_) return;
  list_->DeleteAllItems();
  // Items go in at their index in Views; the selection code depends on the two matching.
  for (size_t i = 0; i < Views.size(); ++i) list_->InsertItem(static_cast<int>(i), Views[i].name);
  list_->SetSelectedItem(Selected);
}

// No data is carried in either direction; an exchange just refreshes the buttons and the info
// text.
void EditViewsDlg::DoDataExchange(bool /*save*/) { UpdateControls(); }

void EditViewsDlg::UpdateControls() {
  const bool chosen = !Views.empty() && Selected >= 0;
  for (int id : {kRestoreId, kDeleteId}) {
    if (platform::Wnd* button = ItemWnd(id)) button->Enable(chosen);
  }
  platform::Wnd* info = ItemWnd(kInfoId);
  if (!info) return;
  if (!chosen || Selected >= static_cast<int>(Views.size())) {
    info->SetText("");
    return;
  }
  const std::string text = FillTextPlaceholder(
      GetResString(kStrViewType), ViewKindName(Views[static_cast<size_t>(Selected)].kind));
  if (!platform::EqualsNoCase(info->Text(), text)) info->SetText(text);
}

void EditViewsDlg::OnSelectionChanged() {
  const int item = list_ ? list_->GetSelectedItem() : -1;
  // When the list reports no selection, the previous Selected is kept.
  if (item < 0) return;
  Selected = item;
  UpdateControls();
}

std::string EditViewsDlg::ProposedName() const {
  if (Selected >= 0 && Selected < static_cast<int>(Views.size()))
    return Views[static_cast<size_t>(Selected)].name;
  const std::string kind = ViewKindName(view_.ViewKind());
  const std::string format = GetResString(kStrProposedName);
  std::string name;
  // The first number whose name is free wins: with 1 and 2 taken the third is offered. If none is
  // free the loop runs out and the name with 99 remains.
  for (int i = 1; i <= kMaxProposals; ++i) {
    name = FillTextPlaceholder(FillNumberPlaceholder(format, i), kind);
    const bool taken = std::any_of(Views.begin(), Views.end(), [&](const SavedView& saved) {
      return platform::EqualsNoCase(saved.name, name);
    });
    if (!taken) break;
  }
  return name;
}

void EditViewsDlg::SaveView() {
  ViewNameDlg ask(ProposedName());
  if (ask.DoModal(this) != platform::kIdOk) return;
  SavedView entry = view_.GetCurrentView();
  entry.name = ask.name;
  // A name already in use, in whatever case, has its entry overwritten in place with the new
  // viewpoint and the new spelling; otherwise the entry goes to the end. Either way it becomes the
  // selected one.
  const auto same = std::find_if(Views.begin(), Views.end(), [&](const SavedView& saved) {
    return platform::EqualsNoCase(saved.name, entry.name);
  });
  if (same != Views.end()) {
    *same = entry;
    Selected = static_cast<int>(same - Views.begin());
  } else {
    Views.push_back(entry);
    Selected = static_cast<int>(Views.size()) - 1;
  }
  FillList();
  UpdateControls();
}

void EditViewsDlg::RestoreView() {
  if (Selected < 0 || Selected >= static_cast<int>(Views.size())) return;
  const SavedView& entry = Views[static_cast<size_t>(Selected)];
  ViewHost& host = view_.host();
  const Scene* scene = host.GetScene();
  if (scene && scene->walkthrough && entry.kind != View::kPerspective) {
    // The walkthrough only has a perspective camera: a plan viewpoint becomes one above the
    // plan eye, raised so that it frames about what the plan showed.
    const Settings* settings = host.GetSettings();
    // The setting is in degrees; 60 stands in when there are no settings.
    const float fov = (settings ? settings->PerspFov : 60.0f) * kPiF / 180.0f;
    // The narrower the field of view, the higher the eye must go: 60 degrees gives 1 / tan(30) =
    // 1.73, so a plan eye at height 10 moves to about 17.3. The floor of 0.1 keeps very wide
    // angles from bringing the eye down to the ground plane.
    const float k = std::max(1.0f / std::tan(fov / 2.0f), 0.1f);
    const Point3 eye{entry.eye.x, entry.eye.y * k, entry.eye.z};
    const Point3 d = Point3{entry.target.x, entry.target.y * k, entry.target.z} - eye;
    // A plan looks straight down, 90 degrees, which is cut to 85 so that the look keeps a
    // horizontal part.
    const float pitch = std::clamp(GetPitch(d), -kMaxWalkPitch, kMaxWalkPitch);
    const float heading = GetHeadingXZ(d) + kHalfPiF;
    Point3 target;
    // The target is worked out anew from the angles, since the saved one no longer lies on the
    // line of sight once the pitch has been limited.
    PointAhead(target, eye, heading, pitch);
    view_.SetCamera(View::kPerspective, eye, target);
  } else {
    view_.SetCamera(entry.kind, entry.eye, entry.target);
  }
  view_.Draw();
  ViewLoaded = true;
}

void EditViewsDlg::DeleteView() {
  if (Views.empty() || Selected < 0 || Selected >= static_cast<int>(Views.size())) return;
  Views.erase(Views.begin() + Selected);
  // Selected now points at the entry that followed the deleted one. Deleting the last of three
  // moves it from 2 to 1, and deleting the only entry gives -1, no selection. The cast matters, as
  // an unsigned size of 0 minus 1 would wrap round.
  if (Selected > static_cast<int>(Views.size()) - 1) Selected = static_cast<int>(Views.size()) - 1;
  FillList();
  UpdateControls();
}

void EditViewsDlg::OnRename(const std::string& text) {
  if (text.empty() || Selected < 0 || Selected >= static_cast<int>(Views.size())) return;
  SavedView& entry = Views[static_cast<size_t>(Selected)];
  // A change of case alone is dropped, in line with how names compare elsewhere in the dialog.
  if (platform::EqualsNoCase(entry.name, text)) return;
  entry.name = text;
  if (list_) list_->SetItemText(Selected, text);
}

void EditViewsDlg::OnRenameEnd(int /*id*/, const std::string& text, bool changed) {
  // Cleaning may leave nothing of the name; OnRename then ignores it and the entry keeps its old
  // one.
  if (changed) OnRename(CleanViewName(text));
}

void EditViewsDlg::Close() {
  UpdateData(true);
  UpdateData(false);
  EndDialog(platform::kIdOk);
  std::vector<SavedView>& kept = view_.savedViews();
  // The comparison has to come before the assignment: `kept` refers to the view's own list, and
  // afterwards the two would always be equal.
  if (ListsDiffer(Views, kept)) GetCmdServices().NoteChange();
  kept = Views;
}

void EditViewsDlg::OnOK() { Close(); }
void EditViewsDlg::OnCancel() { Close(); }

void EditViewsDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == 0) {
    switch (event.id) {
      case kSaveId:
        SaveView();
        return;
      case kRestoreId:
        RestoreView();
        return;
      case kDeleteId:
        DeleteView();
        return;
      default:
        break;
    }
  }
  // Commands other than the three buttons, OK and Cancel among them, are left to the base class.
  BaseDialog::OnCommand(event);
}

void EditViewsDlg::OnNotify(const platform::NotifyEvent& event) {
  if (event.id == kListId && event.code == ListCtrl::kItemChanged) OnSelectionChanged();
}

}  // namespace caldrix
