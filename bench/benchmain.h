#pragma once

// The defaults every benchmark runs with, in one place: 5 repetitions of each case, reported
// as their aggregates (the median among them), because the build machines are shared and a
// single run follows their load. The smoke run that CI makes (CALDRIX_BENCH_SMOKE set) keeps
// one repetition. Flags given on the command line win over these defaults.

#include <filesystem>
#include <string>

namespace caldrix::bench {

constexpr int kRepetitions = 5;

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
