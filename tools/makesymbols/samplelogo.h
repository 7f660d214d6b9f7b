#pragma once

#include <filesystem>

namespace caldrix {

// Writes data/symbol/other/Sample Company Logo1.tga under `programFolder`; answers 1 when it
// could not be written.
int WriteSampleLogo(const std::filesystem::path& programFolder);

}  // namespace caldrix
