// The movie options dialog and its custom bitrate and size dialogs.
#include "output/createmoviedlg.h"

#include <algorithm>
#include <cmath>

#include "animation/tervalocam.h"
#include "environment/envsettings.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "objects/objecttable.h"
#include "output/createmovie.h"
#include "output/movieencoder.h"
#include "panels/grsettings.h"
#include "panels/settingspage.h"
#include "persist/appservices.h"
#include "persist/filedialogs.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/dialogids.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

// String table ids, looked up with GetResString so the texts stay out of the code.
constexpr uint32_t kStrFormats = 10278;
constexpr uint32_t kStrNoHevc = 10279;
constexpr uint32_t kStrCustomRes = 7059;
constexpr uint32_t kStrCustom = 7047;
constexpr uint32_t kStrSpherical = 10286;
constexpr uint32_t kStrMbps = 10290;
constexpr uint32_t kStrVideoFiles = 10291;
constexpr uint32_t kStrSizeText = 10310;
constexpr uint32_t kStrCustomBitrate = 8576;
constexpr uint32_t kStrNoTour = 6194;
constexpr uint32_t kStrKinds = 10294;
constexpr int kMoviesFolderKind = 4;
// Frame commands OnInitDialog posts when the design has no camera tour and the user agrees to make
// one.
constexpr int kUtilitiesPaletteCommand = 5007;
constexpr int kAddTourCommand = 1527;
// The bitrate list holds this many presets, 10 to 100 megabits in steps of 10, and then one custom
// entry whose index equals this count.
constexpr int kBitrateSteps = 10;
// Kilobits per second, the unit of `bitrate` and of MovieBitrate in the settings; the dialogs show
// and read megabits.
constexpr int kMinBitrate = 5000;
constexpr int kMaxBitrate = 300000;
constexpr int kMinSide = 240;
constexpr int kMaxSide = 4096;

// Each call fills a placeholder in the result of the call before, so the width has to go in ahead
// of the height.
std::string SizeText(int w, int h, const std::string& label) {
  std::string text = FillNumberPlaceholder(GetResString(kStrSizeText), w);
  text = FillNumberPlaceholder(text, h);
  return FillTextPlaceholder(text, label);
}

std::string MbpsText(float mbps) {
  return FillTextPlaceholder(GetResString(kStrMbps), FormatUnitValue(0, mbps, 2));
}

// Null when there is no object table or when the reference does not resolve to a TervaloCam, so
// callers check it before use.
TervaloCam* TourOf(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  return table ? dynamic_cast<TervaloCam*>(table->ResolveObject(ref)) : nullptr;
}

// One resource string carries a whole list, its entries separated by commas; their order gives the
// list indexes that the code compares with 0 and 1.
std::vector<std::string> Items(uint32_t id) {
  std::vector<std::string> items;
  SplitString(GetResString(id), items, ',');
  return items;
}

// Any fraction is dropped and the side kept within 240 .. 4096: "1920.7" gives 1920 and "100"
// gives 240. The result may still be odd, so a movie size also goes through EvenMovieSide.
int SideOf(const std::string& text) {
  return std::clamp(static_cast<int>(ParseUnitValue(0, text)), kMinSide, kMaxSide);
}

}  // namespace

// Parsing and formatting use the same unit kind, so the corrected text can be read again by OnOK.
// A typed 120 comes back as 60.
std::string CorrectMovieFps(const std::string& typed) {
  return FormatUnitValue(0, std::clamp(ParseUnitValue(0, typed), 10.0f, 60.0f), 2);
}

std::string CorrectMovieFade(const std::string& typed) {
  return FormatUnitValue(5, std::clamp(ParseUnitValue(5, typed), 0.0f, 60.0f), 2);
}

// The limits are in kilobits, so the typed megabits are scaled up, clamped and scaled back: 2
// becomes 2000, is raised to 5000 and returns as 5.
std::string CorrectMovieBitrate(const std::string& typed) {
  const float kbps = std::clamp(ParseUnitValue(0, typed) * 1000.0f, static_cast<float>(kMinBitrate),
                                static_cast<float>(kMaxBitrate));
  return FormatUnitValue(0, kbps / 1000.0f, 2);
}

// ---- CreateMovieDlg ----------------------------------------------------------------------

CreateMovieDlg::CreateMovieDlg(Settings& settings) : BaseDialog(kTemplateId), settings_(settings) {
  // Any stored kind or codec other than 1 counts as 0, which keeps both usable as list indexes.
  kind = settings.MovieType == 1 ? 1 : 0;
  width = settings.MovieRes[0];
  height = settings.MovieRes[1];
  // A stored bitrate under the minimum, such as 0 for none set, starts the dialog at 50 megabits.
  bitrate = settings.MovieBitrate < kMinBitrate ? 50000 : settings.MovieBitrate;
  codec = settings.MovieFormat == 1 ? 1 : 0;
  fpsText = FormatUnitValue(0, settings.MovieFps, 2);
  fadeText = FormatUnitValue(5, settings.MovieSoundFade, 2);
}

// Fills the controls from the fields the constructor took from the settings, then asks for the
// movie file. Without a tour or a file the dialog ends as cancelled and returns false, before
// anything is stored.
bool CreateMovieDlg::OnInitDialog() {
  BaseDialog::OnInitDialog();
  if (auto* list = Item<platform::DropList>(kFormatId)) {
    for (const std::string& name : Items(kStrFormats)) list->AddItem(name);
    list->SetCurSel(codec);
  }
  SelectResolution();
  SelectBitrate();
  ExchangeTextItem(*this, false, kFpsId, fpsText);
  ExchangeTextItem(*this, false, kFadeId, fadeText);
  ListCameraTours(tours);
  // The tour named in the settings is preselected; if it is gone, the first one is.
  selected = FindCameraTour(tours, settings_.TWCameraName);
  if (selected < 0 && !tours.empty()) selected = 0;
  if (auto* list = Item<platform::DropList>(kTourId)) {
    for (const ObjectRef& ref : tours) {
      TervaloCam* tour = TourOf(ref);
      // A reference that no longer resolves still gets an empty entry. List indexes must match
      // those of `tours`, because OnOK compares them.
      list->AddItem(tour ? tour->name : std::string());
    }
    list->SetCurSel(selected);
  }
  if (tours.empty()) {
    if (ShowMessageById(kStrNoTour, MessageKind::kQuestionYesNo) == platform::kIdYes) {
      if (UiHost* host = GetUiHost()) {
        host->PostFrameCommand(kUtilitiesPaletteCommand);
        host->PostFrameCommand(kAddTourCommand);
      }
    }
    EndDialog(platform::kIdCancel);
    return false;
  }
  // Cancelling the file prompt here cancels the whole dialog, whereas cancelling it from the
  // browse button keeps the former path.
  if (!ChooseFile()) {
    EndDialog(platform::kIdCancel);
    return false;
  }
  ShowGiNotice();
  return true;
}

// Rebuilds the list from kind, width and height and selects the matching entry. Presets are added
// in array order because OnResolutionChosen uses the list index as the array index. A normal 1920
// x 1080 selects index 2; 1000 x 800 matches nothing, so the custom entry at index 5 shows that
// size and is selected.
void CreateMovieDlg::SelectResolution() {
  auto* list = Item<platform::DropList>(kResolutionId);
  if (!list) return;
  list->Clear();
  int chosen = -1;
  for (size_t i = 0; i < std::size(kMovieResPresets); ++i) {
    const MovieResPreset& p = kMovieResPresets[i];
    list->AddItem(SizeText(p.width, p.height, " " + GetResString(p.label)));
    // The kind must match too: a normal movie of 4096 x 2048 is a custom size, not the panorama
    // preset.
    if (p.kind == kind && p.width == width && p.height == height) chosen = static_cast<int>(i);
  }
  if (chosen < 0) {
    std::string label = " " + GetResString(kStrCustom);
    if (kind == 1) label += " " + GetResString(kStrSpherical);
    customResText = SizeText(width, height, label);
    chosen = static_cast<int>(std::size(kMovieResPresets));
  } else {
    customResText.clear();
  }
  list->AddItem(customResText.empty() ? GetResString(kStrCustomRes) : customResText);
  list->SetCurSel(chosen);
}

// Rebuilds the list around `bitrate`. 50000 equals (4 + 1) * 10000 and selects index 4; 55000 fits
// no step, so the last entry shows it as a custom value and index 10 is selected.
void CreateMovieDlg::SelectBitrate() {
  auto* list = Item<platform::DropList>(kBitrateId);
  if (!list) return;
  list->Clear();
  int chosen = -1;
  for (int i = 0; i < kBitrateSteps; ++i) {
    list->AddItem(FillTextPlaceholder(GetResString(kStrMbps), std::to_string((i + 1) * 10)));
    if ((i + 1) * 10000 == bitrate) chosen = i;
  }
  customBitrateText = chosen < 0 ? MbpsText(static_cast<float>(bitrate) / 1000.0f) : "";
  list->AddItem(customBitrateText.empty() ? GetResString(kStrCustomBitrate) : customBitrateText);
  list->SetCurSel(chosen < 0 ? kBitrateSteps : chosen);
}

// Takes a preset's kind and size together, or asks for them when the entry after the presets is
// chosen. With no selection the fields stay as they are.
void CreateMovieDlg::OnResolutionChosen() {
  auto* list = Item<platform::DropList>(kResolutionId);
  const int index = list ? list->CurSel() : -1;
  if (index >= 0 && index < static_cast<int>(std::size(kMovieResPresets))) {
    const MovieResPreset& p = kMovieResPresets[index];
    kind = p.kind;
    width = p.width;
    height = p.height;
  } else if (index >= 0) {
    CustomMovieResDlg custom(kind, width, height);
    if (custom.DoModal(this) == platform::kIdOk) {
      kind = custom.kind;
      // 4:2:0 encoders take even sizes only.
      width = EvenMovieSide(SideOf(custom.widthText));
      height = EvenMovieSide(SideOf(custom.heightText));
    }
  }
  // Needed even after the custom dialog is cancelled: the list then still stands on the custom
  // entry and has to return to the size in force.
  SelectResolution();
  ShowGiNotice();
}

// The reverse of SelectBitrate: index 4 gives 50000. The last entry asks for a value, and the list
// is rebuilt afterwards so that a cancelled choice falls back to the current bitrate.
void CreateMovieDlg::OnBitrateChosen() {
  auto* list = Item<platform::DropList>(kBitrateId);
  const int index = list ? list->CurSel() : -1;
  if (index >= 0 && index < kBitrateSteps) {
    bitrate = (index + 1) * 10000;
  } else if (index >= 0) {
    CustomBitrateDlg custom(bitrate);
    // The text is in megabits and is rounded to whole kilobits, so 7.5 becomes 7500.
    if (custom.DoModal(this) == platform::kIdOk)
      bitrate = static_cast<int>(std::lround(ParseUnitValue(0, custom.text) * 1000.0f));
  }
  SelectBitrate();
  ShowGiNotice();
}

void CreateMovieDlg::OnFormatChosen() {
  auto* list = Item<platform::DropList>(kFormatId);
  const int index = list ? list->CurSel() : 0;
  // HEVC can be chosen only if an encoder for it is present; otherwise the user is told and the
  // list goes back to the first format. An index of 1 implies that `list` is not null, so it can
  // be used here.
  if (index == 1 && !MovieEncoder::HasEncoder(1)) {
    ShowMessageById(kStrNoHevc, MessageKind::kWarning);
    codec = 0;
    list->SetCurSel(0);
  } else {
    codec = index == 1 ? 1 : 0;
  }
  ShowGiNotice();
}

bool CreateMovieDlg::ChooseFile() {
  // The prompt works on a copy, so cancelling leaves outputPath untouched. The item shows the
  // native form of the path, while outputPath keeps the form the prompt returned.
  std::string path = outputPath;
  if (!ShowSaveFileDialog(".mp4", GetResString(kStrVideoFiles), kMoviesFolderKind, path))
    return false;
  outputPath = path;
  if (platform::Wnd* item = ItemWnd(kFileId)) item->SetText(NativeDisplayPath(outputPath));
  return true;
}

// The notice follows a bit of the design's movie render options, which is why it is refreshed
// after the graphics settings have run.
void CreateMovieDlg::ShowGiNotice() {
  if (platform::Wnd* item = ItemWnd(kGiNoticeId))
    item->Show((settings_.RP_Movie & kMovieGlobalIllumination) != 0);
}

void CreateMovieDlg::OnCommand(const platform::CommandEvent& event) {
  // A number field losing focus is rewritten with its corrected text, and the event goes no
  // further.
  if (CorrectItemOnKillFocus(*this, event, kFpsId, CorrectMovieFps) ||
      CorrectItemOnKillFocus(*this, event, kFadeId, CorrectMovieFade))
    return;
  if (event.code == platform::DropList::kSelChange) {
    if (event.id == kResolutionId) return OnResolutionChosen();
    if (event.id == kBitrateId) return OnBitrateChosen();
    if (event.id == kFormatId) return OnFormatChosen();
  }
  // Code 0 is a plain button press. Ids not handled here, OK and Cancel among them, go on to the
  // base class.
  if (event.code == 0) {
    switch (event.id) {
      case kBrowseId:
        ChooseFile();
        return;
      case kEnvironmentId:
        RunEnvSettings(this);
        return;
      case kGraphicsId:
        RunGrSettings(this);
        ShowGiNotice();
        return;
      case kHelpId:
        OnHelp();
        return;
      default:
        break;
    }
  }
  BaseDialog::OnCommand(event);
}

void CreateMovieDlg::OnOK() {
  // The fields are read as typed and clamped again below, so the stored values are in range even
  // if a field was never corrected on losing focus.
  ExchangeTextItem(*this, true, kFpsId, fpsText);
  ExchangeTextItem(*this, true, kFadeId, fadeText);
  if (auto* list = Item<platform::DropList>(kTourId)) selected = list->CurSel();
  settings_.MovieRes = {width, height};
  settings_.MovieBitrate = bitrate;
  settings_.MovieFps = std::clamp(ParseUnitValue(0, fpsText), 10.0f, 60.0f);
  settings_.MovieSoundFade = std::clamp(ParseUnitValue(5, fadeText), 0.0f, 60.0f);
  settings_.MovieFormat = codec;
  settings_.MovieType = kind;
  TervaloCam* chosen = nullptr;
  for (size_t i = 0; i < tours.size(); ++i) {
    TervaloCam* tour = TourOf(tours[i]);
    if (!tour) continue;
    // Marks the selected tour as playing and clears the mark on the others. If nothing is selected
    // or the selected tour no longer resolves, `chosen` stays null and the stored name becomes
    // empty.
    tour->playing = static_cast<int>(i) == selected;
    if (tour->playing) chosen = tour;
  }
  settings_.TWCameraName = chosen ? chosen->name : std::string();
  BaseDialog::OnOK();
}

bool CreateMovieDlg::OnHelp() {
  OpenHelpLink(kHelpTopic);
  return true;
}

// ---- CustomBitrateDlg --------------------------------------------------------------------

CustomBitrateDlg::CustomBitrateDlg(int kbps)
    : BaseDialog(kTemplateId), text(FormatUnitValue(0, static_cast<float>(kbps) / 1000.0f, 2)) {}

void CustomBitrateDlg::DoDataExchange(bool save) {
  ExchangeTextItem(*this, save, kEditId, text);
  // Corrected on saving, so the caller can parse `text` without checking its range.
  if (save) text = CorrectMovieBitrate(text);
}

void CustomBitrateDlg::OnCommand(const platform::CommandEvent& event) {
  if (CorrectItemOnKillFocus(*this, event, kEditId, CorrectMovieBitrate)) return;
  BaseDialog::OnCommand(event);
}

// ---- CustomMovieResDlg -------------------------------------------------------------------

CustomMovieResDlg::CustomMovieResDlg(int movieKind, int w, int h)
    : BaseDialog(kTemplateId),
      kind(movieKind),
      widthText(std::to_string(w)),
      heightText(std::to_string(h)) {}

bool CustomMovieResDlg::OnInitDialog() {
  if (auto* list = Item<platform::DropList>(kKindId)) {
    // The kinds are added before the base class initializes the dialog, since DoDataExchange
    // selects one by index and the entry must already exist.
    for (const std::string& name : Items(kStrKinds)) list->AddItem(name);
  }
  return BaseDialog::OnInitDialog();
}

// Runs in both directions, and in both it writes the corrected sides back to the edit boxes. For a
// panorama the typed height is ignored: a width of 3000 gives 1500.
void CustomMovieResDlg::DoDataExchange(bool save) {
  auto* list = Item<platform::DropList>(kKindId);
  if (list) {
    if (save)
      kind = list->CurSel() == 1 ? 1 : 0;
    else
      list->SetCurSel(kind);
  }
  if (save) {
    ExchangeTextItem(*this, true, kWidthId, widthText);
    ExchangeTextItem(*this, true, kHeightId, heightText);
  }
  const int w = SideOf(widthText);
  const int h = kind == 1 ? w / 2 : SideOf(heightText);
  widthText = std::to_string(w);
  heightText = std::to_string(h);
  ExchangeTextItem(*this, false, kWidthId, widthText);
  ExchangeTextItem(*this, false, kHeightId, heightText);
  // A panorama's height follows from its width, so only a normal movie lets the user edit it.
  if (platform::Wnd* item = ItemWnd(kHeightId)) item->Enable(kind == 0);
}

void CustomMovieResDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kKindId && event.code == platform::DropList::kSelChange) {
    // Reads the new kind at once, which recomputes the height and enables or disables its box
    // while the dialog stays open.
    UpdateData(true);
    return;
  }
  BaseDialog::OnCommand(event);
}

bool CustomMovieResDlg::OnHelp() {
  OpenHelpLink(CreateMovieDlg::kHelpTopic);
  return true;
}

}  // namespace caldrix
