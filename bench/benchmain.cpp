/*
 * Adds the shared defaults to a benchmark's command line, runs the registered cases, and reads
 * memory, load and thread time from Linux. Both mains go through Initialize, which hands Google
 * Benchmark an extended copy of the arguments and ends the run if one is left unknown. The smoke
 * variable cuts both the repetitions and the size sweeps.
 */
#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix::bench {
namespace {

// Compares prefixes, so "--benchmark_repetitions" also matches "--benchmark_repetitions=3".
bool HasFlag(int argc, char** argv, std::string_view flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).substr(0, flag.size()) == flag) return true;
  }
  return false;
}

}  // namespace

bool Smoke() { return std::getenv("CALDRIX_BENCH_SMOKE") != nullptr; }

void SizeCases(benchmark::internal::Benchmark* b, std::initializer_list<int64_t> sizes,
               int64_t smokeLargest) {
  for (const int64_t size : sizes) {
    if (!Smoke() || size <= smokeLargest) b->Arg(size);
  }
}

bool Initialize(int* argc, char** argv) {
  // The arguments with the defaults added; they must outlive the run, as Google Benchmark
  // keeps pointers into them.
  static std::vector<std::string> texts;
  static std::vector<char*> args;
  texts.assign(argv, argv + *argc);
  const bool smoke = Smoke();
  if (!HasFlag(*argc, argv, "--benchmark_repetitions")) {
    texts.push_back("--benchmark_repetitions=" + std::to_string(smoke ? 1 : kRepetitions));
    if (!smoke && !HasFlag(*argc, argv, "--benchmark_display_aggregates_only") &&
        !HasFlag(*argc, argv, "--benchmark_report_aggregates_only")) {
      texts.push_back("--benchmark_display_aggregates_only=true");
    }
  }
  // Pointers are taken only once `texts` is complete: a later push_back could move the strings and
  // leave them dangling.
  args.clear();
  for (std::string& text : texts) args.push_back(text.data());
  args.push_back(nullptr);
  int count = static_cast<int>(texts.size());
  benchmark::Initialize(&count, args.data());
  // Initialize has removed the flags it knows and lowered `count`, so anything beyond the
  // program's name is unknown.
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
  // What remains is the program's name alone.
  *argc = 1;
  return true;
}

int Main(int argc, char** argv) {
  if (!Initialize(&argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

int MainWithPrivateCache(int argc, char** argv, void (*release)(), bool printLoad) {
  // Set before Initialize and destroyed on return, so the folder outlasts `release` and the
  // shutdown.
  const PrivateCacheFolder cache;
  if (!Initialize(&argc, argv)) return 1;
  if (printLoad) benchmark::AddCustomContext("load", LoadAverages());
  benchmark::RunSpecifiedBenchmarks();
  if (release) release();
  benchmark::Shutdown();
  return 0;
}

double ResidentMemory(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t length = std::strlen(field);
  // The colon must follow the name directly, so a mere prefix of a longer field does not match.
  // The kernel reports kB: 2048 becomes 2048 * 1024 = 2097152 bytes.
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
      return std::strtod(line.c_str() + length + 1, nullptr) * 1024.0;
  }
  return 0;
}

// Writing 5 resets the kernel's peak; the temporary stream flushes as it closes at the end of the
// statement.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

std::string LoadAverages() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

PrivateCacheFolder::PrivateCacheFolder()
    : folder_(std::filesystem::temp_directory_path() /
              ("caldrix-bench-cache-" + std::to_string(std::random_device()()))) {
  setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
}

PrivateCacheFolder::~PrivateCacheFolder() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace caldrix::bench
