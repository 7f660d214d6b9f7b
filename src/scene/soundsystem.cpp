/*
 * Keeps the program's one audio device, the listener and the pause state, and turns volume
 * percentages into decibel levels and gains. The instance given to Install is what Current
 * returns; it is not owned here. The effect list, the clock and optionally the sounds come through
 * callbacks set from outside, and each may be unset. Init has to succeed before HasDevice can
 * report true.
 */
#include "scene/soundsystem.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "objects/effecthandlelist.h"
#include "persist/settings.h"
#include "platform/audio.h"
#include "scene/sound.h"
#include "scene/soundeffect.h"

namespace caldrix {

namespace {

// The pointer is a function-local static returned by reference, so Current reads and Install
// writes the same variable.
SoundSystem*& InstalledSoundSystem() {
  static SoundSystem* system = nullptr;
  return system;
}

// The speed of sound in world units (inches) per second.
constexpr float kSpeedOfSound = 343.3f / SoundSystem::kDistanceFactor;

// References that resolve to nothing, or to another kind of effect, fail the cast and are skipped.
template <class Fn>
void ForEachSoundEffect(std::vector<ObjectRef>* effects, Fn&& fn) {
  if (!effects) return;
  for (const ObjectRef& ref : *effects) {
    if (auto* sound = dynamic_cast<SoundEffect*>(EffectHandleList::Resolve(ref))) fn(*sound);
  }
}

}  // namespace

SoundSystem::SoundSystem() = default;

// Uninstalls itself first so that Current cannot return a dead system, then drops its own sounds
// while the device is still open.
SoundSystem::~SoundSystem() {
  if (Current() == this) Install(nullptr);
  ownSounds_.clear();
  Release();
}

SoundSystem* SoundSystem::Current() { return InstalledSoundSystem(); }

void SoundSystem::Install(SoundSystem* system) { InstalledSoundSystem() = system; }

bool SoundSystem::Init(int loopbackRate) {
  device_ =
      loopbackRate > 0 ? platform::OpenAudioLoopback(loopbackRate) : platform::OpenAudioOutput();
  if (!device_) {
    LogMessage("No sound device: the program runs silent");
    return false;
  }
  platform::SetAudioListenerModel(kRolloffFactor, kDopplerFactor, kSpeedOfSound);
  platform::SetAudioListener({}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
  return true;
}

void SoundSystem::Release() {
  if (!device_) return;
  platform::CloseAudio();
  device_ = false;
}

bool SoundSystem::HasDevice() const { return device_ && platform::IsAudioOpen(); }

void SoundSystem::RenderLoopback(float* stereo, int frames) {
  platform::RenderAudioLoopback(stereo, frames);
}

void SoundSystem::MuteAll() {
  if (paused_) return;
  ForEachSoundEffect(effects_ ? effects_() : nullptr, [](SoundEffect& sound) { sound.Mute(); });
  // Set even when there is no effect list, so a later UnmuteAll still clears it.
  paused_ = true;
}

void SoundSystem::UnmuteAll() {
  if (!paused_) return;
  ForEachSoundEffect(effects_ ? effects_() : nullptr, [](SoundEffect& sound) {
    if (sound.muted) sound.Unmute();
  });
  paused_ = false;
}

void SoundSystem::SetListener(const Point3& eye, const Point3& forward) {
  platform::SetAudioListener({eye.x, eye.y, eye.z}, {forward.x, forward.y, forward.z},
                             {0.0f, 1.0f, 0.0f});
}

int32_t SoundSystem::VolumeToHundredthsDb(int32_t percent) {
  const Settings* settings = Settings::Global();
  return VolumeToHundredthsDb(percent, settings ? settings->SoundVolume : 100);
}

// At 50 percent and master 100, x is 0.5 and the result is -602. The integer division can reach 0
// (1 percent at master 50); the floor of 0.000001 then keeps log10 finite, giving -12000, which is
// clamped to kSilent.
int32_t SoundSystem::VolumeToHundredthsDb(int32_t percent, int32_t master) {
  const int32_t t = percent * master / 100;
  const float x = std::max(std::min(static_cast<float>(t) / 100.0f, 1.0f), 0.000001f);
  const auto r = static_cast<int32_t>(2000.0f * std::log10(x));
  return std::max(std::min(r, 0), kSilent);
}

float SoundSystem::HundredthsDbToGain(int32_t hundredths) {
  // The formula alone would give 0.00001 at -10000, not true silence.
  if (hundredths <= kSilent) return 0.0f;
  return std::pow(10.0f, static_cast<float>(hundredths) / 2000.0f);
}

Sound* SoundSystem::GetSound(std::string_view path, bool is3D) {
  if (source_) return source_(path, is3D);
  auto found = ownSounds_.find(path);
  if (found != ownSounds_.end()) return found->second.get();
  auto sound = std::make_unique<Sound>(path, is3D);
  // The result of loading is not checked here: the entry is kept either way, and later requests
  // for the path get the same object without another Load.
  sound->Load();
  return ownSounds_.emplace(std::string(path), std::move(sound)).first->second.get();
}

void SoundSystem::SetSoundSource(std::function<Sound*(std::string_view, bool)> source) {
  source_ = std::move(source);
}

void SoundSystem::SetEffectList(std::function<std::vector<ObjectRef>*()> effects) {
  effects_ = std::move(effects);
}

void SoundSystem::SetClock(std::function<float()> clock) { clock_ = std::move(clock); }

float SoundSystem::Clock() const { return clock_ ? clock_() : 0.0f; }

}  // namespace caldrix
