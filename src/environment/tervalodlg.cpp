/*
 * Runs the dialog that sets up a walkthrough and carries its choices between the program settings,
 * the member fields and the controls. The constructor and OnInitDialog fill the fields from the
 * settings, and DoDataExchange moves them to or from the controls while showing only the items
 * that suit the chosen mode. OnOK reads the controls once more and stores the result. A ticked
 * headset option must also start a session, both on the click and on OK, or it is switched off
 * again.
 */
#include "environment/tervalodlg.h"

#include "environment/envsettings.h"
#include "panels/grsettings.h"
#include "panels/settingspage.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "platform/droplist.h"
#include "platform/text.h"
#include "ui/radiobutton.h"
#include "ui/uihost.h"
#include "view/tools/vrheadset.h"
#include "view/tourplayback.h"

namespace caldrix {

TervaloDlg::TervaloDlg(Settings& settings)
    : BaseDialog(kTemplateId, kHelpTopic), settings_(settings) {
  walkType = settings.TWType;
  fullScreen = settings.FullScreenTervalo;
  vrEnabled = settings.OculusEnabled;
  strafe = settings.TWViewStrafe;
}

bool TervaloDlg::OnInitDialog() {
  inverted = settings_.TWViewInverted;
  autoLevel = settings_.TWViewAutoLevel;
  walkType = settings_.TWType;
  // The design's tours, sorted; the configured one, or else the first, is chosen.
  TourPlayback* playback = GetTourPlayback();
  // Without a playback object the list is empty, which is handled like a design without tours.
  const std::vector<std::string> tours =
      playback ? playback->ListTourNames() : std::vector<std::string>();
  tourIndex = TourIndexOf(tours, settings_.TWCameraName);
  if (tourIndex < 0 && !tours.empty()) tourIndex = 0;
  if (auto* list = Item<platform::DropList>(kTourListId)) {
    list->Clear();
    for (const std::string& name : tours) list->AddItem(name);
  }
  // With no tours `tourIndex` stays -1, so a stored choice of following a tour falls back to
  // walking and its radio button is disabled.
  if (tours.empty()) {
    if (platform::Wnd* item = ItemWnd(kTourRadioId)) item->Enable(false);
    if (walkType == 1) walkType = 0;
  }
  return BaseDialog::OnInitDialog();
}

// The first match wins when two names differ only in case.
int TervaloDlg::TourIndexOf(const std::vector<std::string>& tours, std::string_view name) {
  for (size_t i = 0; i < tours.size(); ++i)
    if (platform::CompareNoCase(tours[i], name) == 0) return static_cast<int>(i);
  return -1;
}

// `save` true reads the controls into the fields, false writes them out. The visibility code below
// runs in both directions, so reading after a click also refreshes the layout.
void TervaloDlg::DoDataExchange(bool save) {
  if (auto* radio = Item<RadioButton>(kWalkRadioId)) {
    if (save)
      walkType = radio->SelectedIndex();
    else
      radio->SelectIndex(walkType);
  }
  if (auto* list = Item<platform::DropList>(kTourListId)) {
    if (save)
      tourIndex = list->CurSel();
    else
      list->SetCurSel(tourIndex);
  }
  ExchangeCheckItem(*this, save, kInvertedId, inverted);
  ExchangeCheckItem(*this, save, kAutoLevelId, autoLevel);
  ExchangeCheckItem(*this, save, kFullScreenId, fullScreen);
  ExchangeCheckItem(*this, save, kVrId, vrEnabled);
  ExchangeCheckItem(*this, save, kStrafeId, strafe);
  if (tourIndex < 0 && walkType == 1) walkType = 0;
  const bool tour = walkType == 1;
  for (int id : {kTourListId, kTourLabelId})
    if (platform::Wnd* item = ItemWnd(id)) item->Show(tour);
  for (int id : {kInvertedId, kAutoLevelId, kStrafeId, kVrId})
    if (platform::Wnd* item = ItemWnd(id)) item->Show(!tour);
}

void TervaloDlg::OnOK() {
  UpdateData(true);
  StoreProgramValue(settings_, &Settings::TWViewInverted, inverted, "TWViewInverted");
  StoreProgramValue(settings_, &Settings::TWViewAutoLevel, autoLevel, "TWViewAutoLevel");
  StoreProgramValue(settings_, &Settings::TWViewStrafe, strafe, "TWViewStrafe");
  StoreProgramValue(settings_, &Settings::FullScreenTervalo, fullScreen, "FullScreenTervalo");
  StoreProgramValue(settings_, &Settings::OculusEnabled, vrEnabled, "OculusEnabled");
  // The tour name is replaced only in tour mode, so walking keeps the earlier choice for next
  // time.
  settings_.TWType = walkType;
  // The tour at the chosen place of a fresh list: one deleted meanwhile names none.
  if (walkType == 1 && tourIndex >= 0) {
    TourPlayback* playback = GetTourPlayback();
    const std::vector<std::string> tours =
        playback ? playback->ListTourNames() : std::vector<std::string>();
    settings_.TWCameraName =
        static_cast<size_t>(tourIndex) < tours.size() ? tours[static_cast<size_t>(tourIndex)] : "";
  }
  // Without a headset session the option goes off and the dialog stays open.
  if (vrEnabled && !StartVrSession()) {
    // The options above are already stored here, so a later Cancel does not take them back.
    DisableVr();
    return;
  }
  if (!vrEnabled) EndVrSession();
  BaseDialog::OnOK();
}

void TervaloDlg::OnVrClicked() {
  UpdateData(true);
  if (vrEnabled && !StartVrSession()) DisableVr();
  if (!vrEnabled) EndVrSession();
  // Reads the box again, which DisableVr has unticked by now if no session started; otherwise this
  // would switch the option back on.
  UpdateData(true);
}

// The box is cleared before the message appears, so the dialog already shows the new state behind
// it.
void TervaloDlg::DisableVr() {
  vrEnabled = false;
  StoreProgramValue(settings_, &Settings::OculusEnabled, false, "OculusEnabled");
  ExchangeCheckItem(*this, false, kVrId, vrEnabled);
  ShowMessageById(kNoHeadsetMessage, MessageKind::kInformation);
}

void TervaloDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == 0) {
    switch (event.id) {
      case kWalkRadioId:
      case kTourRadioId:
      case kFullScreenId:
        UpdateData(true);
        return;
      case kVrId:
        OnVrClicked();
        return;
      case kEnvironmentId:
        RunEnvSettings(this);
        return;
      case kGraphicsId:
        RunGrSettings(this);
        return;
      case kCreateMovieId:
        // Closed as Cancel closes it; the movie is the caller's.
        movieWanted = true;
        // Ending as Cancel skips OnOK, so nothing is stored.
        EndDialog(platform::kIdCancel);
        return;
      default:
        break;
    }
  }
  BaseDialog::OnCommand(event);
}

bool RunTervaloDlg(Settings& settings, bool* movieWanted) {
  TervaloDlg dialog(settings);
  const bool ok = dialog.DoModal() == platform::kIdOk;
  // Filled in whatever the result: after the movie button the function returns false with this
  // flag true.
  if (movieWanted) *movieWanted = dialog.movieWanted;
  return ok;
}

}  // namespace caldrix
