#pragma once

#include <vector>

#include "animation/anim.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Model;
class ModelPart;

// What one track of a playing clip last sampled, for its part of the model.
struct AnimChannel {
  ModelPart* part = nullptr;  // null: the model has no such part; the track is skipped
  int cursor = 0;             // the key last found, where the next search starts
  Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
  Point3 position;
  Point3 scale;
  bool mirror = false;
};

// One playing of a clip on one model: a channel per track, sampled by the animation clock.
// Holds a reference to the clip while it lives. UI thread only.
class AnimInst {
 public:
  AnimInst(Anim& clip, float startTime, bool loop);
  virtual ~AnimInst();
  AnimInst(const AnimInst&) = delete;
  AnimInst& operator=(const AnimInst&) = delete;

  // One channel per track, bound to the model's part of the track's name and holding the
  // track's first key. A part the model lacks leaves its channel unbound (one log line per
  // clip and part): the clip still plays on the parts there are. False without tracks.
  bool Bind(Model& model);
  // Samples every channel at the clock (wrapped for a looping clip; after the end the last
  // key holds). True while the clip plays: it loops, or its end has not come.
  bool Evaluate(float clock);
  // Samples channel `index` at `time` seconds into the clip.
  void SampleChannel(size_t index, float time);

  const Anim& clip() const { return clip_; }
  const std::vector<AnimChannel>& channels() const { return channels_; }
  float startTime() const { return startTime_; }
  float duration() const { return duration_; }
  bool loop() const { return loop_; }

 private:
  Anim& clip_;
  std::vector<AnimChannel> channels_;
  float startTime_ = 0.0f;
  float duration_ = 0.0f;
  bool loop_ = false;
};

// The part's local matrix for a sampled transform: rotation, then the mirror flip of all
// three axes, then the scale when it is not exactly one, translated to the position.
Matrix PoseMatrix(const Quaternion& rotation, const Point3& position, const Point3& scale,
                  bool mirror);
// Gives `part` the matrix `pose` and marks its model dirty, unless every element is within
// 0.00001 of what it holds (a still figure costs no transform refresh).
void WritePartPose(ModelPart& part, const Matrix& pose);
// Writes every bound channel's last sample into its part.
void WritePose(const AnimInst& instance);

}  // namespace caldrix
