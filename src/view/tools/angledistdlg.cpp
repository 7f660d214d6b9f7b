/*
 * Lets the user type the next segment as an angle or bearing and a distance, and turns the answer
 * into a point. Internally a direction is one angle theta in degrees, 0 along +z and 90 along +x;
 * ReadAngle converts typed text to theta and FormatAngle converts it back for the chosen mode and
 * zero direction. Leaving an edit box, switching a radio button or pressing OK rewrites the text
 * in its standard form. RunAngleDistDialog starts the dialog from the current segment and computes
 * the end point from theta and the distance afterwards.
 */
#include "view/tools/angledistdlg.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/timetext.h"
#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "platform/canvas.h"
#include "platform/editbox.h"
#include "platform/profile.h"
#include "ui/bitmap.h"
#include "ui/radiobutton.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kModeKey = "AngleDistDlg";
constexpr const char* kZeroEastKey = "ZeroEast";
constexpr unsigned kDecimals = 3;
// Degrees per radian: multiplying by it gives degrees, dividing by it gives radians.
constexpr double kDegrees = 180.0 / kPi;
// The compass pictures: counted from east, from north, and the bearing's.
constexpr const char* kPictureNames[3] = {"compass_angle.png", "compass_angle_n.png",
                                          "compass_bearing.png"};

Settings* DialogSettings() {
  View* v = View::Global();
  return v ? v->host().GetSettings() : Settings::Global();
}

float CompassAngle() {
  const Settings* settings = DialogSettings();
  return settings ? settings->CompassAngle : 0.0f;
}

// `a` brought into 0 .. 360.
float Wrap360(float a) {
  if (!std::isfinite(a)) return 0.0f;
  // fmod keeps the sign, so -90 stays -90 and becomes 270 with the next line. A tiny negative
  // value can round up to exactly 360 there, which the last line turns into 0.
  float r = std::fmod(a, 360.0f);
  if (r < 0.0f) r += 360.0f;
  return r >= 360.0f ? 0.0f : r;
}

std::string EditText(platform::Dialog& dialog, int id) {
  auto* edit = dialog.Item<platform::EditBox>(id);
  return edit ? edit->Text() : std::string();
}

}  // namespace

AngleDistDlg::AngleDistDlg(const Point3& last, const Point3& current)
    : BaseDialog(kTemplateId, kHelpTopic) {
  if (const platform::Profile* profile = GetAppProfile()) {
    // Any stored value other than 1 falls back to angle mode, so `mode` starts as 0 or 1.
    mode = profile->GetInt(kSection, kModeKey, 0) == 1 ? 1 : 0;
  }
  if (const Settings* settings = DialogSettings()) zeroDir = settings->ZeroEast ? 1 : 0;
  const Point3 v = current - last;
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A segment this short has no usable direction, so both texts are left unset and OnInitDialog
  // skips its normalising and focus step.
  if (length > 0.01f) {
    initialAngle = static_cast<float>((GetHeadingXZ(v) + kPi / 2.0) * kDegrees);
    angleText = FormatAngle(initialAngle);
    initialDistance = std::clamp(length, kMinDistance, kMaxDistance);
    distanceText = FormatUnitValue(kUnitLength, initialDistance, kDecimals);
  }
}

AngleDistDlg::~AngleDistDlg() = default;

float AngleDistDlg::ReadAngle(std::string_view text, bool zeroEast) {
  size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  text.remove_prefix(start);
  float theta = 0.0f;
  const char first = text.empty() ? '\0' : static_cast<char>(std::toupper(text.front()));
  // The text itself decides how it is read, not the mode: a leading N or S is a bearing even in
  // angle mode. That lets a mode switch read the text written under the previous mode.
  if (first == 'N' || first == 'S') {
    theta = ParseBearing(text) - CompassAngle();
  } else {
    const auto a = static_cast<float>(ParseCDouble(text));
    // Typed angles grow against theta. With zero at east, 30 gives 60 and 90 gives 0, the +z axis;
    // with zero at north, 30 gives -30, wrapped to 330.
    theta = zeroEast ? 90.0f - a : -a;
  }
  return Wrap360(theta);
}

float AngleDistDlg::ReadDistance(std::string_view text) {
  std::string cleaned(text);
  NormalizeNumberText(cleaned);
  return std::clamp(ParseLength(cleaned), kMinDistance, kMaxDistance);
}

std::string AngleDistDlg::FormatAngle(float theta) const {
  // Inverse of ReadAngle: theta 60 gives e = 300, shown as 300 from north, or as 390 wrapped to 30
  // from east.
  const float e = Wrap360(-theta);
  if (mode == 1) {
    // Equals theta plus the compass angle up to whole turns, undoing the subtraction in ReadAngle.
    // With a compass angle of 10 and theta 40, e is 320 and phi is -310 degrees, the same
    // direction as 50.
    const double phi = (CompassAngle() - e) / kDegrees;
    const Point3 direction{static_cast<float>(std::sin(phi)), 0.0f,
                           static_cast<float>(std::cos(phi))};
    return FormatBearing(direction, {0.0f, 0.0f, 1.0f});
  }
  return FormatUnitValue(kUnitAngle, Wrap360(zeroDir == 1 ? e + 90.0f : e), kDecimals);
}

void AngleDistDlg::NormalizeAngle(bool zeroEast) {
  const std::string typed = EditText(*this, kAngleEditId);
  // `zeroEast` says how the typed text is to be read, while FormatAngle writes with the current
  // mode and zeroDir. Keeping the two apart allows a change of zero to convert the number.
  const std::string shown = FormatAngle(ReadAngle(typed, zeroEast));
  if (shown != typed) {
    if (auto* edit = Item<platform::EditBox>(kAngleEditId)) edit->SetText(shown);
    angleChanged = true;
  }
  // Brings the members in line with the rewritten box, since RunAngleDistDialog reads angleText
  // after the dialog has closed.
  UpdateData(true);
}

void AngleDistDlg::NormalizeDistance() {
  const std::string typed = EditText(*this, kDistanceEditId);
  // ReadDistance clamps, so a length outside the allowed range is replaced in the box by the
  // nearest limit.
  const std::string shown = FormatUnitValue(kUnitLength, ReadDistance(typed), kDecimals);
  if (shown != typed) {
    if (auto* edit = Item<platform::EditBox>(kDistanceEditId)) edit->SetText(shown);
    distanceChanged = true;
  }
  UpdateData(true);
}

bool AngleDistDlg::OnInitDialog() {
  const bool result = BaseDialog::OnInitDialog();
  // The frame control just reserves the place: OnPaint takes its rectangle and draws the compass
  // there itself.
  if (platform::Wnd* frame = ItemWnd(kCompassFrameId)) frame->Show(false);
  const UITheme* theme = GetUITheme();
  const std::string folder = theme ? theme->folder() : std::string("data\\ui\\");
  for (int i = 0; i < 3; ++i) {
    pictures_[i] = std::make_unique<Bitmap>();
    if (!pictures_[i]->ConstructFromFile(folder + kPictureNames[i], &masks_[i])) {
      // A picture that failed to load becomes null, and OnPaint then leaves the compass out.
      pictures_[i].reset();
    }
  }
  ShowModeControls();
  if (!angleText.empty()) {
    NormalizeAngle(zeroDir == 1);
    if (auto* distance = Item<platform::EditBox>(kDistanceEditId)) {
      distance->SetFocus();
      distance->SetSelection(0, -1);
    }
  }
  return result;
}

void AngleDistDlg::DoDataExchange(bool save) {
  auto* modeRadio = Item<RadioButton>(kAngleModeId);
  auto* zeroRadio = Item<RadioButton>(kNorthZeroId);
  auto* angle = Item<platform::EditBox>(kAngleEditId);
  auto* distance = Item<platform::EditBox>(kDistanceEditId);
  if (save) {
    // Each radio group is reached through its first button, and the selected index is the stored
    // value: mode 1 is the bearing, zeroDir 1 is east.
    if (modeRadio) mode = modeRadio->SelectedIndex();
    if (zeroRadio) zeroDir = zeroRadio->SelectedIndex();
    if (angle) angleText = angle->Text();
    if (distance) distanceText = distance->Text();
  } else {
    if (modeRadio) modeRadio->SelectIndex(mode);
    if (zeroRadio) zeroRadio->SelectIndex(zeroDir);
    if (angle) angle->SetText(angleText);
    if (distance) distance->SetText(distanceText);
  }
}

void AngleDistDlg::ShowModeControls() {
  const bool angleMode = mode == 0;
  for (int id : {kAngleLabelId, kAngleHintId, kZeroLabelId, kNorthZeroId, kEastZeroId}) {
    if (platform::Wnd* item = ItemWnd(id)) item->Show(angleMode);
  }
  for (int id : {kBearingLabelId, kBearingHintId}) {
    if (platform::Wnd* item = ItemWnd(id)) item->Show(!angleMode);
  }
  Invalidate();
}

void AngleDistDlg::OnOK() {
  // Both boxes are normalised before the dialog closes, so the texts and changed flags are settled
  // even if an edit box still has the focus.
  NormalizeDistance();
  NormalizeAngle(zeroDir == 1);
  if (platform::Profile* profile = GetAppProfile()) {
    profile->WriteInt(kSection, kModeKey, mode);
    profile->WriteInt(kSection, kZeroEastKey, zeroDir);
  }
  if (Settings* settings = DialogSettings()) settings->ZeroEast = zeroDir == 1;
  BaseDialog::OnOK();
}

void AngleDistDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus) {
    if (event.id == kAngleEditId) {
      NormalizeAngle(zeroDir == 1);
      return;
    }
    if (event.id == kDistanceEditId) {
      NormalizeDistance();
      return;
    }
  }
  if (event.code == 0) {
    switch (event.id) {
      case kAngleModeId:
      case kBearingModeId:
        // The new mode has to be read first, because NormalizeAngle formats with it and
        // ShowModeControls picks the visible controls by it.
        UpdateData(true);
        NormalizeAngle(zeroDir == 1);
        ShowModeControls();
        return;
      case kNorthZeroId:
      case kEastZeroId: {
        // The same direction, counted from the new zero.
        const bool wasEast = zeroDir == 1;
        UpdateData(true);
        NormalizeAngle(wasEast);
        Invalidate();
        return;
      }
      default:
        break;
    }
  }
  BaseDialog::OnCommand(event);
}

void AngleDistDlg::OnPaint(platform::Canvas& canvas) {
  BaseDialog::OnPaint(canvas);
  const int index = mode == 1 ? 2 : (zeroDir == 1 ? 0 : 1);
  const Bitmap* picture = pictures_[index].get();
  const Bitmap* mask = masks_[index].get();
  const platform::Rect frame = ItemRect(kCompassFrameId);
  const int side = std::min(frame.Width(), frame.Height());
  if (!picture || !mask || side <= 0) return;
  std::unique_ptr<Bitmap> square = Bitmap::ConstructSized(side, side);
  const uint32_t back = GetThemeColors().BackColor;
  // Swaps the lowest and third bytes of the theme colour and makes it opaque: 0x00F0E0D0 becomes
  // 0xFFD0E0F0.
  const uint32_t argb =
      0xFF000000u | ((back & 0xFFu) << 16) | (back & 0xFF00u) | ((back >> 16) & 0xFFu);
  std::fill_n(square->GetPixels(), static_cast<size_t>(side) * side, argb);
  if (picture->width() == side && picture->height() == side) {
    BlendBitmapsByMask(*picture, *square, {0, 0}, {0, 0, side, side}, *mask);
  } else {
    // The picture and its mask are resized to the same side so that they still cover each other
    // when blended.
    Bitmap scaled(picture->image());
    Bitmap scaledMask(mask->image());
    scaled.Resize(side, side, true);
    scaledMask.Resize(side, side, true);
    BlendBitmapsByMask(scaled, *square, {0, 0}, {0, 0, side, side}, scaledMask);
  }
  canvas.DrawImage(square->image(), {frame.left, frame.top});
}

bool RunAngleDistDialog(platform::Wnd* parent, const Point3& last, Point3& current) {
  AngleDistDlg dialog(last, current);
  const int result = parent ? dialog.DoModal(parent) : dialog.DoModal();
  if (result != platform::kIdOk) return false;
  // Values not marked as changed come from the initial numbers rather than the text, so the
  // rounding to three decimals does not shift the point.
  const float distance = dialog.distanceChanged ? AngleDistDlg::ReadDistance(dialog.distanceText)
                                                : dialog.initialDistance;
  const float theta = dialog.angleChanged
                          ? AngleDistDlg::ReadAngle(dialog.angleText, dialog.zeroDir == 1)
                          : dialog.initialAngle;
  const double t = theta / kDegrees;
  // The new point keeps the height of the last one. From (5, 0, 5), theta 90 and distance 10 lead
  // to (15, 0, 5).
  current = {last.x + distance * static_cast<float>(std::sin(t)), last.y,
             last.z + distance * static_cast<float>(std::cos(t))};
  return true;
}

}  // namespace caldrix
