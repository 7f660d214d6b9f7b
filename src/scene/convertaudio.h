#pragma once

#include <string_view>

namespace caldrix {

// Converts any audio file that the decoder reads (MP3, WAV, WMA ...) at portable full path
// `source` into a 44.1 kHz PCM wave at `destination`. A destination that cannot be written
// is reported as file writing errors are; a source that cannot be converted is logged with
// the failing step and shown as message 10071, and nothing is written. UI thread.
bool ConvertAudioFile(std::string_view destination, std::string_view source);

}  // namespace caldrix
