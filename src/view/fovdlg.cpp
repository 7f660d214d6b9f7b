/*
 * Previews a perspective field of view while its dialog is open. The constructor records the value
 * and eye found at opening, and DoDataExchange hands each value that differs from the last applied
 * one to Apply. Apply works from the opening state, not from the previous step, so repeated
 * changes add up no error. OnCancel goes through Apply once more with the opening value, while
 * OnOK marks the scene modified if a change was applied.
 */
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

FovDlg::FovDlg()
    : SliderValueDlg(kTemplateId, kHelpTopic, {kEditId, kSliderId, kMinimum, kMaximum}, kDefault) {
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
  // Factor on the opening distance from target to eye. From 60 to 30 degrees, d is -30 and a is
  // tan(30) + 1, about 1.58; from 60 to 90, d is 30 and a is 1 / (tan(15) + 1), about 0.79. With d
  // at 0 it is exactly 1.
  const float a = d < 1 ? std::tan(static_cast<float>(-d) * kRadians) + 1.0f
                        : 1.0f / (std::tan(static_cast<float>(d) / 2.0f * kRadians) + 1.0f);
  const Point3 target = view->record(View::kPerspective).target;
  // target - u·L·a with u·L the opening line of sight.
  const Point3 eye = target - (target - openingEye) * a;
  view->SetCamera(View::kPerspective, eye, target);
  view->Draw();
}

std::string FovDlg::ShownText(int shown) const {
  return FormatUnitValue(kUnitAngle, static_cast<float>(shown), 0);
}

int64_t FovDlg::ReadTyped(const std::string& typed) const { return ParseCInteger(typed); }

void FovDlg::DoDataExchange(bool save) {
  SliderValueDlg::DoDataExchange(save);
  // Compared after the base exchange, which can change the value; an unchanged value causes no
  // redraw.
  if (value != appliedValue) {
    changed = true;
    Apply();
  }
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
  if (event.code == 0 && event.id == kResetId) {
    value = kDefault;
    UpdateData(false);
    return;
  }
  SliderValueDlg::OnCommand(event);
}

}  // namespace caldrix
