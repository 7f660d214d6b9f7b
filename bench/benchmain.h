#pragma once

// The defaults every benchmark runs with, in one place: 5 repetitions of each case, reported
// as their aggregates (the median among them), because the build machines are shared and a
// single run follows their load. The smoke run that CI makes (CALDRIX_BENCH_SMOKE set) keeps
// one repetition and small workloads (below). Flags given on the command line win over these
// defaults.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace caldrix::bench {

constexpr int kRepetitions = 5;

// True in the smoke run that CI makes of every benchmark (CALDRIX_BENCH_SMOKE set): each case
// runs once on a small workload, so that a broken benchmark (its scene, its timed body, its
// checks) still shows, in seconds instead of minutes. A real run keeps its full workloads.
bool Smoke();

// A benchmark's workload: `full` in a real run, `small` in the smoke run.
template <class T>
T Workload(T full, T small) {
  return Smoke() ? small : full;
}

// The side of a rendered picture: `full` in a real run, a quarter of it in the smoke run (the
// same shape, a sixteenth of the pixels).
inline int PictureSide(int full) { return Workload(full, full / 4); }

// The sizes of a sweep as cases of `b`, one argument each: all of them in a real run, those up
// to `smokeLargest` in the smoke run.
void SizeCases(benchmark::internal::Benchmark* b, std::initializer_list<int64_t> sizes,
               int64_t smokeLargest);

// benchmark::Initialize with the defaults above. False (after saying which) when arguments
// are left that Google Benchmark does not know: the caller then exits with 1.
bool Initialize(int* argc, char** argv);

// The main of a benchmark that needs nothing else: Initialize, run, shut down.
int Main(int argc, char** argv);

// The main of a benchmark that compiles GPU programs: the same in a private cache folder
// (below), with the machine's load averages among the context lines when `printLoad` is set,
// and `release` (when given) called after the run, before the shutdown, to free what the
// benchmark kept for the whole run (its device and scene).
int MainWithPrivateCache(int argc, char** argv, void (*release)() = nullptr,
                         bool printLoad = false);

// The process's resident memory in bytes now ("VmRSS") or at its peak since the last
// ResetPeakMemory ("VmHWM"), as Linux reports them; 0 where the system does not say.
double ResidentMemory(const char* field);
void ResetPeakMemory();

// The processor time of the calling thread, in seconds: what a run costs the thread itself,
// apart from its helpers and from other work on the machine.
double ThreadSeconds();

// The 1, 5 and 15 minute load averages of the machine, as /proc/loadavg gives them.
std::string LoadAverages();

// Points XDG_CACHE_HOME at a fresh folder under the temporary folder while it lives, so that
// the programs a benchmark compiles go to a private cache, never the user's; removes the
// folder at its end.
class PrivateCacheFolder {
 public:
  PrivateCacheFolder();
  ~PrivateCacheFolder();
  PrivateCacheFolder(const PrivateCacheFolder&) = delete;
  PrivateCacheFolder& operator=(const PrivateCacheFolder&) = delete;

 private:
  std::filesystem::path folder_;
};

}  // namespace caldrix::bench
