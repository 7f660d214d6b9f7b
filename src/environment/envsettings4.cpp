/*
 * Edits the skyline's switch, picture, size and angle and puts them into the global Settings at
 * once. Changes from the check box, the sliders, the edits and the picture chooser all reach
 * UpdateControls, which applies `values` first and then refreshes the controls from them. The data
 * exchange calls it in both directions, which is harmless when showing because Apply ignores equal
 * values. Size is a whole number of tenths here and a float in Settings.
 */
#include "environment/envsettings4.h"

#include <algorithm>
#include <cmath>

#include "environment/envsettings3.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "panels/texturewindow.h"
#include "persist/settings.h"
#include "platform/editbox.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr const char* kSkylineFolder = "data\\skyline\\";
constexpr uint32_t kChooserTitle = 9781;  // "Panoramata"
// Only a library picture: no colours, gradients or editing.
constexpr int32_t kChooserMode = 0;

std::string SkylineAngleText(float degrees) { return FormatUnitValue(kUnitAngle, degrees, 1); }

}  // namespace

EnvSettings4::EnvSettings4() : LiveSettingsPage(kTemplateId, kHelpTopic) {
  if (Settings* settings = Settings::Global()) {
    values.path = settings->Skyline;
    values.add = settings->AddSkyline;
    // Settings hold 5.0 where the page works with 50 tenths.
    values.size = static_cast<int>(std::lround(settings->SkylineSize * 10.0f));
    values.angle = settings->SkylineAngle;
  }
  opening = values;
}

// The chooser refers to this page as its owner and its menu is placed by the picture, so it goes
// first, and both go while the page's other members still exist.
EnvSettings4::~EnvSettings4() {
  chooser_.reset();
  picture_.reset();
}

bool EnvSettings4::OnInitDialog() {
  const platform::Rect pictureRect = ItemRect(kPictureId);
  picture_ = std::make_unique<TextureWindow>();
  // The picture takes over the placeholder's rectangle and id, so its clicks arrive in OnCommand
  // under kPictureId.
  picture_->Create(this, pictureRect, kPictureId);
  chooser_ = std::make_unique<TextureOptionsButton>(*this, kSkylineFolder,
                                                    GetResString(kChooserTitle), 0, kChooserMode);
  // A square button a third of the picture's height, but at least 12: a height of 90 gives 30, a
  // height of 30 gives 12. It stands 2 to the right of the picture, centred on its height.
  const int side = std::max(pictureRect.Height() / 3, 12);
  chooser_->Create(this, platform::Rect::FromSize(
                             pictureRect.right + 2,
                             pictureRect.top + (pictureRect.Height() - side) / 2, side, side));
  sizeSlider_.CreateFromPlaceholder(*this, kSizeSliderId, 1.0f, 100.0f);
  angleSlider_.CreateFromPlaceholder(*this, kAngleSliderId, -180.0f, 180.0f);
  return SettingsPage::OnInitDialog();
}

// Size comes from its slider, but the angle is taken over only if the slider no longer stands
// where the value would put it. With 200 typed the slider is at 180, which equals the clamped
// value, so 200 stays; once dragged to 170 it differs and 170 is taken.
void EnvSettings4::DoDataExchange(bool save) {
  ExchangeCheck(save, kAddCheckId, values.add);
  if (save) {
    values.size = ClampInt(static_cast<int>(std::lround(sizeSlider_.value)), 1, 100);
    // A typed angle beyond the slider's +-180 stands until the slider itself moves.
    if (std::clamp(values.angle, -180.0f, 180.0f) != angleSlider_.value)
      values.angle = angleSlider_.value;
  } else {
    sizeSlider_.SetPos(static_cast<float>(values.size));
    angleSlider_.SetPos(values.angle);
  }
  UpdateControls();
}

// The picture and the chooser are null until OnInitDialog has made them. The skyline check box is
// not among the controls switched here: it has to stay usable to turn the others on again.
void EnvSettings4::UpdateControls() {
  Apply(values);
  SetItemText(kSizeEditId, std::to_string(values.size));
  SetItemText(kAngleEditId, SkylineAngleText(values.angle));
  if (picture_) {
    picture_->SetItem(values.path);
    picture_->Enable(values.add);
  }
  if (chooser_) chooser_->EnableButton(values.add);
  for (int id : {kSizeEditId, kAngleEditId}) EnableItem(id, values.add);
  for (int id : kLabelIds) EnableItem(id, values.add);
  sizeSlider_.Enable(values.add);
  angleSlider_.Enable(values.add);
}

void EnvSettings4::Apply(const Values& v) {
  Settings* settings = Settings::Global();
  if (!settings) return;
  bool changed = false;
  if (!platform::EqualsNoCase(v.path, settings->Skyline)) {
    settings->Skyline = v.path;
    changed = true;
  }
  if (v.add != settings->AddSkyline) {
    settings->AddSkyline = v.add;
    changed = true;
  }
  const float size = static_cast<float>(v.size) / 10.0f;
  // Settings and page hold the size in different forms, so small float differences are not taken
  // as a change. A real step is 0.1, well above the 0.01 allowed.
  if (std::fabs(size - settings->SkylineSize) >= 0.01f) {
    settings->SkylineSize = size;
    changed = true;
  }
  if (std::fabs(v.angle - settings->SkylineAngle) >= 1e-5f) {
    settings->SkylineAngle = v.angle;
    changed = true;
  }
  // The sky rebuilds its ring when it sees the settings differ from the ones it was built for.
  if (changed) ShowEnvironmentChange();
}

std::string EnvSettings4::GetTextureText(bool) { return values.path; }

// The flag is not looked at: each text handed in is applied and shown at once.
void EnvSettings4::SetTextureText(const std::string& text, bool) {
  values.path = text;
  UpdateControls();
}

void EnvSettings4::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kAddCheckId && event.code == 0) {
    UpdateData(true);
    return;
  }
  // The picture is made before the chooser and released after it, so a chooser here means that
  // picture_ is valid too. While the skyline is off the chooser is disabled, and clicks on the
  // picture go on to the base class.
  if (event.id == kPictureId && chooser_ && chooser_->IsButtonEnabled()) {
    if (event.code == TextureWindow::kRightClicked)
      chooser_->ShowMenu(picture_->rightClickPoint);
    else
      chooser_->RunCommand(TextureOptionsButton::kChange);
    return;
  }
  if (event.id == kSizeEditId && event.code == platform::EditBox::kKillFocus) {
    values.size = ClampInt(LeadingInt(ItemText(kSizeEditId)), 1, 100);
    // The slider has to be set before the exchange, which reads the size from it and not from the
    // edit. A typed 250 has become 100 by now, a 0 has become 1.
    sizeSlider_.SetPos(static_cast<float>(values.size));
    UpdateData(true);
    return;
  }
  if (event.id == kAngleEditId && event.code == platform::EditBox::kKillFocus) {
    std::string text = ItemText(kAngleEditId);
    NormalizeNumberText(text);
    values.angle = ParseAngle(text);
    angleSlider_.SetPos(values.angle);
    // The slider stops at +-180; a typed angle beyond that stands as typed.
    UpdateControls();
    return;
  }
  SettingsPage::OnCommand(event);
}

void EnvSettings4::OnScroll(const platform::ScrollEvent& event) {
  if (event.source == &sizeSlider_ || event.source == &angleSlider_) {
    UpdateData(true);
    return;
  }
  SettingsPage::OnScroll(event);
}

}  // namespace caldrix
