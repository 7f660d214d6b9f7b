#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class ScratchImage;
class Texture;

// A luminaire's photometric data from an IES (LM-63) file: candela over vertical angles (0 the
// nadir, straight down the beam) and horizontal angles (the turn about the beam). Symmetries
// follow the last horizontal angle: 0 alike all round, 90 in four quadrants, 180 two mirror
// halves, 360 none.
struct IesProfile {
  std::vector<float> vertical;    // degrees, rising
  std::vector<float> horizontal;  // degrees, rising
  std::vector<float> candela;     // horizontal-major: candela[h * vertical.size() + v]
  float maxCandela = 0.0f;

  // The candela towards vertical angle `v` and horizontal angle `h` (degrees), interpolated
  // between the measured angles; 0 outside the vertical angles measured.
  float Sample(float v, float h) const;
};

// How reading a profile ended.
enum class IesStatus { kOk, kNoHeader, kBadNumbers, kBadAngles, kTooLarge };

// Reads `text` into `out`. TILT=INCLUDE data is skipped; a tilt file named by the profile is
// not read (the luminaire counts as untilted). Everything after the candela values is
// ignored.
IesStatus ReadIesProfile(std::string_view text, IesProfile& out);

// The profile as a `width` x `height` picture for the point-light shader: across, the turn
// about the beam (0 to 360 degrees); down, the angle from the beam (0 to 180 degrees); grey
// the candela relative to the brightest direction (8-bit RGBA, linear). False for a size the
// picture cannot have.
bool MakeIesProfilePicture(const IesProfile& profile, ScratchImage& picture, uint32_t width = 64,
                           uint32_t height = 64);
// The same as a texture of the cache, without mips.
Texture* MakeIesProfileTexture(const IesProfile& profile, uint32_t width = 64,
                               uint32_t height = 64);

// The light profile named by a data path: an ".ies" file read by ReadIesProfile, any other
// name a picture through the texture cache. Null for an empty path or a file that is missing
// or cannot be read; each such path is logged once. Hands out no reference. UI thread.
Texture* LoadLightProfile(const std::string& path);
// Drops the profiles made from ".ies" files (before the texture cache goes).
void ReleaseLightProfiles();

}  // namespace caldrix
