/*
 * Splits a tinted picture's name into its tint and the name of the underlying picture, accepting
 * only an exact suffix form.
 */
#include "persist/tintedtexturename.h"

#include "platform/text.h"

namespace caldrix {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Needs at least two characters; one bad digit makes the whole pair 0.
uint32_t HexPair(std::string_view text) {
  const int high = HexDigit(text[0]);
  const int low = HexDigit(text[1]);
  return high < 0 || low < 0 ? 0u : static_cast<uint32_t>(high * 16 + low);
}

}  // namespace

uint32_t ParseTintedTextureName(std::string_view name, std::string* baseName) {
  if (baseName) *baseName = std::string(name);
  const size_t mark = name.find("_$T");
  // "_$T", six hexadecimal digits, then ".jpg" to the end.
  if (mark == std::string_view::npos || name.size() < mark + 10 || name[mark + 9] != '.') return 0;
  const std::string_view extension = name.substr(mark + 9);
  if (!platform::EqualsNoCase(extension, ".jpg")) return 0;
  const uint32_t first = HexPair(name.substr(mark + 3));
  const uint32_t second = HexPair(name.substr(mark + 5));
  const uint32_t third = HexPair(name.substr(mark + 7));
  if (baseName) *baseName = std::string(name.substr(0, mark)) + std::string(extension);
  // The first pair lands in the lowest byte: "8040C0" gives 0xFFC04080.
  return 0xFF000000u | third << 16 | second << 8 | first;
}

}  // namespace caldrix
