// A crowd's frame: 50 characters of 60 channels each, every channel sampled in two clips
// (a fade under way) and blended, beside glm's quaternion slerp and vector mix over the same
// keys, found by the same key search, as the reference for the inner loop. Both sides blend
// the same poses and their sums are checked against each other before anything is timed.
// Then the whole frame of our controllers (sampling, fading, writing the parts' matrices), and
// whole 960 x 600 frames of 50 starter people walking, skinned on the GPU (on the software
// device where there is no other), beside the same frame without them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim.h"
#include "animation/animctrl.h"
#include "animation/animinst.h"
#include "animation/animservices.h"
#include "benchframe.h"
#include "benchmain.h"
#include "materials/registertypes.h"
#include "persist/memstream.h"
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

// ---- Skinned people drawn.

const int kPictureWidth = bench::PictureSide(960);
const int kPictureHeight = bench::PictureSide(600);

std::string FileBytes(const char* relative) {
  std::ifstream in(std::filesystem::path(CALDRIX_SOURCE_DIR) / relative, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fifty people of the starter library in rows before the camera, each walking its own clip at
// its own phase: posed by its controller, then drawn through the skin, hair and fur shaders.
struct People : bench::BenchFrame, RenderItems {
  People()
      : BenchFrame(kPictureWidth, kPictureHeight,
                   bench::WithLibrary(CALDRIX_SOURCE_DIR, RegisterMaterials)) {
    const char* files[2][2] = {{"data/character/Man01.cxm", "data/character/anim/Man01_Walk.cxa"},
                               {"data/character/Woman12.cxm",
                                "data/character/anim/Woman12_Walk.cxa"}};
    for (int k = 0; k < 2; ++k) {
      const std::string model = FileBytes(files[k][0]);
      const std::string clip = FileBytes(files[k][1]);
      MemStream stream;
      stream.Attach(static_cast<const void*>(model.data()), model.size(), TextMode::kAnsi);
      sources[k] = std::make_unique<Model>(files[k][0]);
      loaded = sources[k]->ReadStream(stream, nullptr) && loaded;
      MemStream clipStream;
      clipStream.Attach(static_cast<const void*>(clip.data()), clip.size(), TextMode::kAnsi);
      walks[k] = std::make_unique<Anim>(files[k][1]);
      loaded = walks[k]->Read(clipStream) && loaded;
    }
    RenderPassParams params = Perspective(10.0f, 20000.0f);
    bench::LookAt(params, {0, 120, -150}, {0, 40, 400}, {0, 1, 0});
    Use(params);
  }
  ~People() override {
    controllers.clear();
    figures.clear();
  }
  void Place(int count) {
    if (static_cast<int>(figures.size()) == count || !loaded) return;
    controllers.clear();
    figures.clear();
    for (int i = 0; i < count; ++i) {
      const int k = i % 2;
      figures.push_back(std::make_unique<Model>("person|instance"));
      figures.back()->CopyFrom(*sources[k]);
      Matrix at;
      at.TranslateXYZ(static_cast<float>(i % 10 - 5) * 60.0f, 0.0f,
                      100.0f + static_cast<float>(i / 10) * 90.0f);
      figures.back()->Root()->SetLocalTransform(at);
      controllers.push_back(std::make_unique<AnimCtrl>(*figures.back()));
      controllers.back()->StartAnim(*walks[k], true, 0.0f, 0.05f * static_cast<float>(i));
    }
  }
  void Queue() override {
    BenchClock() += kFrameSeconds;
    for (auto& controller : controllers) controller->Update();
    for (auto& figure : figures) figure->Draw(nullptr);
  }

  static std::unique_ptr<People>& Holder() {
    static std::unique_ptr<People> people;
    return people;
  }

  std::unique_ptr<Model> sources[2];
  std::unique_ptr<Anim> walks[2];
  bool loaded = true;
  std::vector<std::unique_ptr<Model>> figures;
  std::vector<std::unique_ptr<AnimCtrl>> controllers;
};

// One whole frame: the walks advanced and applied, the skinned bodies queued and rendered until
// the GPU is idle. The frame without people is the cost of the passes alone.
void SkinnedPeopleFrame(benchmark::State& state) {
  AnimServices services;
  services.clock = [] { return BenchClock(); };
  SetAnimServices(services);
  if (!People::Holder()) People::Holder() = std::make_unique<People>();
  People& people = *People::Holder();
  if (!people.loaded) {
    state.SkipWithError("the starter people did not read");
    SetAnimServices({});
    return;
  }
  people.Place(static_cast<int>(state.range(0)));
  people.TimeFrames(state, &people, 0xFF808080u);
  state.counters["people"] = static_cast<double>(people.figures.size());
  SetAnimServices({});
}
BENCHMARK(SkinnedPeopleFrame)
    ->Name("SkinnedPeopleDraw/caldrix")
    ->ArgNames({"people"})
    ->Arg(0)
    ->Arg(kCharacters)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace caldrix

// Compiled programs go to a private cache folder, never the user's.
int main(int argc, char** argv) {
  return caldrix::bench::MainWithPrivateCache(argc, argv,
                                              [] { caldrix::People::Holder().reset(); });
}
