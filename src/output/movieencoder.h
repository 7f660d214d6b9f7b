#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace caldrix {

// What a movie file is made of: H.264 or HEVC video of an even size at `fps` with `bitrate`
// kilobits per second, and an AAC track of `audioChannels` (0: none) at `audioRate`.
struct MovieEncoderParams {
  int format = 0;  // 1 HEVC, any other H.264
  int width = 0;
  int height = 0;
  float fps = 30.0f;
  int bitrate = 10000;
  int audioChannels = 0;
  int audioRate = 44100;
};

// The length of one frame in 100-nanosecond units, as movie frames are stamped.
int64_t MovieFrameDuration(float fps);

// Writes an MP4 movie through FFmpeg (libx264 or libx265, its AAC encoder, libswscale for the
// BGRA to YUV 4:2:0 conversion). Each failing step is logged "Error %s: %s" with FFmpeg's
// text and the step. UI thread; one movie per object.
class MovieEncoder {
 public:
  MovieEncoder();
  ~MovieEncoder();
  MovieEncoder(const MovieEncoder&) = delete;
  MovieEncoder& operator=(const MovieEncoder&) = delete;

  // Whether this FFmpeg has the video encoder of `format`.
  static bool HasEncoder(int format);

  // Creates `path` with the video stream; false when the file or the video cannot be set up.
  bool Open(const std::filesystem::path& path, const MovieEncoderParams& params);
  // Adds the AAC track (before the first frame); false leaves the movie silent.
  bool OpenAudio();
  // Frame `index`: `pixels` of width x height 32-bit words 0xAARRGGBB, bottom row first.
  bool AddFrame(const uint32_t* pixels, int64_t index);
  // The two stages of AddFrame apart (for measuring): the conversion into the encoder's
  // picture, and the encoding of that picture.
  bool ConvertFrame(const uint32_t* pixels);
  bool EncodeFrame(int64_t index);
  // Interleaved 16-bit samples of the audio track, `count` per channel.
  bool AddAudio(const int16_t* samples, int count);
  // Drains the encoders and completes the file; false when anything failed on the way.
  bool Finish();

  bool HasAudio() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace caldrix
