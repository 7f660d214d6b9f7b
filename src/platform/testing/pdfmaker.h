#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace caldrix::platform::testkit {

// Writes a one-page PDF (4 x 3 inches, landscape) with `text` in black, large, across the
// middle of a white page, through Qt's PDF writer. False when the file cannot be written.
bool WriteTextPdf(const std::filesystem::path& path, std::string_view text);

// The bytes of an empty one-page PDF of `width` x `height` points, with a cross-reference
// table at the right offsets; `encrypt` adds the standard security handler with keys that no
// empty password opens.
std::vector<uint8_t> MinimalPdf(double width, double height, bool encrypt);

}  // namespace caldrix::platform::testkit
