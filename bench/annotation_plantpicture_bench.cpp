// The plant label's picture cache: one miss (the render's picture alpha-strengthened, cropped,
// squared, resized to 1024, sharpened and written as a DDS) timed in turn with one hit (the
// cache finding its file), and the resize step alone beside stb_image_resize's triangle filter
// on the same 2048 x 2048 picture reduced to 1024 x 1024, where the reference was found at
// configure time. Before the resize is timed both answers are compared pixel by pixel; the
// counters give the largest and the mean difference of a channel.
//
// The render is a stand-in that hands over a copy of a drawn 2048 x 2048 plant (a trunk under
// a round crown of leaves of many greens, on a transparent background): a real render needs
// the GPU and the plant library, and is the model preview's benchmark's subject.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "annotation/plantpicturecache.h"
#include "benchmain.h"
#include "mesh_ratio.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/textures/imagefiles.h"

#ifdef CALDRIX_HAVE_STB_RESIZE
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
#endif

namespace caldrix {
namespace {

namespace fs = std::filesystem;
namespace pf = pixelformat;

constexpr uint32_t kSide = plantpicturecache::kRenderSize;

// A small stable hash, for the leaves' colours and holes.
uint32_t Mix(uint32_t x, uint32_t y) {
  uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  return h ^ (h >> 12);
}

// The drawn plant: its crown touches all four sides, so the crop keeps the whole 2048 square.
ScratchImage DrawnPlant() {
  ScratchImage image;
  if (!image.Initialize(pf::kR8G8B8A8Unorm, kSide, kSide)) return image;
  std::span<uint8_t> pixels = image.Level(0);
  std::fill(pixels.begin(), pixels.end(), uint8_t{0});
  const float centre = kSide / 2.0f;
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
      const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
      const uint32_t h = Mix(x / 3, y / 3);
      if (std::sqrt(dx * dx + dy * dy) <= centre && (h & 7) != 0) {
        p[0] = static_cast<uint8_t>(20 + (h >> 8) % 60);
        p[1] = static_cast<uint8_t>(90 + (h >> 16) % 140);
        p[2] = static_cast<uint8_t>(10 + (h >> 24) % 50);
        p[3] = static_cast<uint8_t>(100 + (h >> 4) % 156);
      } else if (std::fabs(dx) < 60 && dy > 0) {
        p[0] = 90, p[1] = 60, p[2] = 30, p[3] = 255;
      }
    }
  return image;
}

const ScratchImage& Plant() {
  static const ScratchImage plant = DrawnPlant();
  return plant;
}

ScratchImage CopyOf(const ScratchImage& image) {
  ScratchImage copy;
  if (copy.Initialize(image.format(), image.width(), image.height()))
    std::copy(image.Level(0).begin(), image.Level(0).end(), copy.Level(0).begin());
  return copy;
}

// A private custom data folder and file manager for the cache, removed afterwards.
struct CacheScene {
  CacheScene() {
    std::string root = (fs::temp_directory_path() / "caldrix-plantpicture-XXXXXX").string();
    if (mkdtemp(root.data())) folder = root;
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    SetDefaultFolder(kFolderCustomData, PortableFromNative(folder / "custom") + "\\");
    plantpicturecache::SetRenderer([](std::string_view) { return CopyOf(Plant()); });
  }
  ~CacheScene() {
    plantpicturecache::SetRenderer({});
    SetDefaultFolder(kFolderCustomData, "");
    SetSuperFileMgr(nullptr);
    platform::SetProgramFolder({});
    std::error_code error;
    if (!folder.empty()) fs::remove_all(folder, error);
  }
  SuperFileMgr files;
  fs::path folder;
};

constexpr const char* kPlantPath = "data\\hdplant\\form\\maple.hdt";

void BM_CacheMissAndHit(benchmark::State& state) {
  CacheScene scene;
  if (scene.folder.empty()) return state.SkipWithError("no temporary folder");
  const std::string cached = plantpicturecache::GetCachedPicture(kPlantPath);
  const auto native = NativeFromPortable(cached);
  if (!native || !fs::exists(*native)) return state.SkipWithError("the miss wrote no picture");
  const uint64_t rendersBefore = plantpicturecache::RenderCount();
  bool answered = true;
  // The miss removes the cache file first (microseconds beside the picture's work).
  auto miss = [&] {
    std::error_code error;
    fs::remove(*native, error);
    answered = answered && plantpicturecache::GetCachedPicture(kPlantPath) == cached;
  };
  auto hit = [&] { answered = answered && plantpicturecache::GetCachedPicture(kPlantPath) == cached; };
  const bench::InTurnSeconds total = bench::TimeInTurn(state, miss, hit);
  if (!answered) return state.SkipWithError("the cache answered another file");
  if (plantpicturecache::RenderCount() - rendersBefore !=
      static_cast<uint64_t>(state.iterations()))
    return state.SkipWithError("a hit rendered, or a miss did not");
  bench::SetInTurnCounters(state, total, static_cast<double>(state.iterations()), 1e3,
                           "miss_ms", "hit_ms");
}
BENCHMARK(BM_CacheMissAndHit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResizeOurs(benchmark::State& state) {
  const ScratchImage& plant = Plant();
  for (auto _ : state) {
    ScratchImage picture = ResizeImageToFit(plant, plantpicturecache::kPictureSize,
                                            plantpicturecache::kPictureSize, 1.0f);
    benchmark::DoNotOptimize(picture.Level(0).data());
  }
}
BENCHMARK(BM_ResizeOurs)
    ->Name("Resize/Ours/2048")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

#ifdef CALDRIX_HAVE_STB_RESIZE
// stb's triangle filter on straight (not premultiplied) linear channels with clamped edges,
// as ours resamples.
bool StbResize(const ScratchImage& in, ScratchImage* out) {
  const uint32_t size = plantpicturecache::kPictureSize;
  if (!out->Initialize(pf::kR8G8B8A8Unorm, size, size)) return false;
  return stbir_resize_uint8_generic(in.Level(0).data(), static_cast<int>(in.width()),
                                    static_cast<int>(in.height()), 0, out->Level(0).data(),
                                    static_cast<int>(size), static_cast<int>(size), 0, 4,
                                    STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                                    STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr) != 0;
}

void BM_ResizeStb(benchmark::State& state) {
  const ScratchImage& plant = Plant();
  ScratchImage theirs;
  const ScratchImage ours = ResizeImageToFit(plant, plantpicturecache::kPictureSize,
                                             plantpicturecache::kPictureSize, 1.0f);
  if (!StbResize(plant, &theirs) || ours.IsEmpty())
    return state.SkipWithError("a resize gave nothing");
  // Both answers must agree before either figure means anything.
  int largest = 0;
  double sum = 0;
  const std::span<const uint8_t> a = ours.Level(0), b = theirs.Level(0);
  for (size_t i = 0; i < a.size(); ++i) {
    const int d = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    largest = std::max(largest, d);
    sum += d;
  }
  const double mean = sum / static_cast<double>(a.size());
  state.counters["max_diff"] = largest;
  state.counters["mean_diff"] = mean;
  if (largest > 8 || mean > 0.5) return state.SkipWithError("the two resizes disagree");
  for (auto _ : state) {
    StbResize(plant, &theirs);
    benchmark::DoNotOptimize(theirs.Level(0).data());
  }
}
BENCHMARK(BM_ResizeStb)
    ->Name("Resize/stb_image_resize/2048")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  // CPU time is the work (ours runs on several threads), wall time the wait.
  return caldrix::bench::RunWithRatios(argc, argv, "Ours", false, true);
}
