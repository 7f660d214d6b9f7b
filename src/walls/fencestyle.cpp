/*
 * Moves a fence style between memory and keyed text: one pair of methods writes and reads the
 * values on a stream, and a pair of free functions wraps that in whole style files. The stream
 * carries the post cap as a name, so both directions need the same cap-name list to agree on the
 * index. Reading takes whatever the stream holds and clamps at the end, so the numbers pass
 * through raw before they are limited. Keys are written and asked for in one fixed order, which
 * has to stay the same on both sides.
 */
#include "walls/fencestyle.h"

#include <algorithm>
#include <cmath>

#include "decks/stylefiles.h"
#include "foundation/text/numbertext.h"
#include "persist/persiststream.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// Longest cap name written, in bytes; OneLine cuts off the rest.
constexpr size_t kMaxCapName = 32668;

// Indexed by the FenceBoardStyle value, so the order here must follow that enum.
constexpr const char* kBoardModels[] = {
    "data\\deck_fence\\fence_model\\fence_board_square.cxm",
    "data\\deck_fence\\fence_model\\fence_board_round.cxm",
    "data\\deck_fence\\fence_model\\fence_board_dogear.cxm",
    "data\\deck_fence\\fence_model\\fence_board_gothic.cxm",
    "data\\deck_fence\\fence_model\\fence_board_frenchgothic.cxm",
    "data\\deck_fence\\fence_model\\fence_board_contemporary.cxm",
    "data\\deck_fence\\fence_model\\fence_board_mediterranean.cxm",
};

// A cap name as one line of a file.
std::string OneLine(std::string_view text) {
  // Without a line break find_first_of gives npos, the largest size_t, so one of the other two
  // limits wins. "Ball\nTop" is cut to "Ball".
  const size_t end = std::min({text.find_first_of("\r\n"), kMaxCapName, text.size()});
  return std::string(text.substr(0, end));
}

// Starts from 0, the value that a missing key stands for.
float ReadNumber(PersistStream& stream, std::string_view key) {
  float value = 0.0f;
  stream.ReadFloat(key, value);
  return value;
}

// Limits the parsed number before narrowing it, so 5000000000 becomes 2147483647 instead of
// wrapping to an unrelated value.
int32_t ReadWhole(PersistStream& stream, std::string_view key) {
  if (!stream.ReadValue(key)) return 0;
  return static_cast<int32_t>(
      std::clamp<int64_t>(ParseCInteger(stream.value()), INT32_MIN, INT32_MAX));
}

// The finite test must come first: std::clamp hands a NaN straight back, because every comparison
// with it is false. An infinity also takes the fallback, not the nearer limit.
float Within(float value, float low, float high, float fallback) {
  if (!std::isfinite(value)) return fallback;
  return std::clamp(value, low, high);
}

}  // namespace

void FenceStyleProps::Write(PersistStream& stream, const std::vector<std::string>& capNames) const {
  stream.WriteFloat("PostHeight", postHeight);
  stream.WriteFloat("BoardWidth", boardWidth);
  stream.WriteFloat("BoardHeight", boardHeight);
  stream.WriteFloat("BoardSpacing", boardSpacing);
  stream.WriteFloat("BoardOffset", boardOffset);
  stream.WriteFloat("PostSpacing", postSpacing);
  stream.WriteFloat("RailOffset", railOffset);
  stream.WriteInt("RailStyle", railStyle);
  stream.WriteInt("BoardStyle", boardStyle);
  stream.WriteString("CapStyle", OneLine(FenceCapName(capNames, capIndex)));
  stream.WriteInt("NumRails", numRails);
  stream.WritePath("Texture", texture);
  stream.WriteInt("ShadowBox", shadowBox ? 1 : 0);
}

// A missing number is read as 0 and then raised to its row's minimum, not to the new fence's
// value: without "PostHeight" the posts end 6 high, not 72.
void FenceStyleProps::Read(PersistStream& stream, const std::vector<std::string>& capNames) {
  postHeight = ReadNumber(stream, "PostHeight");
  boardWidth = ReadNumber(stream, "BoardWidth");
  boardHeight = ReadNumber(stream, "BoardHeight");
  boardSpacing = ReadNumber(stream, "BoardSpacing");
  boardOffset = ReadNumber(stream, "BoardOffset");
  postSpacing = ReadNumber(stream, "PostSpacing");
  railOffset = ReadNumber(stream, "RailOffset");
  railStyle = ReadWhole(stream, "RailStyle");
  boardStyle = ReadWhole(stream, "BoardStyle");
  // The default cap goes through the same name lookup as a stored one, so it becomes index 0 when
  // the list does not hold it.
  std::string cap{kMissingCap};
  if (stream.ReadValue("CapStyle")) cap = stream.value();
  capIndex = FenceCapIndex(capNames, cap);
  numRails = ReadWhole(stream, "NumRails");
  texture = std::string(kDefaultTexture);
  if (stream.ReadValue("Texture")) {
    texture = stream.value();
    stream.MountCustomData(texture);
  }
  shadowBox = ReadWhole(stream, "ShadowBox") > 0;
  Clamp();
}

void FenceStyleProps::Clamp() {
  // A default-made style supplies the fallbacks, so they follow the member initialisers in the
  // header.
  const FenceStyleProps fresh;
  postHeight = Within(postHeight, 6.0f, 240.0f, fresh.postHeight);
  boardWidth = Within(boardWidth, 1.0f, 48.0f, fresh.boardWidth);
  boardHeight = Within(boardHeight, 12.0f, 240.0f, fresh.boardHeight);
  boardSpacing = Within(boardSpacing, 0.2f, 72.0f, fresh.boardSpacing);
  boardOffset = Within(boardOffset, -120.0f, 120.0f, fresh.boardOffset);
  postSpacing = Within(postSpacing, 12.0f, 240.0f, fresh.postSpacing);
  railOffset = Within(railOffset, 0.0f, 120.0f, fresh.railOffset);
  railStyle = std::clamp(railStyle, 0, 1);
  // Only the lower end is limited, since the cap list is not known here; FenceCapName answers an
  // index past the list with an empty name.
  capIndex = std::max(capIndex, 0);
  numRails = std::clamp(numRails, 0, 20);
}

std::string FenceCapName(const std::vector<std::string>& capNames, int32_t capIndex) {
  // Widened to size_t before the 1 is added, so the largest int32_t index cannot overflow.
  const size_t entry = static_cast<size_t>(std::max(capIndex, 0)) + 1;
  return entry < capNames.size() ? capNames[entry] : std::string();
}

// Undoes FenceCapName: with the names {A, B, C}, index 1 saves "C", found at v = 2 and read back
// as 1, while index 0 saves "B", found at v = 1 and read back as 0. Case is ignored, and of
// duplicate names the first one wins.
int32_t FenceCapIndex(const std::vector<std::string>& capNames, std::string_view name) {
  for (size_t v = 0; v < capNames.size(); ++v)
    if (platform::EqualsNoCase(capNames[v], name)) return v >= 2 ? static_cast<int32_t>(v) - 1 : 0;
  return 0;
}

const char* FenceBoardModel(int32_t boardStyle) {
  constexpr int32_t count = static_cast<int32_t>(std::size(kBoardModels));
  return kBoardModels[boardStyle >= 0 && boardStyle < count ? boardStyle : 0];
}

bool LoadFenceStyle(std::string_view path, FenceStyleProps& props,
                    const std::vector<std::string>& capNames, std::string* className) {
  // Reads into a copy, so the caller's style is replaced only after the whole read succeeded.
  FenceStyleProps read = props;
  std::string kind;
  if (!ReadStyleFile(path, [&](PersistStream& stream) {
        if (stream.ReadValue(FenceStyleProps::kClassKey)) kind = stream.value();
        read.Read(stream, capNames);
      })) {
    return false;
  }
  props = read;
  // The class name becomes empty when the file has no class key; after a failure it is not
  // touched.
  if (className) *className = kind;
  return true;
}

bool SaveFenceStyle(std::string_view path, const FenceStyleProps& props,
                    const std::vector<std::string>& capNames, std::string_view className) {
  return WriteStyleFile(path, [&](PersistStream& stream) {
    // The class key goes first because LoadFenceStyle asks for it before the style's own keys.
    stream.WriteString(FenceStyleProps::kClassKey, className);
    props.Write(stream, capNames);
  });
}

}  // namespace caldrix
