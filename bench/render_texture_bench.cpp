// Throughput of the texture loader's CPU steps on one square picture (2048 x 2048; 128 x 128
// in the smoke run), in megabytes of 8-bit RGBA pixels a second:
// reading our DDS files, decoding PNG through the window toolkit, decoding BC1 and BC3
// blocks, making the mip chain with the triangle filter, and block compression to BC1, BC3
// and BC5. Each result is checked before it is timed. The steps run on several threads, so the
// figures are of wall time.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "benchmain.h"
#include "platform/image.h"
#include "render/textures/ddsfile.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"

namespace caldrix {
namespace {

namespace pf = pixelformat;

uint32_t Size() { return bench::Workload(2048u, 128u); }

// A smooth picture with some noise, like a photograph: gradients that compress sensibly.
const ScratchImage& Picture() {
  static const ScratchImage picture = [] {
    const uint32_t size = Size();
    ScratchImage image;
    image.Initialize(pf::kR8G8B8A8Unorm, size, size);
    uint8_t* p = image.Level(0).data();
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < size; ++y)
      for (uint32_t x = 0; x < size; ++x, p += 4) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t noise = seed >> 28;
        p[0] = static_cast<uint8_t>((x * 255 / size + noise) & 0xFF);
        p[1] = static_cast<uint8_t>((y * 255 / size + noise) & 0xFF);
        p[2] = static_cast<uint8_t>(((x + y) * 127 / size) & 0xFF);
        p[3] = static_cast<uint8_t>(255 - (x * 64 / size));
      }
    return image;
  }();
  return picture;
}

const ScratchImage& Compressed(uint32_t format) {
  static ScratchImage bc1, bc3;
  ScratchImage& image = format == pf::kBC1Unorm ? bc1 : bc3;
  if (image.IsEmpty()) CompressPicture(Picture(), format, &image);
  return image;
}

void SetPixelBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Picture().LevelSize(0)));
}

void BM_ReadDds(benchmark::State& state) {
  const std::vector<uint8_t> file = WriteDds(Picture());
  ScratchImage read;
  if (!ReadDds(file, &read) || read.LevelSize(0) != Picture().LevelSize(0) ||
      std::memcmp(read.Level(0).data(), Picture().Level(0).data(), read.LevelSize(0)) != 0) {
    state.SkipWithError("DDS file did not read back");
    return;
  }
  for (auto _ : state) {
    ScratchImage image;
    benchmark::DoNotOptimize(ReadDds(file, &image));
  }
  SetPixelBytes(state);
}
BENCHMARK(BM_ReadDds)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodePng(benchmark::State& state) {
  const uint32_t size = Size();
  platform::Image image(static_cast<int>(size), static_cast<int>(size));
  std::memcpy(image.bits(), Picture().Level(0).data(), Picture().LevelSize(0));
  const std::vector<uint8_t> png = image.Encode("png");
  if (platform::Image::Decode(png.data(), png.size()).width() != static_cast<int>(size)) {
    state.SkipWithError("PNG did not read back");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(platform::Image::Decode(png.data(), png.size()));
  SetPixelBytes(state);
}
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeBlocks(benchmark::State& state) {
  const uint32_t format = static_cast<uint32_t>(state.range(0));
  const ScratchImage& compressed = Compressed(format);
  ScratchImage decoded;
  if (!DecompressPicture(compressed, &decoded) || decoded.width() != Size()) {
    state.SkipWithError("blocks did not decode");
    return;
  }
  for (auto _ : state) {
    ScratchImage out;
    benchmark::DoNotOptimize(DecompressPicture(compressed, &out));
  }
  SetPixelBytes(state);
}
BENCHMARK(BM_DecodeBlocks)
    ->ArgName("format")
    ->Arg(pf::kBC1Unorm)
    ->Arg(pf::kBC3Unorm)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MipChain(benchmark::State& state) {
  ScratchImage check = Picture();
  if (!GenerateMipChain(&check) ||
      check.mipLevels() != ScratchImage::FullMipCount(Size(), Size())) {
    state.SkipWithError("no full mip chain");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ScratchImage image = Picture();
    state.ResumeTiming();
    benchmark::DoNotOptimize(GenerateMipChain(&image));
  }
  SetPixelBytes(state);
}
BENCHMARK(BM_MipChain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Compress(benchmark::State& state) {
  const uint32_t format = static_cast<uint32_t>(state.range(0));
  ScratchImage compressed;
  if (!CompressPicture(Picture(), format, &compressed) || compressed.format() != format) {
    state.SkipWithError("not compressed");
    return;
  }
  for (auto _ : state) {
    ScratchImage out;
    benchmark::DoNotOptimize(CompressPicture(Picture(), format, &out));
  }
  SetPixelBytes(state);
}
BENCHMARK(BM_Compress)
    ->ArgName("format")
    ->Arg(pf::kBC1Unorm)
    ->Arg(pf::kBC3Unorm)
    ->Arg(pf::kBC5Unorm)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
