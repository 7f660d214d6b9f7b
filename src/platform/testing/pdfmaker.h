#pragma once

#include <filesystem>
#include <string_view>

namespace caldrix::platform::testkit {

// Writes a one-page PDF (4 x 3 inches, landscape) with `text` in black, large, across the
// middle of a white page, through Qt's PDF writer. False when the file cannot be written.
bool WriteTextPdf(const std::filesystem::path& path, std::string_view text);

}  // namespace caldrix::platform::testkit
