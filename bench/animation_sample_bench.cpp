// A crowd's frame: 50 characters of 60 channels each, every channel sampled in two clips
// (a fade under way) and blended, beside glm's quaternion slerp and vector mix over the same
// keys, found by the same key search, as the reference for the inner loop. Both sides blend
// the same poses and their sums are checked against each other before anything is timed.
// Then the whole frame of our controllers (sampling, fading, writing the parts' matrices).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim.h"
#include "animation/animctrl.h"
#include "animation/animinst.h"
#include "animation/animservices.h"
#include "benchmain.h"
#include "environment/quaternion.h"
#include "foundation/math/random.h"
#include "mesh_ratio.h"
#include "models/model.h"
#include "models/modelpart.h"

#ifdef CALDRIX_HAVE_GLM
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#endif

namespace caldrix {
namespace {

constexpr int kCharacters = 50;
constexpr int kChannels = 60;
constexpr int kKeys = 31;
constexpr float kClipSeconds = 3.0f;
constexpr float kFrameSeconds = 1.0f / 60.0f;

float& BenchClock() {
  static float now = 0.0f;
  return now;
}

Quaternion RandomRotation() {
  Quaternion q{RandomUnit() - 0.5f, RandomUnit() - 0.5f, RandomUnit() - 0.5f, RandomUnit() + 0.2f};
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

std::unique_ptr<Anim> MakeClip(const std::string& name) {
  auto clip = std::make_unique<Anim>(name);
  clip->duration = kClipSeconds;
  for (int c = 0; c < kChannels; ++c) {
    AnimTrack track;
    track.partName = "bone" + std::to_string(c);
    for (int k = 0; k < kKeys; ++k) {
      AnimKey key;
      key.time = kClipSeconds * static_cast<float>(k) / (kKeys - 1);
      key.position = {RandomUnit() * 10, RandomUnit() * 10, RandomUnit() * 10};
      key.scale = {1, 1, 1};
      key.rotation = RandomRotation();
      track.keys.push_back(key);
    }
    clip->tracks.push_back(std::move(track));
  }
  return clip;
}

std::unique_ptr<Model> MakeFigure() {
  auto model = std::make_unique<Model>("bench");
  auto root = std::make_unique<ModelPart>("", nullptr);
  for (int c = 0; c < kChannels; ++c)
    root->AddChild(std::make_unique<ModelPart>("bone" + std::to_string(c), nullptr));
  model->SetRootPart(std::move(root));
  return model;
}

// The crowd: two clips, each character playing one and fading to the other, at its own time.
struct Crowd {
  Crowd() {
    RandomState = 7;
    walk = MakeClip("walk");
    idle = MakeClip("idle");
    for (int i = 0; i < kCharacters; ++i) {
      figures.push_back(MakeFigure());
      offsets.push_back(RandomUnit() * kClipSeconds);
      current.push_back(std::make_unique<AnimInst>(*walk, -offsets.back(), true));
      next.push_back(std::make_unique<AnimInst>(*idle, -offsets.back() * 0.5f, true));
      current.back()->Bind(*figures.back());
      next.back()->Bind(*figures.back());
    }
  }
  std::unique_ptr<Anim> walk, idle;
  std::vector<std::unique_ptr<Model>> figures;
  std::vector<float> offsets;
  std::vector<std::unique_ptr<AnimInst>> current, next;
};

Crowd& TheCrowd() {
  static Crowd crowd;
  return crowd;
}

struct PoseSum {
  double rotation = 0;
  double position = 0;
};

// Ours: both clips sampled at the frame's clock, blended at the fade's weight.
PoseSum SampleOurs(Crowd& crowd, float clock) {
  PoseSum sum;
  const float weight = 0.5f + 0.5f * std::sin(clock);
  for (int i = 0; i < kCharacters; ++i) {
    crowd.current[static_cast<size_t>(i)]->Evaluate(clock);
    crowd.next[static_cast<size_t>(i)]->Evaluate(clock);
    const std::vector<AnimChannel>& a = crowd.current[static_cast<size_t>(i)]->channels();
    const std::vector<AnimChannel>& b = crowd.next[static_cast<size_t>(i)]->channels();
    for (size_t c = 0; c < a.size(); ++c) {
      const Quaternion q = QuaternionSlerp(a[c].rotation, b[c].rotation, weight);
      const Point3 p = a[c].position * (1.0f - weight) + b[c].position * weight;
      sum.rotation += q.x + q.y + q.z + q.w;
      sum.position += p.x + p.y + p.z;
    }
  }
  return sum;
}

// Ours alone, 60 frames an iteration (also where glm is not found).
void SampleOursOnly(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  constexpr int kFrames = 60;
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      const PoseSum s = SampleOurs(crowd, 0.1f + f * kFrameSeconds);
      benchmark::DoNotOptimize(s.rotation);
    }
  }
  state.counters["us_per_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrames * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SampleOursOnly)->Name("CrowdSampleBlend/caldrix")->Unit(benchmark::kMillisecond);

#ifdef CALDRIX_HAVE_GLM
// glm's: the same keys, found by the same cursor search, sampled and blended by glm.
struct GlmTrack {
  std::vector<float> times;
  std::vector<glm::quat> rotations;
  std::vector<glm::vec3> positions;
  int cursor = 0;
};

struct GlmCrowd {
  explicit GlmCrowd(const Crowd& crowd) {
    auto convert = [](const Anim& clip) {
      std::vector<GlmTrack> tracks;
      for (const AnimTrack& track : clip.tracks) {
        GlmTrack t;
        for (const AnimKey& key : track.keys) {
          t.times.push_back(key.time);
          t.rotations.emplace_back(key.rotation.w, key.rotation.x, key.rotation.y,
                                   key.rotation.z);
          t.positions.emplace_back(key.position.x, key.position.y, key.position.z);
        }
        tracks.push_back(std::move(t));
      }
      return tracks;
    };
    for (int i = 0; i < kCharacters; ++i) {
      current.push_back(convert(*crowd.walk));
      next.push_back(convert(*crowd.idle));
    }
    starts = crowd.offsets;
  }
  std::vector<std::vector<GlmTrack>> current, next;
  std::vector<float> starts;
};

void SampleGlmTrack(GlmTrack& track, float time, glm::quat& q, glm::vec3& p) {
  const int count = static_cast<int>(track.times.size());
  int j = std::clamp(track.cursor, 0, count - 1);
  for (int examined = 0; examined < count; ++examined, j = (j + 1) % count)
    if (time >= track.times[j] && (j == count - 1 || time < track.times[j + 1])) break;
  track.cursor = j;
  const int k = std::min(j + 1, count - 1);
  const float span = k > j ? track.times[k] - track.times[j] : 1.0f;
  const float u = std::clamp((time - track.times[j]) / span, 0.0f, 1.0f);
  q = glm::slerp(track.rotations[j], track.rotations[k], u);
  p = glm::mix(track.positions[j], track.positions[k], u);
}

PoseSum SampleGlm(GlmCrowd& crowd, float clock) {
  PoseSum sum;
  const float weight = 0.5f + 0.5f * std::sin(clock);
  for (int i = 0; i < kCharacters; ++i) {
    const size_t n = static_cast<size_t>(i);
    const float ta = std::fmod(clock + crowd.starts[n], kClipSeconds);
    const float tb = std::fmod(clock + crowd.starts[n] * 0.5f, kClipSeconds);
    for (size_t c = 0; c < crowd.current[n].size(); ++c) {
      glm::quat qa, qb;
      glm::vec3 pa, pb;
      SampleGlmTrack(crowd.current[n][c], ta, qa, pa);
      SampleGlmTrack(crowd.next[n][c], tb, qb, pb);
      const glm::quat q = glm::slerp(qa, qb, weight);
      const glm::vec3 p = glm::mix(pa, pb, weight);
      sum.rotation += q.x + q.y + q.z + q.w;
      sum.position += p.x + p.y + p.z;
    }
  }
  return sum;
}

// Ours and glm's in turn within one run: 60 frames a batch.
void SampleInTurn(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  GlmCrowd theirs(crowd);
  // The same poses first: over a second of frames, both sums agree.
  for (int f = 0; f < 60; ++f) {
    const float clock = 0.1f + f * kFrameSeconds;
    const PoseSum a = SampleOurs(crowd, clock);
    const PoseSum b = SampleGlm(theirs, clock);
    if (std::fabs(a.rotation - b.rotation) > 0.05 || std::fabs(a.position - b.position) > 0.05) {
      std::fprintf(stderr, "frame %d: ours %.4f %.4f, glm %.4f %.4f\n", f, a.rotation, a.position,
                   b.rotation, b.position);
      state.SkipWithError("the two sides blend different poses");
      return;
    }
  }
  constexpr int kFrames = 60;
  float clock = 0.1f;
  auto ours = [&] {
    for (int f = 0; f < kFrames; ++f) {
      const PoseSum s = SampleOurs(crowd, clock + f * kFrameSeconds);
      benchmark::DoNotOptimize(s.rotation);
    }
  };
  auto glmSide = [&] {
    for (int f = 0; f < kFrames; ++f) {
      const PoseSum s = SampleGlm(theirs, clock + f * kFrameSeconds);
      benchmark::DoNotOptimize(s.rotation);
    }
  };
  const bench::InTurnSeconds total = bench::TimeInTurn(state, ours, glmSide);
  bench::SetInTurnCounters(state, total, static_cast<double>(state.iterations()) * kFrames, 1e6,
                           "caldrix_us_per_frame", "glm_us_per_frame");
}
BENCHMARK(SampleInTurn)->Name("CrowdSampleBlendInTurn/both")->Unit(benchmark::kMillisecond);
#endif

// Our whole frame: 50 controllers fading between the clips and writing their parts.
void CrowdFrame(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  AnimServices services;
  services.clock = [] { return BenchClock(); };
  SetAnimServices(services);
  std::vector<std::unique_ptr<AnimCtrl>> controllers;
  BenchClock() = 0.0f;
  for (auto& figure : crowd.figures) {
    controllers.push_back(std::make_unique<AnimCtrl>(*figure));
    controllers.back()->StartAnim(*crowd.walk, true, 0.0f, RandomUnit() * kClipSeconds);
    // A fade that outlasts the run, so that every frame samples and blends two clips.
    controllers.back()->StartAnim(*crowd.idle, true, 1e6f, 0.0f);
  }
  for (auto _ : state) {
    BenchClock() += kFrameSeconds;
    for (auto& controller : controllers) controller->Update();
  }
  state.counters["characters"] = kCharacters;
  state.counters["channels"] = kChannels;
  SetAnimServices({});
}
BENCHMARK(CrowdFrame)->Name("CrowdFrame/caldrix")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
