#pragma once

// Console output for side-by-side benchmarks: runs named "<Subject>/<Implementation>/<size>"
// are paired by subject and size, and once all have run each pair is printed with the ratio
// of our CPU time to the reference library's (CPU time, because the build machines are shared
// and wall time follows their load).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace caldrix::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // `ours` is the implementation part of our runs' names.
  explicit RatioReporter(std::string ours) : ours_(std::move(ours)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      const size_t first = name.find('/');
      const size_t second = first == std::string::npos ? first : name.find('/', first + 1);
      if (second == std::string::npos) continue;
      const std::string key = name.substr(0, first) + name.substr(second);
      const std::string who = name.substr(first + 1, second - first - 1);
      results_[key][who] = run.GetAdjustedCPUTime();
      unit_ = benchmark::GetTimeUnitString(run.time_unit);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [key, byWho] : results_) {
      const auto ours = byWho.find(ours_);
      if (ours == byWho.end()) continue;
      for (const auto& [who, time] : byWho) {
        if (who == ours_ || time <= 0) continue;
        std::printf("%-28s %s %.3f %s, %s %.3f %s, ratio %.2f\n", key.c_str(), ours_.c_str(),
                    ours->second, unit_, who.c_str(), time, unit_, ours->second / time);
      }
    }
    std::fflush(stdout);
  }

 private:
  std::string ours_;
  const char* unit_ = "ns";
  std::map<std::string, std::map<std::string, double>> results_;
};

// The main of a side-by-side benchmark.
inline int RunWithRatios(int argc, char** argv, const char* ours) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(ours);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace caldrix::bench
