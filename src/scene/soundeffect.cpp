/*
 * Plays one sound through a voice of its own, either placed in the scene from a definition file
 * (Init) or plain and looping (SetSound). Both set the parameters, let TakeSound fetch the shared
 * sound and make the voice, then call Play. An effect left without a voice still keeps its start
 * time and duration, so Step ends it like an audible one.
 */
#include "scene/soundeffect.h"

#include <charconv>
#include <string>

#include "objects/controlcreator.h"
#include "persist/keyvaluefile.h"
#include "platform/audio.h"
#include "scene/soundsystem.h"

namespace caldrix {

namespace {

class CreatorSoundEffect : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new SoundEffect(handle); }
  int32_t GetTypeId() const override { return SoundEffect::TypeId; }
  const char* GetTypeName() const override { return "SoundEffect"; }
  void BuildPropTemplate() override {}
};

float SoundKeyFloat(const KeyValueFile& keys, std::string_view key, float fallback) {
  const KeyValueFile::Entry* entry = keys.Find(key);
  if (!entry) return fallback;
  float value = fallback;
  const std::string& text = entry->Value;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text is ignored, so "48in" gives 48, but a leading space or plus sign, or a number
  // out of range, gives the fallback.
  return result.ec == std::errc() ? value : fallback;
}

int32_t SoundKeyInt(const KeyValueFile& keys, std::string_view key, int32_t fallback) {
  const KeyValueFile::Entry* entry = keys.Find(key);
  if (!entry) return fallback;
  int32_t value = fallback;
  const std::string& text = entry->Value;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that is no digit: "2.5" gives 2.
  return result.ec == std::errc() ? value : fallback;
}

float SoundClock() {
  const SoundSystem* system = SoundSystem::Current();
  return system ? system->Clock() : 0.0f;
}

}  // namespace

SoundEffect::SoundEffect(const ObjectRef& handle) : Effect(handle) {}

SoundEffect::~SoundEffect() = default;

void SoundEffect::TakeSound(std::string_view path, bool positional) {
  // The voice plays from the sound's buffer, so it is dropped before the reference to the sound.
  voice_.reset();
  sound_.Reset();
  SoundSystem* system = SoundSystem::Current();
  Sound* sound = system ? system->GetSound(path, positional) : nullptr;
  if (!sound) return;
  sound_.Set(sound);
  // A sound that is not loaded stays referenced but gets no voice, so the effect is silent.
  if (!sound->loaded() || !platform::IsAudioOpen()) return;
  auto voice = std::make_unique<platform::AudioSource>();
  // A sound first asked for plain is stereo or not placed: it gives no positional voice.
  const bool made = (!positional || sound->is3D()) && voice->Create(sound->buffer(), positional);
  if (!made) {
    sound_.Reset();
    return;
  }
  voice_ = std::move(voice);
  // A duration of zero means the length of the file; this must follow the caller's own setting of
  // `duration`.
  if (duration < 0.00001f) duration = sound->duration();
}

void SoundEffect::Init(const KeyValueFile& definition, const Point3& point) {
  minDist = SoundKeyFloat(definition, "MinDist", 48.0f);
  maxDist = SoundKeyFloat(definition, "MaxDist", 6000.0f);
  volume = SoundKeyInt(definition, "Volume", 100);
  duration = SoundKeyFloat(definition, "Duration", 0.0f);
  loop = SoundKeyInt(definition, "Loop", 0) >= 1;
  const KeyValueFile::Entry* path = definition.Find("Path");
  position = point;
  startTime = SoundClock();
  TakeSound(path ? std::string_view(path->Value) : Sound::kDefaultPath, true);
  Play();
}

void SoundEffect::SetSound(std::string_view path, int32_t newVolume, float newDuration) {
  volume = newVolume;
  startTime = SoundClock();
  duration = newDuration;
  // Looping keeps Step true whatever the duration, so such an effect does not run out by itself.
  loop = true;
  TakeSound(path, false);
  Play();
}

void SoundEffect::Play() {
  const SoundSystem* system = SoundSystem::Current();
  // Muting comes before the gain is worked out, so an effect started during a pause begins silent
  // and Unmute can bring it up later.
  if (system && system->paused()) Mute();
  if (voice_) {
    voice_->SetGain(
        SoundSystem::HundredthsDbToGain(SoundSystem::VolumeToHundredthsDb(muted ? 0 : volume)));
    voice_->SetDistances(minDist, maxDist);
    voice_->SetPosition({position.x, position.y, position.z});
    voice_->Play(loop);
  }
  // The start is stamped again here, so time spent loading the sound does not shorten the effect.
  startTime = SoundClock();
}

void SoundEffect::Mute() {
  if (voice_)
    voice_->SetGain(SoundSystem::HundredthsDbToGain(SoundSystem::VolumeToHundredthsDb(0)));
  // `volume` is left alone, which is what lets Unmute restore the former level. The flag is set
  // even without a voice, for a later Play to heed.
  muted = true;
}

void SoundEffect::Unmute() {
  muted = false;
  if (voice_)
    voice_->SetGain(SoundSystem::HundredthsDbToGain(SoundSystem::VolumeToHundredthsDb(volume)));
}

// False once the effect has run out: started at 10 with a duration of 2.5, it goes on until the
// clock reads 12.5.
bool SoundEffect::Step(float now, float /*dt*/) { return loop || now < startTime + duration; }

bool SoundEffect::audible() const { return voice_ && voice_->IsPlaying() && !muted; }

ControlCreator& GetCreatorSoundEffect() {
  static CreatorSoundEffect creator;
  return creator;
}

}  // namespace caldrix
