/*
 * Turns a fixed list of cursor recipes into ready platform cursors that are looked up by index.
 * Load walks kEntries and cursors_ in step and uses one of four sources for each: a system shape,
 * an image file, or an icon cut from the large or the small strip. The strips must hold their
 * bitmaps by then, because icon entries built without them stay null. Get then only reads the
 * finished array, and a plain global pointer gives access to the table.
 */
#include "ui/cursortable.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/log.h"
#include "persist/keyvaluefile.h"
#include "platform/image.h"
#include "render/textures/texture.h"
#include "ui/bitmap.h"
#include "ui/iconstrips.h"
#include "ui/icontables.h"
#include "ui/stripicons.h"
#include "ui/uimetrics.h"

namespace caldrix {
namespace {

enum class CursorSource { kSystem, kFile, kLarge, kSmall };

struct CursorEntry {
  CursorSource source;
  int number;             // system shape, cursor file id or small-icon slot
  std::string_view icon;  // large-icon name
  bool arrow;
};

constexpr CursorEntry System(int shape) { return {CursorSource::kSystem, shape, {}, false}; }
constexpr CursorEntry File(int id) { return {CursorSource::kFile, id, {}, false}; }
// Icon and Arrow name a large icon in the same way; only the flag handed on to MakeIconCursor
// differs.
constexpr CursorEntry Icon(std::string_view name) { return {CursorSource::kLarge, 0, name, false}; }
constexpr CursorEntry Arrow(std::string_view name) { return {CursorSource::kLarge, 0, name, true}; }
constexpr CursorEntry SmallArrow(int slot) { return {CursorSource::kSmall, slot, {}, true}; }

// The position here is the index that Get takes, so an entry inserted in the middle shifts the
// meaning of all later indexes. The array has the explicit length kCount: one entry too many does
// not compile, while a missing one is zero-filled and so becomes system shape 0, the arrow.
constexpr CursorEntry kEntries[CursorTable::kCount] = {
    System(0),
    System(1),
    System(2),
    File(3174),
    Icon("viewheight"),
    File(3395),
    File(3396),
    File(3400),
    File(3232),
    File(3236),
    Icon("pan"),
    Icon("zoom"),
    Icon("orbit"),
    File(3109),
    File(3151),
    File(3175),
    File(3233),
    File(3238),
    File(3176),
    File(3039),
    Arrow("building"),
    Arrow("fence"),
    Arrow("panelfence"),
    Arrow("deck"),
    Arrow("poolstairs"),
    Arrow("poolseat"),
    Arrow("poolwater"),
    Arrow("pooldecking"),
    Arrow("retwall"),
    Arrow("slope"),
    Arrow("heightgrid"),
    Arrow("heightmap"),
    Arrow("heightpainter"),
    Arrow("contourline"),
    Arrow("lotboundary"),
    Arrow("region"),
    Arrow("path"),
    Arrow("edging"),
    Arrow("striplight"),
    Arrow("stringlight"),
    Arrow("stoneedging"),
    Arrow("stonepath"),
    Arrow("rockborder"),
    Arrow("pond"),
    Arrow("pool"),
    Arrow("poolwall"),
    Arrow("stream"),
    Arrow("tervalocamera"),
    Arrow("3ddimension"),
    Arrow("vertdim"),
    Arrow("hedge"),
    Arrow("sprinklerline"),
    Arrow("areagrader"),
    Arrow("pathgrader"),
    Arrow("patio"),
    Arrow("line"),
    Arrow("curve"),
    Arrow("arc"),
    Arrow("pie"),
    Arrow("ellipse"),
    Arrow("circle"),
    Arrow("rectangle"),
    Arrow("roundedrectangle"),
    Arrow("shape"),
    Arrow("cadcloud"),
    Arrow("lineardimension"),
    Arrow("radialdimension"),
    Arrow("label"),
    Arrow("3dlabel"),
    Arrow("plantlabel"),
    File(3391),
    SmallArrow(31),
    SmallArrow(38),
    File(3392),
    File(3393),
    File(3390),
    File(3424),
    Arrow("region"),
    Arrow("photomask"),
    File(3017),
    File(2215),
    Arrow("patiostairs"),
    Arrow("box"),
    Arrow("ramp"),
    Arrow("cylinder"),
    Arrow("exclusion"),
    Arrow("plantfill"),
    Arrow("plantrow"),
    Arrow("lathe"),
    Arrow("loft"),
    Arrow("mirror"),
    File(3425),
    Arrow("sidewalk"),
    File(3426),
    Arrow("road"),
    Arrow("roadstripe"),
    Arrow("curb"),
    Arrow("guardrail"),
    File(2252),
    Arrow("accentstrip"),
    Arrow("accentshape"),
    Arrow("railing"),
    Arrow("animobj"),
    Arrow("watercurtain"),
    Arrow("pathstairs"),
    Arrow("housedetail"),
    Arrow("downspout"),
};

constexpr std::string_view kCursorFolder = "data\\ui\\cursors\\";

// The first large slot of the name.
int LargeSlot(std::string_view name) {
  const auto& table = LargeIconTable();
  for (int slot = 0; slot < kLargeIconCount; ++slot)
    if (table[slot] == name) return slot;
  // Load leaves the cursor null for -1, without a log message.
  return -1;
}

// Reads "x,y": "7,12" gives x 7 and y 12, while "7" sets x alone. A part that does not parse keeps
// the value of a default Point, and so does y when a blank follows the comma, since from_chars
// skips no blanks.
platform::Point ParseHotSpot(const KeyValueFile& spots, int id) {
  platform::Point spot;
  const KeyValueFile::Entry* entry = spots.Find(std::to_string(id));
  if (!entry) return spot;
  const std::string& text = entry->Value;
  const char* end = text.data() + text.size();
  auto [next, error] = std::from_chars(text.data(), end, spot.x);
  if (error == std::errc() && next < end && *next == ',') std::from_chars(next + 1, end, spot.y);
  return spot;
}

platform::Cursor LoadCursorFile(int id, const KeyValueFile& spots) {
  std::vector<uint8_t> bytes;
  const std::string path = std::string(kCursorFolder) + std::to_string(id) + ".png";
  platform::Image image;
  if (ReadDataFile(path, &bytes)) image = platform::Image::Decode(bytes.data(), bytes.size());
  // A file that cannot be read leaves `image` empty, so failed reads and failed decodes are both
  // caught here.
  if (image.IsEmpty()) {
    LogMessage("Error loading cursor %d", id);
    return platform::Cursor::Null();
  }
  return platform::Cursor::FromImage(image, ParseHotSpot(spots, id));
}

// Not owned: nothing here deletes the table, so whoever sets it must keep it alive while it is in
// use.
CursorTable* theCursorTable = nullptr;

}  // namespace

platform::Cursor LoadProgramCursor(int id) {
  KeyValueFile spots;
  spots.Load(std::string(kCursorFolder) + "hotspots.txt");
  return LoadCursorFile(id, spots);
}

void CursorTable::Load(const IconStrips& strips) {
  KeyValueFile spots;
  spots.Load(std::string(kCursorFolder) + "hotspots.txt");
  const int size = UiMetric(32);
  const int cell = UiMetric(40);
  // Indexed by the number given to System(), so the order must match and a new shape needs a place
  // here too.
  static const platform::Cursor::Shape kShapes[] = {platform::Cursor::Shape::kArrow,
                                                    platform::Cursor::Shape::kHand,
                                                    platform::Cursor::Shape::kWait};
  for (int i = 0; i < kCount; ++i) {
    const CursorEntry& entry = kEntries[i];
    platform::Cursor& cursor = cursors_[i];
    // Cleared first, so that a second Load cannot leave an old cursor where a source is now
    // absent.
    cursor = platform::Cursor::Null();
    switch (entry.source) {
      case CursorSource::kSystem:
        cursor = platform::Cursor(kShapes[entry.number]);
        break;
      case CursorSource::kFile:
        cursor = LoadCursorFile(entry.number, spots);
        break;
      case CursorSource::kLarge: {
        const int slot = LargeSlot(entry.icon);
        if (strips.large.colour && strips.large.mask && slot >= 0)
          cursor = MakeIconCursor({size, size}, slot * size, *strips.large.colour,
                                  *strips.large.mask, entry.arrow);
        break;
      }
      case CursorSource::kSmall: {
        // Small icons sit in cells of a fixed pitch: with a 40-pixel cell, slot 31 starts at 1240,
        // plus the slot's own adjustment.
        const SmallIconSlot& slot = SmallIconTable()[entry.number];
        if (strips.small.colour && strips.small.mask)
          cursor = MakeIconCursor({slot.width, slot.size}, entry.number * cell + slot.adjust,
                                  *strips.small.colour, *strips.small.mask, entry.arrow);
        break;
      }
    }
  }
}

const platform::Cursor& CursorTable::Get(int index) const {
  // Static, because the method returns a reference that must outlive the call.
  static const platform::Cursor kNone = platform::Cursor::Null();
  if (index < 0 || index >= kCount) return kNone;
  return cursors_[index];
}

CursorTable* GetCursorTable() { return theCursorTable; }
void SetCursorTable(CursorTable* table) { theCursorTable = table; }

}  // namespace caldrix
