#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace caldrix {

class Bitmap;

// The two icon strips are rasterised from the SVG folders once per DPI, theme and table
// version and cached as PNG files; the cache name holds all three, so stale files are never
// picked up (nor deleted).
inline constexpr int kLargeStripVersion = 104;
inline constexpr int kSmallStripVersion = 102;

// The small strip's PNG file carries the rendered width of every slot after its image data:
// "f`" and then the low byte of each of the 96 widths.
inline constexpr size_t kIconStripTrailerSize = 98;
using IconStripTrailer = std::array<uint8_t, kIconStripTrailerSize>;

// The trailer of the small table's current widths.
IconStripTrailer MakeIconStripTrailer();
// Copies the last 98 bytes of the file at the data path into `trailer` and answers whether
// they form a valid trailer. A missing or short file is invalid.
bool ReadSvgIconStripCache(std::string_view path, IconStripTrailer& trailer);

// Builds the small strip from "data\ui\svg2\" for the theme suffix, sets every slot's
// rendered width and writes the strip with its trailer to the data path. A failing icon
// logs "Error loading %s" and leaves a blank cell of width 0; a failed write logs
// "Error writing %s" and keeps the widths. False when the file was not written.
bool LoadSvgIconStrip(std::string_view path, std::string_view suffix);
// Builds the large strip from "data\ui\svg\" and writes it to the data path (no trailer).
bool LoadSvgToolbarIcons(std::string_view path, std::string_view suffix);

// The library and user-folder cache names of a strip for the theme suffix at the current
// DPI.
std::string LargeStripLibraryName(std::string_view suffix);
std::string LargeStripUserName(std::string_view suffix);
std::string SmallStripLibraryName(std::string_view suffix);
std::string SmallStripUserName(std::string_view suffix);

// The file each strip is to be loaded from, built first when no usable cache exists: the
// fixed strip of a library without SVG folders, else the library cache, else the user-folder
// cache. For the small strip a file without a valid trailer is rebuilt where it was found,
// and the table's widths are taken from the trailer.
std::string PrepareLargeIconStrip(std::string_view suffix);
std::string PrepareSmallIconStrip(std::string_view suffix);

// One loaded strip: the colour picture, its alpha as grey levels (read from the blue
// channel) and the dimmed variant of disabled icons.
struct IconStripBitmaps {
  IconStripBitmaps();
  ~IconStripBitmaps();
  IconStripBitmaps(IconStripBitmaps&&) noexcept;
  IconStripBitmaps& operator=(IconStripBitmaps&&) noexcept;

  std::unique_ptr<Bitmap> colour;
  std::unique_ptr<Bitmap> mask;
  std::unique_ptr<Bitmap> dimmed;
};

// The two strips the main frame holds, reloaded after a theme change.
struct IconStrips {
  IconStripBitmaps large;
  IconStripBitmaps small;
};

// Reads a strip file (a data path) into its three bitmaps; false, leaving them empty, when it
// cannot be read.
bool LoadIconStripBitmaps(std::string_view path, IconStripBitmaps& strip);
// Prepares both strips for the theme suffix (building them when no cache serves) and loads
// them.
void LoadIconStrips(IconStrips& strips, std::string_view suffix);

// The program's strips; null until the frame has loaded them.
IconStrips* GetIconStrips();
void SetIconStrips(IconStrips* strips);

}  // namespace caldrix
