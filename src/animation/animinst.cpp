/*
 * Samples a clip's tracks for one model and turns the samples into part matrices. Bind must run
 * before Evaluate: it makes the channels, in track order, that Evaluate fills through
 * SampleChannel. The samples stay in the channels until WritePose, or a caller that blends them
 * first, converts them with PoseMatrix and stores them with WritePartPose.
 */
#include "animation/animinst.h"

#include <algorithm>
#include <cmath>

#include "environment/quaternion.h"
#include "foundation/log.h"
#include "persist/appservices.h"
#include "models/model.h"
#include "models/modelpart.h"

namespace caldrix {

AnimInst::AnimInst(Anim& clip, float startTime, bool loop)
    : clip_(clip), startTime_(startTime), duration_(clip.duration), loop_(loop) {
  clip_.AddRef();
}

AnimInst::~AnimInst() { clip_.Release(); }

bool AnimInst::Bind(Model& model) {
  channels_.clear();
  channels_.reserve(clip_.tracks.size());
  for (const AnimTrack& track : clip_.tracks) {
    model.RefreshTransforms();
    AnimChannel channel;
    channel.part = model.Root() ? model.Root()->FindByName(track.partName) : nullptr;
    // A clip made for another skeleton still moves the parts this model has.
    if (!channel.part)
      LogMessageOnce(StringPrintf("Animation %s: Part %s not found in model %s", clip_.name().c_str(),
                                  track.partName.c_str(), model.GetSourcePath().c_str()));
    // A track without keys holds the identity pose.
    if (!track.keys.empty()) {
      channel.position = track.keys.front().position;
      channel.scale = track.keys.front().scale;
      channel.rotation = track.keys.front().rotation;
    }
    channel.mirror = track.mirror;
    // Unbound channels are kept too, because SampleChannel uses one index for both channels and
    // tracks.
    channels_.push_back(channel);
  }
  return !channels_.empty();
}

void AnimInst::SampleChannel(size_t index, float time) {
  const std::vector<AnimKey>& keys = clip_.tracks[index].keys;
  AnimChannel& channel = channels_[index];
  const int count = static_cast<int>(keys.size());
  if (count == 0) return;
  // Before the first key the first key holds.
  if (time < keys.front().time) {
    channel.cursor = 0;
    channel.position = keys.front().position;
    channel.scale = keys.front().scale;
    channel.rotation = keys.front().rotation;
    return;
  }
  // The search starts at the key found last time and wraps round, so steady playback looks at one
  // or two keys and a loop finds its start again. With keys at 0, 1 and 2 s, cursor 0 and time
  // 1.5, key 0 fails, key 1 matches and u becomes 0.5.
  int j = std::clamp(channel.cursor, 0, count - 1);
  for (int examined = 0; examined < count; ++examined, j = (j + 1) % count) {
    if (time >= keys[j].time && (j == count - 1 || time < keys[j + 1].time)) break;
  }
  channel.cursor = j;
  const AnimKey& left = keys[j];
  const AnimKey& right = j + 1 < count ? keys[j + 1] : keys[j];
  // The last key is paired with itself over a made-up second, so any u gives that key's own pose.
  const float end = j + 1 < count ? keys[j + 1].time : keys[j].time + 1.0f;
  const float span = end - left.time;
  const float u = span > 0.0f ? std::clamp((time - left.time) / span, 0.0f, 1.0f) : 0.0f;
  channel.position = left.position * (1.0f - u) + right.position * u;
  channel.scale = left.scale * (1.0f - u) + right.scale * u;
  channel.rotation = QuaternionSlerp(left.rotation, right.rotation, u);
}

bool AnimInst::Evaluate(float clock) {
  if (channels_.empty()) return false;
  const float t = clock - startTime_;
  // A loop of 3 s sampled at 7.5 s reads the clip at 1.5 s. A zero duration skips fmod, which
  // would return NaN.
  const float at = loop_ && duration_ > 0.0f ? std::fmod(t, duration_) : t;
  for (size_t i = 0; i < channels_.size(); ++i) SampleChannel(i, at);
  // The channels are already sampled when this turns false, so the closing pose can still be
  // written.
  return loop_ || t < duration_;
}

Matrix PoseMatrix(const Quaternion& rotation, const Point3& position, const Point3& scale,
                  bool mirror) {
  Matrix m = QuaternionToMatrix(rotation);
  const bool scaled = scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f;
  const float factors[3] = {scale.x, scale.y, scale.z};
  // Row vectors: M·diag(...) multiplies each column by its factor.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      if (mirror) m.m[row][column] = -m.m[row][column];
      // The factor acts on the rotated result: a scale of (2, 1, 1) doubles column 0, the x that
      // comes out. The position below is neither scaled nor mirrored.
      if (scaled) m.m[row][column] *= factors[column];
    }
  m.m[3][0] = position.x;
  m.m[3][1] = position.y;
  m.m[3][2] = position.z;
  return m;
}

void WritePartPose(ModelPart& part, const Matrix& pose) {
  constexpr float kTolerance = 0.00001f;
  // The comparison is with the matrix last stored, so a slow drift is written once its sum passes
  // the tolerance.
  if (Matrix::Equals(pose, part.local, kTolerance)) return;
  part.local = pose;
  if (Model* owner = part.Owner()) owner->MarkDirty();
}

void WritePose(const AnimInst& instance) {
  for (const AnimChannel& channel : instance.channels())
    if (channel.part)
      WritePartPose(*channel.part,
                    PoseMatrix(channel.rotation, channel.position, channel.scale, channel.mirror));
}

}  // namespace caldrix
