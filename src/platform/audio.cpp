/*
 * Plays sounds through OpenAL and reads and writes sound files through libsndfile. One shared
 * state holds the device, the context and the listener's position; it is filled either by the
 * default output device or by a loopback device, whose mix the program pulls itself. Buffers and
 * sources can be made only while a context is open, and a source needs its buffer first.
 * Positional sources enter themselves in the shared state, so that moving the listener works out
 * their cut-off again. The two file functions need no open output.
 */
#include "platform/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace caldrix::platform {

namespace {

struct AudioState {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // Set only while a loopback device is open; null makes RenderAudioLoopback write silence.
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  AudioVector listener;
  float rolloff = 1.0f;
  // Not owned: Create adds a source and its destructor takes it out, so no pointer outlives its
  // source.
  std::vector<AudioSource*> positional;
};

AudioState& Audio() {
  static AudioState state;
  return state;
}

// Takes over `device`: on failure it is closed here, so callers must not close it again. The
// shared state is written only once the context is current.
bool MakeContext(ALCdevice* device, const ALCint* attributes) {
  AudioState& state = Audio();
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  state.device = device;
  state.context = context;
  // Needs the current context made above. With reference distance 1 and rolloff 1, a source at
  // distance 4 plays at 1 / (1 + 1 * (4 - 1)) = 0.25 of its gain.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return true;
}

float Distance(const AudioVector& a, const AudioVector& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// True as well when a context is open already, a loopback one included; that one is kept.
bool OpenAudioOutput() {
  if (Audio().context) return true;
  if (const char* mode = std::getenv("CALDRIX_AUDIO"); mode && std::strcmp(mode, "off") == 0)
    return false;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return false;
  return MakeContext(device, nullptr);
}

// Whatever was open is closed first, so a false return leaves no audio open.
bool OpenAudioLoopback(int rate) {
  CloseAudio();
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) return false;
  ALCdevice* device = open(nullptr);
  if (!device) return false;
  // Pairs of name and value, ended by 0. Stereo floats match the two floats per frame that
  // RenderAudioLoopback counts on.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               rate,
                               0};
  if (!MakeContext(device, attributes)) return false;
  Audio().renderSamples = render;
  return true;
}

void RenderAudioLoopback(float* out, int frames) {
  AudioState& state = Audio();
  if (!state.renderSamples || !state.device) {
    // `out` must hold two floats per frame: 256 frames clear 512 floats.
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    return;
  }
  state.renderSamples(state.device, out, frames);
}

void CloseAudio() {
  AudioState& state = Audio();
  if (!state.device) return;
  // The context is released before it is destroyed, and destroyed before its device is closed.
  alcMakeContextCurrent(nullptr);
  if (state.context) alcDestroyContext(state.context);
  alcCloseDevice(state.device);
  state.device = nullptr;
  state.context = nullptr;
  state.renderSamples = nullptr;
  state.listener = {};
  state.positional.clear();
}

bool IsAudioOpen() { return Audio().context != nullptr; }

void SetAudioListenerModel(float rolloff, float doppler, float speedOfSound) {
  if (!IsAudioOpen()) return;
  // Only stored here: Create hands it to each positional source made afterwards.
  Audio().rolloff = rolloff;
  alDopplerFactor(doppler);
  alSpeedOfSound(speedOfSound);
}

void SetAudioListener(const AudioVector& position, const AudioVector& front,
                      const AudioVector& up) {
  AudioState& state = Audio();
  if (!state.context) return;
  state.listener = position;
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  const ALfloat orientation[] = {front.x, front.y, front.z, up.x, up.y, up.z};
  alListenerfv(AL_ORIENTATION, orientation);
  // The cut-off at the maximum distance depends on the listener, so it may change for sources that
  // did not move.
  for (AudioSource* source : state.positional) source->ApplyGain();
}

uint32_t CreateAudioBuffer(const void* data, size_t bytes, int channels, int bitsPerSample,
                           int rate) {
  if (!IsAudioOpen() || !data || bytes == 0 || rate <= 0) return 0;
  ALenum format = 0;
  if (channels == 1 && bitsPerSample == 8) format = AL_FORMAT_MONO8;
  if (channels == 1 && bitsPerSample == 16) format = AL_FORMAT_MONO16;
  if (channels == 2 && bitsPerSample == 8) format = AL_FORMAT_STEREO8;
  if (channels == 2 && bitsPerSample == 16) format = AL_FORMAT_STEREO16;
  if (format == 0) return 0;
  // Only whole frames are handed on. 16-bit stereo has 4 bytes a frame, so 10 bytes give 8, and 3
  // bytes give no buffer.
  const size_t frame = static_cast<size_t>(channels * bitsPerSample / 8);
  const size_t whole = bytes - bytes % frame;
  if (whole == 0) return 0;
  // Clears an error left by an earlier call, which the check below would otherwise take for its
  // own.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, format, data, static_cast<ALsizei>(whole), rate);
  if (alGetError() != AL_NO_ERROR) {
    if (buffer) alDeleteBuffers(1, &buffer);
    return 0;
  }
  return buffer;
}

void DeleteAudioBuffer(uint32_t buffer) {
  if (buffer && IsAudioOpen()) {
    ALuint id = buffer;
    alDeleteBuffers(1, &id);
  }
}

AudioSource::~AudioSource() {
  // Leaves the list even when audio is closed, or SetAudioListener could call into a dead object.
  auto& positional = Audio().positional;
  positional.erase(std::remove(positional.begin(), positional.end(), this), positional.end());
  if (id_ && IsAudioOpen()) {
    ALuint id = id_;
    alSourceStop(id);
    alDeleteSources(1, &id);
  }
}

// Works once per object: a source that already has an id refuses a second buffer.
bool AudioSource::Create(uint32_t buffer, bool positional) {
  if (!IsAudioOpen() || id_ || !buffer) return false;
  alGetError();
  ALuint id = 0;
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR || !id) return false;
  alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &id);
    return false;
  }
  id_ = id;
  positional_ = positional;
  if (positional) {
    alSourcef(id, AL_ROLLOFF_FACTOR, Audio().rolloff);
    Audio().positional.push_back(this);
  } else {
    // Plays at its own level wherever the listener is.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
  }
  return true;
}

void AudioSource::SetGain(float gain) {
  gain_ = std::max(gain, 0.0f);
  ApplyGain();
}

// A `maximum` of 0 or less turns the cut-off off. OpenAL never gets a maximum below the reference,
// while the cut-off uses the value as given.
void AudioSource::SetDistances(float reference, float maximum) {
  if (!id_ || !positional_ || reference <= 0.0f) return;
  maxDistance_ = maximum;
  alSourcef(id_, AL_REFERENCE_DISTANCE, reference);
  alSourcef(id_, AL_MAX_DISTANCE, std::max(maximum, reference));
  ApplyGain();
}

void AudioSource::SetPosition(const AudioVector& position) {
  if (!id_ || !positional_) return;
  position_ = position;
  alSource3f(id_, AL_POSITION, position.x, position.y, position.z);
  ApplyGain();
}

// gain_ itself stays untouched, so a source that comes back into range gets its level again. With
// a maximum of 50, distance 60 gives 0 and distance 50 still gives gain_.
void AudioSource::ApplyGain() {
  if (!id_) return;
  // The clamped model only stops getting quieter at the maximum distance; beyond it the
  // sound is cut off altogether.
  const bool beyond =
      positional_ && maxDistance_ > 0.0f && Distance(position_, Audio().listener) > maxDistance_;
  alSourcef(id_, AL_GAIN, beyond ? 0.0f : gain_);
}

void AudioSource::Play(bool loop) {
  if (!id_) return;
  alSourcei(id_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  ALint state = 0;
  alGetSourcei(id_, AL_SOURCE_STATE, &state);
  // alSourcePlay on a playing source would start it again from the beginning; here only its
  // looping changes.
  if (state != AL_PLAYING) alSourcePlay(id_);
}

void AudioSource::Stop() {
  if (id_) alSourceStop(id_);
}

bool AudioSource::IsPlaying() const {
  if (!id_) return false;
  ALint state = 0;
  alGetSourcei(id_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

// The ending of `path` picks the format, WAV when it is neither .mp3 nor .flac. Samples are
// interleaved, and an incomplete last frame is left out: 7 samples in 2 channels write 3 frames.
bool WriteWaveFile(const std::string& path, const std::vector<int16_t>& samples, int channels,
                   int rate) {
  if (channels <= 0 || rate <= 0) return false;
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  if (path.ends_with(".mp3")) info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  if (path.ends_with(".flac")) info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
  const bool ok = sf_writef_short(file, samples.data(), frames) == frames;
  // sf_close stands first so that the file is closed even when the write fell short.
  return sf_close(file) == 0 && ok;
}

// `info` is left as it was when the file cannot be opened.
bool ReadAudioFileInfo(const std::string& path, AudioFileInfo& info) {
  SF_INFO read{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &read);
  if (!file) return false;
  info.frames = read.frames;
  info.channels = read.channels;
  info.rate = read.samplerate;
  sf_close(file);
  return true;
}

}  // namespace caldrix::platform
