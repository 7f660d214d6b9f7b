#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objects/resource.h"
#include "trees/hdtreestyle.h"

namespace caldrix {

class PersistStream;

// The seed read when a library seed's file is missing.
inline constexpr std::string_view kDefaultSeedPath = "data\\default\\default.hdt";

// How reading a seed ended.
enum class SeedReadStatus {
  kOk,
  kObsolete,   // a file version this program no longer reads: no styles
  kTruncated,  // the text ended before every announced style: the whole styles are kept
  kMissing,    // neither the file nor the fallback could be opened: no styles
};

// A tree seed: the styles of one procedural plant, one per age stage and season set. Library
// seeds are shared resources named by their data path; the editors own unnamed ones. UI thread.
class HDTreeSeed final : public Resource {
 public:
  static constexpr int32_t kTreeVersion = 103;
  // Files up to this version are refused.
  static constexpr int32_t kObsoleteVersion = 102;
  // A seed holds at most this many styles (one per age stage and season set).
  static constexpr int32_t kMaxStyles = 256;

  explicit HDTreeSeed(std::string_view name) : Resource(name) {}

  // Reads the file named by the seed's name; a missing file reads the fallback seed (the
  // loaded flag stays clear; "%s not found, loading %s" in the log). An obsolete file keeps no
  // styles and the user is told. Without even the fallback the seed stays empty (kMissing).
  SeedReadStatus LoadFile();
  // Writes the seed at the stream's position.
  void Save(PersistStream& stream) const;
  // Replaces the styles by those read at the stream's position (any version).
  SeedReadStatus Read(PersistStream& stream);

  // The styles to blend for `age` (months) among those serving a season of `seasonMask`, in
  // order of age: lo and hi bracket the age and `factor` (0..1) goes from lo to hi. False, with
  // (0, 0, 0), when no style serves any of those seasons.
  bool FindStylePair(float age, uint32_t seasonMask, int32_t& lo, int32_t& hi, float& factor) const;
  // `out` becomes style lo, or the blend of lo and hi at `factor`.
  void GetBlendedStyle(HDTreeStyle& out, int32_t lo, int32_t hi, float factor) const;

  // One text per style, in list order: "<years> roky (<seasons>)", the seasons as "Všechna
  // období" or the names of the served seasons joined by "/".
  std::vector<std::string> GetStyleListTexts() const;

  std::vector<std::unique_ptr<HDTreeStyle>> styles;
  // Set when LoadFile found the requested file itself.
  bool loaded = false;
};

}  // namespace caldrix
