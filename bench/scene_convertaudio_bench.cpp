// ConvertAudioFile on a three-minute stereo MP3 at 48 kHz (a tone under noise, encoded once
// through libsndfile before timing): decode, resample to 44.1 kHz and write the PCM wave. The
// result's rate and length are checked before anything is timed. The side-by-side run of the
// ffmpeg command-line program is left out: that program is not among this machine's packages.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "benchmain.h"
#include "persist/nativepath.h"
#include "platform/audio.h"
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

void BM_ConvertAudioFile(benchmark::State& state) {
  static ConvertFiles files;
  if (!files.ready) {
    state.SkipWithError("this libsndfile cannot write MP3");
    return;
  }
  const std::string source = PortableFromNative(files.source);
  const std::string target = PortableFromNative(files.target);
  platform::AudioFileInfo info;
  if (!ConvertAudioFile(target, source) ||
      !platform::ReadAudioFileInfo(files.target.string(), info) || info.rate != 44100 ||
      std::abs(double(info.frames) / info.rate - Seconds()) > 0.1) {
    state.SkipWithError("the converted file is not 44.1 kHz PCM of the source's length");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ConvertAudioFile(target, source));
  state.counters["seconds_of_audio"] = Seconds();
}
BENCHMARK(BM_ConvertAudioFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
