/*
 * Loads a wave file into a device buffer and falls back to the default sound when that fails, with
 * the loaded flag telling the two apart.
 */
#include "scene/sound.h"

#include <string>

#include "foundation/log.h"
#include "platform/audio.h"
#include "scene/wavedata.h"

namespace caldrix {

Sound::~Sound() { FreeBuffer(); }

void Sound::FreeBuffer() {
  platform::DeleteAudioBuffer(buffer_);
  buffer_ = 0;
}

void Sound::Load() {
  if (!platform::IsAudioOpen()) {
    LogMessage("Unable to load %s: sound is disabled", name().c_str());
    loaded_ = false;
    return;
  }
  loaded_ = true;
  if (CreateBuffer(name())) return;
  loaded_ = false;
  LogMessage("Sound %s not found or couldn't be loaded", name().c_str());
  // The default sound stands in, but effects never play it: Loaded stays false.
  if (!CreateBuffer(kDefaultPath))
    LogMessage("Unable to create default sound (most likely speakers were unplugged)");
}

bool Sound::CreateBuffer(std::string_view path) {
  // The old buffer goes first, so a failed load leaves none behind, while duration_ changes only
  // on success.
  FreeBuffer();
  WaveFormat format;
  float seconds = 0.0f;
  const std::optional<std::vector<uint8_t>> data = LoadWaveData(path, format, is3D_, &seconds);
  if (!data) return false;
  buffer_ =
      platform::CreateAudioBuffer(data->data(), data->size(), format.channels, format.bitsPerSample,
                                  static_cast<int>(format.samplesPerSec));
  // Zero means no buffer, both here and after FreeBuffer.
  if (!buffer_) return false;
  duration_ = seconds;
  return true;
}

}  // namespace caldrix
