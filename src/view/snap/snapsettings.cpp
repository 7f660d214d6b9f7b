/*
 * Carries the snap and grid settings from the design into editable texts and flags, on to the
 * dialog's controls, and back. The constructor formats the stored values, DoDataExchange moves
 * them between members and controls, and Normalise tidies an edit when it loses the focus. Store
 * parses the member texts with the same functions Normalise uses, so both apply the same limits.
 * Store never looks at the controls, so their contents must have reached the members before it
 * runs.
 */
#include "view/snap/snapsettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/math/angles.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "objects/cmd.h"
#include "persist/settings.h"
#include "platform/editbox.h"
#include "ui/checkbox.h"
#include "ui/uihost.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

std::string Whole(int value) { return std::to_string(value); }

}  // namespace

// ---- Normal forms --------------------------------------------------------------------------

float SnapSettings::ParseGridSize(std::string_view text, float smallest) {
  // The text is copied because normalising edits it in place. The result is held between
  // `smallest` and 600 inches, and `smallest` must not exceed 600 or std::clamp has no defined
  // result.
  std::string normal(text);
  NormalizeNumberText(normal);
  const float size = ParseLength(normal);
  return std::clamp(size, smallest, kMaxGridSize);
}

float SnapSettings::ParseGridAngle(std::string_view text) {
  float angle = ParseAngle(text);
  // Infinity has to be caught here, because fmod would turn it into NaN and the range corrections
  // below would let that through.
  if (!std::isfinite(angle)) return 0.0f;
  // Into [-180, 180).
  angle = std::fmod(angle, 360.0f);
  // The remainder keeps the sign of the angle and lies within a turn either way, so one correction
  // is enough: 270 becomes -90, -200 becomes 160, and 540 becomes 180 and then -180.
  if (angle >= 180.0f) angle -= 360.0f;
  if (angle < -180.0f) angle += 360.0f;
  return angle;
}

float SnapSettings::ParseSnapAngle(std::string_view text) {
  const float angle = ParseAngle(text);
  // NaN would pass through std::clamp unchanged, hence the separate test. An angle of 0.2 becomes
  // 1 and 400 becomes 360.
  return std::isfinite(angle) ? std::clamp(angle, 1.0f, 360.0f) : 1.0f;
}

int SnapSettings::ParseMajorLines(std::string_view text) {
  const int64_t lines = ParseCInteger(text);
  // The upper limit is applied in 64 bits before the cast, so 3000000000 becomes 2147483647
  // instead of wrapping. Zero and negative numbers give 1.
  return lines < 2 ? 1 : static_cast<int>(std::min<int64_t>(lines, 2147483647));
}

int SnapSettings::ParseTolerance(std::string_view text) {
  return static_cast<int>(std::clamp<int64_t>(ParseCInteger(text), 1, 50));
}

// ---- The dialog ---------------------------------------------------------------------------

SnapSettings::SnapSettings() : BaseDialog(kTemplateId, kHelpTopic) {
  // Declared at this level so that the reference `s` stays valid through the whole constructor
  // when there are no settings.
  Settings defaults;
  const Settings* settings = ViewSettings();
  const Settings& s = settings ? *settings : defaults;
  // The snap step is stored in radians but edited in degrees, and Store converts it back. The grid
  // angle is in degrees in both places.
  snapAngleText = FormatUnitValue(kUnitAngle, s.AngleSnapSize * 180.0f / kPiF, 2);
  gridSizeText = FormatUnitValue(kUnitLength, s.GridSize, 3);
  gridAngleText = FormatUnitValue(kUnitAngle, s.GridAngle, 1);
  toleranceText = Whole(s.SnapTolerance);
  majorLinesText = Whole(s.GridMajorLines);
  angleSnap = s.AngleSnap;
  showGrid = s.ShowGrid;
  gridOnTerrain = !s.PlanarGrid;
  snapsOn = s.SnapEnabled;
  // The index ties a flag to both its bit and its check box: a stored value of 5, bits 1 and 4,
  // sets entries 0 and 6, which are boxes 7100 and 7113.
  for (size_t i = 0; i < kinds.size(); ++i) kinds[i] = (s.SnapTypes & kKindBits[i]) != 0;
  showTips = s.ShowSnapTips;
  showAids = s.ShowSnapAids;
  noHiddenGridSnap = s.DisableGridSnapWhenHidden;
  gridColour = s.GridColor;
  smallestGridSize = s.Metric ? kCentimetre : 1.0f;
}

bool SnapSettings::Run() {
  SnapSettings dialog;
  return dialog.DoModal() == platform::kIdOk;
}

bool SnapSettings::OnInitDialog() {
  swatch_.CreateFromPlaceholder(*this, kColourId, gridColour & 0xFFFFFFu);
  return BaseDialog::OnInitDialog();
}

// With `save` true the controls are read into the members, otherwise the members are shown. A
// control that does not exist leaves its value unchanged.
void SnapSettings::DoDataExchange(bool save) {
  auto text = [&](int id, std::string& value) {
    platform::EditBox* edit = Item<platform::EditBox>(id);
    if (!edit) return;
    if (save) {
      value = edit->Text();
    } else {
      edit->SetText(value);
    }
  };
  auto check = [&](int id, bool& value) {
    Checkbox* box = Item<Checkbox>(id);
    if (!box) return;
    if (save) {
      value = box->IsChecked();
    } else {
      box->SetChecked(value);
    }
  };
  text(kSnapAngleId, snapAngleText);
  text(kToleranceId, toleranceText);
  text(kGridSizeId, gridSizeText);
  text(kGridAngleId, gridAngleText);
  text(kMajorLinesId, majorLinesText);
  check(kAngleSnapId, angleSnap);
  check(kShowGridId, showGrid);
  check(kGridOnTerrainId, gridOnTerrain);
  check(kEnableId, snapsOn);
  for (size_t i = 0; i < kinds.size(); ++i) check(kKindIds[i], kinds[i]);
  check(kShowTipsId, showTips);
  check(kShowAidsId, showAids);
  check(kNoHiddenGridSnapId, noHiddenGridSnap);
  if (swatch_.IsWindow()) {
    uint32_t shown = gridColour & 0xFFFFFFu;
    swatch_.DDX(save, shown);
    // The swatch handles only the low 24 bits, so the top byte is carried over: 0x80123456 with
    // 0xABCDEF picked becomes 0x80ABCDEF.
    if (save) gridColour = (gridColour & 0xFF000000u) | (shown & 0xFFFFFFu);
  }
}

// Replaces the typed text with what parsing makes of it, so the user sees the value that OK would
// store: a snap angle of 400 turns into 360. Controls other than the five edits are left alone.
void SnapSettings::Normalise(int editId) {
  platform::EditBox* edit = Item<platform::EditBox>(editId);
  if (!edit) return;
  const std::string typed = edit->Text();
  std::string normal;
  switch (editId) {
    case kGridSizeId:
      normal = FormatUnitValue(kUnitLength, ParseGridSize(typed, smallestGridSize), 3);
      break;
    case kGridAngleId:
      normal = FormatUnitValue(kUnitAngle, ParseGridAngle(typed), 1);
      break;
    case kSnapAngleId:
      normal = FormatUnitValue(kUnitAngle, ParseSnapAngle(typed), 2);
      break;
    case kMajorLinesId:
      normal = Whole(ParseMajorLines(typed));
      break;
    case kToleranceId:
      normal = Whole(ParseTolerance(typed));
      break;
    default:
      return;
  }
  edit->SetText(normal);
}

void SnapSettings::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus) {
    Normalise(event.id);
    return;
  }
  if (event.code == 0) {
    switch (event.id) {
      case kEnableId:
        UpdateData(true);
        return;
      case kAllId:
      case kNoneId:
        kinds.fill(event.id == kAllId);
        UpdateData(false);
        return;
      case kColourId:
        // No chosen colour means nothing changes and the swatch is not repainted.
        if (const std::optional<uint32_t> chosen = AskSwatchColour(this, gridColour)) {
          gridColour = 0xFF000000u | (*chosen & 0xFFFFFFu);
          swatch_.colour = gridColour & 0xFFFFFFu;
          swatch_.Invalidate();
        }
        return;
      default:
        break;
    }
  }
  BaseDialog::OnCommand(event);
}

void SnapSettings::OnOK() {
  BaseDialog::OnOK();
  if (Settings* settings = ViewSettings()) {
    Store(*settings);
    // The design changed as an executed command changes it.
    GetCmdServices().NoteChange();
  }
}

void SnapSettings::Store(Settings& s) const {
  s.AngleSnap = angleSnap;
  s.AngleSnapSize = ParseSnapAngle(snapAngleText) * kPiF / 180.0f;
  s.SnapEnabled = snapsOn;
  s.GridSize = ParseGridSize(gridSizeText, smallestGridSize);
  s.GridAngle = ParseGridAngle(gridAngleText);
  // Both line colours share one RGB value and differ only in the top byte: 0x336699 is stored as
  // 0x80336699 for the grid and 0xFF336699 for the major lines.
  s.GridColor = 0x80000000u | (gridColour & 0xFFFFFFu);
  s.GridMajorColor = 0xFF000000u | (gridColour & 0xFFFFFFu);
  s.ShowGrid = showGrid;
  s.PlanarGrid = !gridOnTerrain;
  s.DisableGridSnapWhenHidden = noHiddenGridSnap;
  s.GridMajorLines = ParseMajorLines(majorLinesText);
  s.ShowSnapTips = showTips;
  s.ShowSnapAids = showAids;
  s.SnapTolerance = ParseTolerance(toleranceText);
  // The mask is rebuilt from zero, so bits outside the eight kinds are not kept; all eight
  // together give 255.
  uint32_t types = 0;
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i]) types |= kKindBits[i];
  }
  s.SnapTypes = types;
}

}  // namespace caldrix
