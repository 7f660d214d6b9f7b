// A movie's frames through the writer's stages: the BGRA to YUV 4:2:0 conversion beside a
// plain sws_scale call on the same frame, and the encoding (H.264 at 1920 x 1080, HEVC at
// 3840 x 2160) in frames per second. Beside the H.264 encoding, the `ffmpeg` program encodes
// the same frames from a raw BGRA file with `-c:v libx264 -b:v 10M` (when it is installed:
// scripts/install-deps --bench); both times and their ratio are printed. The render and the
// read-back of a frame are the renderer's and the view's and are measured by their
// benchmarks; this one starts from the frame buffer.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "benchmain.h"
#include "output/movieencoder.h"
#include "platform/files.h"
#include "platform/process.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// A frame that changes from frame to frame, as a moving camera's does.
std::vector<uint32_t> TestFrame(int width, int height, int index) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] =
          0xff000000u | static_cast<uint32_t>(((x + index * 4) & 0xff) << 16 |
                                               ((y * 3) & 0xff) << 8 | ((x ^ y) & 0xff));
  return pixels;
}

fs::path Scratch(const char* name) { return fs::temp_directory_path() / name; }

void ConvertFrames(benchmark::State& state) {
  const int width = bench::Workload(1920, 480);
  const int height = bench::Workload(1080, 270);
  const std::vector<uint32_t> frame = TestFrame(width, height, 0);
  MovieEncoderParams params;
  params.width = width;
  params.height = height;
  MovieEncoder encoder;
  if (!encoder.Open(Scratch("caldrix_bench_convert.mp4"), params)) {
    state.SkipWithError("no encoder");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(encoder.ConvertFrame(frame.data()));
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The reference: one sws_scale call from a top-down BGRA frame into a YUV 4:2:0 picture.
void ConvertFramesPlain(benchmark::State& state) {
  const int width = bench::Workload(1920, 480);
  const int height = bench::Workload(1080, 270);
  const std::vector<uint32_t> frame = TestFrame(width, height, 0);
  SwsContext* scale = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  AVFrame* picture = av_frame_alloc();
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = width;
  picture->height = height;
  av_frame_get_buffer(picture, 0);
  const uint8_t* source[4] = {reinterpret_cast<const uint8_t*>(frame.data()), nullptr, nullptr,
                              nullptr};
  const int stride[4] = {4 * width, 0, 0, 0};
  for (auto _ : state)
    benchmark::DoNotOptimize(
        sws_scale(scale, source, stride, 0, height, picture->data, picture->linesize));
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  av_frame_free(&picture);
  sws_freeContext(scale);
}

// Encodes `frames` frames (converted beforehand, not timed) and returns the seconds taken.
double EncodeSeconds(int format, int width, int height, int frames, const fs::path& file) {
  std::vector<std::vector<uint32_t>> buffers;
  for (int i = 0; i < frames; ++i) buffers.push_back(TestFrame(width, height, i));
  MovieEncoderParams params;
  params.format = format;
  params.width = width;
  params.height = height;
  params.bitrate = format == 1 ? 56000 : 10000;
  MovieEncoder encoder;
  if (!encoder.Open(file, params)) return -1.0;
  double seconds = 0.0;
  for (int i = 0; i < frames; ++i) {
    encoder.ConvertFrame(buffers[static_cast<size_t>(i)].data());
    const auto start = std::chrono::steady_clock::now();
    encoder.EncodeFrame(i);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const auto start = std::chrono::steady_clock::now();
  if (!encoder.Finish()) return -1.0;
  return seconds + std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The `ffmpeg` program on the same frames as a raw BGRA file; seconds, or -1 without it.
double ReferenceSeconds(int width, int height, int frames) {
  const fs::path program = "/usr/bin/ffmpeg";
  std::error_code missing;
  if (!fs::exists(program, missing)) return -1.0;
  const fs::path raw = Scratch("caldrix_bench_frames.bgra");
  {
    std::FILE* out = std::fopen(raw.c_str(), "wb");
    if (!out) return -1.0;
    for (int i = 0; i < frames; ++i) {
      // Top row first, as the program reads raw video.
      std::vector<uint32_t> frame = TestFrame(width, height, i);
      for (int y = height - 1; y >= 0; --y)
        std::fwrite(frame.data() + static_cast<size_t>(y) * width, 4, static_cast<size_t>(width), out);
    }
    std::fclose(out);
  }
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  platform::Process ffmpeg;
  const auto start = std::chrono::steady_clock::now();
  if (!ffmpeg.Start(program,
                    {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", size, "-r",
                     "30", "-i", raw.string(), "-c:v", "libx264", "-b:v", "10M",
                     Scratch("caldrix_bench_reference.mp4").string()},
                    {}) ||
      !ffmpeg.Wait() || ffmpeg.exitCode() != 0)
    return -1.0;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove(raw, missing);
  return seconds;
}

void EncodeFrames(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const int width = format == 1 ? bench::Workload(3840, 960) : bench::Workload(1920, 480);
  const int height = format == 1 ? bench::Workload(2160, 540) : bench::Workload(1080, 270);
  const int frames = bench::Workload(format == 1 ? 8 : 30, 4);
  if (!MovieEncoder::HasEncoder(format)) {
    state.SkipWithError("no encoder");
    return;
  }
  double seconds = 0.0;
  for (auto _ : state) {
    seconds = EncodeSeconds(format, width, height, frames, Scratch("caldrix_bench_encode.mp4"));
    state.SetIterationTime(seconds);
  }
  state.counters["frames_per_s"] = seconds > 0.0 ? frames / seconds : 0.0;
  if (format == 0) {
    // The program's time includes reading the raw file and converting its frames.
    const double reference = ReferenceSeconds(width, height, frames);
    if (reference > 0.0) {
      state.counters["ffmpeg_frames_per_s"] = frames / reference;
      std::printf("H.264 %dx%d, %d frames: ours %.3f s (encoding), ffmpeg %.3f s (whole run), "
                  "ratio %.2f\n",
                  width, height, frames, seconds, reference, seconds / reference);
    }
  }
}

BENCHMARK(ConvertFrames)->Name("MovieConvert/caldrix")->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertFramesPlain)->Name("MovieConvert/sws_scale")->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeFrames)
    ->Name("MovieEncode")
    ->ArgName("hevc")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
