/*
 * Edits the interface settings in member copies: the constructor loads them, DoDataExchange moves
 * most of them between members and controls, and OnOK stores them. The theme is the exception, as
 * ChangeTheme loads it at once and OnCancel loads the opening one again. Each glow colour lives
 * twice, in a swatch without alpha and in a member with its alpha byte, and the two must be kept
 * in step. OnOK finally rebuilds that byte from the percentage text.
 */
#include "panels/photoprogramsettings3.h"

#include <vector>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "panels/settingsdlghost.h"
#include "panels/settingsframe.h"
#include "persist/settings.h"
#include "platform/editbox.h"
#include "scene/scene.h"
#include "ui/combobox.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

constexpr int kDarkTheme = 2;

// The swatch shows the colour without its alpha byte.
uint32_t Shown(uint32_t colour) { return colour & 0xFFFFFF; }

}  // namespace

int PhotoProgramSettings3::ThemeItem(int theme) {
  if (theme == 0) return 0;
  if (theme == kDarkTheme) return 1;
  return -1;
}

// Not a full inverse of ThemeItem: any item but 1 gives the light theme, even -1, so callers must
// rule out a negative item first.
int PhotoProgramSettings3::ItemTheme(int item) { return item == 1 ? kDarkTheme : 0; }

PhotoProgramSettings3::PhotoProgramSettings3() : SettingsPage(kTemplateId, kHelpTopic) {
  if (const Settings* settings = Settings::Global()) {
    highlighting = settings->Highlighting;
    glowEnabled = settings->SelGlowEnabled;
    litColour = settings->SelGlowLitColor;
    glowColour = settings->SelGlowColor;
    alphaText = PercentText(settings->SelGlowAlpha);
    zoomIntoOrtho = settings->ZoomIntoOrtho;
    reverseZoom = settings->ReverseZoom;
    wheelStep = settings->MWZoomDelta;
    pasteToCurrentLayer = settings->PasteToCurLayer;
    metric = settings->Metric;
  }
  // The theme comes from the one in use, not from the settings, so openTheme_ is what OnCancel has
  // to bring back.
  if (const UITheme* current = GetUITheme()) theme = current->theme();
  openTheme_ = theme;
}

bool PhotoProgramSettings3::OnInitDialog() {
  litSwatch_.CreateFromPlaceholder(*this, kLitColourId, Shown(litColour));
  glowSwatch_.CreateFromPlaceholder(*this, kGlowColourId, Shown(glowColour));
  if (auto* combo = Item<ComboBox>(kThemeComboId)) {
    std::vector<std::string> items;
    SplitString(GetResString(kThemeItemsText), items, ',');
    combo->SetItems(items, ThemeItem(theme));
  }
  if (auto* combo = Item<ComboBox>(kUnitsComboId)) {
    std::vector<std::string> items;
    SplitString(GetResString(kUnitsItemsText), items, ',');
    combo->SetItems(items, metric ? 0 : 1);
  }
  SetItemText(kWheelStepId, std::to_string(wheelStep));
  return SettingsPage::OnInitDialog();
}

void PhotoProgramSettings3::DoDataExchange(bool save) {
  ExchangeCheck(save, kHighlightId, highlighting);
  ExchangeCheck(save, kReverseZoomId, reverseZoom);
  ExchangeCheck(save, kZoomIntoOrthoId, zoomIntoOrtho);
  int item = ThemeItem(theme);
  ExchangeCombo(save, kThemeComboId, item);
  // A stored medium theme shows no item and stays until the user picks one.
  if (save && item >= 0) theme = ItemTheme(item);
  ExchangeCheck(save, kPasteToLayerId, pasteToCurrentLayer);
  int units = metric ? 0 : 1;
  ExchangeCombo(save, kUnitsComboId, units);
  // Without a selected item the units stay as they were.
  if (save && units >= 0) metric = units == 0;
  ExchangeText(save, kAlphaId, alphaText);
  ExchangeCheck(save, kGlowEnabledId, glowEnabled);
  if (save) {
    // The swatches hold the colour alone; the stored alpha byte stays with the value.
    litColour = (litColour & 0xFF000000) | Shown(litSwatch_.colour);
    // For example, a stored 0x80F5DA9A with the swatch at 0x112233 becomes 0x80112233.
    glowColour = (glowColour & 0xFF000000) | Shown(glowSwatch_.colour);
  } else {
    // DDX gets a masked copy, so the member keeps its alpha byte.
    uint32_t shown = Shown(litColour);
    litSwatch_.DDX(false, shown);
    shown = Shown(glowColour);
    glowSwatch_.DDX(false, shown);
  }
  UpdateControls();
}

// Greys out what belongs to the glow while it is off. The check box that turns it on is left out,
// and the swatches are redrawn to show their new state.
void PhotoProgramSettings3::UpdateControls() {
  for (int id : {kColoursLabelId, kAlphaLabelId, kAlphaId, kResetId}) EnableItem(id, glowEnabled);
  for (ColorWindow* swatch : {&litSwatch_, &glowSwatch_}) {
    swatch->Enable(glowEnabled);
    swatch->Invalidate();
  }
}

void PhotoProgramSettings3::ChangeTheme() {
  // The member `theme` must take the newly selected item before Load uses it.
  UpdateData(true);
  if (UITheme* current = GetUITheme()) current->Load(theme, true);
  // The whole dialog takes the new colours at once: every page and every control, labels
  // without an id of their own included.
  if (SettingsFrame* frame = owner) frame->InvalidateTree();
  litSwatch_.Invalidate();
  glowSwatch_.Invalidate();
}

void PhotoProgramSettings3::PickColour(ColorWindow& swatch, uint32_t& colour) {
  const std::optional<uint32_t> chosen = AskSwatchColour(this, colour);
  if (!chosen) return;
  // The chosen colour is merged unmasked, so its top byte must be zero for the old alpha to
  // survive.
  colour = (colour & 0xFF000000) | *chosen;
  // The swatch must follow the member, because the next saving exchange copies the swatch's colour
  // back and would otherwise undo the choice.
  swatch.colour = Shown(colour);
  swatch.Invalidate();
}

// Members, swatches and the edit are all set here, since a later saving exchange reads the
// controls and would bring old values back. Whether the glow is enabled stays as it is.
void PhotoProgramSettings3::ResetGlow() {
  glowColour = kDefaultGlowColour;
  litColour = kDefaultLitColour;
  alphaText = "100%";
  litSwatch_.colour = Shown(litColour);
  glowSwatch_.colour = Shown(glowColour);
  litSwatch_.Invalidate();
  glowSwatch_.Invalidate();
  SetItemText(kAlphaId, alphaText);
  UpdateControls();
}

void PhotoProgramSettings3::OnOK() {
  Settings* settings = Settings::Global();
  if (!settings) return;
  // Clamped again here because alphaText holds whatever the last exchange read.
  const int alpha = ClampInt(LeadingInt(alphaText), 1, 100);
  StoreProgramValue(*settings, &Settings::SelGlowAlpha, alpha, "SelGlowAlpha");
  // Turns the percentage into the top byte of a colour, rounding down: 100 gives 255, 50 gives 127
  // and 1 gives 2. The lower limit of 1 therefore keeps the alpha above zero.
  const uint32_t alphaByte = static_cast<uint32_t>(alpha * 255 / 100) << 24;
  // Both colours share the one percentage, so whatever alpha they carried before is replaced.
  litColour = (litColour & 0xFFFFFF) | alphaByte;
  glowColour = (glowColour & 0xFFFFFF) | alphaByte;
  StoreProgramValue(*settings, &Settings::Highlighting, highlighting, "Highlighting");
  StoreProgramValue(*settings, &Settings::ReverseZoom, reverseZoom, "ReverseZoom");
  StoreProgramValue(*settings, &Settings::MWZoomDelta, wheelStep, "MWZoomDelta");
  StoreProgramValue(*settings, &Settings::ZoomIntoOrtho, zoomIntoOrtho, "ZoomIntoOrtho");
  StoreProgramValue(*settings, &Settings::PasteToCurLayer, pasteToCurrentLayer, "PasteToCurLayer");
  StoreProgramValue(*settings, &Settings::SelGlowEnabled, glowEnabled, "SelGlowEnabled");
  StoreProgramValue(*settings, &Settings::SelGlowLitColor, litColour, "SelGlowLitColor");
  StoreProgramValue(*settings, &Settings::SelGlowColor, glowColour, "SelGlowColor");
  // Compared before storing, as afterwards the two would be equal. The new units are stored and
  // published first and the scene is told last, so that objects rebuild their texts in units
  // already in force.
  if (metric != settings->Metric) {
    // Every length the program shows from now on, and every one typed, is in these units.
    StoreProgramValue(*settings, &Settings::Metric, metric, "Metric");
    settings->PublishUnitSettings();
    // Objects that show measured values (dimensions) rebuild their texts in the new units.
    constexpr uint32_t kUnitsChangedNotice = 2;
    if (Scene* scene = GetSettingsDlgHost().GetScene()) scene->OnNotify(kUnitsChangedNotice);
  }
  if (Scene* scene = GetSettingsDlgHost().GetScene()) {
    // The open scene has a flag of its own, which the stored setting alone would not change.
    // Switching the highlight off also clears the one being shown.
    scene->highlighting = highlighting;
    if (!highlighting) scene->ClearHighlight();
  }
}

// The other members were never stored, so only the theme needs undoing; it is not loaded again if
// it is already the opening one.
void PhotoProgramSettings3::OnCancel() {
  if (UITheme* current = GetUITheme(); current && current->theme() != openTheme_)
    current->Load(openTheme_, true);
}

void PhotoProgramSettings3::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus) {
    if (event.id == kWheelStepId) {
      // The wheel step is not part of DoDataExchange, so this is where a typed step reaches the
      // member. A typed 80 becomes 50, and 0 becomes 1.
      wheelStep = ClampInt(LeadingInt(ItemText(kWheelStepId)), 1, 50);
      SetItemText(kWheelStepId, std::to_string(wheelStep));
      return;
    }
    if (event.id == kAlphaId) {
      const int alpha = ClampInt(LeadingInt(ItemText(kAlphaId)), 1, 100);
      // The corrected text goes into the edit first, so that UpdateData then reads it into
      // alphaText: 150 ends up as 100 percent.
      SetItemText(kAlphaId, PercentText(alpha));
      UpdateData(true);
      return;
    }
  }
  if (event.id == kThemeComboId && event.code == platform::DropList::kSelChange) {
    ChangeTheme();
    return;
  }
  if (event.code == 0) {
    switch (event.id) {
      case kHighlightId:
      case kReverseZoomId:
      case kGlowEnabledId:
        // The exchange ends in UpdateControls, which is how a click on the glow check box enables
        // or greys its controls.
        UpdateData(true);
        return;
      case kLitColourId:
        PickColour(litSwatch_, litColour);
        return;
      case kGlowColourId:
        PickColour(glowSwatch_, glowColour);
        return;
      case kResetId:
        ResetGlow();
        return;
      default:
        break;
    }
  }
  SettingsPage::OnCommand(event);
}

}  // namespace caldrix
