#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace caldrix {

class ModelListMgr;
class ModelSource;
class PersistStream;
class PropExtra;
class RailProfiles;
struct PostRunParams;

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

// The railing settings a deck, a free railing and a flight of stairs each carry under the
// same names: posts, caps, trims, rails and balusters. The kinds take it as a base, so that
// their rows, builders and style records read the fields by these names.
struct RailingLook {
  // The limits of the post size and spacing rows, which also keep a style file's values.
  static constexpr float kMinPostSize = 1.0f;
  static constexpr float kMaxPostSize = 5.5f;
  static constexpr float kMinPostSpacing = 24.0f;
  static constexpr float kMaxPostSpacing = 360.0f;

  float RailPostSize = 3.5f;
  int32_t CapStyle = 0;       // entry of the post cap list
  int32_t PostTrimStyle = 0;  // entry of the post trim list
  bool AddTopRail = true;
  int32_t TopRailIndex = 0;
  float TopRailHeight = 36.0f;
  bool AddBottomRail = true;
  int32_t BottomRailIndex = 0;
  float BottomRailOffset = 4.0f;
  bool DefaultBalusters = true;
  float BalusterWidth = 1.5f;
  float BalusterSpacing = 4.0f;
  std::string BalusterModel{RailingStyle::kBaluster};
};

// The textures of a railing's posts and rails by path (a deck keeps materials instead).
struct RailingTextures {
  std::string RailPostTexture{RailingStyle::kWood};
  std::string TopRailTexture{RailingStyle::kWood};
  std::string BottomRailTexture{RailingStyle::kWood};
};

// Readers of the deck family's records (decks, their stairs, railing styles): a flag is a whole
// number above 0; a number that is no finite number keeps `missing` (noted as damage); each gives
// `missing` when the key is absent.
bool ReadDeckFlag(PersistStream& stream, std::string_view key, bool missing);
float ReadDeckFloat(PersistStream& stream, std::string_view key, float missing);
std::string ReadDeckText(PersistStream& stream, std::string_view key, std::string_view missing);
// A style string as the records keep it: cut at the first line break and to 32668 characters.
std::string CleanStyleString(std::string_view text);

// The depth of the look's balusters: a library model's own when it is not square in plan,
// else the look's width (1.5 for the plain ones).
float BalusterDepthOf(const RailingLook& look, const ModelSource* baluster);
// The post run settings a look gives: the rails from `tops` and `bottoms` by index (none where
// the rail is off), the top rail's height, the post size, the balusters' spacing and size (the
// plain ones 1.5 wide and 4 apart, `balusterDepth` deep). The kind adds the materials, models,
// bottom rail offset and the run's ends.
PostRunParams PostRunOfLook(const RailingLook& look, const RailProfiles& tops,
                            const RailProfiles& bottoms, float postSize, float balusterDepth);

// The record of `look` and `textures` with posts `postSpacing` apart: caps and trims by
// their list names.
RailingStyle RailingRecordOf(const RailingLook& look, const RailingTextures& textures,
                             float postSpacing);
// The record's look into `look` and `textures`, each size brought within its row's limits by
// `clamp` (the kind's own rule for infinities); caps and trims are looked up by name. The
// baluster model and the post spacing are the caller's to take.
void TakeRailingRecord(const RailingStyle& record, RailingLook& look, RailingTextures& textures,
                       float (*clamp)(float value, float low, float high));

// What decks, free railings and stairs do alike with their railing's look.
// The name of entry `index` of `list` (loaded first); "" outside the list.
std::string ModelListNameAt(ModelListMgr& list, int32_t index);
// The railing record `write` puts out, as the text an edit's undo keeps with the old style.
std::string RailingRecordText(const std::function<void(PersistStream&)>& write);
// Reads `record` (a RailingRecordText) through `read`, with no style file needed.
void ReadRailingRecordText(const std::string& record,
                           const std::function<void(PersistStream&)>& read);
// The style row: `style` into `value`, and with `extra` the whole record `write` puts out, so
// that an undo of a style change needs no file.
void GetRailingStyleRow(const std::string& style, const std::function<void(PersistStream&)>& write,
                        std::string& value, PropExtra* extra);
// The style row set to the style file `path`: false when it names the style already taken
// (compared without case); else `style` takes it and the record an undo keeps in `extra` is
// read through `read`, or without one the style file is applied through `load`.
bool SetRailingStyleRow(const std::string& path, std::string& style, const PropExtra* extra,
                        const std::function<void(PersistStream&)>& read,
                        const std::function<bool()>& load);
// The material-list description of a railing of the top and bottom rail profiles `topIndex`
// and `bottomIndex` with the balusters of `balusterModel`; false when a profile is missing.
bool RailingListDescription(int32_t topIndex, int32_t bottomIndex, const std::string& balusterModel,
                            std::string& text);

}  // namespace caldrix
