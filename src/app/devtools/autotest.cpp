/*
 * Takes the design files of a folder through a state machine driven by ticks: open, random views,
 * walkthrough, idle and save, then the next file, wrapping round after the last. Start has to run
 * first, since it fills files_ and leaves the collecting phase, in which Step does nothing. A Step
 * does one tick's work through the host, with frameCount_ counting ticks within the phase and
 * starting from 0 in the next. Hours, cameras and clicks draw from the same random generator, so
 * adding, dropping or reordering a draw changes the values that follow.
 */
#include "app/devtools/autotest.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string_view>
#include <utility>

#include "app/devtools/autotesthost.h"
#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/random.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr std::string_view kAutoTestExtensions[] = {".tvx", ".tvy", ".tvz", ".kvb", ".oyl"};
// Ticks of work of each phase; the tick after them moves on.
constexpr int kRandomViewTicks = 61;
constexpr int kWalkthroughTicks = 1001;
constexpr int kIdleTicks = 600;
// The copy is saved on this tick of the idle phase (counted from 1).
constexpr int kSaveTick = 400;
constexpr int kClickEvery = 100;
constexpr int kScreenshotEvery = 200;
// Walkthrough ticks n with kKeepCameraFrom <= n < kKeepCameraTo keep the camera.
constexpr int kKeepCameraFrom = 501;
constexpr int kKeepCameraTo = 1000;
constexpr int kClickRange = 2001;
constexpr int kPathTraceSamples = 16;
constexpr float kLatestHour = 23.99f;
constexpr float kPitchLimit = 130.0f * std::numbers::pi_v<float> / 180.0f;
constexpr float kHeadingLimit = 2.0f * std::numbers::pi_v<float>;
constexpr float kSameCamera = 1e-5f;
// A plan or top-down camera looks straight down from 10 inches above its target.
constexpr float kPlanTargetDrop = 10.0f;

float DrawIn(float lo, float hi) { return lo + (hi - lo) * RandomUnit(); }

bool Near(const Point3& a, const Point3& b) {
  return std::fabs(a.x - b.x) <= kSameCamera && std::fabs(a.y - b.y) <= kSameCamera &&
         std::fabs(a.z - b.z) <= kSameCamera;
}

bool IsDesignExtension(std::string_view extension) {
  for (std::string_view design : kAutoTestExtensions)
    if (platform::EqualsNoCase(extension, design)) return true;
  return false;
}

}  // namespace

// screenshot_ is built from the member outputFolder_, as the parameter has been moved from by
// then. Members initialise in declaration order, so outputFolder_ must stay declared before
// screenshot_.
AutoTest::AutoTest(AutoTestHost& host, std::string testFolder, std::string outputFolder)
    : host_(host),
      testFolder_(std::move(testFolder)),
      outputFolder_(std::move(outputFolder)),
      screenshot_(outputFolder_ + "screenshot.dds") {}

void AutoTest::Start() {
  CreateFolderPath(testFolder_);
  CreateFolderPath(outputFolder_);
  CollectDesignFiles(testFolder_, files_);
  if (files_.empty()) {
    // Nothing to cycle through: the test ends rather than open an entry of an empty list.
    LogMessage("AutoTest: no design files in %s", testFolder_.c_str());
    phase_ = kEnded;
    return;
  }
  phase_ = kOpenNext;
}

void AutoTest::CollectDesignFiles(const std::string& folder, std::vector<std::string>& files) {
  const std::optional<std::filesystem::path> native = NativeFromPortable(folder);
  if (!native) return;
  // A folder that cannot be read adds nothing; the listing never holds "." or "..".
  std::error_code error;
  // The error-code overloads report failure without throwing: if moving to the next entry fails,
  // the loop ends and the files found so far stay in the list.
  for (std::filesystem::directory_iterator entries(*native, error), end; !error && entries != end;
       entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    // Kept apart from the loop's error, so an entry whose kind cannot be read does not end the
    // listing; it is then judged by its extension.
    std::error_code kindError;
    if (entries->is_directory(kindError)) {
      CollectDesignFiles(folder + name + "\\", files);
    } else if (IsDesignExtension(GetResourcePathExtension(name))) {
      files.push_back(folder + name);
    }
  }
}

void AutoTest::Step() {
  switch (phase_) {
    case kOpenNext:
      if (fileIndex_ == 0) LogMessage("AutoTest: Starting pass %u", passCount_++);
      // The index is valid here because Start enters this phase only with a non-empty list and the
      // idle phase wraps the index.
      host_.OpenDesign(files_[static_cast<size_t>(fileIndex_)]);
      phase_ = kRandomViews;
      frameCount_ = 0;
      // Set after opening, because the host hands out the settings of the design that is open now.
      host_.DesignSettings().RP_Design = 0xFFFFFFFFu;
      break;
    case kRandomViews:
      StepRandomViews();
      break;
    case kWalkthrough:
      StepWalkthrough();
      break;
    case kIdleAndSave:
      StepIdleAndSave();
      break;
    default:
      break;
  }
}

void AutoTest::DrawHour() { host_.DesignSettings().HourOfDay = DrawIn(0.0f, kLatestHour); }

Point3 AutoTest::DrawEye() {
  const Box3 box = host_.TerrainBox();
  Point3 eye;
  eye.x = DrawIn(box.minX, box.maxX);
  // The height is drawn like the other coordinates, from a range of one value.
  eye.y = DrawIn(kEyeHeight, kEyeHeight);
  eye.z = DrawIn(box.minZ, box.maxZ);
  return eye;
}

Point3 AutoTest::DrawLookTarget(const Point3& eye) {
  const float pitch = DrawIn(-kPitchLimit, kPitchLimit);
  const float heading = DrawIn(-kHeadingLimit, kHeadingLimit);
  Point3 direction;
  DeviateDirection(direction, {0.0f, -1.0f, 0.0f}, heading, pitch);
  return {eye.x + direction.x, eye.y + direction.y, eye.z + direction.z};
}

void AutoTest::StepRandomViews() {
  const int k = frameCount_++;
  // Ticks with k from 0 to 60 show a view; the one with k = 61 only starts the walkthrough, which
  // makes 62 ticks in the phase.
  if (k >= kRandomViewTicks) {
    host_.StartWalkthrough();
    phase_ = kWalkthrough;
    frameCount_ = 0;
    return;
  }
  DrawHour();
  const int kind = RandomDraw() % 3;
  const Point3 eye = DrawEye();
  // Kinds other than 2 look straight down: the eye is at height 1200 and the target at 1190 with
  // the same x and z.
  const Point3 target =
      kind == 2 ? DrawLookTarget(eye) : Point3{eye.x, kEyeHeight - kPlanTargetDrop, eye.z};
  ApplyCamera(kind, eye, target);
}

void AutoTest::StepWalkthrough() {
  const int k = frameCount_++;
  const int n = k + 1;
  if (k >= kWalkthroughTicks) {
    host_.StopWalkthrough();
    phase_ = kIdleAndSave;
    frameCount_ = 0;
    return;
  }
  DrawHour();
  if (n % kClickEvery == 0) {
    // Drawn in separate statements, y first, because the order in which call arguments are
    // evaluated is not fixed and the draws could swap.
    const int y = RandomDraw() % kClickRange;
    const int x = RandomDraw() % kClickRange;
    host_.OfferClick(x, y);
  }
  if (n % kScreenshotEvery == 0) {
    Settings& settings = host_.DesignSettings();
    // True at n = 200 alone; at 400, 600, 800 and 1000 the flag is cleared again. All five
    // pictures go to the same path.
    settings.RenderToFilePt = n == kScreenshotEvery;
    settings.RenderToFilePtSamples = kPathTraceSamples;
    host_.SaveViewImage(screenshot_, kScreenshotWidth, kScreenshotHeight);
  }
  // New cameras come at n = 1 to 500 and again at 1000 and 1001; between them the last one set
  // here is left alone.
  if (n < kKeepCameraFrom || n >= kKeepCameraTo) {
    const Point3 eye = DrawEye();
    ApplyCamera(2, eye, DrawLookTarget(eye));
  }
}

void AutoTest::StepIdleAndSave() {
  const int k = frameCount_++;
  if (k == kIdleTicks) {
    // With three files the index runs 0, 1, 2, 0. Start's check for an empty list also keeps this
    // from dividing by zero.
    fileIndex_ = (fileIndex_ + 1) % static_cast<int>(files_.size());
    phase_ = kOpenNext;
    frameCount_ = 0;
  } else if (k + 1 == kSaveTick) {
    const std::string& design = files_[static_cast<size_t>(fileIndex_)];
    host_.SaveCopy(outputFolder_ + "autotest_" + GetFileNameOfPath(design));
  }
}

void AutoTest::ApplyCamera(int kind, const Point3& eye, const Point3& target) {
  Point3 shownEye, shownTarget;
  host_.CameraOf(kind, shownEye, shownTarget);
  // ShowCamera switches in full even to a kind already shown, so a camera that matches within the
  // tolerance on each axis is skipped.
  if (host_.ViewKind() == kind && Near(eye, shownEye) && Near(target, shownTarget)) return;
  host_.ShowCamera(kind, eye, target);
}

}  // namespace caldrix
