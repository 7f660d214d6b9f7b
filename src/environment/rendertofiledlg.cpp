/*
 * Collects the target file, size, style and path tracer options for a picture saved to a file. The
 * constructor takes the last choices from the settings, Run makes sure there is a file name,
 * OnInitDialog fills the lists, and OnOK writes the accepted choices back. Most controls go
 * through DoDataExchange, but the resolution list does not: SelectResolution and
 * OnResolutionChange keep it in step with `size` and `pictureKind`. The list's entries match
 * `presetSizes` and `presetKinds` by index, with one extra entry at the end for a custom size.
 */
#include "environment/rendertofiledlg.h"

#include <algorithm>
#include <cmath>

#include "environment/customresdlg.h"
#include "foundation/math/angles.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "panels/settingspage.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/filedialogs.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/text.h"
#include "ui/combobox.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr uint32_t kSizeFormat = 10310;    // "%d x %d %s"
constexpr uint32_t kCustomWord = 7047;     // "Uživatelské"
constexpr uint32_t kCustomEntry = 7059;    // "Uživatelské rozlišení..."
constexpr uint32_t kPanoramaWord = 10311;  // "(sférické panorama)"
constexpr uint32_t kPdfQualities = 10264;
constexpr uint32_t kStyles = 7164;
constexpr uint32_t kSampleCounts = 10619;
constexpr uint32_t kTooLargeMessage = 10585;
constexpr uint32_t kPanoramaJpegMessage = 10313;
constexpr int kLimitedSide = 4096;
constexpr int kMinSamples = 16;
constexpr int kMaxSamples = 256;

// The string resource holds a whole list in one text, with commas between the entries.
std::vector<std::string> ListOf(uint32_t id) {
  std::vector<std::string> parts;
  SplitString(GetResString(id), parts, ',');
  return parts;
}

// String 10310 ("%d x %d %s") with a width, a height and a label.
std::string SizeText(int width, int height, const std::string& label) {
  return FillTextPlaceholder(
      FillNumberPlaceholder(FillNumberPlaceholder(GetResString(kSizeFormat), width), height),
      label);
}

void FillList(platform::Dialog& dialog, int id, const std::vector<std::string>& items,
              int selection) {
  if (auto* combo = dialog.Item<ComboBox>(id)) combo->SetItems(items, selection);
}

// A missing control leaves `index` untouched. A list with no selection can hand back a negative
// index, which UpdateControls allows for in the samples.
void ExchangeList(platform::Dialog& dialog, bool save, int id, int32_t& index) {
  auto* list = dialog.Item<platform::DropList>(id);
  if (!list) return;
  if (save)
    index = list->CurSel();
  else
    list->SetCurSel(index);
}

void ShowItem(platform::Dialog& dialog, int id, bool show) {
  if (platform::Wnd* item = dialog.ItemWnd(id)) item->Show(show);
}

void EnableItem(platform::Dialog& dialog, int id, bool enable) {
  if (platform::Wnd* item = dialog.ItemWnd(id)) item->Enable(enable);
}

}  // namespace

// All presets are normal pictures, so a panorama never matches one and is shown as a custom size.
const std::vector<RenderToFilePreset>& RenderToFilePresets() {
  static const std::vector<RenderToFilePreset> presets = {{0, 640, 480, 0},   {0, 1280, 720, 0},
                                                          {0, 1920, 1080, 0}, {0, 3840, 2160, 0},
                                                          {0, 4096, 2048, 0}, {0, 8192, 4096, 0}};
  return presets;
}

// With an aspect the width leads and the given height is ignored: 1280 x 720 at aspect 2 becomes
// 1280 x 640. If the height passes the limit, it is pinned there and the width follows: 8192 wide
// at aspect 0.5 would be 16384 high, so it becomes 4096 x 8192.
std::array<int, 2> FitRenderToFileSize(int width, int height, float aspect) {
  if (aspect > 0.0f && std::fabs(aspect) >= 1e-5f) {
    width = std::clamp(width, kRenderToFileMinSide, kRenderToFileMaxSide);
    height = static_cast<int>(std::lround(static_cast<double>(width) / aspect));
    if (height > kRenderToFileMaxSide) {
      height = kRenderToFileMaxSide;
      width = static_cast<int>(std::lround(static_cast<double>(aspect) * kRenderToFileMaxSide));
    }
  }
  // Does the whole job when there is no aspect. For extreme aspects the limits win over the ratio:
  // 1280 wide at aspect 100 gives a height of 13, raised to 32.
  return {std::clamp(width, kRenderToFileMinSide, kRenderToFileMaxSide),
          std::clamp(height, kRenderToFileMinSide, kRenderToFileMaxSide)};
}

int RenderToFileSamplesIndex(int32_t samples) {
  if (samples < 32) return 0;
  int index = 0;
  // For 100 samples n runs 6, 3, 1 and the index ends at 2, which UpdateControls turns back into
  // 64.
  for (int32_t n = samples / 16; n > 1 && index < 4; n /= 2) ++index;
  return index;
}

RenderToFileDlg::RenderToFileDlg(Settings& settings, int viewKind_, float aspect_)
    : BaseDialog(kTemplateId, kHelpTopic), settings_(settings) {
  pictureKind = settings.RenderToFileType == 1 ? 1 : 0;
  size = settings.RenderToFileRes;
  style = std::clamp(settings.RenderToFileStyle, 0, 3);
  pdfQuality = settings.RenderToPdfQuality;
  pathTracer = settings.RenderToFilePt;
  samples = settings.RenderToFilePtSamples;
  aspect = aspect_;
  viewKind = viewKind_;
  // A view with a fixed aspect cannot be saved as a panorama, whatever kind was stored last.
  if (aspect > 0.0f) pictureKind = 0;
}

RenderToFileDlg::~RenderToFileDlg() = default;

int RenderToFileDlg::Run() {
  // The file is asked for before the dialog opens, so a cancel there returns 0 without showing it.
  if (fileName.empty() && !BrowseFile()) return 0;
  return DoModal();
}

bool RenderToFileDlg::OnInitDialog() {
  ShowItem(*this, kGraphicsId, false);
  // Tested here and not in the constructor, because the caller sets this public flag after
  // constructing the dialog.
  if (!pathTracerAvailable) pathTracer = false;
  FillResolutions();
  FillList(*this, kPdfQualityId, ListOf(kPdfQualities), pdfQuality);
  FillList(*this, kStyleId, ListOf(kStyles), style);
  // Must be set before the first exchange: UpdateControls recomputes `samples` from this index and
  // would otherwise replace the stored count.
  samplesIndex = RenderToFileSamplesIndex(samples);
  FillList(*this, kSamplesId, ListOf(kSampleCounts), samplesIndex);
  if (platform::Wnd* name = ItemWnd(kFileNameId)) name->SetText(NativeDisplayPath(fileName));
  return BaseDialog::OnInitDialog();
}

// Builds the entries and the two parallel vectors in one pass, so that a list index can be used
// directly in both. The custom entry is added to the list alone and therefore has no preset behind
// it.
void RenderToFileDlg::FillResolutions() {
  presetSizes.clear();
  presetKinds.clear();
  std::vector<std::string> entries;
  for (const RenderToFilePreset& preset : RenderToFilePresets()) {
    const std::array<int, 2> fitted = FitRenderToFileSize(preset.width, preset.height, aspect);
    const std::string label = preset.label ? GetResString(static_cast<uint32_t>(preset.label)) : "";
    entries.push_back(SizeText(fitted[0], fitted[1], label));
    presetSizes.push_back({fitted[0], fitted[1]});
    presetKinds.push_back(static_cast<uint8_t>(preset.kind));
  }
  entries.push_back(GetResString(kCustomEntry));
  // Nothing is selected yet; SelectResolution chooses the entry once the stored size has been
  // brought within the limits.
  FillList(*this, kResolutionId, entries, -1);
  SelectResolution();
}

// Brings `size` within the limits and then makes the list show it, either as a matching preset or
// as the custom entry with its own text. Call it after any change to `size` or `pictureKind` that
// did not come from picking a preset.
void RenderToFileDlg::SelectResolution() {
  if (aspect > 0.0f) {
    ClampSizeKeepAspect(size[0], size[1], aspect, kRenderToFileMinSide, kRenderToFileMaxSide);
  } else {
    // A stored size of nothing or beyond what can be rendered comes within the limits.
    for (int32_t& side : size) side = std::clamp(side, kRenderToFileMinSide, kRenderToFileMaxSide);
  }
  auto* list = Item<ComboBox>(kResolutionId);
  for (size_t i = 0; i < presetSizes.size(); ++i) {
    // With a tall aspect several presets can shrink to the same size; the first of them is then
    // selected.
    if (presetSizes[i] == size && presetKinds[i] == pictureKind) {
      customText.clear();
      if (list) {
        list->displayText.clear();
        list->SetCurSel(static_cast<int>(i));
        list->Invalidate();
      }
      return;
    }
  }
  std::string label = " " + GetResString(kCustomWord);
  if (pictureKind == 1) label += " " + GetResString(kPanoramaWord);
  customText = SizeText(size[0], size[1], label);
  if (list) {
    // The closed list shows this text in place of the last entry's own, so the actual size stays
    // visible.
    list->displayText = customText;
    list->SetCurSel(list->Count() - 1);
    list->Invalidate();
  }
}

void RenderToFileDlg::OnResolutionChange() {
  auto* list = Item<ComboBox>(kResolutionId);
  if (!list) return;
  const int selected = list->CurSel();
  // No selection is treated like the custom entry, which also keeps a negative index away from the
  // preset vectors below.
  if (selected == list->Count() - 1 || selected < 0) {
    CustomResDlg custom(pictureKind, size[0], size[1], aspect);
    if (custom.DoModal() == platform::kIdOk) {
      // Clamping in 64 bits makes the narrowing to int32_t harmless; the final limits are applied
      // by SelectResolution.
      size = {static_cast<int32_t>(std::clamp<int64_t>(ParseCInteger(custom.widthText), 0,
                                                       kRenderToFileMaxSide * 2)),
              static_cast<int32_t>(std::clamp<int64_t>(ParseCInteger(custom.heightText), 0,
                                                       kRenderToFileMaxSide * 2))};
      pictureKind = custom.pictureKind;
    }
    // Also needed after a cancel: the list still stands on the custom entry and has to go back to
    // the size in force.
    SelectResolution();
  } else {
    size = presetSizes[static_cast<size_t>(selected)];
    pictureKind = presetKinds[static_cast<size_t>(selected)];
    customText.clear();
    list->displayText.clear();
    list->Invalidate();
  }
  if (pictureKind == 1) {
    // A panorama has just the first style; UpdateControls disables the style list to match.
    style = 0;
    if (auto* styles = Item<platform::DropList>(kStyleId)) styles->SetCurSel(0);
  }
  UpdateControls();
}

void RenderToFileDlg::DoDataExchange(bool save) {
  ExchangeList(*this, save, kStyleId, style);
  ExchangeList(*this, save, kSamplesId, samplesIndex);
  ExchangeList(*this, save, kPdfQualityId, pdfQuality);
  ExchangeCheckItem(*this, save, kPathTracerId, pathTracer);
  UpdateControls();
}

// Derives the sample count from the list index and shows or enables the controls that depend on
// the other choices. It runs after each exchange, so `samples` follows the list.
void RenderToFileDlg::UpdateControls() {
  // Index 0 gives 1 << 4 = 16 and index 4 gives 1 << 8 = 256. No selection gives 1, which the
  // clamp raises to 16, and the test for 30 keeps the shift from overflowing.
  const int shift = samplesIndex < 0 ? 0 : samplesIndex + 4;
  samples = std::clamp(shift >= 30 ? kMaxSamples : 1 << shift, kMinSamples, kMaxSamples);
  ShowItem(*this, kResolutionId, true);
  ShowItem(*this, kPdfQualityId, false);
  ShowItem(*this, kStyleId, true);
  ShowItem(*this, kStyleLabelId, true);
  const bool perspective = viewKind == kViewPerspective;
  // Path tracing is offered for perspective views only.
  for (int id : {kPathTracerId, kSamplesLabelId, kSamplesId}) ShowItem(*this, id, perspective);
  EnableItem(*this, kStyleId, pictureKind != 1);
  EnableItem(*this, kPathTracerId, pathTracerAvailable);
  EnableItem(*this, kSamplesLabelId, pathTracer);
  EnableItem(*this, kSamplesId, pathTracer);
}

bool RenderToFileDlg::BrowseFile() {
  // The file dialog works on a copy, so a cancel leaves the earlier name in place.
  std::string chosen = fileName;
  if (!ShowSaveImageDialog(chosen, 2) || chosen.empty()) return false;
  fileName = chosen;
  return true;
}

void RenderToFileDlg::OnBrowse() {
  if (!BrowseFile()) return;
  if (platform::Wnd* name = ItemWnd(kFileNameId)) name->SetText(NativeDisplayPath(fileName));
  UpdateControls();
}

// Checks the choices before accepting them; each early return leaves the dialog open and the
// settings untouched.
void RenderToFileDlg::OnOK() {
  if (limitedDevice && (size[0] > kLimitedSide || size[1] > kLimitedSide)) {
    ShowMessageById(kTooLargeMessage, MessageKind::kWarning);
    return;
  }
  const std::string extension = SplitPath(fileName).extension;
  if (pictureKind == 1 && !platform::EqualsNoCase(extension, ".jpg") &&
      !platform::EqualsNoCase(extension, ".jpeg")) {
    ShowMessageById(kPanoramaJpegMessage, MessageKind::kInformation);
    // The extension includes its dot, so "view.png" becomes "view.jpg". That name is offered in
    // the file dialog, and OK has to be pressed again afterwards.
    fileName = fileName.substr(0, fileName.size() - extension.size()) + ".jpg";
    OnBrowse();
    return;
  }
  BaseDialog::OnOK();
  // The only place that stores the choices, so a cancelled dialog changes nothing in the settings.
  settings_.RenderToFileType = pictureKind;
  settings_.RenderToFileStyle = style;
  settings_.RenderToFileRes = size;
  settings_.RenderToPdfQuality = pdfQuality;
  settings_.RenderToFilePt = pathTracer;
  settings_.RenderToFilePtSamples = samples;
}

void RenderToFileDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kResolutionId && event.code == platform::DropList::kSelChange)
    return OnResolutionChange();
  if (event.code == 0) {
    switch (event.id) {
      case kBrowseId:
        return OnBrowse();
      case kPathTracerId:
        // The exchange ends in UpdateControls, which enables or disables the samples list to
        // follow the check box.
        UpdateData(true);
        return;
      default:
        break;
    }
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
