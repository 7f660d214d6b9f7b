// ConvertAudioFile on a three-minute stereo MP3 at 48 kHz (a tone under noise, encoded once
// through libsndfile before timing): decode, resample to 44.1 kHz and write the PCM wave. The
// result's rate and length are checked before anything is timed. Beside it the `ffmpeg`
// program (scripts/install-deps --bench) converts the same file with `-ar 44100`; its result is
// checked the same way, and both times and their ratio are printed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "benchmain.h"
#include "persist/nativepath.h"
#include "platform/audio.h"
#include "platform/process.h"
#include "scene/convertaudio.h"

namespace caldrix {
namespace {

constexpr int kSourceRate = 48000;

// Three minutes; ten seconds in CI's smoke run.
int Seconds() { return bench::Workload(180, 10); }

struct ConvertFiles {
  ConvertFiles() {
    const int seconds = Seconds();
    folder = std::filesystem::temp_directory_path() /
             ("caldrix-convert-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    std::vector<int16_t> samples;
    samples.reserve(size_t{2} * kSourceRate * seconds);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-800, 800);
    for (int i = 0; i < kSourceRate * seconds; ++i) {
      const auto v = static_cast<int16_t>(9000.0 * std::sin(2.0 * M_PI * 440.0 * i / kSourceRate) +
                                          noise(random));
      samples.push_back(v);
      samples.push_back(v);
    }
    source = folder / "in.mp3";
    ready = platform::WriteWaveFile(source.string(), samples, 2, kSourceRate);
    target = folder / "out.wav";
  }
  ~ConvertFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder, source, target;
  bool ready = false;
};

ConvertFiles& Files() {
  static ConvertFiles files;
  return files;
}

// Whether `file` is 44.1 kHz audio of the source's length.
bool IsConverted(const std::filesystem::path& file) {
  platform::AudioFileInfo info;
  return platform::ReadAudioFileInfo(file.string(), info) && info.rate == 44100 &&
         std::abs(double(info.frames) / info.rate - Seconds()) <= 0.1;
}

// The mean seconds of our conversions, for the reference's ratio.
double& OursSeconds() {
  static double seconds = 0.0;
  return seconds;
}

void BM_ConvertAudioFile(benchmark::State& state) {
  ConvertFiles& files = Files();
  if (!files.ready) {
    state.SkipWithError("this libsndfile cannot write MP3");
    return;
  }
  const std::string source = PortableFromNative(files.source);
  const std::string target = PortableFromNative(files.target);
  if (!ConvertAudioFile(target, source) || !IsConverted(files.target)) {
    state.SkipWithError("the converted file is not 44.1 kHz PCM of the source's length");
    return;
  }
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ConvertAudioFile(target, source));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  OursSeconds() = seconds / static_cast<double>(state.iterations());
  state.counters["seconds_of_audio"] = Seconds();
}
BENCHMARK(BM_ConvertAudioFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// `ffmpeg -i in.mp3 -ar 44100 out.wav` on the same file (the whole run of the program).
void BM_ConvertAudioFfmpeg(benchmark::State& state) {
  const std::filesystem::path program = "/usr/bin/ffmpeg";
  std::error_code missing;
  ConvertFiles& files = Files();
  if (!files.ready || !std::filesystem::exists(program, missing)) {
    state.SkipWithError("no ffmpeg program or no source file");
    return;
  }
  const std::filesystem::path target = files.folder / "ffmpeg.wav";
  auto run = [&] {
    platform::Process ffmpeg;
    return ffmpeg.Start(program,
                        {"-v", "error", "-y", "-i", files.source.string(), "-ar", "44100",
                         target.string()},
                        {}) &&
           ffmpeg.Wait() && ffmpeg.exitCode() == 0;
  };
  if (!run() || !IsConverted(target)) {
    state.SkipWithError("ffmpeg's file is not 44.1 kHz audio of the source's length");
    return;
  }
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  seconds /= static_cast<double>(state.iterations());
  if (OursSeconds() > 0.0)
    std::printf("%d s of audio: ours %.3f s, ffmpeg %.3f s, ratio %.2f\n", Seconds(),
                OursSeconds(), seconds, OursSeconds() / seconds);
}
BENCHMARK(BM_ConvertAudioFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
