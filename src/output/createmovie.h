#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/movieencoder.h"
#include "platform/gpu.h"
#include "scene/wavedata.h"

namespace caldrix {

class ProgressDlg;
class SceneCubeRenderer;
class Settings;
class TervaloCam;
class TransitionTargets;
class View;
namespace platform {
class Wnd;
}

// The global-illumination bit of the movie's render options ("RP_Movie").
inline constexpr uint32_t kMovieGlobalIllumination = 0x80;

// The video bitrate (kilobits per second) of a movie `height` pixels high at `fps` when none
// is set.
int DefaultMovieBitrate(int height, float fps);
// The soundtrack's gain in frame `frameIndex` of `frameCount`: rising from 0 over the first
// `fade` seconds and falling to 0 over the last; 1 everywhere with no fade.
float MovieSoundGain(int frameIndex, int frameCount, float fade, float fps);
// Frame `frameIndex`'s share of the looping soundtrack `track` (16-bit PCM of `format`), the
// samples times `gain`: samples per second / fps sample frames, interleaved.
std::vector<int16_t> MovieFrameSound(const std::vector<uint8_t>& track, const WaveFormat& format,
                                     float fps, int frameIndex, float gain);
// A movie side as 4:2:0 encoders take it: even and at least 2.
int EvenMovieSide(int side);

// A camera tour recorded frame by frame into an MP4 movie. Begin prepares the recording (the
// bitrate, the tour's frames at the movie's rate, the soundtrack, the targets, the progress
// dialog); RecordFrame draws frame `frameIndex` (a preview in the view, then the movie frame,
// normal or 360-degree), reads it back and hands it to AddFrame; Finish completes the file.
// Without a view nothing is drawn and no dialog shows: the caller fills frameBuffer itself.
// UI thread.
class CreateMovie {
 public:
  CreateMovie(Settings& settings, View* view);
  virtual ~CreateMovie();
  CreateMovie(const CreateMovie&) = delete;
  CreateMovie& operator=(const CreateMovie&) = delete;

  // True when recording may start (sizes are made even first).
  virtual bool Begin(platform::Wnd* parent, TervaloCam* tour, const std::string& output,
                     int format, int movieType, int bitrate, int width, int height, float fps);
  virtual bool IsOk() { return !error; }
  virtual bool AddFrame() = 0;
  // Completes the file and reports; the base puts the finished movie in place.
  virtual void Finish();

  void RecordFrame();
  void PumpProgress();
  void RenderNormalFrame();
  void RenderSphericalFrame();
  // The written movie's size in bytes; 0 after an error or when it cannot be opened.
  uint64_t GetOutputFileSize() const;
  // The progress dialog closed and gone.
  void CloseProgress();

  TervaloCam* tour = nullptr;
  std::string tempPath;
  std::string outputPath;
  int frameIndex = 0;
  int frameCount = 0;
  int width = 0;
  int height = 0;
  float soundFade = 0.0f;
  float fps = 30.0f;
  bool error = false;
  bool cancelled = false;
  std::unique_ptr<ProgressDlg> progress;
  int bitrate = 0;
  std::unique_ptr<TransitionTargets> frameTarget;
  std::unique_ptr<TransitionTargets> previewTarget;
  bool audioOn = true;
  float startTime = 0.0f;
  float elapsed = 0.0f;
  std::vector<uint32_t> frameBuffer;
  int format = 0;
  int movieType = 0;
  WaveFormat waveFormat;
  std::vector<uint8_t> samples;
  std::unique_ptr<SceneCubeRenderer> cube;
  // The equirectangular picture of a 360-degree movie (a normal movie reads frameTarget's).
  platform::gpu::Texture frameTexture;
  platform::gpu::View frameView;
  platform::Wnd* parent = nullptr;
  // Whether the program's sound output is on (the soundtrack is written only then).
  bool soundSystemOn = false;

 protected:
  // Seconds on the application's clock.
  static float Clock();
  void LoadSoundtrack();
  bool MakeTargets();
  // The frame from the view's own camera, on the screen, for the user to follow.
  void DrawPreview();
  // Reads frameView back into frameBuffer, bottom row first.
  bool ReadFrame();
  // The finished temporary movie moved into outputPath; the old file stays until then.
  bool PlaceMovie();

  Settings& settings_;
  View* view_;
  std::vector<uint8_t> readBack_;
  std::unique_ptr<TransitionTargets> cubeTargets_;
  bool keepTemp_ = false;
};

// The movie written through FFmpeg: H.264 or HEVC video with an AAC soundtrack into a
// temporary file, the spherical description added for 360-degree movies.
class CreateMf : public CreateMovie {
 public:
  using CreateMovie::CreateMovie;

  bool Begin(platform::Wnd* parent, TervaloCam* tour, const std::string& output, int format,
             int movieType, int bitrate, int width, int height, float fps) override;
  bool AddFrame() override;
  void Finish() override;

  int64_t frameDuration = 0;

 private:
  MovieEncoder encoder_;
  bool opened_ = false;
};

}  // namespace caldrix
