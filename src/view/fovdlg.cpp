#include "view/fovdlg.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/text/numbertext.h"
#include "foundation/text/unitformat.h"
#include "persist/settings.h"
#include "platform/editbox.h"
#include "scene/scene.h"
#include "ui/uihost.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {
namespace {}  // namespace

FovDlg::FovDlg() : BaseDialog(kTemplateId, kHelpTopic) {
  if (const Settings* settings = ViewSettings()) {
    value = static_cast<int>(settings->PerspFov);
  }
  openingValue = value;
  appliedValue = value;
  if (View* view = View::Global()) openingEye = view->CurrentRecord().eye;
}

int FovDlg::Run() {
  FovDlg dialog;
  return dialog.DoModal();
}

void FovDlg::Apply() {
  if (Settings* settings = ViewSettings()) settings->PerspFov = static_cast<float>(value);
  appliedValue = value;
  View* view = View::Global();
  if (!view || view->ViewKind() != View::kPerspective) return;
  // Narrowing moves the eye back and widening brings it closer, so that about the same
  // picture stays in view; the opening value gives the opening eye back.
  const int d = value - openingValue;
  constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
  const float a = d < 1 ? std::tan(static_cast<float>(-d) * kRadians) + 1.0f
                        : 1.0f / (std::tan(static_cast<float>(d) / 2.0f * kRadians) + 1.0f);
  const Point3 target = view->record(View::kPerspective).target;
  // target - u·L·a with u·L the opening line of sight.
  const Point3 eye = target - (target - openingEye) * a;
  view->SetCamera(View::kPerspective, eye, target);
  view->Draw();
}

bool FovDlg::OnInitDialog() {
  slider_.CreateFromPlaceholder(*this, kSliderId, kMinimum, kMaximum);
  return BaseDialog::OnInitDialog();
}

void FovDlg::DoDataExchange(bool save) {
  if (save) {
    value = static_cast<int>(std::round(slider_.value));
  } else {
    slider_.SetPos(static_cast<float>(value));
  }
  if (platform::EditBox* edit = Item<platform::EditBox>(kEditId)) {
    edit->SetText(FormatUnitValue(kUnitAngle, static_cast<float>(value), 0));
  }
  if (value != appliedValue) {
    changed = true;
    Apply();
  }
}

void FovDlg::OnEditKillFocus() {
  platform::EditBox* edit = Item<platform::EditBox>(kEditId);
  if (!edit) return;
  // Text that is no number reads as 0 and so becomes the minimum.
  const int64_t typed = ParseCInteger(edit->Text());
  value = typed < kMinimum + 1 ? kMinimum : (typed > kMaximum - 1 ? kMaximum : int(typed));
  edit->SetText(FormatUnitValue(kUnitAngle, static_cast<float>(value), 0));
  slider_.SetPos(static_cast<float>(value));
  UpdateData(true);
}

void FovDlg::OnOK() {
  SetFocus();
  BaseDialog::OnOK();
  if (!changed) return;
  View* view = View::Global();
  if (Scene* scene = view ? view->host().GetScene() : nullptr) scene->modified = true;
}

void FovDlg::OnCancel() {
  value = openingValue;
  Apply();
  BaseDialog::OnCancel();
}

void FovDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kEditId && event.code == platform::EditBox::kKillFocus) {
    OnEditKillFocus();
    return;
  }
  if (event.code == 0 && event.id == kResetId) {
    value = kDefault;
    UpdateData(false);
    return;
  }
  BaseDialog::OnCommand(event);
}

void FovDlg::OnScroll(const platform::ScrollEvent& /*event*/) { UpdateData(true); }

}  // namespace caldrix
