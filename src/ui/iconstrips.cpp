/*
 * Finds, builds and loads two icon strips, each a single row of equal cells. The Prepare functions
 * choose the file and render the SVG icons into a new one when no cache is on disk. Rendering the
 * small strip also sets the slot widths in the shared icon table, and a trailer behind the PNG
 * data brings them back when a cached file is used. A strip that cannot be written stays in memory
 * under its path, where LoadIconStripBitmaps looks when the file cannot be read, so preparing has
 * to come before loading.
 */
#include "ui/iconstrips.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/files.h"
#include "platform/image.h"
#include "ui/bitmap.h"
#include "ui/icontables.h"
#include "ui/svgpixels.h"
#include "ui/uimetrics.h"

namespace caldrix {
namespace {

constexpr std::string_view kLargeSvgFolder = "data\\ui\\svg\\";
constexpr std::string_view kSmallSvgFolder = "data\\ui\\svg2\\";
constexpr std::string_view kLargeProbe = "data\\ui\\svg\\arc.svg";
constexpr std::string_view kSmallProbe = "data\\ui\\svg2\\line.svg";
constexpr std::string_view kLargeFixed = "data\\ui\\ui_icon_strip.png";
constexpr std::string_view kSmallFixed = "data\\ui\\sm_icon_strip.png";

// Answers false while there is no file manager, and the Prepare functions then settle on the fixed
// strips.
bool DataFileExists(std::string_view path) {
  SuperFileMgr* files = GetSuperFileMgr();
  return files && files->Exists(path);
}

// The themed file when the library has it, else the plain one (logged when missing too).
std::string FindIconFile(std::string_view folder, std::string_view name, std::string_view suffix) {
  std::string themed = std::string(folder) + std::string(name) + std::string(suffix) + ".svg";
  if (DataFileExists(themed)) return themed;
  std::string plain = std::string(folder) + std::string(name) + ".svg";
  if (!DataFileExists(plain)) LogMessage("Error loading %s", plain.c_str());
  // Returned even when it is missing; the render then fails and the caller leaves the cell blank.
  return plain;
}

// Pixels of a strip: one row of cells, every word zero until an icon is drawn into its cell.
struct StripPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> words;
  StripPixels(int w, int h) : width(w), height(h), words(static_cast<size_t>(w) * h, 0u) {}
  // The top left word of a cell: index 3 at a cell width of 40 is word 120. The cell's next row
  // lies a whole strip width further on, which is why the renderer is also given strip.width.
  uint32_t* Cell(int index, int cellWidth) { return words.data() + index * cellWidth; }
};

// Empty when the path has no native form, which callers treat like an unreadable file.
std::string NativeOrEmpty(std::string_view path) {
  const std::string full = GetFullDataPath(path);
  std::optional<std::filesystem::path> native = NativeFromPortable(full);
  return native ? native->string() : std::string();
}

// Writes the words as PNG, bytes in memory order (a viewer shows red and blue exchanged),
// followed by `trailer` when given.
bool WriteStrip(const StripPixels& strip, std::string_view path, const IconStripTrailer* trailer) {
  platform::Image image(strip.width, strip.height);
  if (image.IsEmpty()) return false;
  // Copied row by row because the image's stride may be longer than width * 4 bytes, while the
  // words have no padding.
  for (int y = 0; y < strip.height; ++y)
    std::memcpy(image.bits() + static_cast<size_t>(y) * image.stride(),
                strip.words.data() + static_cast<size_t>(y) * strip.width,
                static_cast<size_t>(strip.width) * 4);
  std::vector<uint8_t> bytes = image.Encode("png");
  if (bytes.empty()) return false;
  // PNG data ends at its IEND chunk, so a decoder has the whole picture before it reaches these
  // bytes.
  if (trailer) bytes.insert(bytes.end(), trailer->begin(), trailer->end());
  const std::string full = GetFullDataPath(path);
  // The folder must exist before the write; the user cache goes into a "temp" folder that may not
  // be there yet.
  CreateFolderPath(full);
  std::optional<std::filesystem::path> native = NativeFromPortable(full);
  if (!native) return false;
  return platform::WriteFileAtomic(
             *native, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
      .ok();
}

// Strips built while their cache file could not be written (a full or read-only disk): they
// are shown from memory for the rest of the run instead of not at all.
std::map<std::string, StripPixels, std::less<>>& UnwrittenStrips() {
  static std::map<std::string, StripPixels, std::less<>> strips;
  return strips;
}

// Writes `strip` to `path`, or keeps it in memory when it cannot be written.
bool StoreStrip(StripPixels strip, std::string_view path, const IconStripTrailer* trailer) {
  if (WriteStrip(strip, path, trailer)) {
    // Drops the copy kept from an earlier failure, which would otherwise be shown in an outdated
    // state if the file later became unreadable.
    if (const auto kept = UnwrittenStrips().find(path); kept != UnwrittenStrips().end())
      UnwrittenStrips().erase(kept);
    return true;
  }
  LogMessage("Error writing %s", std::string(path).c_str());
  // The key is the data path exactly as passed in, so the loader has to ask with the same string.
  UnwrittenStrips().insert_or_assign(std::string(path), std::move(strip));
  return false;
}

std::string StripName(std::string_view pattern, std::string_view folder, std::string_view suffix,
                      int version, int size) {
  return std::string(folder) + std::string(pattern) + std::string(suffix) + "_" +
         std::to_string(version) + "_" + std::to_string(size) + ".png";
}

// Looks at the full data path itself instead of asking the file manager, and a folder of that name
// does not count.
bool FileOnDisk(std::string_view path) {
  return PortablePathKind(GetFullDataPath(path)) == platform::PathKind::kFile;
}

}  // namespace

IconStripTrailer MakeIconStripTrailer() {
  IconStripTrailer trailer{};
  trailer[0] = 0x66;
  trailer[1] = 0x60;
  const auto& table = SmallIconTable();
  // One byte per slot, so widths up to 255 come back unchanged; 300 would be stored as 44.
  for (int k = 0; k < kSmallIconCount; ++k)
    trailer[2 + k] = static_cast<uint8_t>(table[k].width & 0xFF);
  return trailer;
}

// The trailer is overwritten before its two mark bytes are tested, so its contents count only when
// the answer is true.
bool ReadSvgIconStripCache(std::string_view path, IconStripTrailer& trailer) {
  const std::string native = NativeOrEmpty(path);
  if (native.empty()) return false;
  std::string bytes;
  if (!platform::ReadWholeFile(native, bytes).ok()) return false;
  // Also keeps the unsigned subtraction below from wrapping; a file of 1000 bytes is copied from
  // offset 902.
  if (bytes.size() < kIconStripTrailerSize) return false;
  std::memcpy(trailer.data(), bytes.data() + bytes.size() - kIconStripTrailerSize,
              kIconStripTrailerSize);
  return trailer[0] == 0x66 && trailer[1] == 0x60;
}

bool LoadSvgIconStrip(std::string_view path, std::string_view suffix) {
  // Cells are about twice as wide as high and icons sit at the left, so the width recorded for a
  // slot tells how much of its cell is used.
  const int cellWidth = UiMetric(40);
  const int cellHeight = UiMetric(20);
  StripPixels strip(kSmallIconCount * cellWidth, cellHeight);
  auto& table = SmallIconTable();
  for (int k = 0; k < kSmallIconCount; ++k) {
    SmallIconSlot& slot = table[k];
    // The cell stays blank but keeps its place, so slot k is at k * cellWidth whatever the other
    // slots hold. The slot's width is left as it was.
    if (slot.file.empty()) continue;
    const std::string file = FindIconFile(kSmallSvgFolder, slot.file, suffix);
    SvgFit fit;
    fit.size = slot.size;
    fit.boxWidth = cellWidth;
    fit.boxHeight = cellHeight;
    fit.fitLongerSide = false;
    fit.leftAligned = true;
    fit.topAligned = true;
    platform::Size drawn;
    if (RenderSvgToPixels(file, fit, strip.Cell(k, cellWidth), strip.width, &drawn)) {
      slot.width = drawn.width;
    } else {
      slot.width = 0;
      LogMessage("Error loading %s", file.c_str());
    }
  }
  // Has to follow the loop, because it reads the widths the loop has just set.
  const IconStripTrailer trailer = MakeIconStripTrailer();
  return StoreStrip(std::move(strip), path, &trailer);
}

bool LoadSvgToolbarIcons(std::string_view path, std::string_view suffix) {
  const int size = UiMetric(32);
  StripPixels strip(kLargeIconCount * size, size);
  const auto& table = LargeIconTable();
  for (int k = 0; k < kLargeIconCount; ++k) {
    // Unused entries still take up a cell, so the position of an icon depends on its table index
    // alone.
    if (table[k].empty()) continue;
    const std::string file = FindIconFile(kLargeSvgFolder, table[k], suffix);
    SvgFit fit;
    fit.size = size;
    fit.boxWidth = size;
    fit.boxHeight = size;
    if (!RenderSvgToPixels(file, fit, strip.Cell(k, size), strip.width, nullptr))
      LogMessage("Error loading %s", file.c_str());
  }
  return StoreStrip(std::move(strip), path, nullptr);
}

// The size in the name must be the one LoadSvgToolbarIcons renders at, or a cache made for another
// DPI would be taken.
std::string LargeStripLibraryName(std::string_view suffix) {
  return StripName("ui_icon_strip", "data\\ui\\", suffix, kLargeStripVersion, UiMetric(32));
}
std::string LargeStripUserName(std::string_view suffix) {
  return StripName("ui_icon_strip", GetDefaultFolder(kFolderCustomData) + "temp\\", suffix,
                   kLargeStripVersion, UiMetric(32));
}
// Carries the cell height, UiMetric(20), as its size; the cell width follows from the same metric.
std::string SmallStripLibraryName(std::string_view suffix) {
  return StripName("sm_icon_strip", "data\\ui\\", suffix, kSmallStripVersion, UiMetric(20));
}
std::string SmallStripUserName(std::string_view suffix) {
  return StripName("sm_icon_strip", GetDefaultFolder(kFolderCustomData) + "temp\\", suffix,
                   kSmallStripVersion, UiMetric(20));
}

std::string PrepareLargeIconStrip(std::string_view suffix) {
  // One known icon stands for the whole SVG folder; without it there is nothing to render from.
  if (!DataFileExists(kLargeProbe)) return std::string(kLargeFixed);
  std::string path = LargeStripLibraryName(suffix);
  if (FileOnDisk(path)) return path;
  path = LargeStripUserName(suffix);
  // The result can be ignored: after a failed write the strip is kept in memory under this same
  // path, and the loader finds it there.
  if (!FileOnDisk(path)) LoadSvgToolbarIcons(path, suffix);
  return path;
}

std::string PrepareSmallIconStrip(std::string_view suffix) {
  std::string path;
  // Set after a build so that a failed write, which leaves no trailer to read, does not cause a
  // second rendering of all the icons.
  bool built = false;
  if (!DataFileExists(kSmallProbe)) {
    path = kSmallFixed;
  } else {
    path = SmallStripLibraryName(suffix);
    if (!FileOnDisk(path)) {
      path = SmallStripUserName(suffix);
      if (!FileOnDisk(path)) {
        LoadSvgIconStrip(path, suffix);
        built = true;
      }
    }
  }
  IconStripTrailer trailer{};
  if (!built && !ReadSvgIconStripCache(path, trailer)) LoadSvgIconStrip(path, suffix);
  // Read again because the file may have just been rebuilt. If this fails after a build, the table
  // keeps the widths set by the rendering.
  if (ReadSvgIconStripCache(path, trailer)) {
    auto& table = SmallIconTable();
    for (int k = 0; k < kSmallIconCount; ++k) table[k].width = trailer[2 + k];
  }
  return path;
}

IconStripBitmaps::IconStripBitmaps() = default;
IconStripBitmaps::~IconStripBitmaps() = default;
IconStripBitmaps::IconStripBitmaps(IconStripBitmaps&&) noexcept = default;
IconStripBitmaps& IconStripBitmaps::operator=(IconStripBitmaps&&) noexcept = default;

bool LoadIconStripBitmaps(std::string_view path, IconStripBitmaps& strip) {
  // A new, empty bitmap is put in place first, so after a failure colour is still not null, while
  // mask and dimmed are.
  strip.colour = std::make_unique<Bitmap>();
  strip.mask.reset();
  strip.dimmed.reset();
  const std::string native = NativeOrEmpty(path);
  std::string bytes;
  if (native.empty() || !platform::ReadWholeFile(native, bytes).ok()) {
    // The file comes first; the memory copy serves only when the file cannot be read.
    if (const auto kept = UnwrittenStrips().find(path); kept != UnwrittenStrips().end()) {
      const StripPixels& pixels = kept->second;
      // The row length is given in pixels: here it equals the width, while the decoded image below
      // divides its stride in bytes by 4.
      return strip.colour->ConstructFromPixels(
          reinterpret_cast<const uint8_t*>(pixels.words.data()), pixels.width, pixels.height,
          pixels.width, &strip.mask, &strip.dimmed);
    }
    LogMessage("Error loading %s", std::string(path).c_str());
    return false;
  }
  // The words were written red first into a picture that calls its first byte blue, so the
  // decoded picture's bytes are red, green, blue, alpha again.
  const platform::Image image = platform::Image::Decode(bytes.data(), bytes.size());
  return strip.colour->ConstructFromPixels(image.bits(), image.width(), image.height(),
                                           image.stride() / 4, &strip.mask, &strip.dimmed);
}

// The two strips are independent: a failure of the large one does not keep the small one from
// loading.
void LoadIconStrips(IconStrips& strips, std::string_view suffix) {
  LoadIconStripBitmaps(PrepareLargeIconStrip(suffix), strips.large);
  LoadIconStripBitmaps(PrepareSmallIconStrip(suffix), strips.small);
}

namespace {
IconStrips* theIconStrips = nullptr;
}  // namespace

IconStrips* GetIconStrips() { return theIconStrips; }
// Stores the bare pointer without taking ownership, so the strips must outlive its use, or be
// replaced here by null before they go.
void SetIconStrips(IconStrips* strips) { theIconStrips = strips; }

}  // namespace caldrix
