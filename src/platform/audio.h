#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace caldrix::platform {

// Sound output on OpenAL Soft: one application-wide device and context, wave buffers and the
// sources that play them. World units are the caller's (the program uses inches); the
// listener and sources share them. UI thread only.

struct AudioVector {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Opens the default output device. False, with nothing opened, when no device answers or
// the environment variable CALDRIX_AUDIO is "off" (the test runner sets it, so that no test
// touches a real device). Cheap when called again while open.
bool OpenAudioOutput();
// Opens a device that renders into memory instead of speakers (stereo float samples at
// `rate` Hz), for tests; false when the library lacks loopback rendering.
bool OpenAudioLoopback(int rate);
// Renders `frames` stereo frames of the loopback device into `out` (2 * frames floats).
void RenderAudioLoopback(float* out, int frames);
// Closes the device and its context; sources and buffers still held go with it.
void CloseAudio();
bool IsAudioOpen();

// The distance law of positional sources made from now on (`ref / (ref + rolloff (d - ref))`
// up to their maximum distance) and the speed of sound in world units per second (Doppler
// shifts, scaled by `doppler`).
void SetAudioListenerModel(float rolloff, float doppler, float speedOfSound);
void SetAudioListener(const AudioVector& position, const AudioVector& front, const AudioVector& up);

// One wave held by the device: interleaved PCM of 8 (unsigned) or 16 bits, 1 or 2 channels.
// 0 when no device is open or the data is refused.
uint32_t CreateAudioBuffer(const void* data, size_t bytes, int channels, int bitsPerSample,
                           int rate);
void DeleteAudioBuffer(uint32_t buffer);

// One playing voice of a buffer with its own cursor, level and (when positional) place.
// A positional source is silent beyond its maximum distance from the listener.
class AudioSource {
 public:
  AudioSource() = default;
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // False when no device is open or the source cannot be made.
  bool Create(uint32_t buffer, bool positional);
  bool valid() const { return id_ != 0; }
  void SetGain(float gain);
  void SetDistances(float reference, float maximum);
  void SetPosition(const AudioVector& position);
  void Play(bool loop);
  void Stop();
  bool IsPlaying() const;

 private:
  friend void SetAudioListener(const AudioVector&, const AudioVector&, const AudioVector&);
  void ApplyGain();

  uint32_t id_ = 0;
  bool positional_ = false;
  float gain_ = 1.0f;
  float maxDistance_ = 0.0f;
  AudioVector position_;
};

// Writes 16-bit `samples` (interleaved) through libsndfile: a PCM wave, or by the path's
// extension an MP3 (".mp3") or FLAC (".flac") file where the library can encode it; false
// on failure.
bool WriteWaveFile(const std::string& path, const std::vector<int16_t>& samples, int channels,
                   int rate);
// Frames, channels and rate of an audio file libsndfile can read; false otherwise.
struct AudioFileInfo {
  int64_t frames = 0;
  int channels = 0;
  int rate = 0;
};
bool ReadAudioFileInfo(const std::string& path, AudioFileInfo& info);

}  // namespace caldrix::platform

namespace caldrix::platform {

// Decodes the first audio stream of any file FFmpeg reads (MP3, WAV, WMA, FLAC ...) and writes
// it to `destination` as 16-bit PCM wave at `rate` Hz, mono sources mono and all others
// stereo. The file is written beside the destination and renamed into place, so a failure
// leaves nothing behind. Empty on success; otherwise the failing step ("Error creating
// reader" ...) and FFmpeg's reason.
std::string ConvertToPcmWave(const std::string& destination, const std::string& source,
                             int rate);

}  // namespace caldrix::platform
