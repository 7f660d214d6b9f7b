#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace caldrix {

// Tinted pictures have no file of their own: "stone_$T8040C0.jpg" names the picture
// "stone.jpg" tinted with the colour whose red, green and blue are the hexadecimal pairs
// 80, 40 and C0. Returns the tint as 0xFFBBGGRR, or 0 when `name` is not such a name. A pair
// that is not hexadecimal reads as 0. `baseName`, when given, receives the name without the
// tint part (the name itself when it is not tinted).
uint32_t ParseTintedTextureName(std::string_view name, std::string* baseName = nullptr);

}  // namespace caldrix
