#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace caldrix {

class FileMgr;

// The format block of a wave file: the PCM fields and the extra-size word.
struct WaveFormat {
  uint16_t formatTag = 0;  // 1: PCM
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;
};

// The sample bytes of a RIFF/WAVE file at data path `path` (read through `files`, null: the
// data-file stack), with its format and (when `duration` is given) its length in seconds.
// None when the file cannot be read, is not RIFF/WAVE, has no "fmt " of 16 bytes or more or
// no whole "data" chunk, is not PCM, or has more than one channel while `monoRequired`.
std::optional<std::vector<uint8_t>> LoadWaveData(std::string_view path, WaveFormat& format,
                                                 bool monoRequired, float* duration,
                                                 FileMgr* files = nullptr);
// The same walk over bytes in memory.
std::optional<std::vector<uint8_t>> ParseWaveData(const std::vector<uint8_t>& bytes,
                                                  WaveFormat& format, bool monoRequired,
                                                  float* duration);

// Whether the file is PCM wave of at least 44100 samples per second with a "data" chunk.
bool IsWaveFileUsable(std::string_view path, FileMgr* files = nullptr);

}  // namespace caldrix
