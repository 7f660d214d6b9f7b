// Completes the SVG icon folders of the data library. The icons this edition shows (the tool
// palette, the edit toolbar, the help bar and the panels' small buttons) are drawn by hand in
// data/ui/svg/ and data/ui/svg2/; every other slot of the two icon tables gets a placeholder
// drawn here, a coloured tile with a dot pattern that no other placeholder shares. Hand-drawn
// icons with dark outlines also get a "_dark" twin with light outlines for the dark theme.
// The table below says which icons are drawn by hand; the tool writes the whole list, slot
// by slot, to data/ui/icons.txt. Run it again after drawing an icon and moving its name into
// the table.
// Usage: makeiconplaceholders [program folder]   (the source tree's by default)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "ui/icontables.h"

namespace caldrix {
namespace {

constexpr std::string_view kDrawnLarge[] = {
    "undo",     "redo",        "open",         "save",       "printplanview", "cut",
    "copy",     "paste",       "bringtofront", "sendtoback", "plant",         "region",
    "picture",  "accessory",   "edging",       "retwall",    "light",         "photomask",
    "cadtext",  "photopicwiz", "photonight",   "select",     "rotate",        "scale",
    "pan",      "zoom",        "zoomextents",  "zoomrect",   "orbit",         "viewheight",
    "building", "arc",
};
constexpr std::string_view kDrawnSmall[] = {
    "leftmouse", "rightmouse", "vertdivider", "Plus",    "line",       "spline", "bezier",
    "corner",    "PickColor",  "DownArrow",   "Visible", "Hidden",     "Locked", "Unlocked",
    "Insert",    "Delete",     "Split",       "Join",    "EditPoints", "Help",   "Apply",
    "Cancel",    "Play",       "Pause",       "Erase",
};

// The outline colour of the hand-drawn icons and its light twin on the dark theme.
constexpr std::string_view kOutline = "#33414e";
constexpr std::string_view kOutlineDark = "#d5dbe2";

uint32_t Hash(std::string_view text) {
  uint32_t h = 2166136261u;
  for (const char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

std::string HueColour(int hue) {
  // A mid-dark colour of the hue (0..359) at fixed saturation and value.
  const double s = 0.55, v = 0.72;
  const double c = v * s, x = c * (1 - std::abs(std::fmod(hue / 60.0, 2.0) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  if (hue < 60)
    r = c, g = x;
  else if (hue < 120)
    r = x, g = c;
  else if (hue < 180)
    g = c, b = x;
  else if (hue < 240)
    g = x, b = c;
  else if (hue < 300)
    r = x, b = c;
  else
    r = c, b = x;
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", static_cast<int>((r + m) * 255),
                static_cast<int>((g + m) * 255), static_cast<int>((b + m) * 255));
  return out;
}

// A tile of `size` units whose hue and 3 x 3 dot pattern come from the name's hash, moved on
// until no earlier placeholder has the same pair.
std::string Placeholder(std::string_view name, int size, std::set<uint32_t>& used) {
  uint32_t h = Hash(name);
  uint32_t key = 0;
  for (;; h = h * 2654435761u + 1) {
    const uint32_t pattern = (h >> 8) & 0x1FF;
    if (pattern == 0) continue;
    key = ((h % 12) << 9) | pattern;
    if (used.insert(key).second) break;
  }
  const int hue = static_cast<int>(key >> 9) * 30;
  const uint32_t pattern = key & 0x1FF;
  const double cell = size / 4.0;
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
      << "\" viewBox=\"0 0 " << size << " " << size << "\">\n";
  svg << "<rect x=\"1\" y=\"1\" width=\"" << size - 2 << "\" height=\"" << size - 2 << "\" rx=\""
      << size / 6.0 << "\" fill=\"" << HueColour(hue) << "\" stroke=\"#33414e\"/>\n";
  for (int i = 0; i < 9; ++i) {
    if (!(pattern & (1u << i))) continue;
    svg << "<circle cx=\"" << cell * (1 + i % 3) << "\" cy=\"" << cell * (1 + i / 3) << "\" r=\""
        << cell * 0.32 << "\" fill=\"#ffffff\"/>\n";
  }
  svg << "</svg>\n";
  return svg.str();
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

template <size_t N>
bool Contains(const std::string_view (&names)[N], std::string_view name) {
  for (const std::string_view n : names)
    if (n == name) return true;
  return false;
}

// Writes the placeholder or the dark twin of one icon name and its line of the list.
bool Complete(const std::filesystem::path& folder, std::string_view name, bool drawn, int size,
              std::set<uint32_t>& used, std::set<std::string>& done) {
  if (!done.insert(std::string(name)).second) return true;
  const std::filesystem::path file = folder / (std::string(name) + ".svg");
  if (!drawn) return WriteText(file, Placeholder(name, size, used));
  std::string svg = ReadText(file);
  if (svg.empty()) {
    std::fprintf(stderr, "the hand-drawn icon %s is missing\n", file.string().c_str());
    return false;
  }
  if (svg.find(kOutline) == std::string::npos) return true;
  for (size_t at = svg.find(kOutline); at != std::string::npos; at = svg.find(kOutline, at))
    svg.replace(at, kOutline.size(), kOutlineDark);
  return WriteText(folder / (std::string(name) + "_dark.svg"), svg);
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  const std::filesystem::path root = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  const std::filesystem::path ui = root / "data" / "ui";
  std::set<uint32_t> used;
  std::set<std::string> doneLarge, doneSmall;
  std::ostringstream list;
  list << "# The icons of the two strips, slot by slot: drawn by hand, or a placeholder of\n"
          "# tools/makeiconplaceholders. Written by that tool.\n";
  bool ok = true;
  const auto& large = LargeIconTable();
  for (int slot = 0; slot < kLargeIconCount; ++slot) {
    const std::string_view name = large[slot];
    if (name.empty()) continue;
    const bool drawn = Contains(kDrawnLarge, name);
    ok = Complete(ui / "svg", name, drawn, 32, used, doneLarge) && ok;
    list << "large " << slot << " " << name << (drawn ? " drawn\n" : " placeholder\n");
  }
  const auto& small = SmallIconTable();
  for (int slot = 0; slot < kSmallIconCount; ++slot) {
    const std::string_view name = small[slot].file;
    if (name.empty()) continue;
    const bool drawn = Contains(kDrawnSmall, name);
    ok = Complete(ui / "svg2", name, drawn, 20, used, doneSmall) && ok;
    list << "small " << slot << " " << name << (drawn ? " drawn\n" : " placeholder\n");
  }
  ok = WriteText(ui / "icons.txt", list.str()) && ok;
  return ok ? 0 : 1;
}
