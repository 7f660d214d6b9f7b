#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace caldrix {

class PersistStream;

// The look of a railing (posts, caps, trims, rails, balusters) as one run of keys: embedded
// in free railings and path stairs, and alone in a railing style file (".sty"). The keys are
// read in their fixed order from the stream's position; a missing key takes the value below.
struct RailingStyle {
  static constexpr int32_t kVersion = 101;
  static constexpr std::string_view kWood = "data\\deck_fence\\wood8.jpg";
  static constexpr std::string_view kBaluster = "data\\deck_fence\\baluster\\Metal5.cxm";
  static constexpr std::string_view kCap = "Pyramid1";

  int32_t Version = 0;
  float BalusterWidth = 1.5f;
  float TopRailHeight = 36.0f;
  float BalusterSpacing = 4.0f;
  std::string CapStyle{kCap};  // empty: flush with the railing
  std::string RailPostTexture{kWood};
  float RailPostSize = 0.0f;
  float RailPostSpacing = 0.0f;
  std::string TopRailTexture{kWood};
  int32_t TopRailIndex = 0;
  bool AddTopRail = true;
  std::string BottomRailTexture{kWood};
  int32_t BottomRailIndex = 0;
  float BottomRailOffset = 4.0f;
  bool AddBottomRail = true;
  bool DefaultBalusters = false;
  std::string BalusterModel{kBaluster};
  std::string PostTrimStyle{kCap};

  // Writes the 18 keys, "Version" as 101; strings stop at a line break.
  void Write(PersistStream& stream) const;
  // Reads the 18 keys; the paths found are offered to the design's custom data. Records
  // older than 101 carry the baluster width and spacing twice: the second pair is skipped.
  void Read(PersistStream& stream);
};

}  // namespace caldrix
