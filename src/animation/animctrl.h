#pragma once

#include <memory>

#include "animation/animinst.h"

namespace caldrix {

class Model;

// Plays one clip at a time on one model, fading into the next clip it is asked to start:
// idle (no clip), playing (a current clip), fading (a current and a next clip). Holds a
// reference to the model. Times are the animation clock's (AnimationClock()). UI thread only.
class AnimCtrl {
 public:
  explicit AnimCtrl(Model& model);
  virtual ~AnimCtrl();
  AnimCtrl(const AnimCtrl&) = delete;
  AnimCtrl& operator=(const AnimCtrl&) = delete;

  // Starts `clip` (loaded), `offset` seconds into it, fading over `blend` seconds from what
  // plays (at once when nothing plays, the blend is 0, or the clips move different numbers
  // of parts). A fade is never longer than what is left of a clip that does not loop.
  void StartAnim(Anim& clip, bool loop, float blend, float offset);
  // One frame: samples, blends, writes the pose and retires finished clips. True while a
  // clip remains; a finished clip leaves its last pose in the model.
  bool Update();
  // Seconds left of the newest clip: 9999999 when it loops, 0 when nothing plays.
  float GetTimeLeft() const;
  // With a clip: whether the current or next clip has the same resource name; without one:
  // whether anything plays.
  bool IsPlaying(const Anim* clip) const;
  // Drops both clips and the fade; the model keeps the pose last written.
  void Stop();
  // Writes the blended pose into the model's parts (only parts whose matrix changes).
  void ApplyPose();

  Model& model() const { return model_; }
  const AnimInst* current() const { return current_.get(); }
  const AnimInst* next() const { return next_.get(); }
  float blendStart() const { return blendStart_; }
  float blendDuration() const { return blendDuration_; }

  // What GetTimeLeft answers for a looping clip.
  static constexpr float kForever = 9999999.0f;

 private:
  static float TimeLeft(const AnimInst& instance, float clock);

  Model& model_;
  std::unique_ptr<AnimInst> current_;
  std::unique_ptr<AnimInst> next_;
  float blendStart_ = 0.0f;
  float blendDuration_ = 0.0f;
};

}  // namespace caldrix
