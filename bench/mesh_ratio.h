#pragma once

// Console output for side-by-side benchmarks: runs named "<Subject>/<Implementation>/<size>"
// are paired by subject and size, and once all have run each pair is printed with the ratio
// of our CPU time to the reference library's (CPU time, because the build machines are shared
// and wall time follows their load; wall time where the work waits on the disk, as a save
// does). The pair uses the median of the repetitions (5 unless told otherwise, see
// benchmain.h); each figure is printed in its own run's unit.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "benchmain.h"

namespace caldrix::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // `ours` is the implementation part of our runs' names; `wallTime` pairs wall times
  // instead of CPU times; `wallToo` pairs the wall times as well, on lines of their own (work
  // that runs on several threads: its CPU time is the work, its wall time the wait).
  // `threadCounter` names a counter of our runs, in milliseconds, holding the calling thread's
  // own CPU time: where it is set, that is paired with the reference's CPU time as well.
  explicit RatioReporter(std::string ours, bool wallTime = false, bool wallToo = false,
                         std::string threadCounter = {})
      : ours_(std::move(ours)),
        wallTime_(wallTime),
        wallToo_(wallToo && !wallTime),
        threadCounter_(std::move(threadCounter)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      // Without the aggregate suffix, so that a median pairs like a single run.
      const std::string name = run.run_name.str();
      const size_t first = name.find('/');
      const size_t second = first == std::string::npos ? first : name.find('/', first + 1);
      if (second == std::string::npos) continue;
      const std::string key = name.substr(0, first) + name.substr(second);
      const std::string who = name.substr(first + 1, second - first - 1);
      Figure& figure = results_[key][who];
      // A median outranks the single repetitions it summarises.
      if (figure.median && !median) continue;
      figure.seconds = (wallTime_ ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) /
                       benchmark::GetTimeUnitMultiplier(run.time_unit);
      figure.wallSeconds =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      figure.unit = run.time_unit;
      figure.median = median;
      const auto counter = threadCounter_.empty() ? run.counters.end()
                                                  : run.counters.find(threadCounter_);
      if (counter != run.counters.end()) figure.threadSeconds = counter->second.value / 1e3;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [key, byWho] : results_) {
      const auto ours = byWho.find(ours_);
      if (ours == byWho.end()) continue;
      for (const auto& [who, figure] : byWho) {
        if (who == ours_ || figure.seconds <= 0) continue;
        PrintPair(key, ours->second, who, figure, wallTime_ ? " (wall)" : "");
        if (wallToo_ && figure.wallSeconds > 0) {
          Figure ourWall = ours->second, theirWall = figure;
          ourWall.seconds = ourWall.wallSeconds;
          theirWall.seconds = theirWall.wallSeconds;
          PrintPair(key, ourWall, who, theirWall, " (wall)");
        }
        if (ours->second.threadSeconds > 0) {
          Figure ourThread = ours->second;
          ourThread.seconds = ourThread.threadSeconds;
          PrintPair(key, ourThread, who, figure, " (calling thread)");
        }
      }
    }
    std::fflush(stdout);
  }

 private:
  struct Figure {
    double seconds = 0;
    double wallSeconds = 0;
    // Our calling thread's CPU time, when the run reports it.
    double threadSeconds = 0;
    benchmark::TimeUnit unit = benchmark::kNanosecond;
    bool median = false;
  };

  // One ratio line: our figure, theirs, the ratio, and what was paired (`what`).
  void PrintPair(const std::string& key, const Figure& ours, const std::string& who,
                 const Figure& theirs, const char* what) const {
    std::printf("%-28s %s %s, %s %s, ratio %.2f%s%s\n", key.c_str(), ours_.c_str(),
                Format(ours).c_str(), who.c_str(), Format(theirs).c_str(),
                ours.seconds / theirs.seconds, theirs.median ? " (medians)" : "", what);
  }

  static std::string Format(const Figure& figure) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %s",
                  figure.seconds * benchmark::GetTimeUnitMultiplier(figure.unit),
                  benchmark::GetTimeUnitString(figure.unit));
    return text;
  }

  std::string ours_;
  bool wallTime_;
  bool wallToo_;
  std::string threadCounter_;
  std::map<std::string, std::map<std::string, Figure>> results_;
};

// The seconds our side and the reference's took in all, timed in turn (TimeInTurn).
struct InTurnSeconds {
  double ours = 0;
  double theirs = 0;
};

// Times `ours` and `theirs` (each one batch of work on the same input) in turn within one run,
// the side going first changing from one iteration to the next: two separate runs are seconds
// or minutes apart, and a shared machine's load drifting between them moves their ratio by more
// than a goal's margin. Each batch must keep its own results from being optimized away.
template <class Ours, class Theirs>
InTurnSeconds TimeInTurn(benchmark::State& state, Ours ours, Theirs theirs) {
  using Clock = std::chrono::steady_clock;
  auto timed = [](auto& batch, double& seconds) {
    const Clock::time_point start = Clock::now();
    batch();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  };
  InTurnSeconds total;
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      timed(ours, total.ours);
      timed(theirs, total.theirs);
    } else {
      timed(theirs, total.theirs);
      timed(ours, total.ours);
    }
    oursFirst = !oursFirst;
  }
  return total;
}

// Reports TimeInTurn's totals as each side's time per item, `scale` times the seconds (1e9
// for nanoseconds), in the counters `oursName` and `theirsName`, and their ratio.
inline void SetInTurnCounters(benchmark::State& state, const InTurnSeconds& total, double items,
                              double scale, const char* oursName, const char* theirsName) {
  state.counters[oursName] = total.ours * scale / items;
  state.counters[theirsName] = total.theirs * scale / items;
  state.counters["ratio"] = total.theirs > 0 ? total.ours / total.theirs : 0;
}

// The largest size of a sweep: `full`, or a tenth of it in the smoke run.
inline int64_t LargestSize(int64_t full) { return Workload(full, full / 10); }

// The main of a side-by-side benchmark, with the shared defaults (benchmain.h): unless told
// otherwise (or in the smoke run), each case runs 5 times and the medians are paired.
inline int RunWithRatios(int argc, char** argv, const char* ours, bool wallTime = false,
                         bool wallToo = false, const char* threadCounter = "") {
  if (!Initialize(&argc, argv)) return 1;
  RatioReporter reporter(ours, wallTime, wallToo, threadCounter);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace caldrix::bench
