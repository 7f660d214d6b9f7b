/*
 * Converts a railing's look between three forms: the live settings, a record that names caps and
 * trims, and the record's text in a stream. Going out, RailingRecordOf fills a RailingStyle and
 * Write puts out its keys; coming back, Read fills the record and TakeRailingRecord brings its
 * sizes within limits and looks the names up again. The style row keeps the output of a write
 * callback as text for undo, so the callbacks decide which object is written, read or loaded. The
 * last functions turn a look into the settings and baluster depth that a post run is built from.
 */
#include "decks/railingstyle.h"

#include <algorithm>
#include <cmath>

#include "decks/postlists.h"
#include "decks/railprofiles.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "mesh/modelsource.h"
#include "mesh/postbuilder.h"
#include "models/modellistmgr.h"
#include "objects/prop.h"
#include "persist/datapaths.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// Brings an oversized number to the nearest 32-bit limit instead of letting the cast wrap: a
// parsed 3000000000 becomes 2147483647.
int32_t StyleReadInt(PersistStream& stream, std::string_view key, int32_t missing) {
  if (!stream.ReadValue(key)) return missing;
  return static_cast<int32_t>(
      std::clamp<int64_t>(ParseCInteger(stream.value()), INT32_MIN, INT32_MAX));
}

std::string StyleReadPath(PersistStream& stream, std::string_view key, std::string_view missing) {
  if (!stream.ReadValue(key)) return std::string(missing);
  std::string path = stream.value();
  stream.MountCustomData(path);
  return path;
}

}  // namespace

// The order here is the order Read expects, so a key added or moved has to change in both. The
// Version field is ignored in favour of kVersion, because the layout written is the current one
// whatever the record was read from.
void RailingStyle::Write(PersistStream& stream) const {
  stream.WriteInt("Version", kVersion);
  stream.WriteFloat("BalusterWidth", BalusterWidth);
  stream.WriteFloat("TopRailHeight", TopRailHeight);
  stream.WriteFloat("BalusterSpacing", BalusterSpacing);
  stream.WriteString("CapStyle", CleanStyleString(CapStyle));
  stream.WritePath("RailPostTexture", RailPostTexture);
  stream.WriteFloat("RailPostSize", RailPostSize);
  stream.WriteFloat("RailPostSpacing", RailPostSpacing);
  stream.WritePath("TopRailTexture", TopRailTexture);
  stream.WriteInt("TopRailIndex", TopRailIndex);
  stream.WriteInt("AddTopRail", AddTopRail ? 1 : 0);
  stream.WritePath("BottomRailTexture", BottomRailTexture);
  stream.WriteInt("BottomRailIndex", BottomRailIndex);
  stream.WriteFloat("BottomRailOffset", BottomRailOffset);
  stream.WriteInt("AddBottomRail", AddBottomRail ? 1 : 0);
  stream.WriteInt("DefaultBalusters", DefaultBalusters ? 1 : 0);
  stream.WritePath("BalusterModel", BalusterModel);
  stream.WriteString("PostTrimStyle", CleanStyleString(PostTrimStyle));
}

void RailingStyle::Read(PersistStream& stream) {
  Version = StyleReadInt(stream, "Version", 0);
  BalusterWidth = ReadDeckFloat(stream, "BalusterWidth", 1.5f);
  TopRailHeight = ReadDeckFloat(stream, "TopRailHeight", 36.0f);
  BalusterSpacing = ReadDeckFloat(stream, "BalusterSpacing", 4.0f);
  CapStyle = CleanStyleString(ReadDeckText(stream, "CapStyle", kCap));
  RailPostTexture = StyleReadPath(stream, "RailPostTexture", kWood);
  RailPostSize = ReadDeckFloat(stream, "RailPostSize", 0.0f);
  RailPostSpacing = ReadDeckFloat(stream, "RailPostSpacing", 0.0f);
  TopRailTexture = StyleReadPath(stream, "TopRailTexture", kWood);
  TopRailIndex = StyleReadInt(stream, "TopRailIndex", 0);
  AddTopRail = ReadDeckFlag(stream, "AddTopRail", true);
  BottomRailTexture = StyleReadPath(stream, "BottomRailTexture", kWood);
  BottomRailIndex = StyleReadInt(stream, "BottomRailIndex", 0);
  BottomRailOffset = ReadDeckFloat(stream, "BottomRailOffset", 4.0f);
  AddBottomRail = ReadDeckFlag(stream, "AddBottomRail", true);
  DefaultBalusters = ReadDeckFlag(stream, "DefaultBalusters", false);
  BalusterModel = StyleReadPath(stream, "BalusterModel", kBaluster);
  // The position has to move past the second pair before PostTrimStyle is read; the values are
  // dropped, so the first pair stands. A record without a Version key counts as 0 and takes this
  // branch as well.
  if (Version < kVersion) {
    stream.ReadValue("BalusterWidth");
    stream.ReadValue("BalusterSpacing");
  }
  PostTrimStyle = CleanStyleString(ReadDeckText(stream, "PostTrimStyle", kCap));
}

RailingStyle RailingRecordOf(const RailingLook& look, const RailingTextures& textures,
                             float postSpacing) {
  RailingStyle record;
  record.BalusterWidth = look.BalusterWidth;
  record.TopRailHeight = look.TopRailHeight;
  record.BalusterSpacing = look.BalusterSpacing;
  // A name rather than the index goes into the record, so it can still find its cap if the list's
  // order changes; an index outside the list gives an empty name.
  record.CapStyle = ModelListNameAt(PostCapMgr::Get(), look.CapStyle);
  record.RailPostTexture = textures.RailPostTexture;
  record.RailPostSize = look.RailPostSize;
  record.RailPostSpacing = postSpacing;
  record.TopRailTexture = textures.TopRailTexture;
  record.TopRailIndex = look.TopRailIndex;
  record.AddTopRail = look.AddTopRail;
  record.BottomRailTexture = textures.BottomRailTexture;
  record.BottomRailIndex = look.BottomRailIndex;
  record.BottomRailOffset = look.BottomRailOffset;
  record.AddBottomRail = look.AddBottomRail;
  record.DefaultBalusters = look.DefaultBalusters;
  record.BalusterModel = look.BalusterModel;
  record.PostTrimStyle = ModelListNameAt(GetPostTrimList(), look.PostTrimStyle);
  return record;
}

// The sizes pass through clamp because a style file may hold any number or lack the key: without
// RailPostSize Read gives 0, which comes out as 1. The rail indices are copied as they are, so
// users of the look must allow for a profile that is not found, as RailingListDescription does.
void TakeRailingRecord(const RailingStyle& record, RailingLook& look, RailingTextures& textures,
                       float (*clamp)(float value, float low, float high)) {
  look.BalusterWidth = clamp(record.BalusterWidth, 0.25f, 24.0f);
  look.TopRailHeight = clamp(record.TopRailHeight, 8.0f, 120.0f);
  look.BalusterSpacing = clamp(record.BalusterSpacing, 1.5f, 24.0f);
  textures.RailPostTexture = record.RailPostTexture;
  // A post of 0 would not show.
  look.RailPostSize = clamp(record.RailPostSize, 1.0f, 5.5f);
  textures.TopRailTexture = record.TopRailTexture;
  look.TopRailIndex = record.TopRailIndex;
  look.AddTopRail = record.AddTopRail;
  textures.BottomRailTexture = record.BottomRailTexture;
  look.BottomRailIndex = record.BottomRailIndex;
  look.BottomRailOffset = clamp(record.BottomRailOffset, 0.0f, 12.0f);
  look.AddBottomRail = record.AddBottomRail;
  look.DefaultBalusters = record.DefaultBalusters;
  PostCapMgr::Get().Load();
  look.CapStyle = PostCapMgr::Get().GetIndexOf(record.CapStyle);
  GetPostTrimList().Load();
  look.PostTrimStyle = GetPostTrimList().GetIndexOf(record.PostTrimStyle);
}

std::string ModelListNameAt(ModelListMgr& list, int32_t index) {
  list.Load();
  const std::vector<std::string>& names = list.names();
  return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)]
                                                                 : std::string();
}

std::string RailingRecordText(const std::function<void(PersistStream&)>& write) {
  DynMemStream memory;
  {
    // The inner block ends the stream before the bytes are taken, so anything it writes on closing
    // is included.
    PersistStream stream(&memory, PersistStream::kWrite);
    write(stream);
  }
  return std::string(memory.bytes().begin(), memory.bytes().end());
}

void ReadRailingRecordText(const std::string& record,
                           const std::function<void(PersistStream&)>& read) {
  MemStream memory;
  memory.Attach(static_cast<const void*>(record.data()), record.size(), TextMode::kUtf16);
  PersistStream stream(&memory, PersistStream::kRead);
  read(stream);
}

void GetRailingStyleRow(const std::string& style, const std::function<void(PersistStream&)>& write,
                        std::string& value, PropExtra* extra) {
  value = style;
  if (extra) extra->SetText(RailingRecordText(write));
}

bool SetRailingStyleRow(const std::string& path, std::string& style, const PropExtra* extra,
                        const std::function<void(PersistStream&)>& read,
                        const std::function<bool()>& load) {
  // Choosing the style already set changes nothing, so edits made to the look since then are not
  // overwritten by the file.
  if (platform::EqualsNoCase(path, style)) return false;
  // The style is set before either callback runs: load takes no path, so it can only find the new
  // one where the caller keeps it.
  style = path;
  const std::string record = extra ? extra->GetText() : std::string();
  // A kept record wins over the file, which may have been changed or deleted since. With neither a
  // record nor a path, as when the style is cleared, the look stays as it is.
  if (!record.empty()) {
    ReadRailingRecordText(record, read);
  } else if (!style.empty()) {
    load();
  }
  return true;
}

bool RailingListDescription(int32_t topIndex, int32_t bottomIndex, const std::string& balusterModel,
                            std::string& text) {
  constexpr uint32_t kDescriptionText = 9246;
  RailProfileList& tops = RailProfileList::GetTop();
  RailProfileList& bottoms = RailProfileList::GetBottom();
  tops.Load();
  bottoms.Load();
  const RailProfile* top = tops.Get(topIndex);
  const RailProfile* bottom = bottoms.Get(bottomIndex);
  if (!top || !bottom) return false;
  text = FillTextPlaceholders(GetResString(kDescriptionText),
                              {top->shortName, bottom->shortName, GetFileTitle(balusterModel)});
  return true;
}

bool ReadDeckFlag(PersistStream& stream, std::string_view key, bool missing) {
  if (!stream.ReadValue(key)) return missing;
  return ParseCInteger(stream.value()) > 0;
}

float ReadDeckFloat(PersistStream& stream, std::string_view key, float missing) {
  float value = missing;
  stream.ReadFloat(key, value);
  return value;
}

std::string ReadDeckText(PersistStream& stream, std::string_view key, std::string_view missing) {
  if (!stream.ReadValue(key)) return std::string(missing);
  return stream.value();
}

std::string CleanStyleString(std::string_view text) {
  // Longer strings would not fit a line of the record.
  constexpr size_t kMaxStyleString = 32668;
  // With no line break find_first_of gives npos, the largest size_t, so the other two limits
  // decide. "Pyramid1\r\nrest" is cut at 8 and leaves "Pyramid1".
  const size_t end = std::min({text.find_first_of("\r\n"), kMaxStyleString, text.size()});
  return std::string(text.substr(0, end));
}

float BalusterDepthOf(const RailingLook& look, const ModelSource* baluster) {
  float depth = look.DefaultBalusters ? 1.5f : look.BalusterWidth;
  if (baluster) {
    const Box3& box = baluster->GetBounds();
    // A difference below 0.5 counts as square and keeps the depth set above: a model 2.0 wide and
    // 0.75 deep gives 0.75, while one of 1.5 by 1.25 changes nothing.
    if (!box.IsEmpty() && std::fabs((box.maxX - box.minX) - (box.maxZ - box.minZ)) >= 0.5f)
      depth = box.maxZ - box.minZ;
  }
  return depth;
}

PostRunParams PostRunOfLook(const RailingLook& look, const RailProfiles& tops,
                            const RailProfiles& bottoms, float postSize, float balusterDepth) {
  PostRunParams p;
  p.topRails = &tops;
  p.bottomRails = &bottoms;
  // -1 stands for a rail that is switched off, while the look keeps its index for when it is
  // switched on again.
  p.topRailIndex = look.AddTopRail ? look.TopRailIndex : -1;
  p.bottomRailIndex = look.AddBottomRail ? look.BottomRailIndex : -1;
  p.topRailHeight = look.TopRailHeight;
  p.postSize = postSize;
  p.balusterSpacing = look.DefaultBalusters ? 4.0f : look.BalusterSpacing;
  p.balusterSize[0] = look.DefaultBalusters ? 1.5f : look.BalusterWidth;
  p.balusterSize[1] = balusterDepth;
  return p;
}

}  // namespace caldrix
