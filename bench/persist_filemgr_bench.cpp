// Resolving data paths through the file stack: 100,000 lookups (existence, then opening)
// over a library of N files held either as loose files in folders or in one ".dat" package,
// once the stack has listed what it needs (the lookups of a running program), and every name
// of the library asked for the first time by a new stack over folders nobody has listed yet
// (the first design a user opens after start-up). The names are asked in other letter case
// than stored, as old designs name them, and one in ten names no file at all. Throughput is
// in lookups per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchmain.h"
#include "persist/datapaths.h"
#include "persist/datpackageformat.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// CTest runs every benchmark once as a smoke test; a few thousand lookups show it works.
const int kLookups = bench::Workload(100000, 2000);
constexpr int kFolders = 20;

enum Holder { kLooseFiles = 0, kPackage = 1 };

std::string StoredName(int index) {
  return "data\\Library" + std::to_string(index % kFolders) + "\\Item_" + std::to_string(index) +
         ".cxm";
}

// A program folder with `files` library files, made once per size and holder, removed at exit.
class Library {
 public:
  Library(int files, Holder holder) {
    std::random_device seed;
    root_ = fs::temp_directory_path() /
            ("caldrix-filemgr-bench-" + std::to_string(seed()) + "-" + std::to_string(files));
    fs::create_directories(root_ / "data");
    std::vector<PackageSource> sources;
    for (int i = 0; i < files; ++i) {
      std::string bytes = "item " + std::to_string(i);
      if (holder == kPackage) {
        sources.push_back({StoredName(i), bytes});
        continue;
      }
      std::string relative = StoredName(i);
      std::replace(relative.begin(), relative.end(), '\\', '/');
      fs::create_directories((root_ / relative).parent_path());
      // Plain writes: a scratch library needs no flush to the disk per file.
      std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    if (holder == kPackage)
      std::ofstream(root_ / "data" / "library.dat", std::ios::binary) << BuildDatPackage(sources);
    // An installed library has not just changed: folders written a moment ago would be listed
    // afresh on every miss, since file times are too coarse to trust then.
    auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& item : fs::recursive_directory_iterator(root_)) {
      if (item.is_directory()) fs::last_write_time(item.path(), past);
    }
    fs::last_write_time(root_, past);
  }
  ~Library() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

Library& LibraryFor(int files, Holder holder) {
  static std::map<std::pair<int, int>, std::unique_ptr<Library>> libraries;
  auto& slot = libraries[{files, holder}];
  if (!slot) slot = std::make_unique<Library>(files, holder);
  return *slot;
}

// Fixed names to ask for: upper-cased stored names, and every tenth one missing.
std::vector<std::string> Requests(int files) {
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> pick(0, files - 1);
  std::vector<std::string> requests;
  requests.reserve(kLookups);
  for (int i = 0; i < kLookups; ++i) {
    std::string name = platform::ToUpperCase(StoredName(pick(random)));
    if (i % 10 == 9) name.insert(name.size() - 4, "_missing");
    requests.push_back(std::move(name));
  }
  return requests;
}

void BM_Lookup(benchmark::State& state, bool open) {
  const int files = static_cast<int>(state.range(0));
  const auto holder = static_cast<Holder>(state.range(1));
  Library& library = LibraryFor(files, holder);
  platform::SetProgramFolder(library.root());
  {
    SuperFileMgr stack;
    const std::vector<std::string> requests = Requests(files);
    // Every stored name must resolve and every missing one must not, before timing.
    for (size_t i = 0; i < 1000; ++i) {
      bool expected = i % 10 != 9;
      if (stack.Exists(requests[i]) != expected ||
          (open && (stack.Open(requests[i], TextMode::kAnsi) != nullptr) != expected)) {
        state.SkipWithError("lookup gave a wrong answer");
        platform::SetProgramFolder({});
        return;
      }
    }
    for (auto _ : state) {
      int found = 0;
      for (const std::string& request : requests) {
        if (open) {
          found += stack.Open(request, TextMode::kAnsi) != nullptr;
        } else {
          found += stack.Exists(request);
        }
      }
      benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
  }
  platform::SetProgramFolder({});
}

void BM_Exists(benchmark::State& state) { BM_Lookup(state, false); }

// Each stored name once, in random order and other letter case, every tenth missing.
std::vector<std::string> FirstRequests(int files) {
  std::vector<int> order(files);
  for (int i = 0; i < files; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(2027));
  std::vector<std::string> requests;
  for (int i = 0; i < files; ++i) {
    std::string name = platform::ToUpperCase(StoredName(order[i]));
    if (i % 10 == 9) name.insert(name.size() - 4, "_missing");
    requests.push_back(std::move(name));
  }
  return requests;
}

// First lookups: a new stack, and the library reached through a folder name the process has
// never resolved (a new link to it), so that no listing or answer is cached yet; the stack is
// built in the timed loop, as the program builds it at start-up. Few iterations: each keeps
// its folder listings and watches until the process ends.
void BM_FirstLookup(benchmark::State& state, bool open) {
  const int files = static_cast<int>(state.range(0));
  const auto holder = static_cast<Holder>(state.range(1));
  Library& library = LibraryFor(files, holder);
  const std::vector<std::string> requests = FirstRequests(files);
  static int links = 0;
  std::vector<fs::path> made;
  for (auto _ : state) {
    state.PauseTiming();
    made.push_back(library.root().parent_path() /
                   (library.root().filename().string() + "-link" + std::to_string(++links)));
    std::error_code error;
    fs::create_directory_symlink(library.root(), made.back(), error);
    platform::SetProgramFolder(made.back());
    state.ResumeTiming();
    SuperFileMgr stack;
    int found = 0;
    for (const std::string& request : requests) {
      found += open ? stack.Open(request, TextMode::kAnsi) != nullptr : stack.Exists(request);
    }
    if (found != files - files / 10) {
      state.SkipWithError("a first lookup gave a wrong answer");
      break;
    }
  }
  platform::SetProgramFolder({});
  for (const fs::path& link : made) {
    std::error_code error;
    fs::remove(link, error);
  }
  state.SetItemsProcessed(state.iterations() * files);
}
void BM_FirstExists(benchmark::State& state) { BM_FirstLookup(state, false); }
void BM_FirstOpen(benchmark::State& state) { BM_FirstLookup(state, true); }
void BM_Open(benchmark::State& state) { BM_Lookup(state, true); }

// One data path resolved to its native path (GetFullDataPath, then the file layer) again
// and again: the answer that every later lookup of a path gets. Printed beside the goal of
// 1 us a lookup ("vs_1us_goal" is the ratio).
void BM_DataPathLookup(benchmark::State& state) {
  Library& library = LibraryFor(1000, kLooseFiles);
  platform::SetProgramFolder(library.root());
  const std::vector<std::string> requests = Requests(1000);
  constexpr int kAsked = 64;  // names asked in turn, as a design's textures are
  for (int i = 0; i < kAsked; ++i) {
    if (!NativeFromPortable(GetFullDataPath(requests[i]))) {
      state.SkipWithError("a data path did not resolve");
      platform::SetProgramFolder({});
      return;
    }
  }
  for (auto _ : state) {
    for (int i = 0; i < kAsked; ++i)
      benchmark::DoNotOptimize(NativeFromPortable(GetFullDataPath(requests[i])));
  }
  state.SetItemsProcessed(state.iterations() * kAsked);
  state.counters["vs_1us_goal"] = benchmark::Counter(
      kAsked * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  platform::SetProgramFolder({});
}

// Sizes 1,000 and 10,000 files (opening at the full size only); holder 0 loose files, 1 one
// package.
BENCHMARK(BM_Exists)
    ->ArgsProduct({{1000, 10000}, {kLooseFiles, kPackage}})
    ->ArgNames({"files", "package"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)
    ->ArgsProduct({{10000}, {kLooseFiles, kPackage}})
    ->ArgNames({"files", "package"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstExists)
    ->ArgsProduct({{1000, 10000}, {kLooseFiles, kPackage}})
    ->ArgNames({"files", "package"})
    ->Iterations(bench::Workload(3, 1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstOpen)
    ->ArgsProduct({{10000}, {kLooseFiles, kPackage}})
    ->ArgNames({"files", "package"})
    ->Iterations(bench::Workload(3, 1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataPathLookup)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
