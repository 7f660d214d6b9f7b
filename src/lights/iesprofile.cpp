/*
 * Turns photometric text into a grey texture that shapes a light's beam. ReadIesProfile parses and
 * checks the text, MakeIesProfilePicture calls IesProfile::Sample once per texel, and
 * MakeIesProfileTexture wraps the picture for the renderer. LoadLightProfile runs that chain for
 * ".ies" paths and keeps each result in the map behind MadeProfiles, while other paths go to the
 * texture cache. The checks made while parsing are what let the sampling code index the candela
 * table without testing it again.
 */
#include "lights/iesprofile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "foundation/log.h"
#include "objects/resref.h"
#include "platform/text.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// More angles than any real photometry has; a larger count is a broken file.
constexpr size_t kMaxAngles = 1024;

// The next line of `text` from `pos` without its end-of-line characters; false at the end.
bool NextLine(std::string_view text, size_t& pos, std::string_view& line) {
  if (pos >= text.size()) return false;
  size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) end = text.size();
  line = text.substr(pos, end - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // For a last line without a newline this leaves `pos` one past the size, so users of `pos` must
  // compare with >= or < and not with equality.
  pos = end + 1;
  return true;
}

// Reads whitespace- or comma-separated numbers from `text` at `pos`.
class NumberReader {
 public:
  NumberReader(std::string_view text, size_t pos) : text_(text), pos_(pos) {}
  // Line ends count as whitespace, so a list of numbers may wrap anywhere. std::from_chars takes
  // no leading plus sign but does accept "inf" and "nan", which is why the result is tested for
  // being finite. After a failure the position stays at the token that could not be read.
  bool Next(double& value) {
    while (pos_ < text_.size() &&
           (std::isspace(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == ','))
      ++pos_;
    if (pos_ >= text_.size()) return false;
    const char* begin = text_.data() + pos_;
    const auto [end, error] = std::from_chars(begin, text_.data() + text_.size(), value);
    if (error != std::errc() || !std::isfinite(value)) return false;
    pos_ += static_cast<size_t>(end - begin);
    return true;
  }
  bool NextCount(size_t& count) {
    double value = 0;
    // Counts beyond any real file are refused before they become a size.
    if (!Next(value) || value < 0 || value > 1e9 || value != std::floor(value)) return false;
    count = static_cast<size_t>(value);
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_;
};

// Index i and fraction t with values[i] <= x <= values[i + 1]; false outside the values.
bool Bracket(const std::vector<float>& values, float x, size_t& i, float& t) {
  // Expects strictly rising values, as Rising checks them. With {0, 45, 90} and x = 60 the first
  // larger value is at index 2, so i = 1 and t = 15 / 45. With x = 90 nothing is larger and i
  // would be 2; it is held to 1 so that values[i + 1] exists, and t becomes 1.
  if (values.empty() || x < values.front() || x > values.back()) return false;
  if (values.size() == 1) {
    i = 0;
    t = 0;
    return true;
  }
  const auto upper = std::upper_bound(values.begin(), values.end(), x);
  i = static_cast<size_t>(std::max<ptrdiff_t>(upper - values.begin() - 1, 0));
  i = std::min(i, values.size() - 2);
  const float span = values[i + 1] - values[i];
  t = span > 0 ? std::clamp((x - values[i]) / span, 0.0f, 1.0f) : 0.0f;
  return true;
}

// Profile textures made from ".ies" files, shared by every light that names the file.
std::map<std::string, ResRef<Texture>>& MadeProfiles() {
  // Keys are lower-cased paths, so spellings that differ in case share one texture. The map's
  // reference keeps a texture alive between loads.
  static std::map<std::string, ResRef<Texture>> made;
  return made;
}

bool Rising(const std::vector<float>& values) {
  // Equal neighbours fail too, which gives Bracket a span above zero. A single angle passes.
  for (size_t i = 1; i < values.size(); ++i)
    if (!(values[i] > values[i - 1])) return false;
  return true;
}

}  // namespace

float IesProfile::Sample(float v, float h) const {
  if (vertical.empty() || horizontal.empty()) return 0.0f;
  // Fold the turn into the measured range by the profile's symmetry.
  h = std::fmod(h, 360.0f);
  // std::fmod keeps the sign of its input, so -30 becomes 330 here.
  if (h < 0) h += 360.0f;
  const float last = horizontal.back();
  if (horizontal.size() == 1) {
    // One horizontal angle means the beam is alike all round, so any turn reads that one column.
    h = horizontal.front();
  } else if (last <= 90.0f) {
    // Two mirrorings bring a full turn into one quadrant: 200 becomes 160 and then 20. A profile
    // that ends between 180 and 360 is not folded, and turns past its last angle give 0.
    if (h > 180.0f) h = 360.0f - h;
    if (h > 90.0f) h = 180.0f - h;
  } else if (last <= 180.0f) {
    if (h > 180.0f) h = 360.0f - h;
  }
  size_t vi = 0, hi = 0;
  float vt = 0, ht = 0;
  if (!Bracket(vertical, v, vi, vt)) return 0.0f;
  if (!Bracket(horizontal, h, hi, ht)) return 0.0f;
  const size_t rows = vertical.size();
  // With a single measured angle there is no next row or column; the clamp reads the same one
  // twice and the interpolation returns it unchanged.
  const size_t v1 = std::min(vi + 1, rows - 1);
  const size_t h1 = std::min(hi + 1, horizontal.size() - 1);
  auto at = [&](size_t hh, size_t vv) { return candela[hh * rows + vv]; };
  // Bilinear: first along the vertical angle in the two neighbouring horizontal planes, then
  // between the planes.
  const float a = at(hi, vi) + (at(hi, v1) - at(hi, vi)) * vt;
  const float b = at(h1, vi) + (at(h1, v1) - at(h1, vi)) * vt;
  return a + (b - a) * ht;
}

IesStatus ReadIesProfile(std::string_view text, IesProfile& out) {
  // `out` is cleared first and filled as the numbers arrive, so after any status but kOk it may
  // hold a partial profile and must not be used.
  out = IesProfile();
  size_t pos = 0;
  std::string_view line;
  // Keyword lines up to the TILT line.
  bool tilt = false;
  bool includeTilt = false;
  while (NextLine(text, pos, line)) {
    if (line.substr(0, 5) == "TILT=") {
      tilt = true;
      // The match is exact and case-sensitive; any other text after "TILT=" means the lamp numbers
      // follow directly.
      includeTilt = line.substr(5) == "INCLUDE";
      break;
    }
  }
  if (!tilt) return IesStatus::kNoHeader;
  NumberReader numbers(text, pos);
  double value = 0;
  if (includeTilt) {
    // The tilt block is one number, a pair count and then two numbers per pair: 3 pairs make 8
    // numbers to pass over.
    size_t pairs = 0;
    if (!numbers.Next(value) || !numbers.NextCount(pairs) || pairs > kMaxAngles)
      return IesStatus::kBadNumbers;
    for (size_t i = 0; i < 2 * pairs; ++i)
      if (!numbers.Next(value)) return IesStatus::kBadNumbers;
  }
  double lamps = 0, lumens = 0, multiplier = 0;
  size_t verticalCount = 0, horizontalCount = 0;
  if (!numbers.Next(lamps) || !numbers.Next(lumens) || !numbers.Next(multiplier) ||
      !numbers.NextCount(verticalCount) || !numbers.NextCount(horizontalCount))
    return IesStatus::kBadNumbers;
  // Photometric type, units, width, length, height, ballast factor, future use, watts.
  for (int i = 0; i < 8; ++i)
    if (!numbers.Next(value)) return IesStatus::kBadNumbers;
  if (verticalCount == 0 || horizontalCount == 0) return IesStatus::kBadAngles;
  // Must come before the resizes: it limits the candela table to 1024 x 1024 values whatever the
  // file claims.
  if (verticalCount > kMaxAngles || horizontalCount > kMaxAngles) return IesStatus::kTooLarge;
  out.vertical.resize(verticalCount);
  out.horizontal.resize(horizontalCount);
  for (float& v : out.vertical) {
    if (!numbers.Next(value)) return IesStatus::kBadNumbers;
    v = static_cast<float>(value);
  }
  for (float& h : out.horizontal) {
    if (!numbers.Next(value)) return IesStatus::kBadNumbers;
    h = static_cast<float>(value);
  }
  if (!Rising(out.vertical) || !Rising(out.horizontal) || out.vertical.front() < 0 ||
      out.vertical.back() > 180 || out.horizontal.front() < 0 || out.horizontal.back() > 360)
    return IesStatus::kBadAngles;
  out.candela.resize(verticalCount * horizontalCount);
  for (float& c : out.candela) {
    // The file lists all vertical angles of one horizontal angle before the next, the same order
    // that Sample indexes.
    if (!numbers.Next(value)) return IesStatus::kBadNumbers;
    // No luminaire shines beyond what a float holds; the picture divides by the brightest.
    const double candela = std::max(value * multiplier, 0.0);
    if (!(candela <= std::numeric_limits<float>::max())) return IesStatus::kBadNumbers;
    c = static_cast<float>(candela);
    out.maxCandela = std::max(out.maxCandela, c);
  }
  return IesStatus::kOk;
}

bool MakeIesProfilePicture(const IesProfile& profile, ScratchImage& picture, uint32_t width,
                           uint32_t height) {
  if (!picture.Initialize(pixelformat::kR8G8B8A8Unorm, width, height)) return false;
  uint8_t* texel = picture.Level(0).data();
  // A profile without any light gets scale 0 and a black picture instead of a division by zero.
  const float scale = profile.maxCandela > 0 ? 1.0f / profile.maxCandela : 0.0f;
  for (uint32_t y = 0; y < height; ++y) {
    // Angles are taken at texel centres: with 64 rows the first is 0.5 / 64 * 180 = 1.41 degrees
    // and the last 178.59.
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 180.0f;
    for (uint32_t x = 0; x < width; ++x, texel += 4) {
      const float h = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 360.0f;
      const float relative = std::clamp(profile.Sample(v, h) * scale, 0.0f, 1.0f);
      // Half of the brightest candela gives 127.5, which rounds to 128.
      const auto byte = static_cast<uint8_t>(std::lround(relative * 255.0f));
      texel[0] = texel[1] = texel[2] = byte;
      texel[3] = 255;
    }
  }
  return true;
}

Texture* MakeIesProfileTexture(const IesProfile& profile, uint32_t width, uint32_t height) {
  ScratchImage picture;
  if (!MakeIesProfilePicture(profile, picture, width, height)) return nullptr;
  return CreateTempTexture(std::move(picture), kTexUncompressed | kTexAsLoaded | kTexLinear);
}

Texture* LoadLightProfile(const std::string& path) {
  if (path.empty()) return nullptr;
  // A profile that cannot be had is said once per path, not every rebuild.
  static std::set<std::string> reported;
  const std::string key = platform::ToLowerCase(path);
  auto fail = [&](const char* why) -> Texture* {
    if (reported.insert(key).second)
      LogWarning("Light profile %s %s: the light shines as a plain cone", path.c_str(), why);
    return nullptr;
  };
  std::vector<uint8_t> bytes;
  // The file is read before the map is searched, so a profile already made still needs its file to
  // be present. For a picture the bytes serve just as this test.
  if (!ReadDataFile(path, &bytes)) return fail("not found");
  if (key.size() > 4 && key.ends_with(".ies")) {
    auto found = MadeProfiles().find(key);
    if (found != MadeProfiles().end()) return found->second.get();
    IesProfile profile;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (ReadIesProfile(text, profile) != IesStatus::kOk) return fail("cannot be read");
    Texture* texture = MakeIesProfileTexture(profile);
    if (!texture) return fail("cannot be made");
    MadeProfiles()[key].Set(texture);
    return texture;
  }
  return GetTexture(path, 0x8C);
}

}  // namespace caldrix

namespace caldrix {

// Lights that use these textures must hold references of their own by now, since the map's are
// dropped. A later load of the same path reads the file and makes the texture again.
void ReleaseLightProfiles() { MadeProfiles().clear(); }

}  // namespace caldrix
