/*
 * Finds a plant's label picture on disk or makes it. GetCachedPicture works out the file name from
 * the plant file's identity, and on a miss sends the render through MakeLabelPicture and saves the
 * result. When that save fails, the picture goes to a temporary file that is remembered for the
 * run. The renderer, the render counter and the remembered files sit in one shared state without a
 * lock, so calls must stay on one thread.
 */
#include "annotation/plantpicturecache.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <system_error>

#include "foundation/log.h"
#include "library/modelpreview.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "plants/plantinfo.h"
#include "plants/plantmodelref.h"
#include "platform/geometry.h"
#include "render/textures/imagefiles.h"
#include "render/textures/texutils.h"

namespace caldrix::plantpicturecache {

namespace {

namespace pf = pixelformat;

constexpr const char* kCacheFolder = "plant_label\\cache\\";

struct CacheState {
  PlantRenderer renderer;
  uint64_t renders = 0;
  // Pictures whose cache file could not be written: cache path -> the stand-in file.
  std::map<std::string, std::string> standIns;
};

CacheState& State() {
  static CacheState state;
  return state;
}

// Gives an empty image when the model cannot be had. Sharpening is off here because
// MakeLabelPicture sharpens after the reduction. `plant` stays in scope until the render is done,
// since the model pointer comes from it.
ScratchImage RenderWithLibrary(std::string_view path) {
  PlantModelRef plant(path, static_cast<float>(kAgeMonths), kSeasonSummer, 0);
  Model* model = plant.model();
  if (!model) return {};
  ModelPictureOptions options;
  options.exposureBias = 0.2f;
  options.renderSize = kRenderSize;
  options.outputSize = kRenderSize;
  options.sharpening = 0;
  options.passMask = kTransparentPass;
  return RenderModelPicture(path, model, options);
}

// 64-bit FNV-1a: stable between runs and builds, unlike std::hash.
uint64_t HashBytes(uint64_t hash, std::string_view bytes) {
  // The running hash is passed in and returned, so calls can be chained: PlantFileKey hashes the
  // path first and continues with the numbers.
  for (const char c : bytes) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

// The plant file's identity: its data path without case, its size and its time.
uint64_t PlantFileKey(const std::string& file) {
  std::string lower = MakeRelativeDataPath(file);
  // Spellings that differ only in case give one key. The unsigned char parameter matters, as
  // std::tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Size and time stay 0 when they cannot be read; the key is then made from what is left.
  uint64_t size = 0;
  if (const auto native = NativeFromPortable(GetFullDataPath(file))) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(*native, error);
    if (!error) size = static_cast<uint64_t>(bytes);
  }
  const FileTime time = GetSuperFileMgr() ? GetSuperFileMgr()->GetFileTime(file) : 0;
  // Two bars, two numbers of up to 20 digits and the end mark need 43 bytes at most.
  char numbers[48];
  std::snprintf(numbers, sizeof numbers, "|%" PRIu64 "|%" PRIu64, size, time);
  return HashBytes(HashBytes(0xCBF29CE484222325ull, lower), numbers);
}

bool FileExists(const std::string& path) {
  SuperFileMgr* files = GetSuperFileMgr();
  return files && files->Exists(path);
}

}  // namespace

void SetRenderer(PlantRenderer renderer) { State().renderer = std::move(renderer); }

uint64_t RenderCount() { return State().renders; }

std::string CachedPicturePath(std::string_view path) {
  const std::string file = SplitResourcePath(path);
  const std::string folder = GetCustomDataFolder() + kCacheFolder;
  char key[24];
  std::snprintf(key, sizeof key, "_%016" PRIx64, PlantFileKey(file));
  const std::string keyed = folder + GetFileTitle(file) + key + ".dds";
  // The keyed file wins over the early name. When neither exists the keyed path is answered, so a
  // new picture is written under that name.
  if (FileExists(keyed)) return keyed;
  const std::string early = folder + GetFileTitle(file) + ".dds";
  return FileExists(early) ? early : keyed;
}

ScratchImage MakeLabelPicture(ScratchImage rendered, uint32_t size) {
  if (rendered.IsEmpty() || rendered.format() != pf::kR8G8B8A8Unorm || size == 0) return {};
  const uint32_t width = rendered.width();
  const uint32_t height = rendered.height();
  std::span<uint8_t> pixels = rendered.Level(0);
  // Thin leaves and soft edges become more opaque.
  bool any = false;
  // Alpha is the fourth byte of each pixel. The product is an int, so it cannot wrap before the
  // limit: 100 becomes 200, and 200 becomes 255.
  for (size_t i = 3; i < pixels.size(); i += 4) {
    pixels[i] = static_cast<uint8_t>(std::min(2 * pixels[i], 255));
    any = any || pixels[i] != 0;
  }
  // A render with no visible pixel gives no picture, rather than the widening's corner box.
  if (!any) return {};
  const platform::Rect box =
      GetOpaqueBounds(reinterpret_cast<const uint32_t*>(pixels.data()), static_cast<int>(width),
                      static_cast<int>(height), static_cast<int>(width));
  const int w = box.right - box.left;
  const int h = box.bottom - box.top;
  if (w <= 0 || h <= 0) return {};
  const int s = std::max(w, h);
  ScratchImage square;
  if (!square.Initialize(pf::kR8G8B8A8Unorm, static_cast<uint32_t>(s), static_cast<uint32_t>(s)))
    return {};
  std::span<uint8_t> out = square.Level(0);
  // A plant 300 wide and 500 high gets a square of 500 with x0 = 250 - 150 = 100 and y0 = 0. Odd
  // sizes still fit: a width of 3 in a square of 4 runs from 1 up to 4.
  const int x0 = s / 2 - w / 2;
  const int y0 = s / 2 - h / 2;
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[(static_cast<size_t>(y0 + y) * s + x0) * 4],
                &pixels[(static_cast<size_t>(box.top + y) * width + box.left) * 4],
                static_cast<size_t>(w) * 4);
  // Frees the large render before the resize needs memory; `pixels` must not be used after this.
  rendered.Clear();
  ScratchImage picture = ResizeImageToFit(square, size, size, 1.0f);
  if (picture.IsEmpty()) return {};
  // The centre weight is a shared setting, so it is put back after the filter. With a weight of 10
  // the scale is 1 / (10 - 8) = 0.5; a weight of 8 would divide by zero.
  const int32_t saved = SharpenCentreWeight();
  SetSharpenCentreWeight(kSharpenWeight);
  FilterImage3x3(picture.Level(0).data(), picture.width(), picture.height(), picture.width(),
                 1.0f / static_cast<float>(kSharpenWeight - 8));
  SetSharpenCentreWeight(saved);
  return picture;
}

std::string GetCachedPicture(std::string_view path) {
  const std::string cached = CachedPicturePath(path);
  if (FileExists(cached)) return cached;
  CacheState& state = State();
  if (const auto known = state.standIns.find(cached); known != state.standIns.end())
    if (FileExists(known->second)) return known->second;
  const std::string file = SplitResourcePath(path);
  // Counts attempts, including those that give no picture.
  ++state.renders;
  ScratchImage picture =
      MakeLabelPicture(state.renderer ? state.renderer(file) : RenderWithLibrary(file));
  if (picture.IsEmpty()) return cached;
  if (SaveImageDds(cached, picture, 0, 0, true)) return cached;
  // The custom data folder cannot take it: the picture lives in a temporary file for this run.
  const std::string standIn = MakeUniqueTempFileName(".dds");
  LogMessage("Plant label: cannot write %s, picture kept for this run", cached.c_str());
  // When the temporary file fails too, nothing is remembered and the next call renders again; the
  // answered path then has no file behind it.
  if (standIn.empty() || !SaveImageDds(standIn, picture, 0, 0, true)) return cached;
  state.standIns[cached] = standIn;
  return standIn;
}

}  // namespace caldrix::plantpicturecache
