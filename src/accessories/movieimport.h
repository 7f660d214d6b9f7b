#pragma once

#include <cstdint>
#include <string>

namespace caldrix {

// Whether a movie player can open the video at data path `path`; `errorCode` (may be null)
// receives the decoder's code when not. The video import wizard (moviewizard.h) checks a
// chosen video with it.
bool IsValidMovieFile(const std::string& path, int32_t* errorCode = nullptr);

}  // namespace caldrix
