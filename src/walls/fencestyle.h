#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class PersistStream;

// How a fence bay is filled: boards on the rails, or the rails alone.
enum class FenceRailStyle : int32_t { kBoards = 0, kEmpty = 1 };

// The shape of a fence board; any other value builds square boards.
enum class FenceBoardStyle : int32_t {
  kSquare = 0,
  kRound = 1,
  kDogEar = 2,
  kGothic = 3,
  kFrenchGothic = 4,
  kContemporary = 5,
  kMediterranean = 6,
};

// The look of a wooden fence: the thirteen values a fence style file holds and every fence
// keeps its own copy of (lengths in inches). The same keys, in the same order, follow a
// fence's own keys in a design and carry the undo data of a style change. The post cap is an
// index into the post-cap names, saved as the name (see FenceCapName).
struct FenceStyleProps {
  static constexpr std::string_view kDefaultTexture = "data\\deck_fence\\wood11.jpg";
  // The cap a style without a "CapStyle" key has.
  static constexpr std::string_view kMissingCap = "Pyramid1";
  // The extension and the key that opens a style file.
  static constexpr std::string_view kExtension = ".sty";
  static constexpr std::string_view kClassKey = "[Class]";

  float postHeight = 72.0f;
  float boardWidth = 6.0f;
  float boardHeight = 72.0f;
  float boardSpacing = 1.0f;
  float boardOffset = 0.0f;
  float postSpacing = 96.0f;
  float railOffset = 8.0f;
  int32_t railStyle = 0;
  int32_t boardStyle = 0;
  int32_t capIndex = 0;  // 0: no cap
  int32_t numRails = 2;
  std::string texture{kDefaultTexture};
  bool shadowBox = false;

  // The thirteen keys at the stream's position.
  void Write(PersistStream& stream, const std::vector<std::string>& capNames) const;
  // Reads the thirteen keys in their order; a missing key takes the value a style file
  // without it means (0 for the numbers, kMissingCap, kDefaultTexture, no shadow box).
  // Values end within the rows' limits (Clamp). A texture path found is offered to the
  // design's custom data.
  void Read(PersistStream& stream, const std::vector<std::string>& capNames);
  // Keeps every value within its row's limits; a value that is no number takes the new
  // fence's value. A file may hold anything; a fence built from a spacing of 0 or 1e-6 would
  // never finish laying its boards.
  void Clamp();

  friend bool operator==(const FenceStyleProps&, const FenceStyleProps&) = default;
};

// The post-cap list's name that a cap index saves as: entry capIndex + 1 (empty when there is
// none). Index 0 (no cap) thus saves the name of entry 1.
std::string FenceCapName(const std::vector<std::string>& capNames, int32_t capIndex);
// The cap index of a saved name: its entry v minus one from entry 2 on, else 0 (no cap); a
// name not in the list gives 0.
int32_t FenceCapIndex(const std::vector<std::string>& capNames, std::string_view name);

// The board model of a board style (square for any value outside the list).
const char* FenceBoardModel(int32_t boardStyle);

// Reads the style file at `path` into `props` ("[Class]" first, into `className` when
// given). False, after the message naming the file, when it cannot be opened; `props` is
// then unchanged.
bool LoadFenceStyle(std::string_view path, FenceStyleProps& props,
                    const std::vector<std::string>& capNames, std::string* className = nullptr);
// Writes `props` as a style file of class `className` at `path`, through a replacement file
// that takes the old one's place only when whole. False, after the message naming the file,
// when it cannot be written; an old file is then unchanged.
bool SaveFenceStyle(std::string_view path, const FenceStyleProps& props,
                    const std::vector<std::string>& capNames, std::string_view className);

}  // namespace caldrix
