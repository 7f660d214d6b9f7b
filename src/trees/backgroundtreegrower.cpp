#include "trees/backgroundtreegrower.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "foundation/log.h"
#include "foundation/math/random.h"
#include "models/model.h"
#include "trees/hdtreeseed.h"
#include "trees/leafformlibrary.h"
#include "trees/planttreemodel.h"
#include "trees/treegenerator.h"

namespace caldrix {

namespace {

// Trees whose leaf pictures are described in one go before the worker takes them: the
// describing loads pictures on the interface thread, so it comes in small pieces.
constexpr size_t kHandOverBatch = 3;

BackgroundTreeGrower* g_grower = nullptr;

}  // namespace

namespace detail {

// One tree to grow: its style (the generator refers to it) and its cache file's name.
struct GrowJob {
  HDTreeStyle style;
  std::unique_ptr<TreeGenerator> generator;
  std::string cacheName;
};

using GrowJobList = std::deque<std::unique_ptr<GrowJob>>;

}  // namespace detail

namespace {

using detail::GrowJob;
using JobList = detail::GrowJobList;

bool ListHolds(const JobList& jobs, std::string_view cacheName) {
  return std::any_of(jobs.begin(), jobs.end(),
                     [&](const auto& job) { return job->cacheName == cacheName; });
}

std::unique_ptr<GrowJob> Extract(JobList& jobs, std::string_view cacheName) {
  auto found = std::find_if(jobs.begin(), jobs.end(),
                            [&](const auto& job) { return job->cacheName == cacheName; });
  if (found == jobs.end()) return nullptr;
  std::unique_ptr<GrowJob> job = std::move(*found);
  jobs.erase(found);
  return job;
}

}  // namespace

struct BackgroundTreeGrower::State {
  // The worker's own leaf forms. The interface thread uses them (loading them, testing leaf
  // pictures' bases) only while the worker has nothing handed over and grows nothing.
  LeafFormLibrary forms;
  bool formsLoaded = false;
  bool hasCards = false;
  // Queued on the interface thread, not yet handed over.
  JobList pending;
  size_t taken = 0;

  // Under `mutex`: handed over to the worker, the name of the tree it grows, those it has
  // finished.
  std::mutex mutex;
  std::condition_variable changed;
  JobList ready;
  std::string growing;
  JobList finished;
  bool stop = false;
  std::thread worker;

  void Work();
  void HandOverIfIdle();
  void Finish(GrowJob& job);
};

void BackgroundTreeGrower::State::Work() {
  for (;;) {
    std::unique_ptr<GrowJob> job;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock,
                   [&] { return stop || (!ready.empty() && finished.size() < kMaxFinished); });
      if (stop) return;
      job = std::move(ready.front());
      ready.pop_front();
      growing = job->cacheName;
    }
    // This thread's own random state: the interface thread's sequence is not disturbed.
    job->generator->GrowMeshes();
    std::lock_guard lock(mutex);
    growing.clear();
    finished.push_back(std::move(job));
    changed.notify_all();
  }
}

void BackgroundTreeGrower::State::HandOverIfIdle() {
  if (pending.empty()) return;
  {
    std::lock_guard lock(mutex);
    if (!ready.empty() || !growing.empty()) return;
  }
  // The worker grows nothing and has nothing to start: the leaf forms are this thread's now.
  JobList batch;
  while (!pending.empty() && batch.size() < kHandOverBatch) {
    pending.front()->generator->DescribeLeafTextures();
    batch.push_back(std::move(pending.front()));
    pending.pop_front();
  }
  if (!worker.joinable()) worker = std::thread([this] { Work(); });
  std::lock_guard lock(mutex);
  for (auto& job : batch) ready.push_back(std::move(job));
  changed.notify_all();
}

void BackgroundTreeGrower::State::Finish(GrowJob& job) {
  Model model(kTreeModelPrefix);
  job.generator->FinishGrownModel(model, job.cacheName);
  ++taken;
}

BackgroundTreeGrower::BackgroundTreeGrower() : state_(std::make_unique<State>()) {}

BackgroundTreeGrower::~BackgroundTreeGrower() {
  if (g_grower == this) g_grower = nullptr;
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  state_->changed.notify_all();
  if (state_->worker.joinable()) state_->worker.join();
}

bool BackgroundTreeGrower::QueuePlantTree(const HDTreeSeed& seed, float ageMonths, uint32_t seasons,
                                          uint32_t plantSeed) {
  State& state = *state_;
  if (!state.formsLoaded) {
    // Nothing was handed over yet, so the worker cannot be using the forms.
    state.formsLoaded = true;
    state.forms.Load();
    state.hasCards = state.forms.FindForm(0, 0, 0.0f, nullptr) != nullptr;
    // Without the built-in cards the forms would be read again at every use, on the worker.
    if (!state.hasCards) LogWarning("Trees are not grown ahead: the leaf cards are missing");
  }
  if (!state.hasCards) return false;
  auto job = std::make_unique<GrowJob>();
  if (!GetPlantTreeStyle(seed, ageMonths, seasons, job->style)) return false;
  // The generator names the cache file by the seed now; it is never asked again.
  job->generator = std::make_unique<TreeGenerator>(&seed, job->style, plantSeed, &state.forms);
  job->cacheName = job->generator->CacheFileName(TreeAgeKey(ageMonths));
  if (TreeCacheHolds(job->cacheName) || ListHolds(state.pending, job->cacheName)) return false;
  {
    std::lock_guard lock(state.mutex);
    if (state.growing == job->cacheName || ListHolds(state.ready, job->cacheName) ||
        ListHolds(state.finished, job->cacheName))
      return false;
  }
  state.pending.push_back(std::move(job));
  state.HandOverIfIdle();
  return true;
}

bool BackgroundTreeGrower::TakeFinished() {
  State& state = *state_;
  std::unique_ptr<GrowJob> job;
  {
    std::lock_guard lock(state.mutex);
    if (!state.finished.empty()) {
      job = std::move(state.finished.front());
      state.finished.pop_front();
      state.changed.notify_all();
    }
  }
  if (job) state.Finish(*job);
  state.HandOverIfIdle();
  return job != nullptr;
}

void BackgroundTreeGrower::Claim(std::string_view cacheName) {
  State& state = *state_;
  Extract(state.pending, cacheName);
  std::unique_ptr<GrowJob> job;
  {
    std::unique_lock lock(state.mutex);
    Extract(state.ready, cacheName);
    // Waiting for the worker is never longer than growing the tree here.
    state.changed.wait(lock, [&] { return state.growing != cacheName; });
    job = Extract(state.finished, cacheName);
    if (job) state.changed.notify_all();
  }
  if (job) state.Finish(*job);
}

size_t BackgroundTreeGrower::Waiting() const {
  std::lock_guard lock(state_->mutex);
  return state_->pending.size() + state_->ready.size() + state_->finished.size() +
         (state_->growing.empty() ? 0 : 1);
}

size_t BackgroundTreeGrower::Taken() const { return state_->taken; }

void SetBackgroundTreeGrower(BackgroundTreeGrower* grower) { g_grower = grower; }

BackgroundTreeGrower* GetBackgroundTreeGrower() { return g_grower; }

}  // namespace caldrix
