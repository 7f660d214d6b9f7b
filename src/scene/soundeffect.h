#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/math/point3.h"
#include "objects/effect.h"
#include "objects/resref.h"
#include "scene/sound.h"

namespace caldrix {

class ControlCreator;
class KeyValueFile;

namespace platform {
class AudioSource;
}

// A sound of the scene: positional (from an effect definition of type "Sound", at a model's
// place or a water feature) or the design's ambient sound, which plays in stereo wherever the
// listener is. Each has its own voice of a shared Sound. Silent without a device, or when
// its sound could not be loaded; beyond MaxDist a positional sound is not heard. UI thread.
class SoundEffect : public Effect {
 public:
  static constexpr int32_t TypeId = kSoundEffectTypeId;

  explicit SoundEffect(const ObjectRef& handle = {-1, 0});
  ~SoundEffect() override;

  int32_t GetTypeId() const override { return TypeId; }

  // From the definition's keys ("MinDist" 48, "MaxDist" 6000 inches, "Volume" 100 percent,
  // "Duration" 0 seconds: the wave's length, "Loop" 0, "Path"), placed at `point`; plays.
  void Init(const KeyValueFile& definition, const Point3& point);
  // A looping sound of `path` that is not placed (the ambient sound); plays.
  void SetSound(std::string_view path, int32_t volume, float duration);
  void Play();
  // Silences the voice; the volume is kept for Unmute.
  void Mute();
  void Unmute();

  // Alive while looping, else until its duration has passed.
  bool Step(float now, float dt) override;
  void CountKind(EffectStats& stats) const override { ++stats.sounds; }

  // Whether a voice plays (false without a device or a loaded sound).
  bool audible() const;
  const Sound* sound() const { return sound_.get(); }

  Point3 position;
  float minDist = 0.0f;
  float maxDist = 0.0f;
  int32_t volume = 0;
  float startTime = 0.0f;
  float duration = 0.0f;
  bool loop = false;
  bool muted = false;

 private:
  // Takes the shared sound of `path` and a voice of it; the sound is dropped again when the
  // voice cannot be made (also when a 3D voice is asked of a sound first loaded plain).
  void TakeSound(std::string_view path, bool positional);

  ResRef<Sound> sound_;
  std::unique_ptr<platform::AudioSource> voice_;
};

ControlCreator& GetCreatorSoundEffect();

}  // namespace caldrix
