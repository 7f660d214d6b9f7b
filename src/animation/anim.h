#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/point3.h"
#include "objects/resource.h"

namespace caldrix {

class DataStream;

// The clip that stands in for every clip file that cannot be read.
inline constexpr std::string_view kDefaultAnimPath = "data\\default\\default.cxa";

// One sample of a part's local transform. A key made without data holds position 0, scale 0
// and the identity rotation.
struct AnimKey {
  float time = 0.0f;  // seconds
  Point3 position;
  Point3 scale;
  Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
};

// The keys of one named model part. `mirror` flips the part's axes when the pose is written.
struct AnimTrack {
  std::string partName;  // UTF-8
  std::vector<AnimKey> keys;
  bool mirror = false;
};

// A skeletal clip (".cxa"): one key track per model part, shared through the application's
// animation cache under its data path. UI thread only.
//
// File (little-endian, unsigned 32-bit integers): magic 0xAAAAAAAA, version (101 or later),
// duration in ms, 4 unread bytes, track count; then per track a 265-byte header (magic
// 0xBBBBBBBB, a 256-byte NUL-terminated Windows-1252 part name, key count, mirror byte) and
// its keys: 44 bytes from version 102 (ms, position, rotation x y z w, scale), 32 bytes in
// version 101 (no scale: 1, 1, 1).
class Anim : public Resource {
 public:
  static constexpr uint32_t kMagic = 0xAAAAAAAAu;
  static constexpr uint32_t kTrackMagic = 0xBBBBBBBBu;
  static constexpr uint32_t kVersion = 102;
  static constexpr uint32_t kOldestVersion = 101;
  static constexpr size_t kHeaderBytes = 20;
  static constexpr size_t kTrackHeaderBytes = 265;
  static constexpr size_t kPartNameBytes = 256;

  explicit Anim(std::string_view name) : Resource(name) {}
  ~Anim() override;

  // Reads the clip named by the resource's path; when that fails, logs so and reads the
  // default clip into this one instead (`loaded` then false). Without the default clip the
  // program cannot animate anything and ends with a fatal error.
  virtual void Load();
  // Empties the tracks and reads a whole clip; false (with a log line) for a stream that is
  // not a clip, an old version, or one that ends early. Counts are checked against the bytes
  // left before anything is allocated.
  bool Read(DataStream& stream);

  // Writes the clip in the current version (the tool that makes our clips, and tests).
  bool Write(DataStream& stream) const;

  bool loaded = false;
  float duration = 0.0f;  // seconds
  std::vector<AnimTrack> tracks;

 private:
  bool ReadTrack(DataStream& stream, AnimTrack& track, uint32_t version);
};

}  // namespace caldrix
