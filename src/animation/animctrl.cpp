/*
 * Runs a model's current clip and the one fading in over it. StartAnim binds a new instance and
 * either makes it current or queues it as next; Update samples both at the same clock, writes the
 * pose and then retires what has ended, promoting next to current. Both instances hold pointers to
 * parts of the one model, and blending pairs their channels by index.
 */
#include "animation/animctrl.h"

#include <algorithm>

#include "animation/animservices.h"
#include "environment/quaternion.h"
#include "models/model.h"
#include "models/modelpart.h"

namespace caldrix {

namespace {

constexpr float kNoBlend = 0.00001f;

}  // namespace

AnimCtrl::AnimCtrl(Model& model) : model_(model) { model_.AddRef(); }

AnimCtrl::~AnimCtrl() {
  // The instances go before the model's reference, because their channels point to its parts.
  next_.reset();
  current_.reset();
  model_.Release();
}

float AnimCtrl::TimeLeft(const AnimInst& instance, float clock) {
  if (instance.loop()) return kForever;
  return std::max(0.0f, instance.duration() - (clock - instance.startTime()));
}

void AnimCtrl::StartAnim(Anim& clip, bool loop, float blend, float offset) {
  const float clock = AnimationClock();
  // Starting in the past gives the offset: at clock 10 with offset 2 the start is 8, so the first
  // sample lies 2 seconds in.
  auto instance = std::make_unique<AnimInst>(clip, clock - offset, loop);
  // A clip without tracks is turned down here, before anything that plays is touched.
  if (!instance->Bind(model_)) return;
  if (current_ && current_->channels().size() != instance->channels().size()) blend = 0.0f;
  // Without a fade the current clip is dropped. If another was fading in, it becomes current and
  // the new clip waits as next with a zero fade, which the next Update ends.
  if (blend < kNoBlend) {
    current_ = std::move(next_);
  }
  if (!current_) {
    current_ = std::move(instance);
    Update();
    return;
  }
  // A fade under way is cut short: the clip fading in plays on from where it is.
  if (next_) current_ = std::move(next_);
  next_ = std::move(instance);
  blendStart_ = clock;
  // Caps the fade: a blend of 0.5 s over a clip with 0.2 s left lasts 0.2 s.
  blendDuration_ = std::min(blend, TimeLeft(*current_, clock));
}

bool AnimCtrl::Update() {
  if (!current_) return false;
  const float clock = AnimationClock();
  bool currentDone = !current_->Evaluate(clock);
  const bool keepNext = next_ && next_->Evaluate(clock);
  if (next_ && clock >= blendStart_ + blendDuration_) currentDone = true;
  // The pose is written before anything is retired, so a clip's last sample still reaches the
  // model.
  ApplyPose();
  // A next clip that has itself ended is dropped first, so it cannot be promoted below.
  if (!keepNext) next_.reset();
  if (currentDone) {
    current_ = std::move(next_);
    blendStart_ = 0.0f;
  }
  return current_ != nullptr;
}

void AnimCtrl::Stop() {
  next_.reset();
  current_.reset();
  blendStart_ = blendDuration_ = 0.0f;
}

float AnimCtrl::GetTimeLeft() const {
  const AnimInst* newest = next_ ? next_.get() : current_.get();
  return newest ? TimeLeft(*newest, AnimationClock()) : 0.0f;
}

bool AnimCtrl::IsPlaying(const Anim* clip) const {
  if (!clip) return current_ || next_;
  const auto plays = [clip](const AnimInst* instance) {
    return instance && instance->clip().name() == clip->name();
  };
  return plays(current_.get()) || plays(next_.get());
}

void AnimCtrl::ApplyPose() {
  if (!current_) return;
  float weight = 0.0f;
  const AnimInst* blended = nullptr;
  if (next_) {
    // A zero fade would otherwise divide by zero in the weight.
    blendDuration_ = std::max(blendDuration_, 0.001f);
    weight = std::clamp((AnimationClock() - blendStart_) / blendDuration_, 0.0f, 1.0f);
    // With different channel counts the indices do not match up, so the current pose is written
    // unblended.
    if (next_->channels().size() == current_->channels().size()) blended = next_.get();
  }
  const std::vector<AnimChannel>& channels = current_->channels();
  for (size_t i = 0; i < channels.size(); ++i) {
    const AnimChannel& channel = channels[i];
    if (!channel.part) continue;
    Point3 position = channel.position;
    Point3 scale = channel.scale;
    Quaternion rotation = channel.rotation;
    if (blended) {
      const AnimChannel& other = blended->channels()[i];
      position = position * (1.0f - weight) + other.position * weight;
      scale = scale * (1.0f - weight) + other.scale * weight;
      rotation = QuaternionSlerp(rotation, other.rotation, weight);
    }
    WritePartPose(*channel.part, PoseMatrix(rotation, position, scale, channel.mirror));
  }
}

}  // namespace caldrix
