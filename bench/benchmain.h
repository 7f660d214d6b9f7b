#pragma once

// The defaults every benchmark runs with, in one place: 5 repetitions of each case, reported
// as their aggregates (the median among them), because the build machines are shared and a
// single run follows their load. The smoke run that CI makes (CALDRIX_BENCH_SMOKE set) keeps
// one repetition. Flags given on the command line win over these defaults.

#include <filesystem>

namespace caldrix::bench {

constexpr int kRepetitions = 5;

// benchmark::Initialize with the defaults above. False (after saying which) when arguments
// are left that Google Benchmark does not know: the caller then exits with 1.
bool Initialize(int* argc, char** argv);

// The main of a benchmark that needs nothing else: Initialize, run, shut down.
int Main(int argc, char** argv);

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
