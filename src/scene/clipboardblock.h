#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace caldrix {

// The clipboard's block of the program's own `format` (one of Scene::ClipboardFormat's):
// empty when the clipboard holds none, and when the block is larger than
// Scene::kMaxClipboardBytes, which no block of ours comes near; then `tooLarge`, when given,
// receives the block's size so that the caller can tell the user. UI thread only.
std::vector<uint8_t> ReadClipboardBlock(std::string_view format, size_t* tooLarge = nullptr);

}  // namespace caldrix
