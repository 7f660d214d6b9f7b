// A picture file as the texture loader meets it: the DDS header alone, the whole DDS file in
// its own format and with BGRA turned into RGBA (whatever reads back must write and read back
// as the same picture), a cube map, and the texture's own load of DDS files and picture
// containers, as loaded and fitted to powers of two. The texture load is given only DDS files
// whose header reads, and containers whose levels are such files and whose stored size is at
// most 256 x 256: anything else goes on to the window toolkit's readers (not our code, and
// slow enough to pass for a hang) or is plain large work (a million pixels resampled
// under the sanitizers takes about a second).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "fuzzsupport.h"
#include "render/textures/cubetex.h"
#include "render/textures/ddsfile.h"
#include "render/textures/texture.h"

using namespace caldrix;

namespace {

uint32_t Read32(std::span<const uint8_t> data, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, data.data() + at, 4);
  return value;
}

bool IsDds(std::span<const uint8_t> data) {
  DdsInfo info;
  return ReadDdsInfo(data, &info);
}

// A container whose every level block in the file is a DDS file, of a bounded stored size.
bool IsOurContainer(std::span<const uint8_t> data) {
  if (data.size() < 256 || Read32(data, 0) != 0x12427898 || Read32(data, 4) != 100) return false;
  if (uint64_t{Read32(data, 16)} * Read32(data, 20) > 256u * 256u) return false;
  const uint32_t levels = std::min<uint32_t>(Read32(data, 24), 14);
  for (uint32_t level = 0; level < levels; ++level) {
    const uint64_t offset = Read32(data, 32 + 8 * level), size = Read32(data, 36 + 8 * level);
    if (offset + size <= data.size() && !IsDds(data.subspan(offset, size))) return false;
  }
  return true;
}

void ReadDdsFile(std::span<const uint8_t> data) {
  DdsInfo info;
  const bool header = ReadDdsInfo(data, &info);
  for (bool forceRgb : {false, true}) {
    ScratchImage image;
    const bool read = ReadDds(data, &image, forceRgb);
    fuzz::Require(!read || header, "a readable file has a readable header");
    if (!read) {
      fuzz::Require(image.IsEmpty(), "a refused file leaves no picture");
      continue;
    }
    fuzz::Require(image.width() == info.width && image.height() == info.height &&
                      image.mipLevels() == info.mipLevels,
                  "the picture is the size the header gives");
    const std::vector<uint8_t> written = WriteDds(image);
    ScratchImage again;
    fuzz::Require(ReadDds(written, &again), "what we write reads back");
    fuzz::Require(again.format() == image.format() && again.width() == image.width() &&
                      again.height() == image.height() && again.mipLevels() == image.mipLevels() &&
                      again.itemCount() == image.itemCount() &&
                      std::equal(again.pixels().begin(), again.pixels().end(),
                                 image.pixels().begin(), image.pixels().end()),
                  "what we write reads back as the same picture");
    fuzz::Require(WriteDds(again) == written, "our files round-trip byte for byte");
  }
  CubeTexture cube("cube", 0);
  cube.LoadFromMemory(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  (void)ready;
  const std::span<const uint8_t> data(bytes, size);
  ReadDdsFile(data);
  if (IsDds(data) || IsOurContainer(data)) {
    for (uint32_t flags : {kTexCpuAsLoaded, kTexCpuAsLoaded | kTexFitPow2}) {
      Texture texture("fuzz", flags);
      if (texture.LoadFromMemory(data))
        fuzz::Require(!texture.image.IsEmpty() && texture.width == texture.image.width() &&
                          texture.height == texture.image.height(),
                      "a loaded texture holds its picture");
    }
  }
  return 0;
}
