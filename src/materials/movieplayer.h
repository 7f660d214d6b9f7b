#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/meshmaterial.h"
#include "objects/resref.h"

namespace caldrix {

class Mesh;
class Texture;

// Shader-table entry of screens that show a video: the colour slot holds the frame's luma,
// the bump slot its interleaved chroma.
inline constexpr int32_t kMovieShader = 17;

// Plays an MP4 video of the data library on the screens of a model (the meshes of its
// "nocol_moviescreen" parts). The file is decoded in memory by FFmpeg's software decoder,
// throttled to the video's frame rate on the animation clock and looped; the current frame
// stays in two textures (luma, and chroma at half size). Around each draw the owner shows
// the frame on its screens (`ShowOnTargets`) and then gives them their own materials back
// (`RestoreMaterials`). Failures go to the log with the prefix "MoviePlayer:" and leave the
// player stopped. UI thread only; the textures need the render device.
class MoviePlayer {
 public:
  explicit MoviePlayer(std::vector<Mesh*> targets);
  ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;

  // Closes what was open, then opens the data file `path` and decodes its first frame. True
  // when it plays.
  bool Open(std::string_view path);
  // Advances the video by one frame when a frame interval of animation time has passed
  // (`force`: at once, unless the animation is paused) and uploads it.
  void DecodeFrame(bool force);
  // While playing, the target meshes show the frame (entry kMovieShader); their own
  // materials are kept for RestoreMaterials.
  void ShowOnTargets();
  void RestoreMaterials();
  void Close();

  // Opens `path` once without targets: true for a playable MP4.
  static bool ValidateFile(std::string_view path);

  bool playing() const { return playing_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  float aspect() const { return aspect_; }
  int32_t lastError() const { return lastError_; }
  double frameInterval() const { return frameInterval_; }
  // Frames decoded since the last open (the first one included).
  int64_t framesDecoded() const { return framesDecoded_; }
  Texture* lumaTexture() const { return luma_.get(); }
  Texture* chromaTexture() const { return chroma_.get(); }
  // The last decoded frame as tightly packed planes: width x height luma bytes, then
  // (width / 2) x (height / 2) chroma byte pairs, U before V.
  const std::vector<uint8_t>& frameBytes() const { return frame_; }

 private:
  struct Decoder;
  void ReportError(int32_t code, const char* text);
  bool CreateTextures();
  bool CopyFrame();

  std::vector<Mesh*> targets_;
  std::vector<MaterialRef> saved_;
  std::string name_;
  std::unique_ptr<Decoder> decoder_;
  double frameInterval_ = 1.0 / 25.0;
  float lastFrameTime_ = 0.0f;
  int32_t width_ = 0;
  int32_t height_ = 0;
  float aspect_ = 1.0f;
  bool playing_ = false;
  int32_t lastError_ = 0;
  int64_t framesDecoded_ = 0;
  ResRef<Texture> luma_;
  ResRef<Texture> chroma_;
  std::vector<uint8_t> frame_;
};

}  // namespace caldrix
