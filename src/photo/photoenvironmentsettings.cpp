/*
 * Runs the dialog for the photograph's time of day, ambient colours and camera, and applies the
 * outcome as one undoable command. The dialog edits its own PhotoLook, so the settings stay as
 * they were until RunPhotoEnvironmentSettings executes the command after OK. DoDataExchange
 * carries the fields both ways, while picked colours go straight into the look.
 */
#include "photo/photoenvironmentsettings.h"

#include <memory>
#include <optional>
#include <utility>

#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "photo/photostrings.h"
#include "platform/dialogids.h"
#include "platform/editbox.h"
#include "ui/radiobutton.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

// The menu text of the command names the undo step.
constexpr int32_t kUndoNameString = PhotoEnvironmentSettings::kCommandId;

// The swatch shows the colour without its alpha byte.
uint32_t Shown(uint32_t colour) { return colour & 0xFFFFFFu; }

}  // namespace

PhotoEnvironmentSettings::PhotoEnvironmentSettings(PhotoLook initial)
    : BaseDialog(kTemplateId), look(std::move(initial)) {}

bool PhotoEnvironmentSettings::OnInitDialog() {
  // Both swatches are created before the base class initialises the dialog, so they exist for
  // whatever that sets off.
  swatches_[0].CreateFromPlaceholder(*this, kDayColourId, Shown(look.ambient[0]));
  swatches_[1].CreateFromPlaceholder(*this, kNightColourId, Shown(look.ambient[1]));
  return BaseDialog::OnInitDialog();
}

void PhotoEnvironmentSettings::DoDataExchange(bool save) {
  if (auto* day = Item<RadioButton>(kDayId)) {
    if (save)
      look.timeOfDay = day->SelectedIndex() == 1 ? 1 : 0;
    else
      day->SelectIndex(look.timeOfDay == 1 ? 1 : 0);
  }
  // One row for each number field, pointing into the look, so reading and writing use the same
  // unit. A control that is not there is skipped and its value kept.
  const struct {
    int id;
    int unit;
    unsigned decimals;
    float* value;
  } fields[] = {{kEyeHeightId, kUnitLength, 2, &look.camera.eyeHeight},
                {kHorizonId, kUnitNumber, 3, &look.camera.horizon},
                {kFieldOfViewId, kUnitAngle, 1, &look.camera.fieldOfView}};
  for (const auto& field : fields) {
    auto* edit = Item<platform::EditBox>(field.id);
    if (!edit) continue;
    if (save)
      *field.value = ParseUnitValue(field.unit, edit->Text());
    else
      edit->SetText(FormatUnitValue(field.unit, *field.value, field.decimals));
  }
  // Colours have nothing to read back: PickColour has already stored them in the look.
  if (save) return;
  for (int i = 0; i < 2; ++i) {
    swatches_[i].colour = Shown(look.ambient[static_cast<size_t>(i)]);
    swatches_[i].Invalidate();
  }
}

void PhotoEnvironmentSettings::PickColour(int index) {
  uint32_t& colour = look.ambient[static_cast<size_t>(index)];
  const std::optional<uint32_t> chosen = AskSwatchColour(this, colour);
  if (!chosen) return;
  // Keeps the stored alpha byte and takes only the colour: 0x80112233 with 0xFF445566 chosen
  // becomes 0x80445566.
  colour = (colour & 0xFF000000u) | Shown(*chosen);
  swatches_[index].colour = Shown(colour);
  swatches_[index].Invalidate();
}

void PhotoEnvironmentSettings::OnCommand(const platform::CommandEvent& event) {
  switch (event.id) {
    case kDayColourId:
      PickColour(0);
      return;
    case kNightColourId:
      PickColour(1);
      return;
    case kResetId:
      // Reads the controls first, so that values typed but not yet stored survive when the fields
      // are written again; only the two colours are reset.
      UpdateData(true);
      look.ambient = {kDefaultDayColour, kDefaultNightColour};
      UpdateData(false);
      return;
    default:
      BaseDialog::OnCommand(event);
  }
}

bool RunPhotoEnvironmentSettings(Settings& settings, PhotoSettingsCmd::AppliedFn applied) {
  PhotoEnvironmentSettings dialog(PhotoLook::Of(settings));
  if (dialog.DoModal() != platform::kIdOk) return false;
  bool clamped = false;
  // Clamped before the command is made, so the comparison below sees the final values: an entry
  // that clamps back to the present setting warns the user but adds no undo step.
  dialog.look.camera = dialog.look.camera.Clamped(&clamped);
  if (clamped) ShowMessageById(kPhotoCameraClampedText, MessageKind::kWarning);
  auto command = std::make_unique<PhotoSettingsCmd>(settings, kUndoNameString, dialog.look,
                                                    std::move(applied));
  if (command->unchanged()) return false;
  ExecuteCommand(std::move(command));
  return true;
}

}  // namespace caldrix
