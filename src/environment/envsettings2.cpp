/*
 * Edits the walkthrough options and plays a preview of the chosen ambient sound. The controls feed
 * `values` through DoDataExchange, which also refreshes the labels and the preview, so most
 * handlers only call UpdateData(true). OnOK writes the values to the settings; SoundVolume is the
 * exception, raised to 100 when the page opens and set again by OnOK or OnCancel. The preview is
 * an object in the object table, reached through the handle `preview_`. An import writes its sound
 * file at once, and Cancel does not remove it.
 */
#include "environment/envsettings2.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "environment/effectlib.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "objects/objecttable.h"
#include "objects/resmgr.h"
#include "objects/resourceregistries.h"
#include "panels/settingsdlghost.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filedialogs.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/droplist.h"
#include "platform/text.h"
#include "scene/convertaudio.h"
#include "scene/scene.h"
#include "scene/sound.h"
#include "scene/soundeffect.h"
#include "scene/soundsystem.h"

namespace caldrix {

namespace {

// The index means the same in the limits, `values.levels`, the sliders and the labels: walk speed,
// run speed, wind, wildlife, volume.
constexpr std::array<int, 5> kMinimum = {0, 0, 1, 0, 0};
constexpr std::array<int, 5> kMaximum = {2, 2, 4, 3, 100};
// "Žádné", "Nízká", "Střední", "Vysoká".
constexpr std::array<uint32_t, 4> kLevelNames = {6678, 9602, 9603, 9604};

// How the list names its two fixed entries: "None" and "Default" (the sound of the hour).
constexpr uint32_t kNoSoundText = 6678;
constexpr uint32_t kHourSoundText = 10499;
constexpr uint32_t kImportedText = 10070;

// Only the text shown is translated. The list of paths keeps the words "None" and "Default", which
// are compared and stored as they are.
std::string AmbientEntryText(const std::string& path) {
  if (platform::EqualsNoCase(path, "None")) return GetResString(kNoSoundText);
  if (platform::EqualsNoCase(path, "Default")) return GetResString(kHourSoundText);
  return GetFileTitle(path);
}

std::string LevelName(int level) {
  return GetResString(kLevelNames[static_cast<size_t>(ClampInt(level, 0, 3))]);
}

}  // namespace

EnvSettings2::EnvSettings2() : SettingsPage(kTemplateId, kHelpTopic) {
  Settings* settings = Settings::Global();
  if (!settings) return;
  // A stored wind of 0 stands for the default and lies below the slider's range; it is replaced
  // here, before the clamp would turn it into 1.
  values.levels = {settings->TWWalkSpeed, settings->TWRunSpeed,
                   settings->WindAmt == 0 ? kDefaultWind : settings->WindAmt, settings->WildlifeAmt,
                   settings->SoundVolume};
  for (size_t i = 0; i < values.levels.size(); ++i)
    values.levels[i] = ClampInt(values.levels[i], kMinimum[i], kMaximum[i]);
  values.fire = settings->FireEnabled;
  values.fallingLeaves = settings->FallingLeavesEnabled;
  values.swapMouseButtons = settings->TWSwapMouseButtons;
  // Must be taken before OnInitDialog overwrites the setting with 100.
  openingVolume = settings->SoundVolume;
  // "none" selects nothing; a stored file that is gone shows as "None" too.
  initialAmbient_ = MakeRelativeDataPath(settings->GetAmbientSoundPath(false));
}

// The table holds the sound effect, not this page, so it has to be queued for deletion when the
// page goes.
EnvSettings2::~EnvSettings2() { StopPreview(); }

bool EnvSettings2::OnInitDialog() {
  // Previews play at the slider's volume, so the design's own volume stays full meanwhile.
  // Only once the dialog is up: OK or Cancel then settles the volume, whereas a page that
  // never showed must leave it as it was.
  if (Settings* settings = Settings::Global()) settings->SoundVolume = 100;
  for (size_t i = 0; i < sliders_.size(); ++i)
    sliders_[i].CreateFromPlaceholder(*this, kSliderIds[i], static_cast<float>(kMinimum[i]),
                                      static_cast<float>(kMaximum[i]));
  FillAmbientSounds(initialAmbient_);
  // Play is enabled by the data exchange when a sound device exists; imports convert without.
  EnableItem(kPlayId, false);
  EnableItem(kStopId, false);
  if (platform::Wnd* stop = ItemWnd(kStopId)) stop->Show(false);
  if (platform::Wnd* play = ItemWnd(kPlayId)) play->Show(true);
  return SettingsPage::OnInitDialog();
}

void EnvSettings2::FillAmbientSounds(const std::string& select) {
  ambientPaths_.clear();
  if (Settings* settings = Settings::Global()) {
    // The list is built again on each call, so that a sound imported a moment ago can be found and
    // selected.
    settings->BuildAmbientSoundList();
    settings->GetAmbientSoundNames(ambientPaths_);
  }
  if (ambientPaths_.empty()) ambientPaths_ = {"None", "Default"};
  // A path that matches no entry selects the first one.
  values.ambient = 0;
  for (size_t i = 0; i < ambientPaths_.size(); ++i) {
    if (platform::EqualsNoCase(ambientPaths_[i], select)) values.ambient = static_cast<int>(i);
  }
  auto* list = Item<platform::DropList>(kAmbientListId);
  if (!list) return;
  list->Clear();
  // Filled in the order of ambientPaths_, because `values.ambient` is an index into both.
  for (const std::string& path : ambientPaths_) list->AddItem(AmbientEntryText(path));
  list->SetCurSel(values.ambient);
}

void EnvSettings2::DoDataExchange(bool save) {
  for (size_t i = 0; i < sliders_.size(); ++i) {
    if (save)
      values.levels[i] = static_cast<int>(std::lround(sliders_[i].value));
    else
      sliders_[i].SetPos(static_cast<float>(values.levels[i]));
  }
  ExchangeCheck(save, kFireCheckId, values.fire);
  ExchangeCheck(save, kLeavesCheckId, values.fallingLeaves);
  ExchangeCheck(save, kSwapCheckId, values.swapMouseButtons);
  ExchangeCombo(save, kAmbientListId, values.ambient);
  // Both calls read `values`, so they come after the whole exchange, whichever way it ran.
  UpdateLabels();
  UpdatePreview();
}

std::string EnvSettings2::GetPreviewSoundPath() const {
  const size_t index = static_cast<size_t>(values.ambient);
  // A selection of -1 turns into a huge index and ends here too, as no sound.
  if (index >= ambientPaths_.size()) return "None";
  const std::string& entry = ambientPaths_[index];
  Settings* settings = Settings::Global();
  if (!platform::EqualsNoCase(entry, "Default") || !settings) return MakeRelativeDataPath(entry);
  // The hour's lighting preset names the sound; its hours are those of the sun's times.
  const int h = std::isfinite(settings->HourOfDay) ? static_cast<int>(settings->HourOfDay) : 0;
  // Each span takes the hour at which it begins: 13 lies in 12 to 15 and gives 12. The hours
  // before 6 belong to the night that begins at 21.
  const float bucket = h < 6    ? 21.0f
                       : h < 9  ? 6.0f
                       : h < 12 ? 9.0f
                       : h < 15 ? 12.0f
                       : h < 18 ? 15.0f
                       : h < 20 ? 18.0f
                                : 21.0f;
  // The clamp keeps the mapped hour a valid index into the 24 hourly presets.
  const int hour = ClampInt(static_cast<int>(settings->MapHourToSunTimes(bucket)), 0, 23);
  return MakeRelativeDataPath(settings->TimeOfDayPresets[static_cast<size_t>(hour)].SoundPath);
}

bool EnvSettings2::previewPlaying() const {
  ObjectTable* table = GetObjectTable();
  return table && table->Resolve(preview_, SoundEffect::TypeId);
}

void EnvSettings2::UpdatePreview() {
  const std::string path = GetPreviewSoundPath();
  const SoundSystem* system = SoundSystem::Current();
  // Without a device nothing can be heard, so both buttons are disabled and Play is the one left
  // showing.
  if (!system || !system->HasDevice()) {
    EnableItem(kPlayId, false);
    EnableItem(kStopId, false);
    if (platform::Wnd* stop = ItemWnd(kStopId)) stop->Show(false);
    if (platform::Wnd* play = ItemWnd(kPlayId)) play->Show(true);
    return;
  }
  // Choosing silence also ends a preview that is still playing.
  if (platform::EqualsNoCase(path, "None") || path.empty()) {
    StopPreview();
    EnableItem(kPlayId, false);
    return;
  }
  EnableItem(kPlayId, true);
  EnableItem(kStopId, true);
  ObjectTable* table = GetObjectTable();
  auto* preview =
      table ? dynamic_cast<SoundEffect*>(table->Resolve(preview_, SoundEffect::TypeId)) : nullptr;
  // With no preview running, a new choice starts nothing; that is left to the Play button.
  if (!preview) return;
  // Another sound was chosen during playback. StopPreview clears the handle, without which
  // StartPreview would return at once.
  if (!preview->sound() || !platform::EqualsNoCase(preview->sound()->name(), path)) {
    StopPreview();
    StartPreview();
    return;
  }
  // For the same sound only the volume is adjusted, so dragging the slider does not start it over.
  preview->volume = values.levels[4];
  if (!preview->muted) preview->Unmute();
}

void EnvSettings2::StartPreview() {
  // Keeps it to one preview at a time; a second would overwrite the handle and leave the first
  // with nothing to stop it.
  if (previewPlaying()) return;
  const SoundSystem* system = SoundSystem::Current();
  if (!system || !system->HasDevice()) return;
  auto* preview = NewObjectOf<SoundEffect>();
  if (!preview) return;
  // Only the handle is kept, not the pointer, so a later Resolve can tell whether the effect still
  // exists.
  preview_ = preview->handle;
  if (platform::Wnd* play = ItemWnd(kPlayId)) play->Show(false);
  if (platform::Wnd* stop = ItemWnd(kStopId)) stop->Show(true);
  preview->SetSound(GetPreviewSoundPath(), values.levels[4], 0.0f);
  // Open dialogs pause the sound effects: the preview is heard all the same.
  if (preview->muted) preview->Unmute();
}

void EnvSettings2::StopPreview() {
  ObjectTable* table = GetObjectTable();
  if (Control* preview = table ? table->Resolve(preview_, SoundEffect::TypeId) : nullptr)
    table->QueueDelete(preview);
  // The deletion is only queued, so the handle is reset now and previewPlaying answers false from
  // here on.
  preview_ = ObjectRef{-1, 0};
  if (platform::Wnd* stop = ItemWnd(kStopId)) stop->Show(false);
  if (platform::Wnd* play = ItemWnd(kPlayId)) play->Show(true);
}

void EnvSettings2::UpdateLabels() {
  // Speeds 0..2 read low, medium, high; wind 1..4 none to high; wildlife 0..3 none to high.
  SetItemText(kLabelIds[0], LevelName(values.levels[0] + 1));
  SetItemText(kLabelIds[1], LevelName(values.levels[1] + 1));
  SetItemText(kLabelIds[2], LevelName(values.levels[2] - 1));
  SetItemText(kLabelIds[3], LevelName(values.levels[3]));
  SetItemText(kLabelIds[4], std::to_string(values.levels[4]));
}

void EnvSettings2::OnCommand(const platform::CommandEvent& event) {
  const bool check = event.code == 0 && (event.id == kFireCheckId || event.id == kLeavesCheckId ||
                                         event.id == kSwapCheckId);
  // Reading the controls back is enough here, since the exchange updates the labels and the
  // preview as well.
  if (check || (event.id == kAmbientListId && event.code == platform::DropList::kSelChange)) {
    UpdateData(true);
    return;
  }
  if (event.id == kImportId && event.code == 0) {
    // The import may write to the very file being previewed, so the preview is ended first.
    StopPreview();
    OnImportSound();
    return;
  }
  if (event.id == kPlayId && event.code == 0) {
    StartPreview();
    return;
  }
  if (event.id == kStopId && event.code == 0) {
    StopPreview();
    return;
  }
  SettingsPage::OnCommand(event);
}

bool EnvSettings2::OnImportSound() {
  std::string chosen;
  if (!ShowOpenSoundDialog(chosen)) return false;
  const std::string folder = GetCustomDataFolder() + "sound\\";
  if (const std::optional<std::filesystem::path> native = NativeFromPortable(folder)) {
    // The error is ignored here: if the folder cannot be made, the conversion below has nowhere to
    // write, and its failure is logged.
    std::error_code ignored;
    std::filesystem::create_directories(*native, ignored);
  }
  // The target depends on the title alone, so two sources with the same title share one file.
  const std::string target = folder + GetFileTitle(chosen) + ".wav";
  if (!ConvertAudioFile(target, chosen)) {
    LogMessage("Error copying %s to %s", chosen.c_str(), target.c_str());
    return false;
  }
  ShowMessageById(kImportedText, MessageKind::kInformation);
  // A sound of that path already loaded plays the new file from now on.
  if (ResourceRegistries* registries = GetResourceRegistries()) {
    if (auto* sound = dynamic_cast<Sound*>(registries->sounds().Find(MakeRelativeDataPath(target))))
      sound->Load();
  }
  // Selects the new sound in the list first; the exchange that follows reads the selection back
  // from there.
  FillAmbientSounds(MakeRelativeDataPath(target));
  UpdateData(true);
  return true;
}

void EnvSettings2::OnScroll(const platform::ScrollEvent& event) {
  for (Slider& slider : sliders_) {
    if (event.source == &slider) {
      // Reads every slider, not just the one moved, and passes a changed volume on to a running
      // preview.
      UpdateData(true);
      return;
    }
  }
  SettingsPage::OnScroll(event);
}

void EnvSettings2::OnOK() {
  StopPreview();
  Settings* settings = Settings::Global();
  if (!settings) return;
  // Replaces the full volume that was set for the preview.
  settings->SoundVolume = values.levels[4];
  settings->WindAmt = values.levels[2] == 0 ? kDefaultWind : values.levels[2];
  settings->WildlifeAmt = values.levels[3];
  // Compared before the next line overwrites the old setting. The notification comes after that
  // line, because CreateEffect returns no fire while the setting is off.
  const bool firesTurnedOn = values.fire && !settings->FireEnabled;
  settings->FireEnabled = values.fire;
  settings->FallingLeavesEnabled = values.fallingLeaves;
  StoreProgramValue(*settings, &Settings::TWSwapMouseButtons, values.swapMouseButtons,
                    "TWSwapMouseButtons");
  settings->TWWalkSpeed = values.levels[0];
  settings->TWRunSpeed = values.levels[1];
  const size_t index = static_cast<size_t>(values.ambient);
  // An index outside the list leaves the stored sound as it was.
  if (index < ambientPaths_.size()) settings->AmbientSound = ambientPaths_[index];
  // Fires are made only while fires are on: the design's fire places light up now, not only
  // those placed from now on.
  if (firesTurnedOn) {
    if (Scene* scene = GetSettingsDlgHost().GetScene()) scene->OnNotify(EffectLib::kNotifyFiresOn);
  }
}

void EnvSettings2::OnCancel() {
  StopPreview();
  // Otherwise the design would keep the full volume that OnInitDialog set.
  if (Settings* settings = Settings::Global()) settings->SoundVolume = openingVolume;
}

}  // namespace caldrix
