// Camera tours recorded frame by frame into MP4 movies.
#include "output/createmovie.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <system_error>
#include <utility>

#include "animation/tervalocam.h"
#include "animation/tourtransition.h"
#include "foundation/log.h"
#include "foundation/math/matrix.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/timetext.h"
#include "panels/panelhost.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/progressbar.h"
#include "render/device/device.h"
#include "render/device/renderdevicestateguard.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/framerender.h"
#include "render/probemgr.h"
#include "render/shaders/post/resolve360.h"
#include "scene/scene.h"
#include "ui/progressdlg.h"
#include "view/scenecube.h"
#include "view/sphericalmetadata.h"
#include "view/view.h"
#include "view/viewport.h"
#include "view/viewrecord.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kStrTitle = 6198;
constexpr uint32_t kStrStatus = 6159;  // "Zpracování části %d z %d, %s"
constexpr uint32_t kStrCancelled = 6191;
constexpr uint32_t kStrTempInUse = 7032;
constexpr float kNearPlane = 6.0f;
constexpr float kFarPlane = 48000.0f;
constexpr int kSphereFace = 2048;
constexpr int kMinSoundRate = 44100;
constexpr int kPumpBudgetMs = 20;

// What a tour frame's render may ask of the movie's progress: whether Cancel was pressed and
// a pump now and then; the bar counts frames, not the render's percent.
class FrameProgress : public RenderProgress {
 public:
  // Both references are kept, not copied, so this object must not outlive the movie it reports on.
  // `cancelled` is read afresh at each query, so a Cancel that arrives during a pump is seen by
  // the same render.
  FrameProgress(const bool& cancelled, CreateMovie& movie) : cancelled_(cancelled), movie_(movie) {}
  bool IsCancelled() override { return cancelled_; }
  void SetPos(int /*percent*/) override {}
  void PumpMessages() override {
    platform::Application* application = platform::Application::Instance();
    if (!application || !movie_.progress || !movie_.progress->IsWindow()) return;
    const platform::Application::PumpResult pumped =
        application->PumpMessagesFor(*movie_.progress, kPumpBudgetMs);
    // This pump runs inside a render. A quit message it takes is posted again with its code, or
    // the application's main loop would not see it.
    if (pumped.quit) application->PostQuit(pumped.code);
  }

 private:
  const bool& cancelled_;
  CreateMovie& movie_;
};

// A pass of the movie like the view's own (sky, moon, north, hour), on `set` with `camera`.
void SetUpMoviePass(RenderPass& pass, RenderPassOptions& options, const RenderPass& viewPass,
                    RenderTargetSet* set, const RenderCamera& camera, const Matrix& projection,
                    uint32_t mask, uint32_t switches, int purpose) {
  options = viewPass.options;
  options.viewMode = 0;
  options.passSwitches = switches;
  RenderPassParams params;
  params.kind = kPassPerspective;
  params.mask = mask;
  params.targetSet = set;
  params.camera = camera;
  params.projection = projection;
  params.fieldOfView = viewPass.fieldOfView;
  params.nearPlane = kNearPlane;
  params.farPlane = kFarPlane;
  params.options = &options;
  pass.Setup(params);
  pass.options = options;
  pass.renderPurpose = purpose;
  pass.skyStyle = viewPass.skyStyle;
  pass.moonStyle = viewPass.moonStyle;
  pass.northAngle = viewPass.northAngle;
  pass.timeOfDay = viewPass.timeOfDay;
  pass.probe = viewPass.probe;
}

std::optional<std::filesystem::path> NativeOf(const std::string& path) {
  return path.empty() ? std::nullopt : NativeFromPortable(GetFullDataPath(path));
}

void RemoveFile(const std::string& path) {
  if (std::optional<std::filesystem::path> native = NativeOf(path)) {
    // With an error code the call reports file errors without throwing, and the result is dropped:
    // a file that is already gone needs no removal.
    std::error_code ignored;
    std::filesystem::remove(*native, ignored);
  }
}

}  // namespace

int DefaultMovieBitrate(int height, float fps) {
  const bool fast = std::lround(fps) > 30;
  // Each limit is one above the band below it, so height 1080 misses 1081 and lands on 721: 10000
  // at 30 fps, 15000 at 60.
  if (height >= 2161) return fast ? 300000 : 200000;
  if (height >= 1441) return fast ? 85000 : 56000;
  if (height >= 1081) return fast ? 30000 : 20000;
  if (height >= 721) return fast ? 15000 : 10000;
  if (height >= 481) return fast ? 9500 : 6500;
  return fast ? 4000 : 2500;
}

// With a fade of 2 seconds, 30 fps and 300 frames, `fadeFrames` is 60: frame 0 gives 0, frame 30
// gives 0.5, frames 60 to 239 give 1, frame 240 gives 59/60 and frame 299 gives 0.
float MovieSoundGain(int frameIndex, int frameCount, float fade, float fps) {
  if (fade <= 0.0f) return 1.0f;
  const int fadeFrames = static_cast<int>(fade * fps);
  // A fade shorter than one frame truncates to 0 and is dropped here, before it could become a
  // divisor.
  if (fadeFrames <= 0) return 1.0f;
  // The rise is tested first, so in a movie too short for both fades it wins where they overlap.
  if (frameIndex < fadeFrames) return static_cast<float>(frameIndex) / fadeFrames;
  if (frameIndex > frameCount - fadeFrames - 1)
    return std::max(0.0f, static_cast<float>(frameCount - frameIndex - 1) / fadeFrames);
  return 1.0f;
}

// Treats the track as a loop and cuts out the stretch that belongs to one frame. At 44100 Hz,
// 16-bit stereo and 30 fps a frame takes 2 * 2 * 1470 = 5880 bytes, or 2940 samples, and frame 10
// begins at byte 58800 modulo the track's size.
std::vector<int16_t> MovieFrameSound(const std::vector<uint8_t>& track, const WaveFormat& format,
                                     float fps, int frameIndex, float gain) {
  // The samples per frame are cut to a whole number: 44100 / 24 gives 1837, not 1837.5. The start
  // position below uses the same byte count, so one frame's sound ends where the next begins.
  const uint64_t bytes = static_cast<uint64_t>(format.bitsPerSample / 8) * format.channels *
                         static_cast<uint64_t>(format.samplesPerSec / fps);
  const size_t count = static_cast<size_t>(bytes / 2);
  const size_t trackSamples = track.size() / 2;
  std::vector<int16_t> out(count);
  // A track without a whole sample gives silence of the full length; returning here also keeps an
  // empty one from being the divisor below.
  if (trackSamples == 0) return out;
  size_t at = static_cast<size_t>((bytes * static_cast<uint64_t>(frameIndex)) % track.size()) / 2;
  for (size_t i = 0; i < count; ++i, ++at) {
    if (at >= trackSamples) at = 0;
    const auto sample = static_cast<int16_t>(track[2 * at] | track[2 * at + 1] << 8);
    out[i] = static_cast<int16_t>(static_cast<float>(sample) * gain);
  }
  return out;
}

// Clearing the lowest bit rounds an odd side down, 1081 to 1080; zero and negative sides become 2.
int EvenMovieSide(int side) { return std::max(2, side & ~1); }


CreateMovie::CreateMovie(Settings& settings, View* view)
    : soundSystemOn(platform::IsAudioOpen()), settings_(settings), view_(view) {}

CreateMovie::~CreateMovie() {
  // The dialog was given a pointer to `cancelled`, so it goes first. `cubeTargets_` wraps a target
  // set handed out by `cube`, so it is dropped before the cube.
  CloseProgress();
  cubeTargets_.reset();
  cube.reset();
  frameTarget.reset();
  previewTarget.reset();
  // The tour plays at its own rate again; its frames are rebuilt for it on next use.
  if (tour) tour->frameRate = 30.0f;
  // A recording that never reached Finish leaves nothing behind.
  if (!keepTemp_) RemoveFile(tempPath);
}

float CreateMovie::Clock() {
  return static_cast<float>(platform::TimerClockMilliseconds()) / 1000.0f;
}

void CreateMovie::CloseProgress() {
  if (progress && progress->IsWindow()) progress->Destroy();
  progress.reset();
}

// `tempPath` must be set before this call. Later steps read what earlier ones store: the default
// bitrate needs the final height and rate, and the frame buffer and targets need the even sides.
bool CreateMovie::Begin(platform::Wnd* parentWnd, TervaloCam* movieTour, const std::string& output,
                        int movieFormat, int type, int movieBitrate, int w, int h, float rate) {
  parent = parentWnd;
  if (std::optional<std::filesystem::path> temp = NativeOf(tempPath)) {
    std::error_code failed;
    if (std::filesystem::exists(*temp, failed) && !std::filesystem::remove(*temp, failed)) {
      ShowErrorById(kStrTempInUse, tempPath);
      return false;
    }
  }
  format = movieFormat;
  movieType = type;
  tour = movieTour;
  outputPath = output;
  width = EvenMovieSide(w);
  height = EvenMovieSide(h);
  fps = std::clamp(rate, 10.0f, 60.0f);
  soundFade = settings_.MovieSoundFade;
  bitrate = movieBitrate < 1 ? DefaultMovieBitrate(height, fps) : movieBitrate;
  if (tour) {
    // The rate must reach the tour before BuildFrames, since the frames are built for it; the
    // resulting count drives the sound fades and the progress bar.
    tour->frameRate = fps;
    frameCount = tour->BuildFrames();
  }
  LoadSoundtrack();
  // Opaque black, which is also what gets recorded when there is no view, since nothing is then
  // drawn over it.
  frameBuffer.assign(static_cast<size_t>(width) * height, 0xff000000u);
  if (view_ && !MakeTargets()) return false;
  startTime = Clock();
  if (view_) {
    const bool gi = (settings_.RP_Movie & kMovieGlobalIllumination) != 0;
    progress = std::make_unique<ProgressDlg>(gi ? 4058 : 4057);
    progress->rangeEnd = std::max(frameCount, 1);
    progress->Open(GetResString(kStrTitle), &cancelled, parent);
    if (platform::ProgressBar* bar = progress->progress()) bar->SetRange(0, progress->rangeEnd);
  }
  return true;
}

void CreateMovie::LoadSoundtrack() {
  samples.clear();
  audioOn = false;
  const std::string path = settings_.GetAmbientSoundPath(true);
  if (!soundSystemOn || settings_.SoundVolume < 1 || path.empty()) return;
  std::optional<std::vector<uint8_t>> data = LoadWaveData(path, waveFormat, false, nullptr);
  // MovieFrameSound joins byte pairs into 16-bit samples, so other depths are refused here. A
  // refused track leaves `audioOn` false and the movie goes on without sound.
  if (!data || waveFormat.bitsPerSample != 16 || waveFormat.channels < 1 ||
      waveFormat.channels > 2 || waveFormat.samplesPerSec < kMinSoundRate || data->size() < 2) {
    LogMessage("Error reading %s", path.c_str());
    return;
  }
  samples = std::move(*data);
  audioOn = true;
}

bool CreateMovie::MakeTargets() {
  // A type 1 movie is drawn in two stages: square cube faces first, then one flat picture of the
  // movie's size resolved from them. Other types are drawn straight into a target of that size.
  if (movieType == 1) {
    frameTarget = std::make_unique<TransitionTargets>(kSphereFace, kSphereFace, nullptr);
    gpu::View picture;
    const gpu::Status status = CreateTextureWithViews(
        gpu::Format::kR8G8B8A8UnormSrgb, static_cast<uint32_t>(width),
        static_cast<uint32_t>(height), &frameTexture, &frameView, &picture, nullptr, false, 0,
        nullptr, 0, 0);
    if (!CheckGpuResult(status, "createmovie", __LINE__)) return false;
  } else {
    frameTarget = std::make_unique<TransitionTargets>(width, height, nullptr);
  }
  view_->PrepareViewport(View::kPerspective);
  Viewport* viewport = view_->ownViewport();
  // The preview draws into the viewport's own target set. Without a viewport `previewTarget` stays
  // null, DrawPreview returns early and the recording goes on.
  if (RenderTargetSet* screen = viewport ? viewport->TargetSet() : nullptr)
    previewTarget = std::make_unique<TransitionTargets>(screen->width, screen->height, screen);
  readBack_.resize(static_cast<size_t>(width) * height * 4);
  return frameTarget->IsReady();
}

void CreateMovie::PumpProgress() {
  if (error || !progress) return;
  if (frameCount > 0) {
    // The time left scales the time spent to the whole movie and takes off what has passed: 60 of
    // 300 frames in 30 seconds gives 300 * 30 / 60 - 30 = 120 seconds. Frame 0 divides by 1
    // instead of 0.
    const float spent = Clock() - startTime;
    const float remaining =
        std::max(0.0f, frameCount * spent / std::max(frameIndex, 1) - spent);
    std::string status = FillNumberPlaceholder(
        FillNumberPlaceholder(GetResString(kStrStatus), frameIndex + 1), frameCount);
    status = FillTextPlaceholder(status, FormatTimeRemaining(remaining));
    if (progress->IsWindow()) progress->SetText(status);
  }
  progress->SetPos(frameIndex + 1);
  if (platform::Application* application = platform::Application::Instance()) {
    if (progress->IsWindow()) {
      const platform::Application::PumpResult pumped =
          application->PumpMessagesFor(*progress, kPumpBudgetMs);
      if (pumped.quit) application->PostQuit(pumped.code);
    }
  }
  if (cancelled) {
    // The dialog is taken down before the message is shown. Setting `error` then makes later
    // RecordFrame calls return without work and keeps Finish from putting the movie in place.
    CloseProgress();
    ShowMessageById(kStrCancelled, MessageKind::kWarning);
    error = true;
  }
}

// Records the frame at `frameIndex`, which it reads but does not advance. `error` is not cleared
// here, so one failed frame ends the whole recording.
void CreateMovie::RecordFrame() {
  PumpProgress();
  if (error) return;
  if (!IsOk()) {
    error = true;
    return;
  }
  if (view_) {
    PanelHost* host = GetPanelHost();
    // The recording runs in the walkthrough: the scene's pass steps its wildlife too.
    if (Scene* scene = host ? host->GetScene() : nullptr) scene->Tick();
    DrawPreview();
    if (movieType == 1) {
      RenderSphericalFrame();
    } else {
      RenderNormalFrame();
    }
    // Cancel can arrive while the frame is being drawn. The picture may then be incomplete, so it
    // is neither read nor encoded.
    if (cancelled || !ReadFrame()) {
      error = true;
      return;
    }
  }
  if (!AddFrame()) error = true;
}

// Draws the same tour frame for the screen with global illumination masked off, while the movie's
// own frame keeps that switch. A missing preview target is no error.
void CreateMovie::DrawPreview() {
  if (!tour || !previewTarget || !previewTarget->IsReady()) return;
  view_->PrepareViewport(View::kPerspective);
  const RenderPass& viewPass = view_->CurrentRecord().pass;
  RenderPass pass;
  RenderPassOptions options;
  SetUpMoviePass(pass, options, viewPass, previewTarget->set,
                 {view_->camera().view, view_->camera().inverseView}, viewPass.projection,
                 0x200, settings_.RP_Movie & ~kMovieGlobalIllumination, kPurposeMoviePreview);
  // The preview is drawn as the screen's own frames are, without accumulating.
  options.viewMode = 1;
  // SetUpMoviePass has already copied the options into the pass, so the mode has to be set in both
  // places.
  pass.options.viewMode = 1;
  {
    RenderPassScope restore;
    RenderPass::Apply(&pass);
    FrameProgress frameProgress(cancelled, *this);
    tour->RenderFrame(*previewTarget, frameIndex, false, &frameProgress);
    if (Viewport* viewport = view_->ownViewport()) viewport->PresentFrame();
  }
}

void CreateMovie::RenderNormalFrame() {
  if (!tour || !frameTarget) return;
  view_->PrepareViewport(View::kPerspective);
  const RenderPass& viewPass = view_->CurrentRecord().pass;
  Matrix projection;
  // The view's field of view is kept but the aspect ratio is the movie's: 1920 by 1080 gives 1.78
  // whatever the window's shape.
  projection.SetPerspective(viewPass.fieldOfView,
                            static_cast<float>(frameTarget->width) / frameTarget->height,
                            kNearPlane, kFarPlane);
  RenderPass pass;
  RenderPassOptions options;
  SetUpMoviePass(pass, options, viewPass, frameTarget->set, {Matrix::Identity, Matrix::Identity},
                 projection, kRenderFinal, settings_.RP_Movie, kPurposeMovieFrame);
  RenderPassScope restore;
  RenderPass::Apply(&pass);
  // On the software device one pass a frame, as the walkthrough draws: an accumulated picture
  // per frame would take it most of a minute at 1080p. A graphics card accumulates as usual.
  std::optional<RenderDeviceStateGuard> state;
  if (RenderDevice* device = Device(); device && device->deviceType == kDeviceSoftware) {
    // `state` is declared outside the `if` so that the guard lasts until the frame is drawn. On
    // other devices it stays empty and the accumulation setting is left alone.
    state.emplace(*device);
    device->noAccumulation = true;
  }
  FrameProgress frameProgress(cancelled, *this);
  if (!tour->RenderFrame(*frameTarget, frameIndex, false, &frameProgress) && !cancelled)
    LogMessage("Movie frame %d could not be drawn", frameIndex);
}

void CreateMovie::RenderSphericalFrame() {
  if (!tour) return;
  if (!cube) {
    cube = std::make_unique<SceneCubeRenderer>(kSphereFace);
    // The callback reads `frameIndex` when it is called, so one drawer, set up with the first
    // spherical frame, serves the later ones too. It captures `this`, which is sound because the
    // movie owns the cube.
    cube->SetFaceDrawer([this](RenderTargetSet& targets, RenderProgress* faceProgress) {
      // The wrapper is tied to one target set and is made anew only when the cube passes a
      // different one.
      if (!cubeTargets_ || cubeTargets_->set != &targets)
        cubeTargets_ = std::make_unique<TransitionTargets>(kSphereFace, kSphereFace, &targets);
      return tour->RenderFrame(*cubeTargets_, frameIndex, true, faceProgress);
    });
  }
  view_->PrepareViewport(View::kPerspective);
  const RenderPass& viewPass = view_->CurrentRecord().pass;
  RenderPass pass;
  RenderPassOptions options;
  SetUpMoviePass(pass, options, viewPass, viewPass.targetSet,
                 {view_->camera().view, view_->camera().inverseView}, viewPass.projection,
                 kRenderFinal, settings_.RP_Movie, kPurposeMovieFrame);
  RenderDevice* device = Device();
  Resolve360Shader* resolve = GetResolve360Shader();
  if (!device || !resolve) {
    error = true;
    return;
  }
  RenderPassScope restore;
  RenderPass::Apply(&pass);
  bool drawn = false;
  {
    // The block ends the guard before the resolve, so the settings below are meant for the cube's
    // faces alone.
    RenderDeviceStateGuard state(*device);
    device->highQualityMode = true;
    device->noAccumulation = true;
    device->outputResolution = 96;
    FrameProgress frameProgress(cancelled, *this);
    drawn = cube->Render(pass, &frameProgress, &settings_);
  }
  if (drawn && !cancelled) {
    RenderPass::Apply(&pass);
    resolve->Resolve(frameView, width, height, cube->CubeView());
  }
}

bool CreateMovie::ReadFrame() {
  const gpu::View& source = movieType == 1 ? frameView : frameTarget->output.shaderResourceView;
  if (!gpu::ReadPixels(source, 0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                       std::as_writable_bytes(std::span(readBack_)))) {
    LogMessage("Error %s: %s", "read back", "map staging texture");
    return false;
  }
  // Rows come from the top; the movie's buffer holds the bottom row first, as 0xFFRRGGBB.
  for (int r = 0; r < height; ++r) {
    const uint8_t* in = readBack_.data() + static_cast<size_t>(r) * width * 4;
    uint32_t* out = frameBuffer.data() + static_cast<size_t>(height - 1 - r) * width;
    // Bytes 0x10, 0x20, 0x30 become 0xFF102030; the fourth byte is ignored and alpha is set
    // opaque. With a height of 1080, the first row read lands in row 1079 of the buffer.
    for (int x = 0; x < width; ++x, in += 4)
      out[x] = 0xff000000u | uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2];
  }
  return true;
}

void CreateMovie::Finish() {
  if (!error) {
    elapsed = Clock() - startTime;
    LogMessage("Movie creation finished. Elapsed time: %d seconds",
               static_cast<int>(std::lround(elapsed)));
    if (!PlaceMovie()) error = true;
  }
  // Tested again rather than joined to the branch above, because PlaceMovie may just have failed.
  if (error) {
    LogMessage(cancelled ? "Movie creation canceled." : "Movie creation aborted due to error.");
    // A movie finished but not put in place is kept for the user; anything else goes.
    if (cancelled || !keepTemp_) RemoveFile(tempPath);
  } else {
    RemoveFile(tempPath);
  }
  if (RenderDevice* device = Device(); device && device->probeMgr) device->probeMgr->Release();
}

bool CreateMovie::PlaceMovie() {
  const std::optional<std::filesystem::path> from = NativeOf(tempPath);
  const std::optional<std::filesystem::path> to = NativeOf(outputPath);
  std::FILE* in = nullptr;
  uint64_t size = 0;
  if (!from || !to || !platform::OpenFileStream(*from, "rb", in, size).ok()) {
    LogMessage("Error %u copying %s to %s", 2u, tempPath.c_str(), outputPath.c_str());
    return false;
  }
  // Written beside the chosen file and renamed over it: the old movie stays until the new
  // one is whole, and the finished temporary movie stays when the copy fails.
  platform::FileReplacement replacement;
  platform::FileStatus status = replacement.Create(*to, false);
  std::vector<char> chunk(1 << 20);
  bool ok = status.ok();
  // `size` counts the bytes still to copy: 2.5 MiB goes as 1, 1 and 0.5 MiB. A short read or write
  // stops the loop with `ok` false, and Commit is then skipped.
  while (ok && size > 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size, chunk.size()));
    ok = std::fread(chunk.data(), 1, n, in) == n &&
         std::fwrite(chunk.data(), 1, n, replacement.stream()) == n;
    size -= n;
  }
  std::fclose(in);
  if (ok) {
    status = replacement.Commit();
    ok = status.ok();
  }
  if (!ok) {
    // Tells Finish and the destructor to leave the temporary file alone, unless the user
    // cancelled.
    keepTemp_ = true;
    LogMessage("Error %u copying %s to %s", static_cast<unsigned>(status.systemError), tempPath.c_str(),
               outputPath.c_str());
    if (std::optional<std::filesystem::path> kept = NativeOf(tempPath))
      LogMessage("The finished movie is kept as %s", kept->string().c_str());
  }
  return ok;
}

uint64_t CreateMovie::GetOutputFileSize() const {
  if (error) return 0;
  const std::optional<std::filesystem::path> native = NativeOf(outputPath);
  std::error_code failed;
  const uint64_t size = native ? std::filesystem::file_size(*native, failed) : 0;
  // On failure file_size returns the largest value of its type, so the error code decides and the
  // caller gets 0.
  return failed ? 0 : size;
}

// ---- CreateMf --------------------------------------------------------------------------

bool CreateMf::Begin(platform::Wnd* parentWnd, TervaloCam* movieTour, const std::string& output,
                     int movieFormat, int type, int movieBitrate, int w, int h, float rate) {
  // The base Begin reads `tempPath`, so the name has to be chosen before that call.
  tempPath = MakeUniqueTempFileName(".mp4");
  if (tempPath.empty()) {
    error = true;
    return false;
  }
  RemoveFile(tempPath);
  if (!CreateMovie::Begin(parentWnd, movieTour, output, movieFormat, type, movieBitrate, w, h,
                          rate))
    return false;
  // Taken from `fps`, which the base Begin has clamped to 10 to 60, not from the `rate` passed in;
  // the encoder is given the same value.
  frameDuration = MovieFrameDuration(fps);
  const std::optional<std::filesystem::path> native = NativeOf(tempPath);
  MovieEncoderParams params;
  params.format = format;
  params.width = width;
  params.height = height;
  params.fps = fps;
  params.bitrate = bitrate;
  params.audioChannels = audioOn ? waveFormat.channels : 0;
  params.audioRate = static_cast<int>(waveFormat.samplesPerSec);
  if (!native || !encoder_.Open(*native, params)) {
    error = true;
    return false;
  }
  // Set only once the encoder is open, so Finish does not try to complete a file that was never
  // started.
  opened_ = true;
  if (audioOn && !encoder_.OpenAudio()) {
    // A soundtrack the encoder refuses leaves the movie silent, not unmade.
    samples.clear();
    audioOn = false;
  }
  return true;
}

bool CreateMf::AddFrame() {
  if (!encoder_.AddFrame(frameBuffer.data(), frameIndex)) return false;
  if (!audioOn) return true;
  const std::vector<int16_t> sound = MovieFrameSound(
      samples, waveFormat, fps, frameIndex, MovieSoundGain(frameIndex, frameCount, soundFade, fps));
  // The encoder takes the count per channel: 2940 stereo samples are passed as 1470.
  return encoder_.AddAudio(sound.data(), static_cast<int>(sound.size() / waveFormat.channels));
}

void CreateMf::Finish() {
  // The encoder must complete the file before it is tagged or copied. After an earlier error this
  // step is skipped, since the base Finish will discard the file.
  if (!error && opened_ && !encoder_.Finish()) {
    LogMessage("Error %s: %s", "the movie could not be completed", "finalize");
    error = true;
  }
  if (!error && movieType != 0) {
    // Tagging writes a second file. On success it takes over `tempPath`, so the base Finish copies
    // the tagged movie and cleans it up; on failure it is removed here and the untagged one is
    // left to the base.
    const std::string tagged = MakeUniqueTempFileName(".mp4");
    const std::optional<std::filesystem::path> from = NativeOf(tempPath);
    const std::optional<std::filesystem::path> to = NativeOf(tagged);
    if (!from || !to || !InjectSphericalMetadata(*from, *to, movieType)) {
      error = true;
      RemoveFile(tagged);
    } else {
      RemoveFile(tempPath);
      tempPath = tagged;
    }
  }
  // Called after a failure too, since the base removes the temporary file and releases the probes
  // on either outcome.
  CreateMovie::Finish();
}

}  // namespace caldrix
