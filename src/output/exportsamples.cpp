/*
 * Exports pictures and a material list for each sample design in a folder, driven by repeated
 * calls to Step. The constructor asks for consent, collects the files and makes the output
 * folders; only then does it set the state that lets Step work. Each design is opened, then shot
 * in plan, in perspective and in a walkthrough, and last its material list is written. The states
 * share currentFile, which moves on after the list, and frameCounter, which spaces them out. The
 * host does the drawing, saving and messages.
 */
#include "output/exportsamples.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "foundation/log.h"
#include "foundation/math/random.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// The product family's design files, and this edition's own.
constexpr std::string_view kSampleExtensions[] = {".tvx", ".tvz", ".tvy", ".kvb", ".oyp"};
constexpr int kMinPictureSide = 32;
constexpr int kMaxPictureSide = 8192;
constexpr int kPlanViewKind = 0;
constexpr int kPerspectiveViewKind = 2;

// std::lround takes halves away from zero, so 2.5 gives 3.
int RoundHalfAway(float value) { return static_cast<int>(std::lround(value)); }

// Replaces the first "%s" only, so nested calls fill a text from left to right; without a
// placeholder the text comes back unchanged.
std::string Filled(std::string text, const std::string& value) {
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

ExportSamples::ExportSamples(SampleExportHost& host, std::string folder)
    : host_(host), folder_(std::move(folder)) {
  const std::string question =
      Filled(Filled(Filled("Place samples in %s and click OK.\nScreenshots will be written to "
                           "%s\nMaterial lists will be written to %s",
                           NativeDisplayPath(folder_)),
                    NativeDisplayPath(imagesFolder())),
             NativeDisplayPath(listsFolder()));
  if (!host_.Ask(question)) {
    host_.Tell("Export Samples canceled");
    host_.Close();
    // Nothing more is done while the program closes.
    return;
  }
  ListFiles();
  if (files.empty()) {
    host_.Fatal(Filled("No files found in %s", NativeDisplayPath(folder_)));
    return;
  }
  // A failure here is only logged, and the export goes on.
  if (!CreateFolderPath(imagesFolder()) || !CreateFolderPath(listsFolder()))
    LogMessage("Export Samples: the folders under %s could not be made", folder_.c_str());
  host_.Prepare();
  state = kOpenDesign;
}

// Compares without regard to case, so "HOUSE.TVX" counts as a design.
bool ExportSamples::IsSampleDesign(const std::string& path) {
  const std::string extension = GetResourcePathExtension(path);
  return std::any_of(std::begin(kSampleExtensions), std::end(kSampleExtensions),
                     [&](std::string_view known) { return platform::EqualsNoCase(extension, known); });
}

void ExportSamples::ListFiles() {
  files.clear();
  const std::optional<std::filesystem::path> native = NativeFromPortable(folder_);
  if (!native) return;
  std::vector<std::string> names;
  std::error_code error;
  // The error code versions report failures without throwing. An error ends the loop and keeps the
  // names found so far; if there are none, the constructor reports that no files were found.
  for (std::filesystem::directory_iterator entries(*native, error), end; !error && entries != end;
       entries.increment(error)) {
    std::error_code kindError;
    if (entries->is_directory(kindError)) continue;
    const std::string name = entries->path().filename().string();
    if (IsSampleDesign(name)) names.push_back(name);
  }
  // By name: the same folder exports in the same order on every system.
  std::sort(names.begin(), names.end());
  // The name is appended directly, so folder_ has to end with a separator.
  for (const std::string& name : names) files.push_back(folder_ + name);
}

// Gives the picture the drawing's proportions at the standard width, and shrinks the width instead
// when the height would pass 8192. A drawing with ratio 0.1 that reaches this limit becomes 819 x
// 8192.
void ExportSamples::PlanPictureSize(float width, float height, int& pictureWidth,
                                    int& pictureHeight) {
  const float ratio = height != 0.0f ? width / height : 0.0f;
  // A zero height, a zero width or a ratio that is not finite has no usable proportions, so the
  // standard shot size is used.
  if (std::fabs(ratio) < 0.00001f || !std::isfinite(ratio)) {
    pictureWidth = kShotWidth;
    pictureHeight = kShotHeight;
  } else {
    pictureWidth = kShotWidth;
    pictureHeight = RoundHalfAway(static_cast<float>(kShotWidth) / ratio);
    if (pictureHeight >= kMaxPictureSide + 1) {
      pictureHeight = kMaxPictureSide;
      pictureWidth = RoundHalfAway(static_cast<float>(kMaxPictureSide) * ratio);
    }
  }
  // Very wide drawings would give almost no height; both sides stay at 32 or more.
  pictureWidth = std::clamp(pictureWidth, kMinPictureSide, kMaxPictureSide);
  pictureHeight = std::clamp(pictureHeight, kMinPictureSide, kMaxPictureSide);
}

void ExportSamples::Step() {
  if (state < kOpenDesign || state > kFinished) return;
  // The state leaves kFinished, so completion is announced and the program closed just once.
  if (state == kFinished) {
    host_.Tell("Export Samples complete.");
    host_.Close();
    state = kIdle;
    return;
  }
  // The first kFramesPerState calls in a state only count; the next one does the work and the
  // counter restarts. This gives the view frames to draw what the previous state set up.
  if (frameCounter++ < kFramesPerState) return;
  // Every design and every picture starts from the same random numbers.
  if (state <= kWalkthroughShots) RandomState = 0;
  switch (state) {
    case kOpenDesign: {
      host_.OpenDesign(files[static_cast<size_t>(currentFile)]);
      // Set after the design is opened, so they apply to the design whose pictures follow.
      Settings& settings = host_.DesignSettings();
      settings.RP_Design = 0xFFFFFFFFu;
      settings.WindAmt = 1;
      host_.SetViewKind(kPlanViewKind);
      state = kPlanShot;
      break;
    }
    case kPlanShot:
      SavePlanShot();
      state = kPerspectiveShot;
      break;
    case kPerspectiveShot:
      SavePerspectiveShot();
      state = kWalkthroughShots;
      break;
    case kWalkthroughShots:
      SaveWalkthroughShots();
      state = kMaterialList;
      break;
    case kMaterialList:
      SaveMaterialList();
      // SaveMaterialList has already advanced currentFile, so this tests whether another design
      // remains.
      state = static_cast<size_t>(currentFile) < files.size() ? kOpenDesign : kFinished;
      break;
    default:
      break;
  }
  frameCounter = 0;
}

std::string ExportSamples::ShotPath(const char* suffix) const {
  return imagesFolder() + GetFileTitle(files[static_cast<size_t>(currentFile)]) + suffix;
}

void ExportSamples::SavePlanShot() {
  Settings& settings = host_.DesignSettings();
  int width = 0;
  int height = 0;
  PlanPictureSize(settings.DrawingSize[0], settings.DrawingSize[1], width, height);
  settings.RenderToFileRes = {width, height};
  host_.SavePlanPicture(ShotPath("_plan.jpg"), width, height);
  // The view is switched here, a state ahead of the perspective shot, so that it has been drawn by
  // then. SavePerspectiveShot starts the walkthrough early for the same reason.
  host_.SetViewKind(kPerspectiveViewKind);
}

void ExportSamples::SavePerspectiveShot() {
  host_.SaveViewImage(ShotPath("_persp.jpg"), kShotWidth, kShotHeight);
  host_.StartWalkthrough();
}

// Saves the same walkthrough view twice, first without path tracing and then with it. The option
// is turned off again before the walkthrough stops, so later pictures do not inherit it.
void ExportSamples::SaveWalkthroughShots() {
  Settings& settings = host_.DesignSettings();
  settings.RenderToFilePt = false;
  host_.SaveViewImage(ShotPath("_tervalo_gi.jpg"), kShotWidth, kShotHeight);
  settings.RenderToFilePt = true;
  settings.RenderToFilePtSamples = kPathTracedSamples;
  host_.SaveViewImage(ShotPath("_tervalo_pt.jpg"), kShotWidth, kShotHeight);
  settings.RenderToFilePt = false;
  host_.StopWalkthrough();
}

void ExportSamples::SaveMaterialList() {
  host_.WriteMaterialList(listsFolder() + GetFileTitle(files[static_cast<size_t>(currentFile)]) +
                          ".txt");
  // Advanced only after the list is written, because the file name above is taken from the current
  // design.
  ++currentFile;
}

}  // namespace caldrix
