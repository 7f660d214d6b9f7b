/*
 * Reads and writes skeletal clips in their binary form. Load tries the clip's own path and then
 * the default one, both through ReadClipFile and Read, which checks the file header and hands the
 * rest to ReadTrack, track by track. Numbers pass through byte helpers, so the layout depends
 * neither on the machine's byte order nor on struct padding. Write emits the current layout, so a
 * clip read from the oldest version gains scales of 1 when it is written again.
 */
#include "animation/anim.h"

#include <array>
#include <cstring>
#include <memory>

#include "foundation/log.h"
#include "persist/datastream.h"
#include "persist/superfilemgr.h"
#include "platform/codepage.h"

namespace caldrix {

namespace {

constexpr size_t kKeyBytes = 44;
constexpr size_t kOldKeyBytes = 32;

// Lowest byte first: the bytes 2C 01 00 00 give 0x12C, which is 300.
uint32_t U32At(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

float F32At(const uint8_t* bytes) {
  const uint32_t bits = U32At(bytes);
  float value;
  // Copying the bits keeps within the aliasing rules, which a pointer cast to float would break.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void PutU32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutF32(uint8_t* bytes, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutU32(bytes, bits);
}

// Rounds to the nearest millisecond: 0.0006 s becomes 0.6 + 0.5 = 1.1 and is stored as 1. Negative
// times become 0, since converting a negative float to an unsigned integer is undefined.
uint32_t Milliseconds(float seconds) {
  return seconds <= 0.0f ? 0u : static_cast<uint32_t>(seconds * 1000.0f + 0.5f);
}

bool ReadClipFile(Anim& anim, std::string_view path) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return false;
  std::unique_ptr<DataStream> stream = files->Open(path, TextMode::kAnsi);
  if (!stream || !stream->IsOpen()) return false;
  return anim.Read(*stream);
}

}  // namespace

Anim::~Anim() = default;

void Anim::Load() {
  loaded = true;
  const std::string path = name();
  if (ReadClipFile(*this, path)) return;
  LogMessage("Animation %s not found, loading %s", path.c_str(),
             std::string(kDefaultAnimPath).c_str());
  // Cleared before the second attempt, so it stays false even when the default clip reads well.
  loaded = false;
  if (ReadClipFile(*this, kDefaultAnimPath)) return;
  ReportFatalError("Error opening %s", std::string(kDefaultAnimPath).c_str());
  // Only when the fatal path returns (the program is shutting down): nothing to play.
  tracks.clear();
  duration = 0.0f;
}

bool Anim::Read(DataStream& stream) {
  tracks.clear();
  std::array<uint8_t, kHeaderBytes> header{};
  if (stream.Read(header.data(), header.size()) != header.size() ||
      U32At(header.data()) != kMagic) {
    LogMessage("%s is not a valid animation", name().c_str());
    return false;
  }
  const uint32_t version = U32At(header.data() + 4);
  if (version < kOldestVersion) {
    LogMessage("%s: old version (expected=%u, actual=%u)", name().c_str(), kVersion, version);
    return false;
  }
  // The count is compared by division, so no product can overflow: with 530 bytes left, at most
  // 530 / 265 = 2 tracks are accepted.
  const uint32_t count = U32At(header.data() + 16);
  // Every track needs at least its header: a larger count cannot be real.
  if (count > stream.Remaining() / kTrackHeaderBytes) {
    LogMessage("%s is not a valid animation", name().c_str());
    return false;
  }
  tracks.resize(count);
  for (AnimTrack& track : tracks) {
    if (!ReadTrack(stream, track, version)) {
      LogMessage("%s is not a valid animation", name().c_str());
      tracks.clear();
      return false;
    }
  }
  // Set last, so a failed read leaves the tracks empty but the duration as it was.
  duration = static_cast<float>(U32At(header.data() + 8)) / 1000.0f;
  return true;
}

bool Anim::ReadTrack(DataStream& stream, AnimTrack& track, uint32_t version) {
  std::array<uint8_t, kTrackHeaderBytes> header{};
  if (stream.Read(header.data(), header.size()) != header.size() ||
      U32At(header.data()) != kTrackMagic)
    return false;
  // The search for the end stops at 256 bytes, so a name that fills its field without a zero does
  // not run on into the key count.
  const char* name = reinterpret_cast<const char*>(header.data() + 4);
  track.partName = platform::DecodeCodePage(
      std::string_view(name, strnlen(name, kPartNameBytes)), "windows-1252");
  const uint32_t count = U32At(header.data() + 260);
  track.mirror = header[264] != 0;
  // Versions above the current one are also read with the 44-byte key.
  const size_t keyBytes = version > kOldestVersion ? kKeyBytes : kOldKeyBytes;
  // Checked before the buffer is allocated: 100 bytes left hold two 44-byte keys, so a count of 3
  // fails here.
  if (count > stream.Remaining() / keyBytes) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(count) * keyBytes);
  if (stream.Read(bytes.data(), bytes.size()) != bytes.size()) return false;
  track.keys.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* at = bytes.data() + static_cast<size_t>(i) * keyBytes;
    AnimKey& key = track.keys[i];
    key.time = static_cast<float>(U32At(at)) / 1000.0f;
    key.position = {F32At(at + 4), F32At(at + 8), F32At(at + 12)};
    key.rotation = {F32At(at + 16), F32At(at + 20), F32At(at + 24), F32At(at + 28)};
    key.scale = keyBytes == kKeyBytes ? Point3{F32At(at + 32), F32At(at + 36), F32At(at + 40)}
                                      : Point3{1.0f, 1.0f, 1.0f};
  }
  return true;
}

bool Anim::Write(DataStream& stream) const {
  // Zero filled, which leaves bytes 12 to 15, the ones Read skips, at 0.
  std::array<uint8_t, kHeaderBytes> header{};
  PutU32(header.data(), kMagic);
  PutU32(header.data() + 4, kVersion);
  PutU32(header.data() + 8, Milliseconds(duration));
  PutU32(header.data() + 16, static_cast<uint32_t>(tracks.size()));
  if (stream.Write(header.data(), header.size()) != header.size()) return false;
  for (const AnimTrack& track : tracks) {
    // The track goes out in one block; its zero fill also pads the name field and ends the name.
    std::vector<uint8_t> bytes(kTrackHeaderBytes + track.keys.size() * kKeyBytes, 0);
    PutU32(bytes.data(), kTrackMagic);
    // Our part names are ASCII; a longer name is cut to leave its terminating zero.
    std::memcpy(bytes.data() + 4, track.partName.data(),
                std::min(track.partName.size(), kPartNameBytes - 1));
    PutU32(bytes.data() + 260, static_cast<uint32_t>(track.keys.size()));
    bytes[264] = track.mirror ? 1 : 0;
    uint8_t* at = bytes.data() + kTrackHeaderBytes;
    for (const AnimKey& key : track.keys) {
      PutU32(at, Milliseconds(key.time));
      const float values[] = {key.position.x, key.position.y, key.position.z, key.rotation.x,
                              key.rotation.y, key.rotation.z, key.rotation.w, key.scale.x,
                              key.scale.y,    key.scale.z};
      for (size_t i = 0; i < std::size(values); ++i) PutF32(at + 4 + 4 * i, values[i]);
      at += kKeyBytes;
    }
    if (stream.Write(bytes.data(), bytes.size()) != bytes.size()) return false;
  }
  return true;
}

}  // namespace caldrix
