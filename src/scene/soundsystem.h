#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point3.h"
#include "persist/objectref.h"

namespace caldrix {

class Sound;

// The program's sound output: one device for the whole program, the listener on the camera,
// and the mute of every sound effect of the scene while the walkthrough is paused or out of
// use. Without a device every sound stays unloaded and every effect silent, and the rest of
// the program behaves as with one. UI thread only.
class SoundSystem {
 public:
  // Metres per world unit (inch), and the listener's distance law.
  static constexpr float kDistanceFactor = 0.0254f;
  static constexpr float kRolloffFactor = 4.0f;
  static constexpr float kDopplerFactor = 1.0f;
  static constexpr int32_t kSilent = -10000;

  SoundSystem();
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // The one installed system, or null (no sound in this process: every effect is silent).
  static SoundSystem* Current();
  // Makes `system` (null: none) the one every sound and sound effect uses.
  static void Install(SoundSystem* system);

  // Opens the default output device and sets up the listener; false (logged once) when
  // there is none, and sound stays off. A test passes a loopback rate instead, to render
  // into memory (RenderLoopback).
  bool Init(int loopbackRate = 0);
  // Closes the device (after UnmuteAll, as at the shut-down). Sounds loaded so far stay
  // unloaded buffers of a gone device: release them first.
  void Release();
  bool HasDevice() const;
  void RenderLoopback(float* stereo, int frames);

  // Mutes every sound effect of the effect list and sets Paused; nothing when Paused already.
  void MuteAll();
  // Unmutes every muted sound effect and clears Paused; nothing when not Paused.
  void UnmuteAll();
  bool paused() const { return paused_; }

  // The listener at the eye, facing `forward` with +y up (world coordinates).
  void SetListener(const Point3& eye, const Point3& forward);

  // Percent volume (0..100) to hundredths of a decibel (-10000..0) at the master volume of
  // the design setting "SoundVolume" (100 without settings).
  static int32_t VolumeToHundredthsDb(int32_t percent);
  static int32_t VolumeToHundredthsDb(int32_t percent, int32_t master);
  // The linear gain of a level in hundredths of a decibel; -10000 is silence.
  static float HundredthsDbToGain(int32_t hundredths);

  // The shared sound of a data path; a new one takes `is3D` (mono required) from this first
  // request and keeps it. Null only when no sound can be made. Takes no reference.
  Sound* GetSound(std::string_view path, bool is3D);
  // Where GetSound takes its sounds from (the program's resource cache); without one the
  // system keeps its own.
  void SetSoundSource(std::function<Sound*(std::string_view, bool)> source);
  // The effect list that MuteAll and UnmuteAll walk (the scene's), and the animation clock.
  void SetEffectList(std::function<std::vector<ObjectRef>*()> effects);
  void SetClock(std::function<float()> clock);
  float Clock() const;

 private:
  bool paused_ = false;
  bool device_ = false;
  std::function<Sound*(std::string_view, bool)> source_;
  std::function<std::vector<ObjectRef>*()> effects_;
  std::function<float()> clock_;
  std::map<std::string, std::unique_ptr<Sound>, std::less<>> ownSounds_;
};

}  // namespace caldrix
