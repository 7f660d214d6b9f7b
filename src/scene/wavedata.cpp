/*
 * Reads WAVE files held in RIFF form and hands out their sample bytes with the format that
 * describes them. The file is read whole into memory, WalkWave checks the header and fills the
 * format, and FindWaveChunk locates each chunk by its id. The loader and the usability check share
 * that walk but apply their own conditions to the format. Failure is reported as nullopt or false.
 */
#include "scene/wavedata.h"

#include <cstring>
#include <memory>

#include "persist/datastream.h"
#include "persist/superfilemgr.h"

namespace caldrix {

namespace {

constexpr uint16_t kPcmTag = 1;
constexpr uint32_t kUsableRate = 44100;

// Put together byte by byte, lowest first, so neither the machine's byte order nor alignment
// matters: 44 AC 00 00 in hex gives 44100.
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::optional<std::vector<uint8_t>> ReadDataFile(std::string_view path, FileMgr* files) {
  if (!files) files = GetSuperFileMgr();
  if (!files) return std::nullopt;
  std::unique_ptr<DataStream> stream = files->Open(path, TextMode::kAnsi);
  if (!stream) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(stream->Size()));
  // A short read counts as failure, so a partly filled buffer is not parsed.
  if (stream->Read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
  return bytes;
}

// One chunk of the RIFF form: where its body starts and how long it says it is.
struct WaveChunk {
  size_t body = 0;
  uint32_t size = 0;
};

// The first chunk `id` among the RIFF form's chunks, whose body lies whole inside the file.
std::optional<WaveChunk> FindWaveChunk(const std::vector<uint8_t>& bytes, const char* id) {
  // The first 12 bytes are "RIFF", a length and "WAVE"; chunks start after them.
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = ReadU32(&bytes[at + 4]);
    if (std::memcmp(&bytes[at], id, 4) == 0) {
      // Subtracting is safe from wrapping because the loop condition keeps at + 8 within the file.
      // With 100 bytes and a body at 44, size 56 passes and 57 ends the search.
      if (size > bytes.size() - (at + 8)) return std::nullopt;
      return WaveChunk{at + 8, size};
    }
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// The walk up to the "data" chunk shared by the loader and the usability check.
std::optional<WaveChunk> WalkWave(const std::vector<uint8_t>& bytes, WaveFormat& format) {
  format = {};
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  const std::optional<WaveChunk> fmt = FindWaveChunk(bytes, "fmt ");
  // The fields read below take up 16 bytes; the extra size needs 18, so a shorter chunk reports 0
  // for it.
  if (!fmt || fmt->size < 16) return std::nullopt;
  const uint8_t* f = &bytes[fmt->body];
  format.formatTag = ReadU16(f);
  format.channels = ReadU16(f + 2);
  format.samplesPerSec = ReadU32(f + 4);
  format.avgBytesPerSec = ReadU32(f + 8);
  format.blockAlign = ReadU16(f + 12);
  format.bitsPerSample = ReadU16(f + 14);
  format.extraSize = fmt->size >= 18 ? ReadU16(f + 16) : 0;
  // This search starts again from the first chunk, so "data" may also stand before "fmt ". When it
  // is not found, the format stays filled in.
  return FindWaveChunk(bytes, "data");
}

}  // namespace

std::optional<std::vector<uint8_t>> ParseWaveData(const std::vector<uint8_t>& bytes,
                                                  WaveFormat& format, bool monoRequired,
                                                  float* duration) {
  if (duration) *duration = 0.0f;
  const std::optional<WaveChunk> data = WalkWave(bytes, format);
  // The byte rate must be above 0 because the duration is divided by it: 88200 bytes at 44100 per
  // second last 2 seconds.
  const bool accepted = data && format.formatTag == kPcmTag && format.channels > 0 &&
                        format.avgBytesPerSec > 0 && (!monoRequired || format.channels == 1);
  if (!accepted) {
    format = {};
    return std::nullopt;
  }
  if (duration)
    *duration = static_cast<float>(data->size) / static_cast<float>(format.avgBytesPerSec);
  // FindWaveChunk has checked that the body lies inside the file. The result is a copy, so it
  // outlives the input; a chunk of size 0 gives an empty vector, not a failure.
  return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(data->body),
                              bytes.begin() + static_cast<std::ptrdiff_t>(data->body + data->size));
}

std::optional<std::vector<uint8_t>> LoadWaveData(std::string_view path, WaveFormat& format,
                                                 bool monoRequired, float* duration,
                                                 FileMgr* files) {
  // Cleared here too, because a failed read returns before ParseWaveData can do it.
  format = {};
  if (duration) *duration = 0.0f;
  const std::optional<std::vector<uint8_t>> bytes = ReadDataFile(path, files);
  if (!bytes) return std::nullopt;
  return ParseWaveData(*bytes, format, monoRequired, duration);
}

bool IsWaveFileUsable(std::string_view path, FileMgr* files) {
  const std::optional<std::vector<uint8_t>> bytes = ReadDataFile(path, files);
  if (!bytes) return false;
  WaveFormat format;
  // WalkWave has to come first, as it fills the format tested after it. Channels are not looked
  // at, so a stereo file can pass here and still be refused by a load that requires mono.
  return WalkWave(*bytes, format) && format.formatTag == kPcmTag &&
         format.samplesPerSec >= kUsableRate;
}

}  // namespace caldrix
